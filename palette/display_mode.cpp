// Switching a high-colour display to 256 colours for full-screen saving, and back.
#include "window/drawing_wnd.h"

void CDrawingWnd::SwitchDisplayMode() {
  // No switch is made yet: the window works in the display's own mode.
  modeSwitched = false;
}

void CDrawingWnd::RestoreDisplayMode() {
  // Only a switched mode has anything to give back, and none is switched yet.
  if (!modeSwitched) return;
  modeSwitched = false;
}
