#include "platform/host/x11/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace platform::host {
namespace {
std::vector<MonitorArea> FromRandr(::Display* d) {
  std::vector<MonitorArea> areas;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor)) return areas;
  if (major < 1 || (major == 1 && minor < 5)) return areas;  // monitors came with 1.5
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  if (monitors == nullptr) return areas;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    areas.push_back({m.x, m.y, m.width, m.height, m.primary != 0});
  }
  XRRFreeMonitors(monitors);
  return areas;
}

std::vector<MonitorArea> FromXinerama(::Display* d) {
  std::vector<MonitorArea> areas;
  int eventBase = 0, errorBase = 0;
  if (!XineramaQueryExtension(d, &eventBase, &errorBase) || !XineramaIsActive(d)) return areas;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(d, &count);
  if (screens == nullptr) return areas;
  for (int i = 0; i < count; ++i) {
    areas.push_back({screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height, false});
  }
  XFree(screens);
  return areas;
}
}  // namespace

std::vector<MonitorArea> ArrangeMonitors(const std::vector<MonitorArea>& found, int screenWidth, int screenHeight) {
  // Only what lies on the screen counts; a cloned monitor shows its area once.
  std::vector<MonitorArea> areas;
  for (MonitorArea a : found) {
    const int left = std::max(0, a.x), top = std::max(0, a.y);
    const int right = std::min<long long>(screenWidth, static_cast<long long>(a.x) + a.width);
    const int bottom = std::min<long long>(screenHeight, static_cast<long long>(a.y) + a.height);
    if (a.width <= 0 || a.height <= 0 || right <= left || bottom <= top) continue;
    a = {left, top, right - left, bottom - top, a.primary};
    auto same = std::find_if(areas.begin(), areas.end(), [&](const MonitorArea& b) {
      return b.x == a.x && b.y == a.y && b.width == a.width && b.height == a.height;
    });
    if (same == areas.end()) {
      areas.push_back(a);
    } else {
      same->primary = same->primary || a.primary;
    }
  }
  std::stable_partition(areas.begin(), areas.end(), [](const MonitorArea& a) { return a.primary; });
  return areas;
}

int RefreshMillihertz(::Display* d, int x, int y) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor)) return 0;
  if (major < 1 || (major == 1 && minor < 3)) return 0;  // current resources came with 1.3
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  if (resources == nullptr) return 0;
  int rate = 0;
  for (int c = 0; c < resources->ncrtc && rate == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, resources->crtcs[c]);
    if (crtc == nullptr) continue;
    const bool shows = crtc->mode != 0 && x >= crtc->x && y >= crtc->y &&
                       x < crtc->x + static_cast<int>(crtc->width) && y < crtc->y + static_cast<int>(crtc->height);
    for (int m = 0; shows && m < resources->nmode; ++m) {
      const XRRModeInfo& mode = resources->modes[m];
      if (mode.id != crtc->mode || mode.hTotal == 0 || mode.vTotal == 0) continue;
      double lines = mode.vTotal;
      if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
      if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
      rate = static_cast<int>(static_cast<double>(mode.dotClock) * 1000.0 / (mode.hTotal * lines) + 0.5);
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(resources);
  return rate;
}

std::vector<MonitorArea> QueryMonitors(::Display* d) {
  std::vector<MonitorArea> found = FromRandr(d);
  if (found.empty()) found = FromXinerama(d);
  return ArrangeMonitors(found, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

}  // namespace platform::host
