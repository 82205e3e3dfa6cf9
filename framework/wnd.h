// The window base class: owns a window of the platform and hands its messages
// to handlers through a message map, falling back to the platform's default
// processing for messages the map does not name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

class CWnd;

// One row of a message map: the message and a thunk that calls the handler.
struct MessageMapEntry {
  std::uint32_t message;
  std::intptr_t (*handler)(CWnd& window, std::uintptr_t wParam, std::intptr_t lParam);
};
struct MessageMap {
  const MessageMap* base;
  const MessageMapEntry* entries;  // ends with a row whose handler is null
};

// In a class: DECLARE_MESSAGE_MAP(). In its source file:
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_PAINT()
//     ON_MESSAGE(platform::msg::Close, OnCloseMessage)
//   END_MESSAGE_MAP()
#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const MessageMap* theClass::GetMessageMap() const { \
    using ThisClass = theClass;                       \
    using BaseClass = baseClass;                      \
    static const MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                 \
  {0, nullptr}                                                            \
  }                                                                       \
  ;                                                                       \
  static const MessageMap map{this->BaseClass::GetMessageMap(), entries}; \
  return &map;                                                            \
  }

#define MW_THUNK(body) [](CWnd& w, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t { \
  auto& self = static_cast<ThisClass&>(w);                                                          \
  (void)self; (void)wParam; (void)lParam;                                                           \
  body                                                                                              \
}
// int OnCreate(): 0 to go on, -1 to fail the creation.
#define ON_WM_CREATE() {platform::msg::Create, MW_THUNK(return self.OnCreate();)},
// void OnSize(int width, int height)
#define ON_WM_SIZE() {platform::msg::Size, MW_THUNK(self.OnSize(static_cast<int>(lParam & 0xFFFF), \
                                                               static_cast<int>((lParam >> 16) & 0xFFFF)); return 0;)},
#define ON_WM_PAINT() {platform::msg::Paint, MW_THUNK(self.OnPaint(); return 0;)},
#define ON_WM_DESTROY() {platform::msg::Destroy, MW_THUNK(self.OnDestroy(); return 0;)},
// std::intptr_t handler(std::uintptr_t wParam, std::intptr_t lParam)
#define ON_MESSAGE(message, handler) {message, MW_THUNK(return self.handler(wParam, lParam);)},

class CWnd : public platform::WindowEvents {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // A window object for a handle: the program's own object when it made the
  // window, otherwise a temporary that lives until the process ends. Null for 0.
  static CWnd* FromHandle(platform::WindowHandle window);
  // The handle of a window object, 0 for none.
  static platform::WindowHandle HandleOf(const CWnd* window) { return window ? window->m_hWnd : 0; }

  bool CreateEx(std::uint32_t extendedStyle, const std::string& className, std::uint32_t style,
                const platform::Rect& placement, CWnd* parent);
  bool DestroyWindow();
  bool GetClientRect(platform::Rect& rect) const;
  bool Invalidate(bool erase = true) { return platform::InvalidateRect(m_hWnd, erase); }
  bool PostMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return platform::PostMessage(m_hWnd, message, wParam, lParam);
  }

  platform::WindowHandle m_hWnd = 0;

 protected:
  virtual const MessageMap* GetMessageMap() const;
  // Called after the window is gone; the object may delete itself here.
  virtual void PostNcDestroy() {}
  // The platform's processing of the message being handled.
  std::intptr_t Default();
  int OnCreate() { return static_cast<int>(Default()); }
  void OnSize(int, int) { Default(); }
  void OnPaint() { Default(); }
  void OnDestroy() { Default(); }

 private:
  std::intptr_t OnMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) override;
  void OnNcDestroy();

  struct CurrentMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
  };
  CurrentMessage current;
};
