#include "window/saver_wnd.h"

#include <cstdlib>

#include "engine/pattern.h"

namespace {
constexpr std::uintptr_t kScreenSaveCommand = 0xF140;  // SC_SCREENSAVE
constexpr std::uintptr_t kCloseCommand = 0xF060;       // SC_CLOSE
constexpr std::uintptr_t kInactive = 0;                // WA_INACTIVE

using VerifyPasswordFunction = std::int32_t(MW_SYSAPI*)(platform::WindowHandle window);

CPoint MousePosition(std::intptr_t lParam) {
  // Client coordinates, signed 16 bits each.
  return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}
}  // namespace

CSaverWnd::CSaverWnd(CRunContext& context) : CDrawingWnd(context, false), lastMousePos{-1, -1}, verifying(0), exitConfirmed(0) {}

CSaverWnd::~CSaverWnd() = default;

BEGIN_MESSAGE_MAP(CSaverWnd, CDrawingWnd)
  ON_MESSAGE(platform::msg::SysCommand, OnSysCommand)
  ON_MESSAGE(platform::msg::SetCursor, OnSetCursor)
  ON_MESSAGE(platform::msg::NcActivate, OnNcActivate)
  ON_MESSAGE(platform::msg::Activate, OnActivate)
  ON_MESSAGE(platform::msg::ActivateApp, OnActivateApp)
  ON_MESSAGE(platform::msg::MouseMove, OnMouseMove)
  ON_MESSAGE(platform::msg::LButtonDown, OnInput)
  ON_MESSAGE(platform::msg::MButtonDown, OnInput)
  ON_MESSAGE(platform::msg::RButtonDown, OnInput)
  ON_MESSAGE(platform::msg::KeyDown, OnInput)
  ON_MESSAGE(platform::msg::SysKeyDown, OnInput)
  ON_MESSAGE(platform::msg::Destroy, OnSaverDestroy)
END_MESSAGE_MAP()

bool CSaverWnd::CreateFullScreen() {
  const platform::Rect screen{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
  return CreateDrawingWindow(platform::style::ExTopmost, platform::style::Popup | platform::style::Visible, screen,
                             nullptr);
}

bool CSaverWnd::ConfirmExit() {
  if (verifying != 0 || exitConfirmed != 0) return false;
  verifying = 1;
  if (currentPattern != nullptr) currentPattern->RequestStop(1);
  bool mayEnd = true;
  {
    platform::SystemLibrary library("PASSWORD.CPL");
    if (library.IsLoaded()) {
      if (auto verify = library.FindFunction<VerifyPasswordFunction>("VerifyScreenSavePwd")) {
        mayEnd = verify(m_hWnd) != 0;
      }
    }
  }
  if (mayEnd) {
    exitConfirmed = 1;
  } else {
    // Refused: the same pattern draws on where it stopped.
    if (currentPattern != nullptr) currentPattern->RequestStop(0);
    exitConfirmed = 0;
    Invalidate(true);
  }
  verifying = 0;
  return mayEnd;
}

void CSaverWnd::CloseIfConfirmed() {
  if (ConfirmExit()) PostMessage(platform::msg::Close, 0, 0);
}

std::intptr_t CSaverWnd::OnSysCommand(std::uintptr_t command, std::intptr_t) {
  // Another saver starting, or Alt+F4: neither may end this one.
  if (command == kScreenSaveCommand || command == kCloseCommand) return 0;
  return Default();
}

std::intptr_t CSaverWnd::OnSetCursor(std::uintptr_t, std::intptr_t) {
  platform::SetCursorNone();
  return 1;
}

std::intptr_t CSaverWnd::OnNcActivate(std::uintptr_t active, std::intptr_t) {
  // Stay active, except for the system's password dialog.
  if (active == 0 && verifying == 0) return 0;
  return Default();
}

std::intptr_t CSaverWnd::OnActivate(std::uintptr_t state, std::intptr_t) {
  if ((state & 0xFFFF) == kInactive) CloseIfConfirmed();
  return Default();
}

std::intptr_t CSaverWnd::OnActivateApp(std::uintptr_t active, std::intptr_t) {
  if (active == 0) CloseIfConfirmed();
  return Default();
}

std::intptr_t CSaverWnd::OnMouseMove(std::uintptr_t, std::intptr_t position) {
  if (verifying == 0 && exitConfirmed == 0) {
    const CPoint p = MousePosition(position);
    if (lastMousePos.x == -1 && lastMousePos.y == -1) {
      lastMousePos = p;  // the first movement only sets the reference
    } else if (std::abs(lastMousePos.x - p.x) > kMouseThreshold || std::abs(lastMousePos.y - p.y) > kMouseThreshold) {
      CloseIfConfirmed();
      lastMousePos = p;
    }
  }
  return Default();
}

std::intptr_t CSaverWnd::OnInput(std::uintptr_t, std::intptr_t) {
  CloseIfConfirmed();
  return Default();
}

std::intptr_t CSaverWnd::OnSaverDestroy(std::uintptr_t, std::intptr_t) {
  platform::PostQuitMessage(0);
  CDrawingWnd::OnDestroy();
  return 0;
}
