// The full-screen window: a drawing window with the exit rules of a screen saver.
#pragma once

#include "window/drawing_wnd.h"

class CSaverWnd : public CDrawingWnd {
 public:
  CSaverWnd();
  ~CSaverWnd() override;

  // Creates the topmost window over the whole screen; false when it could not.
  bool CreateFullScreen();
};
