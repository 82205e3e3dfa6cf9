// The full-screen window: a drawing window over the whole screen that hides the
// pointer and ends on mouse movement beyond a small threshold, a button, a key
// or the loss of activation, once the system's password check lets it.
#pragma once

#include <memory>
#include <vector>

#include "window/cover_wnd.h"

class CMonitorWnd;

class CSaverWnd : public CCoverWnd {
 public:
  explicit CSaverWnd(CRunContext& context);
  ~CSaverWnd() override;

  // Creates the topmost window over the whole (primary) screen and one drawing
  // window over each other monitor; false when the first could not be made.
  bool CreateFullScreen();
  // Runs the system's password check with the drawing paused; true when the
  // saver may end. Nested calls during a check, and calls after the exit is
  // confirmed, return false at once.
  bool ConfirmExit();

  CPoint lastMousePos;
  std::int32_t verifying;
  std::int32_t exitConfirmed;

  static constexpr std::int32_t kMouseThreshold = 20;
  // At most this many other monitors get a window of their own.
  static constexpr std::size_t kMaxOtherMonitors = 15;

  // The windows over the other monitors, in the order the system lists them.
  std::vector<std::unique_ptr<CMonitorWnd>> monitorWindows;

  // Whether a message waits for this window or for any of the others.
  bool GroupMessageWaiting();
  bool FrameMessageWaiting(platform::WindowHandle handle) override;
  // The frame wait, in which the other monitors draw their due frames.
  void FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) override;

 protected:
  std::intptr_t OnNcActivate(std::uintptr_t active, std::intptr_t lParam);
  std::intptr_t OnActivate(std::uintptr_t state, std::intptr_t lParam);
  std::intptr_t OnActivateApp(std::uintptr_t active, std::intptr_t lParam);
  std::intptr_t OnMouseMove(std::uintptr_t wParam, std::intptr_t position);
  // Buttons and keys.
  std::intptr_t OnInput(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnSaverDestroy(std::uintptr_t wParam, std::intptr_t lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void CloseIfConfirmed();
  void CoverOtherMonitors();
  void DrawOtherMonitors(std::int32_t until);
  void PaintWaitingMonitors();
  // The other monitors' patterns pause and go on with this window's.
  void StopOtherMonitors(std::int32_t flag);
};
