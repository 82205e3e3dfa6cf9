// What the full-screen window and the windows over the other monitors share:
// a drawing window that covers a monitor while the screen is saved, hides the
// pointer and is ended neither by another saver starting nor by Alt+F4.
#pragma once

#include <cstdint>

#include "window/drawing_wnd.h"

class CCoverWnd : public CDrawingWnd {
 public:
  explicit CCoverWnd(CRunContext& context);
  ~CCoverWnd() override;

 protected:
  std::intptr_t OnSysCommand(std::uintptr_t command, std::intptr_t lParam);
  std::intptr_t OnSetCursor(std::uintptr_t wParam, std::intptr_t lParam);

  DECLARE_MESSAGE_MAP()
};
