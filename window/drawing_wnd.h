// The drawing window: owns the device context, the palette and the colour
// state (palette/palette_window.h), and runs the paint-driven frame loop of
// the current pattern (drawing_wnd.cpp) with the pattern selection and
// replacement (drawing_wnd_pattern_selection.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "framework/dc.h"
#include "framework/wnd.h"
#include "palette/palette_window.h"

class CPattern;

// The one pattern being drawn, or null. The paint handler replaces it; the
// application object deletes the last one.
extern CPattern* currentPattern;

class CDrawingWnd : public CWnd, public CPaletteWindow {
 public:
  CDrawingWnd(CRunContext& context, bool autoDelete);
  ~CDrawingWnd() override;

  // Registers the window class on first use and creates the window; false when
  // it could not be created.
  virtual bool CreateDrawingWindow(std::uint32_t extendedStyle, std::uint32_t style, const platform::Rect& rect,
                                   CWnd* parent);

  // ---- Pattern selection and replacement (drawing_wnd_pattern_selection.cpp) ----
  // A new pattern for this window, or null when none could be made.
  CPattern* CreatePattern();
  // Puts the next pattern in place of the finished one; false when the paint must end here.
  bool ReplacePattern();
  // Told of every pattern right after it is made (the headless renderer's --describe).
  static void (*patternCreated)(CDrawingWnd& window, CPattern& pattern);
  // Told of every frame drawn (the Linux runner's frame-rate figure).
  static void (*frameDrawn)();

  // Starts the drawing afresh at the next paint: a new pattern on a cleared
  // screen, as after the window was made (its size changed, say).
  void RestartDrawing();

  // The palette operations (InitPalette, BuildPalette, SetPaletteEntry,
  // RestorePalette, SetFixedColors, CycleColors, DecideAnimation,
  // SwitchDisplayMode, RestoreDisplayMode) and their state come from
  // CPaletteWindow.

  platform::WindowHandle Handle() const override { return m_hWnd; }

  // dc, colorCount, patternCount, rampCount, width, height, paletteDevice,
  // animateColors and cyclingColors come from CPatternWindow, through CPaletteWindow.

  // ---- What the frame loop asks of its window ----
  // The one pattern drawing in this window: the process-wide current pattern,
  // or a window's own where several windows draw at once.
  CPattern*& PatternSlot() override;
  // Whether a message waits that must end the pattern's step.
  bool FrameMessageWaiting(platform::WindowHandle handle) override;
  // The wait between two frames, ended early by a message.
  void FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) override;
  void FrameDrawn() override {
    if (frameDrawn != nullptr) frameDrawn();
  }

  bool autoDelete;
  bool restartPending;
  // The window whose palette and colours this one draws with: itself, or the
  // full-screen window whose palette another monitor follows.
  CDrawingWnd* colorSource;

 protected:
  // At creation: the display-mode switch and the first palette.
  virtual void SetUpColors();
  // After a step that was not stopped: the next paint.
  virtual void StepDone();
  int OnCreate();
  void OnSize(int width, int height);
  void OnPaint();
  void DrawStep();
  void OnDestroy();
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()
};

// The registered class name, shared by every drawing window of the process.
extern std::string windowClassName;
