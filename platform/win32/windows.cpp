// Windows, the message loop, message boxes and property sheets on Windows.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <vector>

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

bool SetDialogItemText(WindowHandle dialog, int controlId, const std::string& text) {
  return SetDlgItemTextA(ToHwnd(dialog), controlId, text.c_str()) != FALSE;
}

namespace {
PropertyPageEvents* EventsOf(HWND page) {
  return reinterpret_cast<PropertyPageEvents*>(GetWindowLongPtrA(page, DWLP_USER));
}

// One procedure for every page: hands the sheet's notifications to the page object.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* events = reinterpret_cast<PropertyPageEvents*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(events));
    if (events) events->OnPageInit(reinterpret_cast<WindowHandle>(page));
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  PropertyPageEvents* events = EventsOf(page);
  if (events == nullptr) return FALSE;
  switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case PSN_KILLACTIVE:
      SetWindowLongPtrA(page, DWLP_MSGRESULT, events->OnPageKillActive() ? FALSE : TRUE);
      return TRUE;
    case PSN_APPLY:
      events->OnPageApply();
      SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    case PSN_RESET:
      events->OnPageReset();
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

bool RunPropertySheet(const PropertySheetDesc& sheet) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The sheet steps through the page records by their own size field, so they
  // are laid out at the size of the oldest record, which every version accepts.
  const std::size_t kPageSize = PROPSHEETPAGEA_V1_SIZE;
  std::vector<unsigned char> pageRecords(sheet.pages.size() * kPageSize);
  for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
    PROPSHEETPAGEA page{};
    page.dwSize = kPageSize;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = instance;
    page.pszTemplate = MAKEINTRESOURCEA(sheet.pages[i].templateId);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(sheet.pages[i].events);
    std::memcpy(pageRecords.data() + i * kPageSize, &page, kPageSize);
  }
  PROPSHEETHEADERA header{};
  header.dwSize = PROPSHEETHEADERA_V1_SIZE;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = ToHwnd(sheet.owner);
  header.hInstance = instance;
  header.pszCaption = sheet.caption.c_str();
  header.nPages = static_cast<UINT>(sheet.pages.size());
  header.nStartPage = sheet.startPage;
  header.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pageRecords.data());
  // A sheet that cannot be made returns -1 at once.
  return PropertySheetA(&header) > 0;
}

}  // namespace platform
