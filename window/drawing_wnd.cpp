#include "window/drawing_wnd.h"

CDrawingWnd::CDrawingWnd(bool autoDeleteObject) : autoDelete(autoDeleteObject) {}

CDrawingWnd::~CDrawingWnd() = default;

bool CDrawingWnd::CreateDrawingWindow(std::uint32_t, std::uint32_t, const platform::Rect&, CWnd*) {
  // The window class, device context and frame loop are not built yet, so no
  // window can be made; callers end the run with a failure code.
  return false;
}
