// Windows and the message loop on the host. Until the host window system
// arrives, the only windows are foreign ones that tests describe.
#include <deque>

#include "platform/host/host_control.h"

namespace platform {
namespace {
std::map<WindowHandle, Rect> foreignWindows;
WindowHandle foregroundWindow = 0;
std::optional<int> pendingQuit;
}  // namespace

bool IsWindow(WindowHandle window) { return window != 0 && foreignWindows.count(window) != 0; }

bool GetClientRect(WindowHandle window, Rect& rect) {
  auto found = foreignWindows.find(window);
  if (found == foreignWindows.end()) return false;
  const Rect& r = found->second;
  rect = Rect{0, 0, r.right - r.left, r.bottom - r.top};
  return true;
}

WindowHandle GetForegroundWindow() { return foregroundWindow; }

void PostQuitMessage(int exitCode) { pendingQuit = exitCode; }

int RunMessageLoop() {
  // No window of the host can post anything yet, so an empty queue ends the loop
  // instead of waiting for ever.
  int code = pendingQuit.value_or(0);
  pendingQuit.reset();
  return code;
}

namespace host {
void AddForeignWindow(WindowHandle window, Rect client) { foreignWindows[window] = client; }
void SetForegroundWindow(WindowHandle window) { foregroundWindow = window; }
void RemoveForeignWindows() { foreignWindows.clear(); }
void ResetWindows() {
  foreignWindows.clear();
  foregroundWindow = 0;
  pendingQuit.reset();
}
}  // namespace host
}  // namespace platform
