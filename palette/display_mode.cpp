// Switching a high-colour display to 256 colours for full-screen saving, so
// that the colours can cycle, and back when the window goes.
#include "palette/palette_window.h"

#include "settings/settings.h"
#include "platform/display_mode.h"

namespace {
constexpr std::int32_t kWindows95Family = 1;
constexpr std::int32_t kNtFamily = 2;
constexpr std::int32_t kChangeSuccessful = 0;
}  // namespace

void CPaletteWindow::SwitchDisplayMode() {
  modeSwitched = false;
  if (dc == nullptr || context.Mode() != ModeSaver) return;
  if (dc->GetDeviceCaps(platform::DeviceCap::BitsPixel) <= 8) return;
  if (!context.Settings().GetUseAnimation()) return;
  if (!(context.Settings().GetAnimation() / 100.0 > context.Random().Real())) return;

  switch (context.GetPlatformId()) {
    case kWindows95Family: {
      auto display = std::make_unique<platform::DirectDrawDisplay>();
      if (!display->Create()) return;
      // From here the object is held until the restore, whatever happens next.
      directDraw = std::move(display);
      std::uint32_t w = 0, h = 0, bits = 0;
      if (!directDraw->GetDisplayMode(w, h, bits) || bits == 8) return;
      if (!directDraw->SetCooperativeLevel(Handle(), platform::DirectDrawDisplay::kFullScreenExclusive)) return;
      modeSwitched = directDraw->SetDisplayMode(w, h, 8);
      return;
    }
    case kNtFamily: {
      platform::DisplaySettings settings;
      if (!settings.ReadCurrent()) return;
      settings.AskForEightBits();
      if (settings.Test() != kChangeSuccessful) return;
      modeSwitched = settings.Apply() == kChangeSuccessful;
      return;
    }
    default:
      return;
  }
}

void CPaletteWindow::RestoreDisplayMode() {
  if (modeSwitched) {
    if (context.GetPlatformId() == kWindows95Family) {
      if (directDraw && directDraw->SetCooperativeLevel(Handle(), platform::DirectDrawDisplay::kNormal)) {
        directDraw->RestoreDisplayMode();
      }
    } else {
      platform::RestoreRegistryDisplayMode();
    }
    modeSwitched = false;
  }
  directDraw.reset();  // the object first, then its library
}
