// The palette of the drawing window: a random cycle of smooth colour ramps,
// rebuilt for every pattern and, on a palette display, morphed onto the screen
// entry by entry.
#include "palette/palette_window.h"

#include <algorithm>
#include <cstdint>

#include "settings/settings.h"
#include "engine/pattern.h"
#include "engine/random.h"

namespace {
// Skewed repeats one draw per unit of its bias, so a bias of billions would
// never end. Beyond 64 repetitions the skewed value is all but certainly at its
// end of the range already, so the clamp keeps every value of the settings
// pages (-10..10) exact and changes nothing that can be seen.
constexpr std::int32_t kMaxColorsLimit = 64;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Red, green and blue, in that order, each skewed by its own bias.
Rgb RandomColor(CRandom& random, std::int32_t biasRed, std::int32_t biasGreen, std::int32_t biasBlue) {
  Rgb color;
  color.red = random.Skewed(256, biasRed);
  color.green = random.Skewed(256, biasGreen);
  color.blue = random.Skewed(256, biasBlue);
  return color;
}
}  // namespace

RampPlan PlanRamps(CRandom& random, std::int32_t n, std::int32_t maxColors) {
  RampPlan plan;
  plan.biasRed = random.Int(5) - 3;
  plan.biasGreen = random.Int(4) - 2;
  plan.biasBlue = random.Int(4) - 2;
  plan.dark = random.Real() < 0.2;

  const std::int32_t m = std::clamp(maxColors, -kMaxColorsLimit, kMaxColorsLimit);
  do {
    plan.minLen = random.Skewed(n - 2, 2 * m) + 2;
    plan.maxLen = random.Skewed(n - 16, m) + 16;
  } while (plan.maxLen < plan.minLen);

  plan.start = kBlack;
  if (!plan.dark && !(random.Real() < 0.25)) {
    plan.start = RandomColor(random, plan.biasRed, plan.biasGreen, plan.biasBlue);
  }
  return plan;
}

std::int32_t RampLength(CRandom& random, const RampPlan& plan, std::int32_t i, std::int32_t n,
                        std::int32_t rampsLaid) {
  std::int32_t len = random.Int(plan.maxLen) + 1;
  len = std::max(len, plan.minLen);
  len = std::min(len, n - i);
  // Run to the end rather than leave a stub shorter than minLen.
  if (i + len > n - plan.minLen && rampsLaid > 2) len = n - i;
  return len;
}

Rgb RampTarget(CRandom& random, const RampPlan& plan, std::int32_t i, std::int32_t len, std::int32_t n,
               const Rgb& from, std::int32_t rampNumber) {
  Rgb target;
  if (i + len == n) {
    target = plan.start;  // the last ramp closes the cycle
  } else if (i == 0 && from == kBlack && !plan.dark && random.Real() < 0.5) {
    target = kWhite;
  } else {
    target = RandomColor(random, plan.biasRed, plan.biasGreen, plan.biasBlue);
  }
  // In a dark palette every second ramp falls back to black.
  if (plan.dark && rampNumber % 2 == 0 && !(from == kBlack)) target = kBlack;
  return target;
}

void CPaletteWindow::InitPalette() {
  colorCount = 256;
  const bool rasterPalette = (dc->GetDeviceCaps(platform::DeviceCap::RasterCaps) & platform::kRasterCapsPalette) != 0;
  if (rasterPalette) {
    // The system keeps its static colours; a device reporting nonsense still
    // leaves at least one entry and never more than 256.
    const std::int64_t reserved = dc->GetDeviceCaps(platform::DeviceCap::NumReserved);
    colorCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(256 - reserved, 1, 256));
  }
  const std::int32_t bitsPerPixel = dc->GetDeviceCaps(platform::DeviceCap::BitsPixel);
  paletteDevice = rasterPalette && bitsPerPixel == 8;
  DecideAnimation(bitsPerPixel);
  directColor = bitsPerPixel > 8;

  FreeColorTable();
  colorTable.assign(static_cast<std::size_t>(colorCount), PaletteEntry{});
  CColor::SetContext(this);

  SetFixedColors(0);
  BuildPalette(colorCount);

  palette.CreatePalette(colorTable.data(), colorCount);
  previousPalette = dc->SelectPalette(palette.Handle());
  dc->RealizePalette();
}

void CPaletteWindow::BuildPalette(std::int32_t n) {
  if (colorTable.empty()) return;  // the window's table is gone: nothing to build into
  n = std::clamp(n, 0, ColorTableSize());

  CRandom random(context.Random().Next());
  const std::int32_t keptFixedColors = fixedColors;
  SetFixedColors(0);
  const RampPlan plan = PlanRamps(random, n, context.Settings().GetMaxColors());
  if (!LayRamps(random, plan, n)) return;  // stopped during the morph
  SaveBuiltColors();
  firstBuild = false;
  SetFixedColors(keptFixedColors);
  cycleCountdown = 0;
}

bool CPaletteWindow::LayRamps(CRandom& random, const RampPlan& plan, std::int32_t n) {
  Rgb current = plan.start;
  std::int32_t i = 0;
  rampCount = 0;
  while (i < n) {
    // Each ramp starts on the entry where the previous one ended.
    if (i > 0) --i;
    const std::int32_t len = RampLength(random, plan, i, n, rampCount);
    const Rgb from = current;
    ++rampCount;
    current = RampTarget(random, plan, i, len, n, from, rampCount);
    if (!WriteRamp(i, len, from, current)) return false;
    i += len;
  }
  return true;
}

bool CPaletteWindow::WriteRamp(std::int32_t first, std::int32_t len, const Rgb& from, const Rgb& target) {
  const std::uint8_t flags = paletteDevice ? platform::kPaletteReserved : 0;
  // A later build on a palette device morphs the picture on the screen.
  const bool morph = !firstBuild && paletteDevice;
  const std::int32_t div = std::max(len - 1, 1);
  for (std::int32_t t = 0; t < len; ++t) {
    const std::int32_t i = first + t;
    PaletteEntry& entry = colorTable[i];
    entry.red = static_cast<std::uint8_t>(from.red + t * (target.red - from.red) / div);
    entry.green = static_cast<std::uint8_t>(from.green + t * (target.green - from.green) / div);
    entry.blue = static_cast<std::uint8_t>(from.blue + t * (target.blue - from.blue) / div);
    entry.flags = flags;
    CPattern* const pattern = PatternSlot();
    if (morph && palette.AnimatePalette(i, 1, &entry) && i % 10 == 0 && pattern != nullptr) {
      // The wait looks at the queue, where the window's destroy handler may
      // run and free colorTable: after a stop nothing more may be written.
      pattern->Wait();
      if (pattern->IsStopRequested()) return false;
    }
  }
  return true;
}

void CPaletteWindow::SaveBuiltColors() {
  const std::int32_t saved = std::clamp(colorCount, 0, ColorTableSize());
  savedColors.resize(static_cast<std::size_t>(saved));
  const std::uint32_t tag = directColor ? 0 : CColor::kPaletteRgbTag;
  for (std::int32_t k = 0; k < saved; ++k) {
    const PaletteEntry& entry = colorTable[k];
    savedColors[static_cast<std::size_t>(k)] =
        CColor::FromValue(tag | entry.red | (std::uint32_t{entry.green} << 8) | (std::uint32_t{entry.blue} << 16));
  }
}

void CPaletteWindow::SetPaletteEntry(std::int32_t index, CColor color, bool animate) {
  if (index < 0 || index >= ColorTableSize()) return;
  PaletteEntry& entry = colorTable[index];
  // Read before writing: a palette-index colour may name this very entry.
  const int red = color.Red();
  const int green = color.Green();
  const int blue = color.Blue();
  entry.red = static_cast<std::uint8_t>(red);
  entry.green = static_cast<std::uint8_t>(green);
  entry.blue = static_cast<std::uint8_t>(blue);
  if (animate) palette.AnimatePalette(index, 1, &entry);
}

void CPaletteWindow::RestorePalette() {
  const std::int32_t count = std::min<std::int64_t>(colorCount, static_cast<std::int64_t>(savedColors.size()));
  for (std::int32_t i = 0; i < count; ++i) SetPaletteEntry(i, savedColors[static_cast<std::size_t>(i)], true);
}

void CPaletteWindow::SetFixedColors(std::int32_t n) {
  fixedColors = n;
  // Wrapping subtraction: callers pass 0 or 1, and nothing else may overflow.
  cyclingColors = static_cast<std::int32_t>(static_cast<std::uint32_t>(colorCount) - static_cast<std::uint32_t>(n));
}
