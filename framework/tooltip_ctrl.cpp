#include "framework/tooltip_ctrl.h"

#include "platform/dialogs.h"

bool CToolTipCtrl::Create(platform::WindowHandle parentWindow) {
  parent = parentWindow;
  m_hWnd = platform::CreateToolTip(parentWindow);
  return m_hWnd != 0;
}

bool CToolTipCtrl::AddTool(platform::WindowHandle control, const std::string& text) {
  if (m_hWnd == 0 || control == 0) return false;
  return platform::AddControlTool(m_hWnd, parent, control, text);
}
