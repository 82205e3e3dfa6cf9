#include "platform/host/runner/x11_runner.h"

#include <cstdio>

#include "app/saver_app.h"
#include "app/settings.h"
#include "engine/pattern.h"
#include "platform/host/host_control.h"
#include "platform/host/x11/x11_screen.h"
#include "window/saver_wnd.h"

namespace host = platform::host;

std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error) {
  X11Options options;
  if (hackWindow && !hackWindow->empty()) {
    options.mode = X11Options::Mode::ExistingWindow;
    options.windowId = host::ParseWindowId(*hackWindow);
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-s" || a == "--fullscreen") {
      options.mode = X11Options::Mode::FullScreen;
    } else if (a == "--root" || a == "-root") {
      options.mode = X11Options::Mode::Root;
    } else if ((a == "--window-id" || a == "-window-id") && i + 1 < arguments.size()) {
      options.mode = X11Options::Mode::ExistingWindow;
      options.windowId = host::ParseWindowId(arguments[++i]);
    } else {
      error = "unknown option " + a +
              " (use -s, --root, --window-id ID, or --render FILE.png / --describe K without a display)";
      return std::nullopt;
    }
  }
  if (options.mode == X11Options::Mode::ExistingWindow && options.windowId == 0) {
    error = "the window id must be a number, in hex (0x...) or decimal";
    return std::nullopt;
  }
  return options;
}

int RunOnX11(CSaverApp& app, const X11Options& options) {
  host::X11Screen screen;
  if (!screen.Ok()) {
    std::fprintf(stderr, "mirrowen2: cannot open the X display (is DISPLAY set?)\n");
    return 1;
  }
  bool shown = false;
  switch (options.mode) {
    case X11Options::Mode::Window: shown = screen.CreateWindow(800, 600, false); break;
    case X11Options::Mode::FullScreen: shown = screen.CreateWindow(0, 0, true); break;
    case X11Options::Mode::ExistingWindow: shown = screen.UseWindow(options.windowId); break;
    case X11Options::Mode::Root: shown = screen.UseRoot(); break;
  }
  if (!shown) {
    std::fprintf(stderr, "mirrowen2: there is no window to draw in\n");
    return 1;
  }
  // On an 8-bit colormap display the X server animates the palette itself.
  host::SetDisplay(screen.PaletteDisplay() ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32,
                   screen.ScreenWidth(), screen.ScreenHeight());
  host::X11Screen::InstallSignalHandlers();

  app.SetRegistryKey("Tolvane");
  app.settings = new CSettings(app);
  const platform::Rect area{0, 0, screen.Width(), screen.Height()};
  bool created = false;
  if (options.mode == X11Options::Mode::FullScreen) {
    screen.HidePointer();
    app.mode = ModeSaver;
    platform::NotifyScreenSaverRunning(true);
    app.saverWindow = new CSaverWnd();
    app.drawingWindow = app.saverWindow;
    created = app.saverWindow->CreateFullScreen();
  } else {
    // A window of its own is a preview; inside XScreenSaver it is the saver, colours cycling.
    app.mode = options.mode == X11Options::Mode::Window ? ModePreview : ModeSaver;
    app.drawingWindow = new CDrawingWnd(false);
    created = app.drawingWindow->CreateDrawingWindow(0, platform::style::Popup | platform::style::Visible, area,
                                                     nullptr);
  }
  if (!created) {
    std::fprintf(stderr, "mirrowen2: the drawing window could not be created\n");
    return 1;
  }
  app.m_pMainWnd = app.drawingWindow;
  screen.Attach(app.drawingWindow->m_hWnd);
  // A drawing keeps the size it began with; after a resize the next one fills the window.
  screen.OnResize([] {
    if (currentPattern != nullptr) currentPattern->duration = 0;
  });
  host::SetEventSource({[&screen] { screen.Poll(); }, [&screen](int ms) { screen.Wait(ms); }});
  const int code = app.Run();
  host::SetEventSource({});
  return code;
}
