// What each X11 presenter sends for the same pictures, and what a full-frame
// palette step costs the shared-memory one beside two copies of the frame.
//   presenters --counts WxH --presenter gl|shm [--ms T] [--seed S]
//       draws a seeded run of the saver at 256 colours, cycling, in simulated
//       time (as --render draws it), and shows it in a window of that size on
//       DISPLAY at most once each 1/60 s of the simulated clock, always with
//       the latest palette; prints the presenter's counts, so the figures are
//       the same on every machine.
//   presenters --floor WxH --server PID [--rounds N]
//       the processor time of a palette step that recolours every pixel,
//       shown by the shared-memory presenter: this thread's and the X
//       server's (PID) over the rounds, each waited for until the server has
//       copied it; beside the least processor time of a memcpy of the frame's
//       32-bit pixels.
// Prints key=value lines.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The program's headers before Xlib's, whose macros (None) clash with their names.
#include "app/saver_app.h"
#include "linux/headless_options.h"
#include "linux/headless_runner.h"
#include "platform/host/host_control.h"
#include "platform/host/device/soft_device.h"
#include "platform/host/x11/x11_gl_picture.h"
#include "platform/host/x11/x11_picture.h"
#include "window/drawing_wnd.h"

#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

namespace host = platform::host;

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::int32_t kRefreshMicroseconds = 16667;

struct Shown {
  host::X11Presenter* presenter = nullptr;
  host::SoftDevice* device = nullptr;
  std::int64_t lastSlot = -1;
  std::uint64_t presentedChanges = ~std::uint64_t{0};
  std::uint64_t steps = 0;
};
Shown shown;

// A picture when the simulated clock has entered another refresh interval
// and something changed since the last one.
void MaybePresent() {
  if (shown.device == nullptr) return;
  if (shown.device->ChangeCount() == shown.presentedChanges) return;
  const std::int64_t slot = std::int64_t{host::FakeClockNow()} * 1000 / kRefreshMicroseconds;
  if (slot == shown.lastSlot) return;
  shown.lastSlot = slot;
  shown.presentedChanges = shown.device->ChangeCount();
  shown.presenter->Present(*shown.device, false);
}

void Attach(CDrawingWnd& window, CPattern&) {
  host::SoftDevice* device = host::WindowDevice(window.m_hWnd);
  if (device == nullptr || device == shown.device) return;
  shown.device = device;
  device->OnPaletteStep([] {
    ++shown.steps;
    MaybePresent();
  });
}

bool ReadSize(const char* text, int& width, int& height) {
  return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

Window MakeWindow(::Display* display, int width, int height) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  Window w = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, w);
  XSync(display, False);
  return w;
}

int Counts(::Display* display, int width, int height, bool gl, int milliseconds, int seed) {
  const Window w = MakeWindow(display, width, height);
  std::unique_ptr<host::X11Presenter> presenter;
  if (gl) {
    auto made = std::make_unique<host::X11GlPicture>(display);
    if (!made->Open(w)) {
      std::fprintf(stderr, "presenters: no GL presenter here: %s\n", made->Problem().c_str());
      return 1;
    }
    presenter = std::move(made);
  } else {
    presenter = std::make_unique<host::X11Picture>(display);
    if (!presenter->Open(w)) return 1;
  }
  shown.presenter = presenter.get();
  CDrawingWnd::patternCreated = Attach;
  host::SetEventSource({[] { MaybePresent(); }, {}});
  HeadlessOptions options;
  options.width = width;
  options.height = height;
  options.depth = 8;
  options.seed = seed;
  options.milliseconds = milliseconds;
  const int code = RunHeadless(SaverApp(), options);
  host::SetEventSource({});
  const host::PresenterCounts& c = presenter->Counts();
  const double pictures = std::max<double>(1, static_cast<double>(c.pictures));
  std::printf("presenter=%s\nsteps=%llu\npictures=%llu\npalette_bytes_per_picture=%.1f\n"
              "pixel_bytes_per_picture=%.1f\npixels_converted_per_picture=%.1f\n",
              gl ? "gl" : "shm", static_cast<unsigned long long>(shown.steps),
              static_cast<unsigned long long>(c.pictures), static_cast<double>(c.paletteBytes) / pictures,
              static_cast<double>(c.pixelBytes) / pictures, static_cast<double>(c.pixelsConverted) / pictures);
  presenter->Close();
  return code;
}

// A process's processor time in milliseconds, from its accounting in /proc.
double ProcessMilliseconds(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  char text[1024] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  const char* after = std::strrchr(text, ')');  // the name may hold blanks
  unsigned long long user = 0, system = 0;
  if (after == nullptr ||
      std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
    return 0;
  }
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double OwnMilliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

int Floor(::Display* display, int width, int height, int rounds, int server) {
  const Window w = MakeWindow(display, width, height);
  host::X11Picture picture(display);
  if (!picture.Open(w)) return 1;
  host::SoftDevice device(width, height, host::SoftDevice::Kind::Palette8);
  std::vector<platform::PaletteEntry> entries(236);
  for (int i = 0; i < 236; ++i) {
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                  platform::kPaletteReserved};
  }
  const int id = device.CreatePalette(entries.data(), 236);
  device.SelectPalette(id);
  device.RealizePalette();
  // Every pixel in a cycling entry, as the first drawing's background is.
  std::mt19937 random(5);
  for (int y = 0; y < height; y += 2) {
    device.Line(0, y, width, y, 0x01000000u | (random() % 236));
    device.Line(0, y + 1, width, y + 1, 0x01000000u | (random() % 236));
  }
  picture.Present(device, true);
  XSync(display, False);
  const double clientBefore = OwnMilliseconds(CLOCK_THREAD_CPUTIME_ID), serverBefore = ProcessMilliseconds(server);
  const auto wallStart = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    std::rotate(entries.begin(), entries.begin() + 1, entries.end());
    device.AnimatePalette(id, 0, 236, entries.data());
    picture.Present(device, false);
    XSync(display, False);
  }
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count() / rounds;
  const double client = (OwnMilliseconds(CLOCK_THREAD_CPUTIME_ID) - clientBefore) / rounds;
  const double serverTime = (ProcessMilliseconds(server) - serverBefore) / rounds;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
  double copy = 1e9;
  for (int r = 0; r < rounds; ++r) {
    from[static_cast<std::size_t>(r) % bytes] = static_cast<std::uint8_t>(r);
    const double start = OwnMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    std::memcpy(to.data(), from.data(), bytes);
    copy = std::min(copy, OwnMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start);
  }
  std::printf("step_ms=%.3f\nclient_ms=%.3f\nserver_ms=%.3f\nwall_ms=%.3f\nmemcpy_ms=%.3f\nsent_bytes=%llu\ncheck=%d\n",
              client + serverTime, client, serverTime, wall, copy,
              static_cast<unsigned long long>(picture.Counts().pixelBytes), to[bytes / 2]);
  picture.Close();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0, milliseconds = 8000, seed = 7, rounds = 20, server = 0;
  bool counts = false, floor = false, gl = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--counts" || a == "--floor") {
      if (!ReadSize(argv[i + 1], width, height)) return 2;
      counts = a == "--counts";
      floor = a == "--floor";
    } else if (a == "--presenter") {
      gl = std::strcmp(argv[i + 1], "gl") == 0;
    } else if (a == "--ms") {
      milliseconds = std::atoi(argv[i + 1]);
    } else if (a == "--seed") {
      seed = std::atoi(argv[i + 1]);
    } else if (a == "--server") {
      server = std::atoi(argv[i + 1]);
    } else if (a == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else {
      return 2;
    }
  }
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || (!counts && !floor) || (floor && server <= 0)) return 2;
  const int code = counts ? Counts(display, width, height, gl, milliseconds, seed) : Floor(display, width, height, rounds, server);
  XCloseDisplay(display);
  return code;
}
