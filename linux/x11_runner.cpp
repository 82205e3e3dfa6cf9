#include "linux/x11_runner.h"

#include <cstdio>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "engine/pattern.h"
#include "platform/host/host_control.h"
#include "linux/monitor_runs.h"
#include "linux/run_settings.h"
#include "platform/host/x11/x11_screen.h"
#include "window/saver_wnd.h"

namespace host = platform::host;

namespace {
using Mode = X11Options::Mode;

// The screen whose frame-rate figure counts the frames drawn.
host::X11Screen* countingScreen = nullptr;
void CountFrame() {
  if (countingScreen != nullptr) countingScreen->CountFrame();
}

// Where this process draws: the screen's X window or a part of it, and the
// drawings it started on the other monitors.
struct Placement {
  bool shown = false;
  bool withExitRules = false;  // the full-screen window that ends on input
  int displayWidth = 0, displayHeight = 0;
};

// Full screen: one window on each monitor; the first monitor's is ours, with
// the exit rules, and input on the others counts as ours.
Placement PlaceFullScreen(host::X11Screen& screen, const host::MonitorAssignment& assigned,
                          host::MonitorRuns& others) {
  Placement p;
  if (assigned.window != 0) {
    // One of the other monitors' drawings, in the window the first one made.
    p.shown = screen.UseWindow(assigned.window);
    p.displayWidth = screen.Width();
    p.displayHeight = screen.Height();
    return p;
  }
  p.withExitRules = true;
  const std::vector<host::MonitorArea> monitors = screen.Monitors();
  if (monitors.size() <= 1) {
    p.shown = screen.CreateWindow(0, 0, true);
    p.displayWidth = screen.ScreenWidth();
    p.displayHeight = screen.ScreenHeight();
    return p;
  }
  const host::MonitorArea& first = monitors[0];
  p.shown = screen.CreateWindowAt(first.x, first.y, first.width, first.height, true);
  p.displayWidth = first.width;
  p.displayHeight = first.height;
  for (std::size_t k = 1; p.shown && k < monitors.size(); ++k) {
    const host::MonitorArea& m = monitors[k];
    const unsigned long window = screen.AddInputWindow(m.x, m.y, m.width, m.height);
    if (window != 0) others.Start(static_cast<int>(k), window);
  }
  return p;
}

// The root window: a drawing on each monitor, this process on its own one.
Placement PlaceOnRoot(host::X11Screen& screen, const host::MonitorAssignment& assigned, host::MonitorRuns& others) {
  Placement p;
  p.shown = screen.UseRoot();
  p.displayWidth = screen.ScreenWidth();
  p.displayHeight = screen.ScreenHeight();
  const std::vector<host::MonitorArea> monitors = screen.Monitors();
  if (!p.shown || monitors.size() <= 1) return p;
  if (static_cast<std::size_t>(assigned.index) >= monitors.size()) {
    p.shown = false;  // that monitor went before we started
    return p;
  }
  const host::MonitorArea& own = monitors[static_cast<std::size_t>(assigned.index)];
  screen.UseArea(own.x, own.y, own.width, own.height);
  p.displayWidth = own.width;
  p.displayHeight = own.height;
  if (assigned.index == 0) {
    for (std::size_t k = 1; k < monitors.size(); ++k) others.Start(static_cast<int>(k), 0);
  }
  return p;
}

int RunScreen(CSaverApp& app, const X11Options& options) {
  host::X11Screen screen;
  if (!screen.Ok()) {
    std::fprintf(stderr, "mirrowen2: cannot open the X display (is DISPLAY set?)\n");
    return 1;
  }
  const host::MonitorAssignment assigned = host::MonitorAssignmentFromEnvironment();
  host::MonitorRuns others;
  Placement placement;
  switch (options.mode) {
    case Mode::Window:
      placement.shown = screen.CreateWindow(800, 600, false);
      placement.displayWidth = screen.ScreenWidth();
      placement.displayHeight = screen.ScreenHeight();
      break;
    case Mode::FullScreen: placement = PlaceFullScreen(screen, assigned, others); break;
    case Mode::ExistingWindow:
      placement.shown = screen.UseWindow(options.windowId);
      placement.displayWidth = screen.ScreenWidth();
      placement.displayHeight = screen.ScreenHeight();
      break;
    case Mode::Root: placement = PlaceOnRoot(screen, assigned, others); break;
  }
  if (!placement.shown) {
    std::fprintf(stderr, "mirrowen2: there is no window to draw in\n");
    return 1;
  }
  // A seed of its own: each monitor's drawing, and each hack the daemon starts
  // in the same second, draws its own pattern.
  app.random.Seed(host::ProcessSeed());
  // On an 8-bit colormap display the X server animates the palette itself.
  host::SetDisplay(screen.PaletteDisplay() ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32,
                   placement.displayWidth, placement.displayHeight);
  host::X11Screen::InstallSignalHandlers();
  screen.ShowFps(options.showFps);
  if (options.showFps) {
    countingScreen = &screen;
    CDrawingWnd::frameDrawn = CountFrame;
  }

  // The daemon's runs draw what its dialog shows; the desktop's, the file.
  const bool daemonRun = options.mode == Mode::ExistingWindow || options.mode == Mode::Root;
  ReadRunSettings(app, daemonRun ? SettingsSource::Defaults : SettingsSource::File, options.settings);
  // A window of its own is a preview; full screen and inside XScreenSaver it is
  // the saver, colours cycling.
  DrawingPlace place{.style = platform::style::Popup | platform::style::Visible,
                     .area = {0, 0, screen.Width(), screen.Height()}};
  if (placement.withExitRules) {
    screen.HidePointer();
    place = {.fullScreen = true};
  }
  if (!app.StartDrawing(options.mode == Mode::Window ? ModePreview : ModeSaver, place)) {
    std::fprintf(stderr, "mirrowen2: the drawing window could not be created\n");
    return 1;
  }
  screen.Attach(app.drawingWindow->m_hWnd);
  // A drawing keeps the size it began with; once a resize is over, a new one fills the window.
  screen.OnResize([&app] {
    if (app.drawingWindow != nullptr) app.drawingWindow->RestartDrawing();
  });
  host::SetEventSource({[&screen] { screen.Poll(); }, [&screen](int ms) { screen.Wait(ms); }});
  const int code = app.Run();
  host::SetEventSource({});
  CDrawingWnd::frameDrawn = nullptr;
  countingScreen = nullptr;
  others.Stop();
  EndRunSettings();
  return code;
}
}  // namespace

int RunOnX11(CSaverApp& app, const X11Options& options) {
  const int code = RunScreen(app, options);
  // The display is closed and the other monitors' drawings have ended.
  host::X11Screen::EndBySignal();
  return code;
}
