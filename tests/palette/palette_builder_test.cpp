#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "palette/palette_fixture.h"
#include "platform/host/device/soft_device.h"
#include "window/drawing_wnd.h"

namespace {
namespace host = platform::host;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A pattern that draws nothing: it only lends the palette builder its waits.
class StillPattern : public CPattern {
 public:
  explicit StillPattern(CDrawingWnd& window) : CPattern(window) {}
  void RunFrames() override {}
  const char* KindName() const override { return "still"; }
};

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
Rgb ColorOf(const PaletteEntry& e) { return {e.red, e.green, e.blue}; }
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// One ramp as the morph shows it: the entries from first to last, both included.
struct Ramp {
  int first, last;
};

// Whether a build taking its seed from an application generator seeded with s
// makes a dark palette: the fourth draw of the builder's own generator, after
// the three component biases.
bool IsDarkSeed(std::int32_t s) {
  CRandom app(s);
  CRandom builder(app.Next());
  builder.Int(5);
  builder.Int(4);
  builder.Int(4);
  return builder.Real() < 0.2;
}

// The builder as the description states it, for the expected tables: the ramps
// it lays and the table they make, from the seed the application's generator
// hands on.
struct ReferencePalette {
  std::vector<Rgb> table;
  int rampCount = 0;
  bool dark = false, whiteFirst = false, stubJoined = false;
};
ReferencePalette ReferenceBuild(std::int32_t seed, int n, std::int32_t m) {
  CRandom outer(seed);
  CRandom r(outer.Next());
  ReferencePalette out;
  const int bR = r.Int(5) - 3, bG = r.Int(4) - 2, bB = r.Int(4) - 2;
  auto random = [&] {
    const int red = r.Skewed(256, bR), green = r.Skewed(256, bG);
    return Rgb{red, green, r.Skewed(256, bB)};
  };
  out.dark = r.Real() < 0.2;
  int minLen, maxLen;
  do {
    minLen = r.Skewed(n - 2, 2 * m) + 2;
    maxLen = r.Skewed(n - 16, m) + 16;
  } while (maxLen < minLen);
  Rgb first = kBlack;
  if (!out.dark && r.Real() >= 0.25) first = random();
  out.table.assign(static_cast<std::size_t>(n), kBlack);
  Rgb current = first;
  for (int i = 0; i < n;) {
    if (i > 0) --i;
    int len = std::min(std::max(r.Int(maxLen) + 1, minLen), n - i);
    if (i + len > n - minLen && out.rampCount > 2) {
      out.stubJoined = out.stubJoined || len != n - i;
      len = n - i;
    }
    const Rgb from = current;
    ++out.rampCount;
    Rgb to;
    if (i + len == n) {
      to = first;
    } else if (i == 0 && from == kBlack && !out.dark && r.Real() < 0.5) {
      to = kWhite;
      out.whiteFirst = true;
    } else {
      to = random();
    }
    if (out.dark && out.rampCount % 2 == 0 && !(from == kBlack)) to = kBlack;
    current = to;
    const int div = std::max(len - 1, 1);
    for (int t = 0; t < len; ++t, ++i) {
      out.table[static_cast<std::size_t>(i)] = {from.red + t * (to.red - from.red) / div,
                                                from.green + t * (to.green - from.green) / div,
                                                from.blue + t * (to.blue - from.blue) / div};
    }
  }
  return out;
}

// A window on the host's software display with the application around it.
class PaletteBuilderTest : public PaletteTest {
 protected:
  // A morph wait is then exactly one look at the queue.
  void StoreSettings() override { PutInt("Speed", 0); }

  // A later build, with the generator seeded first; returns the waits it made.
  std::uint64_t Rebuild(std::int32_t seed) {
    if (currentPattern == nullptr) currentPattern = new StillPattern(*window);
    host::AnimatePaletteCalls().clear();
    app->random.Seed(seed);
    const std::uint64_t peeks = host::Stats().peeks;
    window->BuildPalette(window->colorCount);
    return host::Stats().peeks - peeks;
  }
  std::vector<PaletteEntry> Table() const {
    return window->colorTable;
  }
  std::vector<Rgb> Colors() const {
    std::vector<Rgb> colors;
    for (const PaletteEntry& e : Table()) colors.push_back(ColorOf(e));
    return colors;
  }
  static std::vector<int> Starts() {
    std::vector<int> starts;
    for (const auto& call : host::AnimatePaletteCalls()) starts.push_back(call.start);
    return starts;
  }
  // The ramps of the last morph: an entry sent twice in a row is where one
  // ramp ends and the next begins.
  std::vector<Ramp> MorphRamps() const {
    std::vector<Ramp> ramps{{0, 0}};
    const std::vector<int> starts = Starts();
    for (std::size_t k = 1; k < starts.size(); ++k) {
      if (starts[k] == starts[k - 1]) {
        ramps.back().last = starts[k];
        ramps.push_back({starts[k], starts[k]});
      }
    }
    ramps.back().last = window->colorCount - 1;
    return ramps;
  }

};

TEST_F(PaletteBuilderTest, CreationSetsUpThePaletteOfEachDisplay) {
  struct Case {
    host::DisplayKind kind;
    std::int32_t colorCount;
    bool directColor, paletteDevice;
    std::uint8_t flags;
  };
  const Case cases[] = {{host::DisplayKind::Palette8, 236, false, true, platform::kPaletteReserved},
                        {host::DisplayKind::Direct32, 256, true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorCount);
    Open(c.kind);
    EXPECT_EQ(window->colorCount, c.colorCount);
    EXPECT_EQ(window->ColorTableSize(), c.colorCount);
    EXPECT_EQ(window->directColor, c.directColor);
    EXPECT_EQ(window->paletteDevice, c.paletteDevice);
    EXPECT_FALSE(window->firstBuild);
    EXPECT_EQ(window->fixedColors, 0);
    EXPECT_EQ(window->cyclingColors, c.colorCount);
    EXPECT_GE(window->rampCount, 1);
    for (const PaletteEntry& e : Table()) EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(window->savedColors.size(), static_cast<std::size_t>(c.colorCount));
    // The first build goes to the table only; the device palette is made from it.
    EXPECT_TRUE(host::AnimatePaletteCalls().empty());
    host::SoftDevice& device = *host::WindowDevice(window->m_hWnd);
    int count = 0;
    const PaletteEntry* shown = device.PaletteEntries(device.SelectedPalette(), &count);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(count, c.colorCount);
    for (int i = 0; i < count; ++i) EXPECT_EQ(ColorOf(shown[i]), ColorOf(window->colorTable[i])) << i;
    // Colours read this window's table.
    const Rgb five = ColorOf(window->colorTable[5]);
    const CColor fromIndex = CColor::FromIndex(5);
    EXPECT_EQ((Rgb{fromIndex.Red(), fromIndex.Green(), fromIndex.Blue()}), five);
    ResetWorld();
  }
}

TEST_F(PaletteBuilderTest, CreationDrawsTheGeneratorForTheChanceAndTheBuild) {
  struct Case {
    host::DisplayKind kind;
    int draws;
  };
  // On 8 bits the cycling chance, on more the mode switch's chance (refused by
  // the display here); then the build's seed.
  for (const Case& c : {Case{host::DisplayKind::Palette8, 2}, Case{host::DisplayKind::Direct32, 2}}) {
    app->random.Seed(31);
    const CRandom before = app->random;
    Open(c.kind);
    EXPECT_EQ(DrawsBetween(before, app->random), c.draws);
    ResetWorld();
  }
}

TEST_F(PaletteBuilderTest, EveryPaletteEndsWhereItStarts) {
  for (host::DisplayKind kind : {host::DisplayKind::Palette8, host::DisplayKind::Direct32}) {
    Open(kind);
    for (std::int32_t seed = 1; seed <= 100; ++seed) {
      Rebuild(seed);
      const std::vector<Rgb> colors = Colors();
      ASSERT_EQ(colors.front(), colors.back()) << "seed " << seed;
    }
    ResetWorld();
  }
}

TEST_F(PaletteBuilderTest, RampsAreExactForEachSeedAndMaxColors) {
  const std::int32_t maxColors[] = {-10, -6, -1, 0, 1, 2, 5, 10};
  bool sawDark = false, sawWhite = false, sawStub = false;
  for (host::DisplayKind kind : {host::DisplayKind::Direct32, host::DisplayKind::Palette8}) {
    Open(kind);
    for (std::int32_t m : maxColors) {
      app->settings->SetMaxColors(m);
      for (std::int32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "MaxColors " << m << ", seed " << seed);
        Rebuild(seed);
        const ReferencePalette expected = ReferenceBuild(seed, window->colorCount, m);
        EXPECT_EQ(window->rampCount, expected.rampCount);
        EXPECT_EQ(Colors(), expected.table);
        sawDark = sawDark || expected.dark;
        sawWhite = sawWhite || expected.whiteFirst;
        sawStub = sawStub || expected.stubJoined;
      }
    }
    ResetWorld();
  }
  // The seeds reach the rules that shape a palette.
  EXPECT_TRUE(sawDark);
  EXPECT_TRUE(sawWhite);
  EXPECT_TRUE(sawStub);
}

TEST_F(PaletteBuilderTest, SameSeedSameTableWithOneDrawPerBuild) {
  const std::int32_t seeds[] = {0, 7, 12345, -99, kIntMax, kIntMin};
  for (host::DisplayKind kind : {host::DisplayKind::Palette8, host::DisplayKind::Direct32}) {
    Open(kind);
    for (std::int32_t seed : seeds) {
      Rebuild(seed);
      const std::vector<Rgb> first = Colors();
      const std::int32_t ramps = window->rampCount;
      CRandom before(seed);
      EXPECT_EQ(DrawsBetween(before, app->random), 1) << seed;
      Rebuild(seed);
      EXPECT_EQ(Colors(), first) << seed;
      EXPECT_EQ(window->rampCount, ramps) << seed;
    }
    ResetWorld();
  }
}

TEST_F(PaletteBuilderTest, LaterBuildOnAPaletteDisplayMorphsEntryByEntry) {
  Open(host::DisplayKind::Palette8);
  const std::int32_t n = window->colorCount;
  for (std::int32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    const std::uint64_t waits = Rebuild(seed);
    const auto& calls = host::AnimatePaletteCalls();
    ASSERT_FALSE(calls.empty());
    int repeats = 0;
    std::uint64_t tens = 0;
    for (std::size_t k = 0; k < calls.size(); ++k) {
      EXPECT_EQ(calls[k].palette, window->palette.Handle());
      EXPECT_EQ(calls[k].count, 1);
      if (calls[k].start % 10 == 0) ++tens;
      if (k == 0) continue;
      const int step = calls[k].start - calls[k - 1].start;
      EXPECT_TRUE(step == 0 || step == 1) << "call " << k;
      if (step == 0) ++repeats;
    }
    EXPECT_EQ(calls.front().start, 0);
    EXPECT_EQ(calls.back().start, n - 1);
    // Every entry once, and every boundary between two ramps once more.
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(n + window->rampCount - 1));
    EXPECT_EQ(repeats, window->rampCount - 1);
    EXPECT_EQ(waits, tens);
  }
}

TEST_F(PaletteBuilderTest, LaterBuildElsewhereChangesTheTableOnly) {
  Open(host::DisplayKind::Direct32);
  host::SoftDevice& device = *host::WindowDevice(window->m_hWnd);
  const PaletteEntry* shown = device.PaletteEntries(device.SelectedPalette(), nullptr);
  const Rgb shownFirst = ColorOf(shown[1]);
  const std::vector<Rgb> before = Colors();
  EXPECT_EQ(Rebuild(5), 0u);
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
  EXPECT_NE(Colors(), before);
  EXPECT_EQ(ColorOf(device.PaletteEntries(device.SelectedPalette(), nullptr)[1]), shownFirst);
}

TEST_F(PaletteBuilderTest, NoWaitWhenTheDeviceRefusesTheEntry) {
  Open(host::DisplayKind::Palette8);
  window->palette.DeleteObject();  // every AnimatePalette now fails
  const std::vector<Rgb> before = Colors();
  EXPECT_EQ(Rebuild(5), 0u);
  EXPECT_NE(Colors(), before);
}

TEST_F(PaletteBuilderTest, TheFirstBuildNeverMorphsEvenWithAPattern) {
  host::SetDisplay(host::DisplayKind::Palette8, 64, 48);
  window = &world->Detached();
  currentPattern = new StillPattern(*window);
  const std::uint64_t peeks = host::Stats().peeks;
  ASSERT_TRUE(window->CreateDrawingWindow(0, platform::style::Popup, {0, 0, 64, 48}, nullptr));
  EXPECT_EQ(host::Stats().peeks, peeks);
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
}

TEST_F(PaletteBuilderTest, RampsAreLinearBlendsOfAtLeastTwoEntries) {
  Open(host::DisplayKind::Palette8);
  for (std::int32_t maxColors : {-10, -3, 0, 1, 10}) {
    app->settings->SetMaxColors(maxColors);
    for (std::int32_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE(testing::Message() << "MaxColors " << maxColors << " seed " << seed);
      Rebuild(seed);
      const std::vector<Ramp> ramps = MorphRamps();
      ASSERT_EQ(static_cast<std::int32_t>(ramps.size()), window->rampCount);
      const std::vector<Rgb> colors = Colors();
      for (const Ramp& ramp : ramps) {
        const int div = ramp.last - ramp.first;
        ASSERT_GE(div, 1) << "ramp from " << ramp.first;
        const Rgb from = colors[ramp.first];
        const Rgb to = colors[ramp.last];
        for (int t = 0; t <= div; ++t) {
          const Rgb expected{from.red + t * (to.red - from.red) / div, from.green + t * (to.green - from.green) / div,
                             from.blue + t * (to.blue - from.blue) / div};
          ASSERT_EQ(colors[ramp.first + t], expected) << "ramp from " << ramp.first << ", t " << t;
        }
      }
    }
  }
}

TEST_F(PaletteBuilderTest, DarkPalettesFallBackToBlackEverySecondRamp) {
  Open(host::DisplayKind::Palette8);
  app->settings->SetMaxColors(10);  // many ramps, many chances to fall back
  int darkPalettes = 0;
  for (std::int32_t seed = 1; seed <= 150; ++seed) {
    if (!IsDarkSeed(seed)) continue;
    ++darkPalettes;
    SCOPED_TRACE(seed);
    Rebuild(seed);
    const std::vector<Rgb> colors = Colors();
    EXPECT_EQ(colors.front(), kBlack);
    EXPECT_EQ(colors.back(), kBlack);
    const std::vector<Ramp> ramps = MorphRamps();
    for (std::size_t r = 1; r < ramps.size(); r += 2) {  // the second, fourth, ... ramp
      if (colors[ramps[r].first] != kBlack) {
        EXPECT_EQ(colors[ramps[r].last], kBlack) << "ramp " << r + 1;
      }
    }
  }
  EXPECT_GE(darkPalettes, 15);
}

TEST_F(PaletteBuilderTest, APaletteFromBlackOftenRisesToWhiteFirst) {
  Open(host::DisplayKind::Direct32);
  int fromBlack = 0;
  int toWhite = 0;
  for (std::int32_t seed = 1; seed <= 400; ++seed) {
    Rebuild(seed);
    const std::vector<Rgb> colors = Colors();
    if (IsDarkSeed(seed) || colors.front() != kBlack) continue;
    ++fromBlack;
    // A grey ramp from black: find where it would reach white.
    int len = 1;
    while (len < window->colorCount && colors[len].red == colors[len].green && colors[len].green == colors[len].blue &&
           colors[len].red > colors[len - 1].red)
      ++len;
    if (colors[len - 1] != kWhite) continue;
    ++toWhite;
    for (int t = 0; t < len; ++t) {
      const int grey = t * 255 / (len - 1);
      ASSERT_EQ(colors[t], (Rgb{grey, grey, grey})) << "seed " << seed << ", t " << t;
    }
  }
  // A fair coin among the palettes that start from black.
  EXPECT_GE(fromBlack, 40);
  EXPECT_GT(toWhite, fromBlack / 4);
  EXPECT_LT(toWhite, fromBlack * 3 / 4);
}

TEST_F(PaletteBuilderTest, PositiveMaxColorsMakesMoreRamps) {
  Open(host::DisplayKind::Direct32);
  auto meanRamps = [&](std::int32_t maxColors) {
    app->settings->SetMaxColors(maxColors);
    double sum = 0;
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
      Rebuild(seed);
      sum += window->rampCount;
    }
    return sum / 40;
  };
  const double few = meanRamps(-10);
  const double uniform = meanRamps(0);
  const double many = meanRamps(10);
  EXPECT_LT(few, uniform);
  EXPECT_LT(uniform, many);
}

TEST_F(PaletteBuilderTest, MaxColorsBeyondSixtyFourBuildsAsSixtyFour) {
  Open(host::DisplayKind::Direct32);
  auto build = [&](std::int32_t maxColors, std::int32_t seed) {
    app->settings->SetMaxColors(maxColors);
    Rebuild(seed);
    return Colors();
  };
  struct Case {
    std::int32_t stored, usedAs;
  };
  const Case cases[] = {{65, 64}, {1000000, 64}, {kIntMax, 64}, {-65, -64}, {kIntMin + 1, -64}, {kIntMin, -64}};
  for (const Case& c : cases) {
    for (std::int32_t seed : {3, 77}) {
      const std::vector<Rgb> stored = build(c.stored, seed);
      EXPECT_EQ(stored.front(), stored.back());
      EXPECT_EQ(stored, build(c.usedAs, seed)) << c.stored << ", seed " << seed;
    }
  }
}

TEST_F(PaletteBuilderTest, ABuildLeavesTheFixedColoursAsItFoundThem) {
  Open(host::DisplayKind::Palette8);
  for (std::int32_t fixed : {1, 0}) {
    window->SetFixedColors(fixed);
    EXPECT_EQ(window->cyclingColors, 236 - fixed);
    Rebuild(9);
    EXPECT_EQ(window->fixedColors, fixed);
    EXPECT_EQ(window->cyclingColors, 236 - fixed);
  }
}

TEST_F(PaletteBuilderTest, AStopDuringAMorphWaitEndsTheBuildAtOnce) {
  Open(host::DisplayKind::Palette8);
  currentPattern = new StillPattern(*window);
  window->SetFixedColors(1);
  window->cycleCountdown = 5;
  const std::vector<CColor> saved = window->savedColors;
  // The window is destroyed during the third wait, as a message from another
  // thread would arrive; its destroy handler stops the pattern and frees the table.
  host::SendDuringPeek(3, window->m_hWnd, platform::msg::Destroy);
  Rebuild(21);
  const std::vector<int> starts = Starts();
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(std::count_if(starts.begin(), starts.end(), [](int s) { return s % 10 == 0; }), 3);
  EXPECT_EQ(starts.back() % 10, 0);
  EXPECT_TRUE(window->colorTable.empty());
  EXPECT_TRUE(window->savedColors == saved);
  EXPECT_EQ(window->cycleCountdown, 5);
}

TEST_F(PaletteBuilderTest, RestoreAfterAFadeGivesBackTheBuiltEntries) {
  for (host::DisplayKind kind : {host::DisplayKind::Palette8, host::DisplayKind::Direct32}) {
    Open(kind);
    Rebuild(4);
    const std::vector<PaletteEntry> built = Table();
    const std::int32_t n = window->colorCount;
    const CColor background = CColor::FromIndex(n - 1);
    for (std::int32_t i = 0; i < n; ++i) window->SetPaletteEntry(i, background, true);
    const std::vector<Rgb> faded = Colors();
    EXPECT_TRUE(std::all_of(faded.begin(), faded.end(), [&](const Rgb& c) { return c == faded.back(); }));
    host::AnimatePaletteCalls().clear();
    window->RestorePalette();
    const std::vector<PaletteEntry> restored = Table();
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(ColorOf(restored[i]), ColorOf(built[i])) << i;
      EXPECT_EQ(restored[i].flags, built[i].flags) << i;
    }
    // One entry at a time, in ascending order.
    std::vector<int> ascending(static_cast<std::size_t>(n));
    std::iota(ascending.begin(), ascending.end(), 0);
    EXPECT_EQ(Starts(), ascending);
    ResetWorld();
  }
}

TEST_F(PaletteBuilderTest, SetPaletteEntryWritesColourAndKeepsFlags) {
  Open(host::DisplayKind::Palette8);
  const std::vector<PaletteEntry> before = Table();
  struct Case {
    std::int32_t index;
    CColor color;
    bool animate;
    Rgb expected;
    std::size_t calls;
  };
  const Rgb nine = ColorOf(before[9]);
  const Case cases[] = {
      {3, CColor(10, 20, 30), false, {10, 20, 30}, 0},
      {4, CColor::FromIndex(9), true, nine, 1},  // a palette index reads the table
      {235, CColor::FromValue(0x00FFFFFF), true, kWhite, 1},
  };
  for (const Case& c : cases) {
    host::AnimatePaletteCalls().clear();
    window->SetPaletteEntry(c.index, c.color, c.animate);
    EXPECT_EQ(ColorOf(window->colorTable[c.index]), c.expected) << c.index;
    EXPECT_EQ(window->colorTable[c.index].flags, platform::kPaletteReserved) << c.index;
    ASSERT_EQ(host::AnimatePaletteCalls().size(), c.calls) << c.index;
    if (c.calls == 1) {
      EXPECT_EQ(host::AnimatePaletteCalls()[0].start, c.index);
      EXPECT_EQ(host::AnimatePaletteCalls()[0].count, 1);
    }
  }
}

TEST_F(PaletteBuilderTest, EntriesOutsideTheTableAreIgnored) {
  Open(host::DisplayKind::Palette8);
  const std::vector<Rgb> before = Colors();
  for (std::int32_t index : {-1, 236, kIntMin, kIntMax}) window->SetPaletteEntry(index, CColor(1, 2, 3), true);
  EXPECT_EQ(Colors(), before);
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
}

TEST_F(PaletteBuilderTest, WithoutATableNothingIsWritten) {
  // A window that was never created has no table and no saved colours.
  CDrawingWnd bare(*app, false);
  const CRandom before = app->random;
  bare.BuildPalette(236);
  bare.RestorePalette();
  bare.SetPaletteEntry(0, CColor(1, 2, 3), true);
  EXPECT_TRUE(bare.colorTable.empty());
  EXPECT_TRUE(bare.savedColors.empty());
  EXPECT_EQ(DrawsBetween(before, app->random), 0);
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
}
}  // namespace
