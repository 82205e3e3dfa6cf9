// The application of a full-screen run on a display that keeps its own mode,
// as a plain X server does, so that each display kind stays as a test sets it.
#pragma once

#include "host_fixture.h"

class PaletteTest : public WorldTest {
 protected:
  void PrepareWorld() override {
    platform::host::DisplayModes().testResult = -2;
    StoreSettings();
    app = &world->App();
    app->mode = ModeSaver;
    window = nullptr;
  }
  // Settings to store before the application reads them.
  virtual void StoreSettings() {}
  // A 64 by 48 popup of the application on a display of the kind, in the
  // application's run mode.
  void Open(platform::host::DisplayKind kind) {
    WindowSpec spec;
    spec.display = kind;
    spec.width = 64;
    spec.height = 48;
    spec.mode = app->mode;
    spec.place = Place::Popup;
    window = world->Open(spec);
    ASSERT_NE(window, nullptr);
  }

  CSaverApp* app = nullptr;
  CDrawingWnd* window = nullptr;
};
