#include "platform/host/x11/x11_window_props.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::host {
namespace {
constexpr const char* kTitle = "Mirrowen2";

void Plot(std::vector<std::uint32_t>& pixels, int size, int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= size || y >= size) return;
  pixels[static_cast<std::size_t>(y) * size + x] = colour;
}

void Line(std::vector<std::uint32_t>& pixels, int size, double x0, double y0, double x1, double y1,
          std::uint32_t colour) {
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Plot(pixels, size, static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
         static_cast<int>(std::lround(y0 + (y1 - y0) * t)), colour);
  }
}
}  // namespace

std::vector<std::uint32_t> DrawIcon(int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
  const double c = (size - 1) / 2.0, r = size / 2.0;
  // The face: dark blue, fully opaque inside the circle, clear outside it.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x - c, y - c) <= r - 0.5) Plot(pixels, size, x, y, 0xFF101830u);
    }
  }
  // Two strokes from near the centre outwards, each repeated six times round
  // the centre and mirrored, in the colours of a warm and a cool ramp.
  const std::uint32_t colours[] = {0xFFFFB000u, 0xFF30D0FFu, 0xFFFF4080u};
  const double strokes[][4] = {{0.15, 0.00, 0.85, 0.30}, {0.30, 0.25, 0.70, -0.10}, {0.55, 0.05, 0.95, 0.0}};
  for (int s = 0; s < 3; ++s) {
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3.0;
      for (int mirror = 1; mirror >= -1; mirror -= 2) {
        auto at = [&](double px, double py, double& ox, double& oy) {
          py *= mirror;
          ox = c + (px * std::cos(a) - py * std::sin(a)) * (r - 1);
          oy = c + (px * std::sin(a) + py * std::cos(a)) * (r - 1);
        };
        double x0, y0, x1, y1;
        at(strokes[s][0], strokes[s][1], x0, y0);
        at(strokes[s][2], strokes[s][3], x1, y1);
        Line(pixels, size, x0, y0, x1, y1, colours[s]);
      }
    }
  }
  return pixels;
}

void SetWindowIdentity(::Display* d, unsigned long window) {
  XClassHint classHint;
  std::string name = "mirrowen2", className = kTitle;
  classHint.res_name = name.data();
  classHint.res_class = className.data();
  XSetClassHint(d, window, &classHint);

  XStoreName(d, window, kTitle);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kTitle), static_cast<int>(std::strlen(kTitle)));

  // A process id means something only together with the machine it runs on.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
    XTextProperty machine;
    char* list[] = {host};
    if (XStringListToTextProperty(list, 1, &machine)) {
      XSetWMClientMachine(d, window, &machine);
      XFree(machine.value);
    }
    const long pid = static_cast<long>(getpid());
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  }

  // Format 32 properties travel as longs, whatever their size on the wire.
  std::vector<long> icon;
  for (int size : {16, 32, 48}) {
    icon.push_back(size);
    icon.push_back(size);
    for (std::uint32_t pixel : DrawIcon(size)) icon.push_back(static_cast<long>(pixel));
  }
  XChangeProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

}  // namespace platform::host
