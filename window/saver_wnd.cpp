#include "window/saver_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pattern.h"
#include "window/monitor_wnd.h"

namespace {
constexpr std::uintptr_t kInactive = 0;                // WA_INACTIVE

using VerifyPasswordFunction = std::int32_t(MW_SYSAPI*)(platform::WindowHandle window);

CPoint MousePosition(std::intptr_t lParam) {
  // Client coordinates, signed 16 bits each.
  return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}
}  // namespace

CSaverWnd::CSaverWnd(CRunContext& context) : CCoverWnd(context), lastMousePos{-1, -1}, verifying(0), exitConfirmed(0) {}

CSaverWnd::~CSaverWnd() = default;

BEGIN_MESSAGE_MAP(CSaverWnd, CCoverWnd)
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
  if (!CreateDrawingWindow(platform::style::ExTopmost, platform::style::Popup | platform::style::Visible, screen,
                           nullptr)) {
    return false;
  }
  CoverOtherMonitors();
  return true;
}

void CSaverWnd::CoverOtherMonitors() {
  const platform::Rect screen{0, 0, width, height};
  for (const platform::MonitorArea& monitor : platform::EnumerateMonitors()) {
    const platform::Rect& r = monitor.rect;
    // The primary monitor is this window's; a mirrored one shows the same
    // area; an empty or absurd rectangle is no monitor to draw on.
    const bool samePlace = r.left == screen.left && r.top == screen.top && r.right == screen.right &&
                           r.bottom == screen.bottom;
    const std::int64_t w = std::int64_t{r.right} - r.left;
    const std::int64_t h = std::int64_t{r.bottom} - r.top;
    if (monitor.primary || samePlace || w <= 0 || h <= 0 || w > 32767 || h > 32767) continue;
    if (r.left < -32768 || r.top < -32768 || r.right > 32767 || r.bottom > 32767) continue;
    if (monitorWindows.size() >= kMaxOtherMonitors) break;
    auto window = std::make_unique<CMonitorWnd>(*this, r);
    if (window->CreateOverMonitor()) monitorWindows.push_back(std::move(window));
  }
}

bool CSaverWnd::GroupMessageWaiting() {
  if (m_hWnd == 0) return true;  // the window is gone: every frame ends
  for (const auto& window : monitorWindows) {
    if (window->m_hWnd != 0 && platform::PeekMessageNoRemove(window->m_hWnd)) return true;
  }
  return platform::PeekMessageNoRemove(m_hWnd);
}

void CSaverWnd::PaintWaitingMonitors() {
  // A monitor's window that the system wants painted (it was shown or
  // uncovered) is painted here: the message loop might otherwise always pick
  // this window's paint first, and the frames would end at once for ever.
  for (const auto& window : monitorWindows) {
    if (window->m_hWnd != 0 && platform::PeekMessageNoRemove(window->m_hWnd)) {
      window->DrawUntil(platform::MilliClock());
    }
  }
}

bool CSaverWnd::FrameMessageWaiting(platform::WindowHandle handle) {
  if (monitorWindows.empty()) return platform::PeekMessageNoRemove(handle);
  PaintWaitingMonitors();
  if (platform::PeekMessageNoRemove(handle)) return true;
  // Between frames without a wait (no delay, a wipe): the others draw what is
  // due, a frame at least.
  const std::int32_t now = platform::MilliClock();
  DrawOtherMonitors(static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + 1u));
  return GroupMessageWaiting();
}

void CSaverWnd::FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) {
  if (monitorWindows.empty()) {
    platform::WaitForMessage(handle, milliseconds);
    return;
  }
  const std::uint32_t start = static_cast<std::uint32_t>(platform::MilliClock());
  const std::int32_t deadline = static_cast<std::int32_t>(start + static_cast<std::uint32_t>(milliseconds));
  auto left = [&] {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(deadline) -
                                     static_cast<std::uint32_t>(platform::MilliClock()));
  };
  while (left() > 0) {
    PaintWaitingMonitors();
    DrawOtherMonitors(deadline);
    if (GroupMessageWaiting() || verifying != 0 || exitConfirmed != 0) return;
    // Sleep until this window's frame or the next one of another monitor.
    std::int32_t wait = left();
    for (const auto& window : monitorWindows) wait = std::min(wait, std::max(window->NextFrameIn(), 1));
    if (wait <= 0) return;
    platform::WaitForMessage(handle, wait);
  }
}

bool CSaverWnd::ConfirmExit() {
  if (verifying != 0 || exitConfirmed != 0) return false;
  verifying = 1;
  if (currentPattern != nullptr) currentPattern->RequestStop(1);
  StopOtherMonitors(1);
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
    StopOtherMonitors(0);
    exitConfirmed = 0;
    Invalidate(true);
  }
  verifying = 0;
  return mayEnd;
}

void CSaverWnd::CloseIfConfirmed() {
  if (ConfirmExit()) PostMessage(platform::msg::Close, 0, 0);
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

void CSaverWnd::DrawOtherMonitors(std::int32_t until) {
  if (verifying != 0 || exitConfirmed != 0) return;
  for (const auto& window : monitorWindows) {
    if (window->NextFrameIn() <= 0) window->DrawUntil(until);
  }
}

void CSaverWnd::StopOtherMonitors(std::int32_t flag) {
  const std::int32_t now = platform::MilliClock();
  for (const auto& window : monitorWindows) {
    if (window->pattern != nullptr) window->pattern->RequestStop(flag);
    if (flag == 0) window->Resume(now);
  }
}

std::intptr_t CSaverWnd::OnSaverDestroy(std::uintptr_t, std::intptr_t) {
  platform::PostQuitMessage(0);
  for (const auto& window : monitorWindows) {
    if (window->m_hWnd != 0) window->DestroyWindow();
  }
  CDrawingWnd::OnDestroy();
  return 0;
}
