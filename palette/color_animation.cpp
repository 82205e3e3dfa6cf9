// Colour cycling: the cycling part of the palette rotates by one entry, so that
// everything drawn with palette indices flows through the colours.
#include "palette/palette_window.h"

#include <algorithm>
#include <cstdint>

#include "settings/settings.h"

void CPaletteWindow::DecideAnimation(std::int32_t bitsPerPixel) {
  animateColors = paletteDevice;
  // After a mode switch the chance was already drawn and passed before it.
  if (bitsPerPixel == 8 && !modeSwitched) {
    const double r = context.Random().Real();
    if (!(context.Settings().GetAnimation() / 100.0 > r)) animateColors = false;
  }
  // Only full-screen saving cycles; the preview never does.
  if (context.Mode() != ModeSaver) animateColors = false;
  if (!context.Settings().GetUseAnimation()) animateColors = false;
}

void CPaletteWindow::CycleColors() {
  if (!animateColors || colorTable.empty()) return;
  if (cycleCountdown != 0) {
    --cycleCountdown;
    return;
  }
  const std::int32_t cycling = std::clamp(cyclingColors, 0, ColorTableSize());
  if (cycling > 1) std::rotate(colorTable.begin(), colorTable.begin() + 1, colorTable.begin() + cycling);
  palette.AnimatePalette(0, std::clamp(colorCount, 0, ColorTableSize()), colorTable.data());
  // Many ramps make short ones, which would flicker past at one step a figure.
  cycleCountdown = rampCount / 32;
}
