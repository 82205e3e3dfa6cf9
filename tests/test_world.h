// The shared world of a test: a clean host machine, the application reading
// the stored settings as every mode does, and a drawing window opened by the
// program's own start-up path. Nothing of it outlives the test. Free of the
// test framework, so that the benchmark builds its world the same way; the
// tests take it through WorldTest (host_fixture.h).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/saver_app.h"
#include "engine/pattern.h"
#include "platform/host/test_control.h"
#include "settings/settings.h"
#include "window/drawing_wnd.h"
#include "window/saver_wnd.h"

// Where a window opens: the saver window over the whole screen, a popup of
// its own, or a preview child inside another program's window.
enum class Place { FullScreen, Popup, PreviewChild };

// A clock whose reads cost the given microseconds and whose waits end at once.
struct SimulatedClock {
  std::int32_t start = 0;
  std::int32_t microsecondsPerRead = 0;
};

struct WindowSpec {
  platform::host::DisplayKind display = platform::host::DisplayKind::Direct32;
  int width = 40;
  int height = 30;
  std::int32_t mode = ModePreview;
  Place place = Place::PreviewChild;
  // The generator's seed before the window builds its palette; none keeps it as it is.
  std::optional<std::int32_t> seed;
  // Set after the application has measured the machine, before the window opens.
  std::optional<SimulatedClock> clock;
};

class TestWorld {
 public:
  // The foreign window a preview child opens in.
  static constexpr platform::WindowHandle kPreviewHost = 0x7000;

  explicit TestWorld(platform::host::MemoryProfileStore& profile) {
    platform::host::ResetAll();
    // Tests read what the program asked of the system.
    platform::host::RecordCalls(true);
    platform::host::UseProfileStore(&profile);
    // One millisecond a read: the speed measurement ends after 251 reads.
    platform::host::UseFakeClock(0, 1);
    // No trace unless a test asks for it.
    unsetenv("PO");
    unsetenv("TOLVTEMP");
  }
  ~TestWorld() {
    DropApp();
    CColor::SetContext(nullptr);
    platform::host::ResetAll();
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // The application, made on first use with the stored settings read.
  CSaverApp& App() {
    if (!app) {
      app = std::make_unique<CSaverApp>();
      app->ReadSettings();
    }
    return *app;
  }
  // A fresh application in place of the current one (and its window), reading
  // the settings as stored now.
  CSaverApp& NewApp() {
    DropApp();
    return App();
  }

  // A fresh application started as the program starts from its command line,
  // with the generator seeded and the clock set once the application has
  // measured the machine; what its InitInstance returned.
  bool Launch(std::vector<std::string> arguments, std::optional<std::int32_t> seed = std::nullopt,
              std::optional<SimulatedClock> clock = std::nullopt) {
    DropApp();
    app = std::make_unique<CSaverApp>();
    if (seed) app->random.Seed(*seed);
    app->SetArguments(std::move(arguments));
    if (clock) platform::host::UseSimulatedClock(clock->start, clock->microsecondsPerRead);
    return app->InitInstance();
  }

  // Opens the application's drawing window as the program does, in place of
  // one opened before; null when it could not.
  CDrawingWnd* Open(const WindowSpec& spec) {
    CSaverApp& application = App();
    CloseWindow();
    if (spec.seed) application.random.Seed(*spec.seed);
    if (spec.clock) platform::host::UseSimulatedClock(spec.clock->start, spec.clock->microsecondsPerRead);
    platform::host::SetDisplay(spec.display, spec.width, spec.height);
    DrawingPlace place;
    switch (spec.place) {
      case Place::FullScreen:
        place.fullScreen = true;
        break;
      case Place::Popup:
        place.style = platform::style::Popup;
        place.area = {0, 0, spec.width, spec.height};
        break;
      case Place::PreviewChild:
        platform::host::AddForeignWindow(kPreviewHost, {0, 0, spec.width, spec.height});
        place.parent = CWnd::FromHandle(kPreviewHost);
        place.style = platform::style::Child | platform::style::Visible;
        place.area = {0, 0, spec.width, spec.height};
        break;
    }
    if (!application.StartDrawing(spec.mode, place)) return nullptr;
    return application.drawingWindow;
  }
  // The saver window of a full-screen run, or null.
  CSaverWnd* SaverWindow() { return app ? app->saverWindow : nullptr; }

  // A drawing window of the application that is not created yet, owned by the world.
  CDrawingWnd& Detached() {
    detached = std::make_unique<CDrawingWnd>(App(), false);
    return *detached;
  }
  // A drawing window that is never created, its colour state set by hand: 236
  // cycling colours as on a palette display, the given size, drawing into the
  // given device context (owned by the window from now on).
  CDrawingWnd& DetachedOnPalette(int width, int height, CDC* dc) {
    CDrawingWnd& window = Detached();
    window.colorCount = window.cyclingColors = 236;
    window.width = width;
    window.height = height;
    window.dc.reset(dc);
    return window;
  }

 private:
  // Destroys and deletes the application's window, with the pattern that drew in it.
  void CloseWindow() {
    if (!app || app->drawingWindow == nullptr) return;
    if (app->drawingWindow->m_hWnd) app->drawingWindow->DestroyWindow();
    delete currentPattern;
    currentPattern = nullptr;
    delete app->drawingWindow;  // the saver window too, when there is one
    app->drawingWindow = nullptr;
    app->saverWindow = nullptr;
  }
  void DropApp() {
    if (detached && detached->m_hWnd) detached->DestroyWindow();
    detached.reset();
    CloseWindow();
    delete currentPattern;
    currentPattern = nullptr;
    app.reset();
  }

  std::unique_ptr<CSaverApp> app;
  std::unique_ptr<CDrawingWnd> detached;
};
