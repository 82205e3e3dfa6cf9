// Windows, the message loop, message boxes and property sheets on Windows.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include "platform/platform.h"

namespace platform {
namespace {
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
}  // namespace

bool IsWindow(WindowHandle window) { return window != 0 && ::IsWindow(ToHwnd(window)); }

bool GetClientRect(WindowHandle window, Rect& rect) {
  RECT r;
  if (!::GetClientRect(ToHwnd(window), &r)) return false;
  rect = Rect{r.left, r.top, r.right, r.bottom};
  return true;
}

WindowHandle GetForegroundWindow() { return reinterpret_cast<WindowHandle>(::GetForegroundWindow()); }

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

int RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

void ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MessageIcon icon) {
  UINT flags = MB_OK | (icon == MessageIcon::Stop ? MB_ICONSTOP : 0);
  MessageBoxA(ToHwnd(owner), text.c_str(), caption.c_str(), flags);
}

bool RunPropertySheet(const PropertySheetDesc& sheet) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  PROPSHEETHEADERA header{};
  header.dwSize = PROPSHEETHEADERA_V1_SIZE;
  header.dwFlags = PSH_NOAPPLYNOW | PSH_PROPSHEETPAGE;
  header.hwndParent = ToHwnd(sheet.owner);
  header.hInstance = GetModuleHandleA(nullptr);
  header.pszCaption = sheet.caption.c_str();
  header.nPages = 0;
  header.nStartPage = 0;
  header.ppsp = nullptr;
  return PropertySheetA(&header) > 0;
}

}  // namespace platform
