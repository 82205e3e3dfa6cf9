// Property sheets, page controls, tooltips and control colours on Windows.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "platform/dialogs.h"

namespace platform {
namespace {
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }
HDC ToHdc(DcHandle dc) { return reinterpret_cast<HDC>(dc); }

PropertyPageEvents* EventsOf(HWND page) {
  return reinterpret_cast<PropertyPageEvents*>(GetWindowLongPtrA(page, DWLP_USER));
}

bool IsControlColorRequest(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The message that DefaultControlColor is asking the dialog's own processing
// about: the page procedure stays out of it, as if it had not handled it.
struct DefaultRequest {
  HWND dialog = nullptr;
  UINT message = 0;
};
DefaultRequest defaultRequest;

// One procedure for every page: the sheet's notifications go to the page
// object's page events, everything else to its own handlers when it has any.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* events = reinterpret_cast<PropertyPageEvents*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(events));
    if (events) events->OnPageInit(FromHwnd(page));
    return TRUE;
  }
  if (page == defaultRequest.dialog && message == defaultRequest.message) return FALSE;
  PropertyPageEvents* events = EventsOf(page);
  if (events == nullptr) return FALSE;
  if (message == WM_NOTIFY) {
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
        break;
    }
  }
  auto* own = dynamic_cast<DialogPageEvents*>(events);
  if (own == nullptr) return FALSE;
  std::intptr_t result = 0;
  if (!own->OnPageMessage(FromHwnd(page), message, wParam, lParam, result)) return FALSE;
  // A control-colour answer is the brush itself; other answers go through the
  // dialog's result slot.
  if (IsControlColorRequest(message)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
  return TRUE;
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

WindowHandle GetDialogItem(WindowHandle dialog, int controlId) {
  return dialog == 0 ? 0 : FromHwnd(GetDlgItem(ToHwnd(dialog), controlId));
}

std::string GetControlText(WindowHandle dialog, int controlId) {
  HWND control = GetDlgItem(ToHwnd(dialog), controlId);
  if (control == nullptr) return std::string();
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1);
  const int length = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
  return std::string(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool SetControlText(WindowHandle dialog, int controlId, const std::string& text) {
  return SetDlgItemTextA(ToHwnd(dialog), controlId, text.c_str()) != FALSE;
}

bool IsButtonChecked(WindowHandle dialog, int controlId) {
  return IsDlgButtonChecked(ToHwnd(dialog), controlId) == BST_CHECKED;
}

void CheckButton(WindowHandle dialog, int controlId, bool checked) {
  CheckDlgButton(ToHwnd(dialog), controlId, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableControl(WindowHandle control, bool enable) { EnableWindow(ToHwnd(control), enable ? TRUE : FALSE); }

void SetKeyboardFocus(WindowHandle control) { SetFocus(ToHwnd(control)); }

void SetSliderRange(WindowHandle dialog, int controlId, std::int32_t minimum, std::int32_t maximum) {
  SendDlgItemMessageA(ToHwnd(dialog), controlId, TBM_SETRANGEMIN, FALSE, minimum);
  SendDlgItemMessageA(ToHwnd(dialog), controlId, TBM_SETRANGEMAX, FALSE, maximum);
}

void SetSliderPosition(WindowHandle dialog, int controlId, std::int32_t position) {
  SendDlgItemMessageA(ToHwnd(dialog), controlId, TBM_SETPOS, TRUE, position);
}

std::int32_t GetSliderPosition(WindowHandle dialog, int controlId) {
  return static_cast<std::int32_t>(SendDlgItemMessageA(ToHwnd(dialog), controlId, TBM_GETPOS, 0, 0));
}

GdiObject DefaultControlColor(WindowHandle dialog, std::uint32_t message, DcHandle dc, WindowHandle control) {
  // The dialog's own processing, which a themed page answers with its tab
  // background; it asks the page procedure first, which must not answer again.
  const DefaultRequest outer = defaultRequest;
  defaultRequest = {ToHwnd(dialog), message};
  LRESULT brush =
      DefDlgProcA(ToHwnd(dialog), message, reinterpret_cast<WPARAM>(ToHdc(dc)), static_cast<LPARAM>(control));
  defaultRequest = outer;
  return static_cast<GdiObject>(brush);
}

void SetControlTextColor(DcHandle dc, std::uint32_t color) { SetTextColor(ToHdc(dc), color); }

WindowHandle CreateToolTip(WindowHandle parent) {
  HWND toolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
  return FromHwnd(toolTip);
}

bool AddControlTool(WindowHandle toolTip, WindowHandle parent, WindowHandle control, const std::string& text) {
  // Older common controls reject the larger records of later versions.
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ToHwnd(parent);
  tool.uId = static_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(text.c_str());
  return SendMessageA(ToHwnd(toolTip), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

std::int32_t WindowBitsPerPixel(WindowHandle window) {
  HDC dc = GetDC(ToHwnd(window));
  if (dc == nullptr) return 0;
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(ToHwnd(window), dc);
  return bits;
}

bool IsDirectDrawAvailable() {
  SystemLibrary library("ddraw.dll");
  return library.IsLoaded() && library.Find("DirectDrawCreate") != nullptr;
}

bool OpenWebAddress(const std::string& address) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
