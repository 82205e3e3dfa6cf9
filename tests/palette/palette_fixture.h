// The application of a full-screen run on a display that keeps its own mode,
// as a plain X server does, so that each display kind stays as a test sets it.
#pragma once

#include <memory>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "engine/pattern.h"
#include "host_fixture.h"
#include "window/drawing_wnd.h"

class PaletteTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    platform::host::DisplayModes().testResult = -2;
    StoreSettings();
    app = std::make_unique<CSaverApp>();
    app->SetRegistryKey("Tolvane");
    app->settings = new CSettings(*app);
    app->mode = ModeSaver;
  }
  void TearDown() override {
    if (window && window->m_hWnd) window->DestroyWindow();
    window.reset();
    delete currentPattern;
    currentPattern = nullptr;
    CColor::SetContext(nullptr);
    app.reset();
    HostTest::TearDown();
  }
  // Settings to store before the application reads them.
  virtual void StoreSettings() {}

  std::unique_ptr<CSaverApp> app;
  std::unique_ptr<CDrawingWnd> window;
};
