// The drawing window: owns the device context, the palette and the colour
// state, and runs the paint-driven frame loop of the current pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "framework/dc.h"
#include "framework/wnd.h"
#include "platform/display_mode.h"

class CPattern;

class CDrawingWnd : public CWnd, public CColorContext {
 public:
  explicit CDrawingWnd(bool autoDelete);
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

  // Starts the drawing afresh at the next paint: a new pattern on a cleared
  // screen, as after the window was made (its size changed, say).
  void RestartDrawing();

  // ---- Palette (palette/) ----
  // Reads the device's capabilities, decides the colour animation, builds the
  // first palette and selects and realises it in dc.
  void InitPalette();
  // Builds a new random palette of n entries (always colorCount).
  void BuildPalette(std::int32_t n);
  // Writes one entry of colorTable and, when animate, shows it at once.
  void SetPaletteEntry(std::int32_t index, CColor color, bool animate);
  // Writes back and shows every entry as last built.
  void RestorePalette();
  // Holds the last n entries out of the cycling.
  void SetFixedColors(std::int32_t n);
  // One colour-cycling call: a step or a skip.
  void CycleColors();
  // Whether this window cycles its colours (decided once, by InitPalette).
  void DecideAnimation(std::int32_t bitsPerPixel);
  // The display-mode switch of full-screen saving and its undoing.
  void SwitchDisplayMode();
  void RestoreDisplayMode();

  bool autoDelete;
  CDC* dc;  // the device context of the client area, from creation to destruction
  std::int32_t colorCount;
  CPalette palette;
  platform::GdiObject previousPalette;
  std::uint32_t patternCount;
  std::int32_t rampCount;
  std::int32_t width;
  std::int32_t height;
  // directColor and colorTable (with its size) come from CColorContext.
  bool paletteDevice;
  bool animateColors;
  bool firstBuild;
  std::int32_t cycleCountdown;
  std::int32_t fixedColors;
  std::int32_t cyclingColors;
  std::vector<CColor> savedColors;
  bool modeSwitched;
  bool restartPending;
  // The DirectDraw object of a switch on the Windows 95 family, held until the restore.
  std::unique_ptr<platform::DirectDrawDisplay> directDraw;

 protected:
  int OnCreate();
  void OnSize(int width, int height);
  void OnPaint();
  void OnDestroy();
  void PostNcDestroy() override;
  // Frees colorTable and stops colours reading it.
  void FreeColorTable();

  DECLARE_MESSAGE_MAP()
};

// The registered class name, shared by every drawing window of the process.
extern std::string windowClassName;
