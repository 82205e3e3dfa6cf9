#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "palette/palette_fixture.h"

namespace {
namespace host = platform::host;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kCount = 236;

// Red, green, blue and flags in one number, for comparing tables.
std::uint32_t Packed(const PaletteEntry& e) {
  return e.red | (std::uint32_t{e.green} << 8) | (std::uint32_t{e.blue} << 16) | (std::uint32_t{e.flags} << 24);
}

class ColorAnimationTest : public PaletteTest {
 protected:
  // A cycling palette of distinct entries, without a window on the screen.
  void MakeCyclingTable(std::int32_t rampCount) {
    window = &world->Detached();
    window->colorCount = kCount;
    window->colorTable.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
      window->colorTable[i] = PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                           static_cast<std::uint8_t>(i / 2), platform::kPaletteReserved};
    }
    CColor::SetContext(window);
    window->palette.CreatePalette(window->colorTable.data(), kCount);
    window->paletteDevice = true;
    window->animateColors = true;
    window->rampCount = rampCount;
    window->SetFixedColors(0);
    window->cycleCountdown = 0;
  }
  std::vector<std::uint32_t> Table() const {
    std::vector<std::uint32_t> table;
    for (int i = 0; i < window->ColorTableSize(); ++i) table.push_back(Packed(window->colorTable[i]));
    return table;
  }
  // Which of the calls made a step.
  std::vector<bool> StepsOf(int calls) {
    std::vector<bool> steps;
    for (int k = 0; k < calls; ++k) {
      const std::size_t sent = host::AnimatePaletteCalls().size();
      window->CycleColors();
      steps.push_back(host::AnimatePaletteCalls().size() > sent);
    }
    return steps;
  }

};

TEST_F(ColorAnimationTest, StepsComeEveryRampCountOver32PlusOneCalls) {
  struct Case {
    std::int32_t rampCount;
    int period;
  };
  const Case cases[] = {{0, 1}, {20, 1}, {31, 1}, {32, 2}, {40, 2}, {63, 2}, {64, 3}, {70, 3}, {100, 4}};
  for (const Case& c : cases) {
    MakeCyclingTable(c.rampCount);
    std::vector<bool> expected;
    for (int k = 0; k < 12; ++k) expected.push_back(k % c.period == 0);
    EXPECT_EQ(StepsOf(12), expected) << "rampCount " << c.rampCount;
  }
}

TEST_F(ColorAnimationTest, AStepRotatesTheCyclingEntriesDownByOne) {
  MakeCyclingTable(20);
  const std::vector<std::uint32_t> before = Table();
  window->CycleColors();
  const std::vector<std::uint32_t> after = Table();
  for (int i = 0; i < kCount - 1; ++i) EXPECT_EQ(after[i], before[i + 1]) << i;
  EXPECT_EQ(after[kCount - 1], before[0]);
  // The whole palette goes to the device in one call.
  ASSERT_EQ(host::AnimatePaletteCalls().size(), 1u);
  const host::AnimateCall call = host::AnimatePaletteCalls()[0];
  EXPECT_EQ(call.palette, window->palette.Handle());
  EXPECT_EQ(call.start, 0);
  EXPECT_EQ(call.count, kCount);
}

TEST_F(ColorAnimationTest, AFullTurnBringsBackTheBuiltOrder) {
  for (std::int32_t fixed : {0, 1}) {
    SCOPED_TRACE(fixed);
    MakeCyclingTable(20);
    window->SetFixedColors(fixed);
    const std::vector<std::uint32_t> built = Table();
    for (int k = 0; k < window->cyclingColors - 1; ++k) {
      window->CycleColors();
      const std::vector<std::uint32_t> now = Table();
      ASSERT_NE(now, built) << "step " << k + 1;
      // The background entry takes part only when nothing is held out.
      if (fixed == 1) {
        ASSERT_EQ(now.back(), built.back()) << "step " << k + 1;
      }
    }
    window->CycleColors();
    EXPECT_EQ(Table(), built);
  }
}

TEST_F(ColorAnimationTest, WithoutAnimationNothingMoves) {
  MakeCyclingTable(20);
  window->animateColors = false;
  const std::vector<std::uint32_t> built = Table();
  StepsOf(50);
  EXPECT_EQ(Table(), built);
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
}

TEST_F(ColorAnimationTest, ANewBuildStepsAtTheNextCall) {
  MakeCyclingTable(70);
  window->CycleColors();
  ASSERT_EQ(window->cycleCountdown, 2);
  window->BuildPalette(kCount);
  EXPECT_EQ(StepsOf(1), std::vector<bool>{true});
}

TEST_F(ColorAnimationTest, RestoreAfterCyclingPutsColoursWhereTheyWereBuilt) {
  MakeCyclingTable(20);
  window->BuildPalette(kCount);
  const std::vector<std::uint32_t> built = Table();
  StepsOf(17);
  ASSERT_NE(Table(), built);
  window->RestorePalette();
  EXPECT_EQ(Table(), built);
}

TEST_F(ColorAnimationTest, HeldOutCountsOutsideTheTableStayInsideIt) {
  for (std::int32_t fixed : {-20, 237, 300, kIntMin, kIntMax}) {
    SCOPED_TRACE(fixed);
    MakeCyclingTable(20);
    window->SetFixedColors(fixed);
    std::vector<std::uint32_t> built = Table();
    StepsOf(3);
    std::vector<std::uint32_t> now = Table();
    std::sort(built.begin(), built.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, built);  // still the same entries, only moved
  }
}

TEST_F(ColorAnimationTest, TheDecisionFollowsDisplayModeAndSettings) {
  struct Case {
    const char* what;
    bool paletteDevice;
    std::int32_t bitsPerPixel;
    bool modeSwitched;
    std::int32_t mode;
    bool useAnimation;
    std::int32_t animation;
    bool animate;
    int draws;
  };
  const Case cases[] = {
      {"always", true, 8, false, ModeSaver, true, 100, true, 1},
      {"never, still drawn", true, 8, false, ModeSaver, true, 0, false, 1},
      {"preview", true, 8, false, ModePreview, true, 100, false, 1},
      {"configuration", true, 8, false, ModeConfigure, true, 100, false, 1},
      {"UseAnimation off", true, 8, false, ModeSaver, false, 100, false, 1},
      {"direct colour", false, 32, false, ModeSaver, true, 100, false, 0},
      {"8 bits without a palette", false, 8, false, ModeSaver, true, 100, false, 1},
      {"switched: the chance was passed", true, 8, true, ModeSaver, true, 0, true, 0},
      {"switched, preview", true, 8, true, ModePreview, true, 100, false, 0},
      {"Animation above 100", true, 8, false, ModeSaver, true, kIntMax, true, 1},
      {"Animation below 0", true, 8, false, ModeSaver, true, kIntMin, false, 1},
  };
  for (const Case& c : cases) {
    CDrawingWnd target(*app, false);
    target.paletteDevice = c.paletteDevice;
    target.modeSwitched = c.modeSwitched;
    app->mode = c.mode;
    app->settings->SetUseAnimation(c.useAnimation);
    app->settings->SetAnimation(c.animation);
    for (std::int32_t seed : {1, 2, 3}) {
      app->random.Seed(seed);
      const CRandom before = app->random;
      target.DecideAnimation(c.bitsPerPixel);
      EXPECT_EQ(target.animateColors, c.animate) << c.what << ", seed " << seed;
      EXPECT_EQ(DrawsBetween(before, app->random), c.draws) << c.what;
    }
  }
}

TEST_F(ColorAnimationTest, HalfTheRunsCycleAtFiftyPercent) {
  CDrawingWnd target(*app, false);
  target.paletteDevice = true;
  app->settings->SetAnimation(50);
  int cycling = 0;
  for (std::int32_t seed = 1; seed <= 200; ++seed) {
    app->random.Seed(seed);
    target.DecideAnimation(8);
    if (target.animateColors) ++cycling;
  }
  EXPECT_GT(cycling, 60);
  EXPECT_LT(cycling, 140);
}

TEST_F(ColorAnimationTest, CreationDecidesOnceForTheWindow) {
  struct Case {
    const char* what;
    host::DisplayKind kind;
    std::int32_t mode;
    bool useAnimation;
    std::int32_t animation;
    bool animate;
  };
  const Case cases[] = {
      {"palette display, full screen", host::DisplayKind::Palette8, ModeSaver, true, 100, true},
      {"Animation 0", host::DisplayKind::Palette8, ModeSaver, true, 0, false},
      {"preview", host::DisplayKind::Palette8, ModePreview, true, 100, false},
      {"UseAnimation off", host::DisplayKind::Palette8, ModeSaver, false, 100, false},
      {"direct colour", host::DisplayKind::Direct32, ModeSaver, true, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->mode = c.mode;
    app->settings->SetUseAnimation(c.useAnimation);
    app->settings->SetAnimation(c.animation);
    Open(c.kind);
    EXPECT_EQ(window->animateColors, c.animate);
    // A window that does not cycle never changes an entry.
    const std::vector<std::uint32_t> built = Table();
    host::AnimatePaletteCalls().clear();
    StepsOf(40);
    if (!c.animate) {
      EXPECT_EQ(Table(), built);
      EXPECT_TRUE(host::AnimatePaletteCalls().empty());
    } else {
      EXPECT_NE(Table(), built);
    }
    ResetWorld();
  }
}
}  // namespace
