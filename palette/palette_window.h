// The colour and palette side of the drawing window: the random palette of
// colour ramps it rebuilds for every pattern (palette_builder.cpp), the colour
// cycling (color_animation.cpp) and the switch of a high-colour display to 256
// colours for full-screen saving (display_mode.cpp). CDrawingWnd derives from
// it, so the palette state is the drawing window's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/pattern_window.h"
#include "framework/dc.h"
#include "platform/display_mode.h"

class CPattern;
class CRandom;

// One colour of a palette being built.
struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// What a palette build draws before it lays its ramps: the colour components'
// biases, whether the palette is dark, the ramps' shortest and longest
// lengths and the colour the cycle starts and ends on.
struct RampPlan {
  std::int32_t biasRed = 0, biasGreen = 0, biasBlue = 0;
  bool dark = false;
  std::int32_t minLen = 0, maxLen = 0;
  Rgb start;
};
// The plan of a build of n entries, by the MaxColors setting.
RampPlan PlanRamps(CRandom& random, std::int32_t n, std::int32_t maxColors);
// The length of the ramp that starts at entry i, once rampsLaid are laid.
std::int32_t RampLength(CRandom& random, const RampPlan& plan, std::int32_t i, std::int32_t n,
                        std::int32_t rampsLaid);
// The colour the ramp number rampNumber, of len entries from entry i, leads to from from.
Rgb RampTarget(CRandom& random, const RampPlan& plan, std::int32_t i, std::int32_t len, std::int32_t n,
               const Rgb& from, std::int32_t rampNumber);

class CPaletteWindow : public CPatternWindow {
 public:
  explicit CPaletteWindow(CRunContext& context);
  ~CPaletteWindow() override;

  // ---- Palette builder (palette_builder.cpp) ----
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

  // ---- Colour animation (color_animation.cpp) ----
  // One colour-cycling call: a step or a skip.
  void CycleColors() override;
  // Whether this window cycles its colours (decided once, by InitPalette).
  void DecideAnimation(std::int32_t bitsPerPixel);

  // ---- Display mode switch (display_mode.cpp) ----
  // The display-mode switch of full-screen saving and its undoing.
  void SwitchDisplayMode();
  void RestoreDisplayMode();

  // The pattern whose frame delay a palette morph waits: the window's.
  virtual CPattern*& PatternSlot() = 0;

  // colorCount, colorTable, rampCount, paletteDevice, animateColors and
  // cyclingColors come from CPatternWindow.
  CPalette palette;
  platform::GdiObject previousPalette;
  bool firstBuild;
  std::int32_t cycleCountdown;
  std::int32_t fixedColors;
  std::vector<CColor> savedColors;
  bool modeSwitched;
  // The DirectDraw object of a switch on the Windows 95 family, held until the restore.
  std::unique_ptr<platform::DirectDrawDisplay> directDraw;

 protected:
  // Frees colorTable and stops colours reading it.
  void FreeColorTable();

 private:
  // The steps of BuildPalette after its plan: the ramps laid one after the
  // other (false when a stop came during the morph), one ramp's entries, and
  // the built colours kept for RestorePalette.
  bool LayRamps(CRandom& random, const RampPlan& plan, std::int32_t n);
  bool WriteRamp(std::int32_t first, std::int32_t len, const Rgb& from, const Rgb& target);
  void SaveBuiltColors();
};
