#include "framework/wnd.h"

#include <map>
#include <memory>

#include "framework/win_app.h"

namespace {
std::map<platform::WindowHandle, std::unique_ptr<CWnd>>& TemporaryWindows() {
  static auto& windows = *new std::map<platform::WindowHandle, std::unique_ptr<CWnd>>;
  return windows;
}
std::map<platform::WindowHandle, CWnd*>& OwnWindows() {
  // Never destroyed: window objects deleted while the process ends still look here.
  static auto& windows = *new std::map<platform::WindowHandle, CWnd*>;
  return windows;
}
}  // namespace

CWnd::~CWnd() {
  if (m_hWnd != 0 && OwnWindows().count(m_hWnd) && OwnWindows()[m_hWnd] == this) OwnWindows().erase(m_hWnd);
}

CWnd* CWnd::FromHandle(platform::WindowHandle window) {
  if (window == 0) return nullptr;
  if (auto own = OwnWindows().find(window); own != OwnWindows().end()) return own->second;
  auto& slot = TemporaryWindows()[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

const MessageMap* CWnd::GetMessageMap() const {
  static const MessageMapEntry entries[] = {{0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

bool CWnd::CreateEx(std::uint32_t extendedStyle, const std::string& className, std::uint32_t style,
                    const platform::Rect& placement, CWnd* parent) {
  platform::WindowHandle window =
      platform::CreateWindowEx(extendedStyle, className, style, placement, HandleOf(parent), this);
  if (window == 0) {
    m_hWnd = 0;
    return false;
  }
  m_hWnd = window;
  return true;
}

bool CWnd::DestroyWindow() { return m_hWnd != 0 && platform::DestroyWindow(m_hWnd); }

bool CWnd::GetClientRect(platform::Rect& rect) const { return platform::GetClientRect(m_hWnd, rect); }

std::intptr_t CWnd::Default() {
  return platform::DefWindowProc(m_hWnd, current.message, current.wParam, current.lParam);
}

std::intptr_t CWnd::OnMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
  // The first messages arrive while the window is being made, before CreateEx returns.
  if (m_hWnd == 0) {
    m_hWnd = window;
    OwnWindows()[window] = this;
  }
  CurrentMessage saved = current;
  current = {message, wParam, lParam};
  std::intptr_t result = 0;
  bool handled = false;
  for (const MessageMap* map = GetMessageMap(); map != nullptr && !handled; map = map->base) {
    for (const MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
      if (entry->message == message) {
        result = entry->handler(*this, wParam, lParam);
        handled = true;
        break;
      }
    }
  }
  if (!handled) result = Default();
  current = saved;
  if (message == platform::msg::NcDestroy) OnNcDestroy();
  return result;
}

void CWnd::OnNcDestroy() {
  // The main window's end is the application's end.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
    platform::PostQuitMessage(0);
    app->m_pMainWnd = nullptr;
  }
  OwnWindows().erase(m_hWnd);
  m_hWnd = 0;
  PostNcDestroy();
}
