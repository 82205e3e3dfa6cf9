#include "window/cover_wnd.h"

namespace {
constexpr std::uintptr_t kScreenSaveCommand = 0xF140;  // SC_SCREENSAVE
constexpr std::uintptr_t kCloseCommand = 0xF060;       // SC_CLOSE
}  // namespace

CCoverWnd::CCoverWnd(CRunContext& context) : CDrawingWnd(context, false) {}

CCoverWnd::~CCoverWnd() = default;

BEGIN_MESSAGE_MAP(CCoverWnd, CDrawingWnd)
  ON_MESSAGE(platform::msg::SysCommand, OnSysCommand)
  ON_MESSAGE(platform::msg::SetCursor, OnSetCursor)
END_MESSAGE_MAP()

std::intptr_t CCoverWnd::OnSysCommand(std::uintptr_t command, std::intptr_t) {
  // Another saver starting, or Alt+F4: neither may end this one.
  if (command == kScreenSaveCommand || command == kCloseCommand) return 0;
  return Default();
}

std::intptr_t CCoverWnd::OnSetCursor(std::uintptr_t, std::intptr_t) {
  platform::SetCursorNone();
  return 1;
}
