#include "framework/wnd.h"

#include <map>
#include <memory>

namespace {
std::map<platform::WindowHandle, std::unique_ptr<CWnd>>& TemporaryWindows() {
  static std::map<platform::WindowHandle, std::unique_ptr<CWnd>> windows;
  return windows;
}
}  // namespace

CWnd* CWnd::FromHandle(platform::WindowHandle window) {
  if (window == 0) return nullptr;
  auto& temporaries = TemporaryWindows();
  auto& slot = temporaries[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

bool CWnd::GetClientRect(platform::Rect& rect) const {
  return platform::GetClientRect(m_hWnd, rect);
}
