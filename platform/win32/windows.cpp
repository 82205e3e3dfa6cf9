// Windows, the message loop, message boxes and property sheets on Windows.
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The seam's own functions share names with the system's A/W macros.
#undef CreateWindowEx
#undef DefWindowProc
#undef SendMessage
#undef PostMessage

#include "platform/platform.h"

namespace platform {
namespace {
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
}  // namespace

namespace {
const char kDrawingClassName[] = "MirrowenDrawingWindow";

// Every window of the program: messages go to the events object that
// CreateWindowEx was given, which is kept with the window from its first message.
LRESULT CALLBACK ProgramWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* events = reinterpret_cast<WindowEvents*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (events == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  LRESULT result = events->OnMessage(reinterpret_cast<WindowHandle>(hwnd), message, wParam, lParam);
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  return result;
}

void EndTimerResolution() { timeEndPeriod(1); }
}  // namespace

std::string RegisterWindowClass(std::uint32_t classStyle, unsigned cursorResource) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.style = classStyle;
  windowClass.lpfnWndProc = ProgramWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = cursorResource ? LoadCursorA(instance, MAKEINTRESOURCEA(cursorResource)) : nullptr;
  windowClass.hbrBackground = nullptr;  // erasing paints nothing
  windowClass.lpszClassName = kDrawingClassName;
  RegisterClassA(&windowClass);  // a second registration fails harmlessly
  return kDrawingClassName;
}

WindowHandle CreateWindowEx(std::uint32_t extendedStyle, const std::string& className, std::uint32_t style,
                            const Rect& placement, WindowHandle parent, WindowEvents* events) {
  HWND hwnd = CreateWindowExA(extendedStyle, className.c_str(), "", style, placement.left, placement.top,
                              placement.right - placement.left, placement.bottom - placement.top, ToHwnd(parent),
                              nullptr, GetModuleHandleA(nullptr), events);
  return reinterpret_cast<WindowHandle>(hwnd);
}

bool DestroyWindow(WindowHandle window) { return ::DestroyWindow(ToHwnd(window)) != FALSE; }

std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return DefWindowProcA(ToHwnd(window), message, wParam, lParam);
}

std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageA(ToHwnd(window), message, wParam, lParam);
}

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageA(ToHwnd(window), message, wParam, lParam) != FALSE;
}

bool InvalidateRect(WindowHandle window, bool erase) {
  return ::InvalidateRect(ToHwnd(window), nullptr, erase ? TRUE : FALSE) != FALSE;
}

bool PeekMessageNoRemove(WindowHandle window) {
  MSG message;
  return PeekMessageA(&message, ToHwnd(window), 0, 0, PM_NOREMOVE) != FALSE;
}

void WaitForMessage(WindowHandle, std::int32_t milliseconds) {
  if (milliseconds <= 0) return;
  // Millisecond waits need the finer timer resolution while the program runs.
  static const bool fineTimer = [] {
    timeBeginPeriod(1);
    std::atexit(EndTimerResolution);
    return true;
  }();
  (void)fineTimer;
  // Only input that is new since the caller's peek ends the wait: a message
  // waiting for another window of the thread would otherwise end every wait
  // at once and keep a core busy until the deadline.
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT, 0);
}

std::int32_t ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
void SetCursorNone() { ::SetCursor(nullptr); }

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

}  // namespace platform
