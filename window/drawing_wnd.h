// The drawing window: owns the device context, the palette and the colour
// state, and runs the paint-driven frame loop of the current pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/pattern_window.h"
#include "framework/dc.h"
#include "framework/wnd.h"
#include "platform/display_mode.h"

class CPattern;

// The one pattern being drawn, or null. The paint handler replaces it; the
// application object deletes the last one.
extern CPattern* currentPattern;

class CDrawingWnd : public CWnd, public CPatternWindow {
 public:
  CDrawingWnd(CRunContext& context, bool autoDelete);
  ~CDrawingWnd() override;

  // Registers the window class on first use and creates the window; false when
  // it could not be created.
  virtual bool CreateDrawingWindow(std::uint32_t extendedStyle, std::uint32_t style, const platform::Rect& rect,
                                   CWnd* parent);

  // ---- Pattern selection and replacement (window/pattern_selection.cpp) ----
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

  // ---- Palette (window/palette_builder.cpp, color_animation.cpp, display_mode.cpp) ----
  // Reads the device's capabilities, decides the colour animation, builds the
  // first palette and selects and realises it in dc.
  void InitPalette();
  // Builds a new random palette of n entries (always colorCount).
  void BuildPalette(std::int32_t n);
  // Writes one entry of colorTable and, when animate, shows it at once.
  void SetPaletteEntry(std::int32_t index, CColor color, bool animate) override;
  // Writes back and shows every entry as last built.
  void RestorePalette() override;
  // Holds the last n entries out of the cycling.
  void SetFixedColors(std::int32_t n) override;
  // One colour-cycling call: a step or a skip.
  void CycleColors() override;
  // Whether this window cycles its colours (decided once, by InitPalette).
  void DecideAnimation(std::int32_t bitsPerPixel);
  // The display-mode switch of full-screen saving and its undoing.
  void SwitchDisplayMode();
  void RestoreDisplayMode();

  platform::WindowHandle Handle() const override { return m_hWnd; }

  // dc, colorCount, patternCount, rampCount, width, height, paletteDevice,
  // animateColors and cyclingColors come from CPatternWindow.

  // ---- What the frame loop asks of its window ----
  // The one pattern drawing in this window: the process-wide current pattern,
  // or a window's own where several windows draw at once.
  virtual CPattern*& PatternSlot();
  // Whether a message waits that must end the pattern's step.
  bool FrameMessageWaiting(platform::WindowHandle handle) override;
  // The wait between two frames, ended early by a message.
  void FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) override;
  void FrameDrawn() override {
    if (frameDrawn != nullptr) frameDrawn();
  }

  bool autoDelete;
  CPalette palette;
  platform::GdiObject previousPalette;
  bool firstBuild;
  std::int32_t cycleCountdown;
  std::int32_t fixedColors;
  std::vector<CColor> savedColors;
  bool modeSwitched;
  bool restartPending;
  // The DirectDraw object of a switch on the Windows 95 family, held until the restore.
  std::unique_ptr<platform::DirectDrawDisplay> directDraw;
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
  // Frees colorTable and stops colours reading it.
  void FreeColorTable();

  DECLARE_MESSAGE_MAP()
};

// The registered class name, shared by every drawing window of the process.
extern std::string windowClassName;
