// The window base class. Later grows creation and message maps; for now it
// wraps a window handle so that foreign windows (the foreground window, the
// host of a preview) can be passed around as objects.
#pragma once

#include "platform/platform.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // A window object for a handle: the handle's own object when the program made
  // one, otherwise a temporary that lives until the process ends. Null for 0.
  static CWnd* FromHandle(platform::WindowHandle window);

  // The handle of a window object, 0 for none.
  static platform::WindowHandle HandleOf(const CWnd* window) { return window ? window->m_hWnd : 0; }
  bool GetClientRect(platform::Rect& rect) const;

  platform::WindowHandle m_hWnd = 0;
};
