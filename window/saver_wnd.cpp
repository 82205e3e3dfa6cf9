#include "window/saver_wnd.h"

CSaverWnd::CSaverWnd() : CDrawingWnd(false) {}

CSaverWnd::~CSaverWnd() = default;

bool CSaverWnd::CreateFullScreen() {
  return CreateDrawingWindow(0, kStyleVisible, platform::Rect{}, nullptr);
}
