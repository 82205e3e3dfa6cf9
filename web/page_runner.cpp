#include "web/page_runner.h"

#include <algorithm>
#include <cstdlib>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "settings/settings_table.h"
#include "platform/host/host_control.h"
#include "platform/host/device/soft_device.h"
#include "platform/web/page.h"
#include "window/drawing_wnd.h"

namespace host = platform::host;
namespace web = platform::web;

namespace {
constexpr platform::WindowHandle kPreviewHost = 0x7000;
// What the renderer's still takes: the same message ends the step in progress
// at the time, and a Speed of 0 or less reads the clock as a fast machine would.
constexpr std::uint32_t kEndStep = platform::msg::User + 1;
constexpr std::int32_t kBusyReadMicroseconds = 250;
constexpr int kStillWidth = 800, kStillHeight = 600, kStillDepth = 32;
// The page gives the browser a turn at least this often while it draws.
constexpr double kLongestTurnMs = 30;
// A drawing starts afresh once the window's size has stopped changing this long.
constexpr double kResizeSettleMs = 300;

// The window's size in device pixels, each side at most the page's largest
// (the canvas is then scaled to the window).
web::PixelSize WindowSize() {
  const web::PixelSize size = web::WindowPixels();
  return {std::min(size.width, kPageLargestSide), std::min(size.height, kPageLargestSide)};
}

// The page keeps no settings of its own: the record reads the defaults from
// an empty store, and the address's settings go over them, as the Linux
// options go over the settings file.
void ReadAddressSettings(CSaverApp& app, const PageOptions& options) {
  static host::MemoryProfileStore store;
  host::UseProfileStore(&store);
  app.ReadSettings();
  for (const auto& [key, text] : options.settings) {
    const SettingRow* row = FindSetting(key);
    if (row == nullptr) continue;
    if (row->kind == SettingKind::Text) {
      app.settings->SetInstallFolder(text);
    } else {
      (app.settings->*row->set)(static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)));
    }
  }
}

// In saver mode a window of its own; in preview mode a child of a stand-in
// for the display settings' preview pane, as the renderer draws them.
bool StartWindow(CSaverApp& app, const PageOptions& options, int width, int height) {
  const platform::Rect area{0, 0, width, height};
  DrawingPlace place{.style = platform::style::Popup | platform::style::Visible, .area = area};
  if (!options.saverMode) {
    host::AddForeignWindow(kPreviewHost, area);
    place = {.parent = CWnd::FromHandle(kPreviewHost), .style = platform::style::Child | platform::style::Visible,
             .area = area};
  }
  if (app.StartDrawing(options.saverMode ? ModeSaver : ModePreview, place)) return true;
  web::ConsoleWarning("mirrowen2: the drawing window could not be created");
  web::MarkPage("failed");
  return false;
}

// The running page: shows what changed before each wait and sleeps in the
// browser; between waits it gives the browser a turn now and then, so that
// frames that never wait (a Speed of 0) keep the page alive too.
class PageLoop {
 public:
  PageLoop(CSaverApp& app, web::CanvasPresenter& presenter, bool followWindow)
      : app(app), presenter(presenter), followWindow(followWindow), size(WindowSize()) {}

  void Poll() {
    if (web::RealMilliseconds() - lastTurn >= kLongestTurnMs) Turn(0);
  }
  void Wait(int milliseconds) { Turn(milliseconds); }

 private:
  void Turn(int milliseconds) {
    FollowWindowSize();
    if (app.drawingWindow != nullptr) {
      if (host::SoftDevice* device = host::WindowDevice(app.drawingWindow->m_hWnd)) presenter.Present(*device, false);
    }
    web::Sleep(milliseconds);
    lastTurn = web::RealMilliseconds();
    // The first picture has reached the screen: the start-up work may run.
    if (turns < 2 && ++turns == 2) web::RunSideWork();
  }

  // The device follows the window at once; the drawing starts afresh, filling
  // the new size, once the size has stopped changing.
  void FollowWindowSize() {
    if (!followWindow || app.drawingWindow == nullptr) return;
    const web::PixelSize now = WindowSize();
    if (!(now == size)) {
      size = now;
      host::ResizeWindow(app.drawingWindow->m_hWnd, size.width, size.height);
      resizedAt = web::RealMilliseconds();
      resizePending = true;
    } else if (resizePending && web::RealMilliseconds() - resizedAt >= kResizeSettleMs) {
      resizePending = false;
      app.drawingWindow->RestartDrawing();
    }
  }

  CSaverApp& app;
  web::CanvasPresenter& presenter;
  bool followWindow;
  web::PixelSize size;
  double lastTurn = 0;
  int turns = 0;
  double resizedAt = 0;
  bool resizePending = false;
};
}  // namespace

int RunPage(CSaverApp& app, const PageOptions& options) {
  ReadAddressSettings(app, options);
  web::CanvasPresenter presenter(options.only2d, false);
  // A size in the address fixes the picture's; otherwise it follows the window.
  const web::PixelSize size =
      options.size ? web::PixelSize{options.size->first, options.size->second} : WindowSize();
  // A palette display unless the address asks for true colour: the palette
  // then cycles, each step at the cost of a palette.
  host::SetDisplay(options.depth.value_or(8) == 32 ? host::DisplayKind::Direct32 : host::DisplayKind::Palette8,
                   size.width, size.height);
  app.random.Seed(options.seed ? *options.seed : host::ProcessSeed());
  if (!StartWindow(app, options, size.width, size.height)) return 1;
  web::MarkPage("running");
  PageLoop loop(app, presenter, !options.size);
  host::SetEventSource({[&loop] { loop.Poll(); }, [&loop](int ms) { loop.Wait(ms); }});
  const int code = app.Run();
  host::SetEventSource({});
  return code;
}

int DrawStill(CSaverApp& app, const PageOptions& options) {
  ReadAddressSettings(app, options);
  const int width = options.size ? options.size->first : kStillWidth;
  const int height = options.size ? options.size->second : kStillHeight;
  host::SetDisplay(options.depth.value_or(kStillDepth) == 8 ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32,
                   width, height);
  app.random.Seed(options.seed ? *options.seed : host::ProcessSeed());
  host::UseSimulatedClock(0, app.settings->GetSpeed() > 0 ? 1 : kBusyReadMicroseconds);
  web::CanvasPresenter presenter(options.only2d, true);
  web::MarkPage("drawing");
  if (!StartWindow(app, options, width, height)) return 1;
  const platform::WindowHandle window = app.drawingWindow->m_hWnd;

  // The simulated clock does not wait: the browser gets a turn now and then
  // all the same, which leaves the clock and so the picture as they are.
  double lastTurn = web::RealMilliseconds();
  host::SetEventSource({[&lastTurn] {
                          if (web::RealMilliseconds() - lastTurn < kLongestTurnMs) return;
                          web::Sleep(0);
                          lastTurn = web::RealMilliseconds();
                        },
                        {}});
  const std::int32_t milliseconds = *options.milliseconds;
  host::PostAtTime(milliseconds, window, kEndStep);
  while (host::FakeClockNow() < milliseconds) {
    if (host::PumpMessages(1) == 0) break;
  }
  host::SetEventSource({});
  if (host::SoftDevice* device = host::WindowDevice(window)) presenter.Present(*device, true);
  web::MarkPage("done");
  return 0;
}
