#include "window/saver_wnd.h"

CSaverWnd::CSaverWnd() : CDrawingWnd(false) {}

CSaverWnd::~CSaverWnd() = default;

bool CSaverWnd::CreateFullScreen() {
  // Full-screen saving needs its exit rules before it may cover the screen;
  // until they exist no window is made and the run ends with a failure code.
  return false;
}
