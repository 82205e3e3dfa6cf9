// A drawing window over one more monitor while the full-screen window covers
// the primary one: its own pattern in its own rectangle, drawn while the
// full-screen window's frames wait, and input that ends the saving through
// the full-screen window's exit rules.
#pragma once

#include "window/cover_wnd.h"

class CSaverWnd;

class CMonitorWnd : public CCoverWnd {
 public:
  CMonitorWnd(CSaverWnd& saver, const platform::Rect& area);
  ~CMonitorWnd() override;  // deletes its pattern

  // Creates the topmost window over the monitor, owned by the full-screen
  // window; false when it could not.
  bool CreateOverMonitor();
  // Milliseconds until its next frame is due: 0 or less when it is, a full
  // second (a long way off) when it cannot draw now.
  std::int32_t NextFrameIn() const;
  // Draws its due frames, giving the thread back once the time has come.
  void DrawUntil(std::int32_t until);
  // Draws again at once: after a refused password check.
  void Resume(std::int32_t now) { nextFrameAt = now; }

  CPattern*& PatternSlot() override { return pattern; }
  bool FrameMessageWaiting(platform::WindowHandle handle) override;
  void FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) override;

  CPattern* pattern;
  const platform::Rect area;  // in desktop coordinates

 protected:
  void SetUpColors() override;
  void StepDone() override;
  std::intptr_t OnMouseActivate(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnMouseMove(std::uintptr_t wParam, std::intptr_t position);
  // Buttons and keys: handed to the full-screen window as they came.
  std::intptr_t Forward(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  DECLARE_MESSAGE_MAP()

 private:
  CSaverWnd& saver;
  bool drawing;                // a paint of the full-screen window's wait runs
  std::int32_t drawUntil;      // when that paint must give the thread back
  std::int32_t nextFrameAt;    // when the next frame is due
  std::int32_t wantedFrameAt;  // the end of the frame wait last begun
};
