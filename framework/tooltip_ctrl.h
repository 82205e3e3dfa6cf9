// A tooltip control whose tools are other controls, identified by their windows.
// The tooltip subclasses each control to see its mouse messages, so its owner
// relays nothing.
#pragma once

#include <string>

#include "platform/platform.h"

class CToolTipCtrl {
 public:
  CToolTipCtrl() = default;
  CToolTipCtrl(const CToolTipCtrl&) = delete;
  CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

  // Makes the control for a parent window, with no style beyond the platform's.
  // The window goes with the parent's top-level window; the object only forgets it.
  bool Create(platform::WindowHandle parent);
  // A tool for a control of the parent; false when there is no tooltip or no control.
  bool AddTool(platform::WindowHandle control, const std::string& text);

  platform::WindowHandle m_hWnd = 0;

 private:
  platform::WindowHandle parent = 0;
};
