#include "window/monitor_wnd.h"

#include <algorithm>

#include "engine/pattern.h"
#include "window/saver_wnd.h"

namespace {
constexpr std::intptr_t kNoActivate = 3;               // MA_NOACTIVATE

// Milliseconds from the time to now, across the clock's wrap; negative before it.
std::int32_t Since(std::int32_t time) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::MilliClock()) - static_cast<std::uint32_t>(time));
}
}  // namespace

CMonitorWnd::CMonitorWnd(CSaverWnd& saverWindow, const platform::Rect& monitorArea)
    : CCoverWnd(saverWindow.context),
      pattern(nullptr),
      area(monitorArea),
      saver(saverWindow),
      drawing(false),
      drawUntil(0),
      nextFrameAt(platform::MilliClock()),
      wantedFrameAt(nextFrameAt) {}

CMonitorWnd::~CMonitorWnd() {
  delete pattern;
  pattern = nullptr;
}

#define MW_FORWARD(message) {message, MW_THUNK(return self.Forward(message, wParam, lParam);)},
BEGIN_MESSAGE_MAP(CMonitorWnd, CCoverWnd)
  ON_MESSAGE(platform::msg::MouseActivate, OnMouseActivate)
  ON_MESSAGE(platform::msg::MouseMove, OnMouseMove)
  MW_FORWARD(platform::msg::LButtonDown)
  MW_FORWARD(platform::msg::MButtonDown)
  MW_FORWARD(platform::msg::RButtonDown)
  MW_FORWARD(platform::msg::KeyDown)
  MW_FORWARD(platform::msg::SysKeyDown)
END_MESSAGE_MAP()
#undef MW_FORWARD

bool CMonitorWnd::CreateOverMonitor() {
  // Owned by the full-screen window: above it, out of the task bar, gone with
  // it; never active, so keys keep going to the full-screen window.
  return CreateDrawingWindow(platform::style::ExTopmost | platform::style::ExNoActivate,
                             platform::style::Popup | platform::style::Visible, area, &saver);
}

void CMonitorWnd::SetUpColors() {
  // Only the full-screen window switches the display. On a palette display
  // every monitor shows the one palette the full-screen window builds and
  // cycles, so this window neither builds nor cycles a palette of its own.
  if (saver.paletteDevice && !saver.colorTable.empty()) {
    colorSource = &saver;
    colorCount = saver.colorCount;
    SetFixedColors(0);
    previousPalette = dc->SelectPalette(saver.palette.Handle());
    dc->RealizePalette();
    return;
  }
  InitPalette();
}

std::int32_t CMonitorWnd::NextFrameIn() const {
  if (drawing || m_hWnd == 0) return 1000;
  return -Since(nextFrameAt);
}

void CMonitorWnd::DrawUntil(std::int32_t until) {
  if (drawing || m_hWnd == 0) return;
  drawing = true;
  drawUntil = until;
  platform::SendMessage(m_hWnd, platform::msg::Paint);
  drawing = false;
}

bool CMonitorWnd::FrameMessageWaiting(platform::WindowHandle handle) {
  if (platform::PeekMessageNoRemove(handle)) return true;
  if (saver.GroupMessageWaiting()) return true;
  // A paint of the message loop's own (the window was shown) ends at once;
  // the drawing happens in the full-screen window's frame waits.
  if (!drawing) return true;
  return Since(drawUntil) >= 0;
}

void CMonitorWnd::FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) {
  wantedFrameAt = static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::MilliClock()) +
                                            static_cast<std::uint32_t>(milliseconds));
  if (!drawing) return;
  const std::int32_t left = std::min(milliseconds, -Since(drawUntil));
  if (left > 0) platform::WaitForMessage(handle, left);
}

void CMonitorWnd::StepDone() {
  // A frame wait cut short by the full-screen window's turn is finished when
  // this window's turn comes again: the next frame is drawn then, and the
  // wait after it counts from then, so its pace stays its own.
  if (Since(wantedFrameAt) < 0) {
    nextFrameAt = wantedFrameAt;
    if (pattern != nullptr) pattern->lastFrameTime = wantedFrameAt;
  } else {
    nextFrameAt = platform::MilliClock();
  }
}

std::intptr_t CMonitorWnd::OnMouseActivate(std::uintptr_t, std::intptr_t) { return kNoActivate; }

std::intptr_t CMonitorWnd::OnMouseMove(std::uintptr_t wParam, std::intptr_t position) {
  // The full-screen window's client coordinates are the desktop's.
  const std::int32_t x = static_cast<std::int16_t>(position & 0xFFFF) + area.left;
  const std::int32_t y = static_cast<std::int16_t>((position >> 16) & 0xFFFF) + area.top;
  const std::intptr_t packed = static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                                          static_cast<std::uint32_t>(x & 0xFFFF));
  return Forward(platform::msg::MouseMove, wParam, packed);
}

std::intptr_t CMonitorWnd::Forward(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (saver.m_hWnd != 0) platform::SendMessage(saver.m_hWnd, message, wParam, lParam);
  return 0;
}
