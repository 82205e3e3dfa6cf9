#include "palette/palette_window.h"

CPaletteWindow::CPaletteWindow(CRunContext& context)
    : CPatternWindow(context),
      previousPalette(0),
      firstBuild(true),
      cycleCountdown(0),
      fixedColors(0),
      modeSwitched(false) {}

CPaletteWindow::~CPaletteWindow() = default;

void CPaletteWindow::FreeColorTable() {
  colorTable.clear();
  colorTable.shrink_to_fit();
}
