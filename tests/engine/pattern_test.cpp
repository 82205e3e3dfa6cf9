#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/description.h"
#include "platform/host/device/soft_device.h"
#include "host_fixture.h"

namespace {
namespace host = platform::host;

// A pattern that only waits: one frame per Wait, counted.
class CWaitingPattern : public CPattern {
 public:
  using CPattern::CPattern;
  void RunFrames() override {
    while (KeepRunning() && !IsFinished()) {
      ++frames;
      Wait(-1);
    }
  }
  const char* KindName() const override { return "waiting"; }
  int frames = 0;
};

class PatternTest : public WorldTest {
 protected:
  void LeaveWorld() override { pattern.reset(); }
  // A preview of the given size with a pattern that only waits.
  void Start(host::DisplayKind kind = host::DisplayKind::Direct32, int width = 40, int height = 30) {
    WindowSpec spec;
    spec.display = kind;
    spec.width = width;
    spec.height = height;
    spec.seed = 5;
    spec.clock = SimulatedClock{1000, 0};
    window = world->Open(spec);
    ASSERT_NE(window, nullptr);
    app = &world->App();
    // Validate the new window, as its first paint would, so no message waits.
    platform::DefWindowProc(window->m_hWnd, platform::msg::Paint, 0, 0);
    pattern = std::make_unique<CWaitingPattern>(*window);
  }
  host::SoftDevice& Device() { return *host::WindowDevice(window->m_hWnd); }

  CSaverApp* app = nullptr;
  CDrawingWnd* window = nullptr;
  std::unique_ptr<CWaitingPattern> pattern;
};

TEST_F(PatternTest, TimingComesFromTheSettings) {
  struct Case {
    std::int32_t speed, minTime, maxTime;
    std::int32_t frameDelay;
    std::uint32_t lowest, highest;
  };
  const Case cases[] = {
      {10, 60, 60, 50, 60000, 60000},
      {0, 0, 0, 0, 0, 0},
      {100, 30, 90, 500, 30000, 90000},
      {500, 90, 30, 2500, 30000, 90000},  // a pair in the wrong order still falls between the two
  };
  for (const Case& c : cases) {
    PutInt("Speed", c.speed);
    PutInt("MinTime", c.minTime);
    PutInt("MaxTime", c.maxTime);
    Start();
    for (int i = 0; i < 20; ++i) {
      CWaitingPattern p(*window);
      EXPECT_EQ(p.frameDelay, c.frameDelay);
      EXPECT_GE(p.duration, c.lowest);
      EXPECT_LE(p.duration, c.highest);
      EXPECT_EQ(p.duration % 1000, 0u);
    }
    ResetWorld();
  }
}

// What --describe prints of every pattern first: its times, in this order,
// with the values the settings give (7 s a drawing, 20 x 5 ms a frame).
TEST_F(PatternTest, DescribesItsTimesFirst) {
  PutInt("Speed", 20);
  PutInt("MinTime", 7);
  PutInt("MaxTime", 7);
  Start();
  CWaitingPattern p(*window);
  CDescription out;
  p.Describe(out);
  const std::string text = out.Text();
  const std::string start = std::to_string(p.startTime);
  EXPECT_EQ(text, "{\"lastFrameTime\":" + start + ",\"frameDelay\":100,\"startTime\":" + start +
                      ",\"stopRequested\":0,\"duration\":7000,\"cleared\":false}");
}

TEST_F(PatternTest, SettingsOfAnySizeStayDefined) {
  const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                   std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t a : extremes) {
    for (std::int32_t b : extremes) {
      PutInt("Speed", static_cast<std::uint32_t>(a));
      PutInt("MinTime", static_cast<std::uint32_t>(a));
      PutInt("MaxTime", static_cast<std::uint32_t>(b));
      Start();
      CWaitingPattern p(*window);
      if (a == std::numeric_limits<std::int32_t>::max()) {
        EXPECT_EQ(p.frameDelay, a);
      }
      host::PostAtTime(host::FakeClockNow() + 100, window->m_hWnd, platform::msg::User);
      p.Wait(-1);  // a far deadline waits only until the message
      EXPECT_LE(host::FakeClockNow() - p.startTime, 100);
      ResetWorld();
    }
  }
}

TEST_F(PatternTest, IsFinishedOneMillisecondAfterTheDuration) {
  PutInt("MinTime", 2);
  PutInt("MaxTime", 2);
  Start();
  host::UseSimulatedClock(pattern->startTime + 2000, 0);
  EXPECT_FALSE(pattern->IsFinished());
  host::AdvanceFakeClock(1);
  EXPECT_TRUE(pattern->IsFinished());
}

TEST_F(PatternTest, WaitKeepsASteadyRateAndYieldsToMessages) {
  PutInt("Speed", 10);
  Start();
  const std::uint64_t waitsBefore = host::Stats().waits;
  pattern->lastFrameTime = host::FakeClockNow() - 20;  // a frame that took 20 ms
  pattern->Wait(-1);
  EXPECT_EQ(host::FakeClockNow(), pattern->lastFrameTime);
  EXPECT_EQ(pattern->lastFrameTime - pattern->startTime, 30) << "measured from the previous frame";
  EXPECT_GT(host::Stats().waits, waitsBefore) << "waits in the system instead of spinning";

  host::PostAtTime(host::FakeClockNow() + 10, window->m_hWnd, platform::msg::User);
  const std::int32_t before = host::FakeClockNow();
  pattern->Wait(-1);
  EXPECT_EQ(host::FakeClockNow() - before, 10) << "a message ends the wait";
  pattern->Wait(-1);
  EXPECT_EQ(host::FakeClockNow() - before, 10) << "and the next one at once while it waits";
}

TEST_F(PatternTest, StopFreezesAndResumes) {
  PutInt("Speed", 10);
  PutInt("MinTime", 1);
  PutInt("MaxTime", 1);
  Start();
  pattern->RequestStop(1);
  EXPECT_TRUE(pattern->IsFinished());
  EXPECT_FALSE(pattern->KeepRunning());
  pattern->Step();
  EXPECT_EQ(pattern->frames, 0);
  host::AdvanceFakeClock(600);  // frozen time counts against the drawing time
  pattern->RequestStop(0);
  pattern->Step();
  // Frames at 600, 650 ... 1000 ms: 21 had the frozen time not counted.
  EXPECT_EQ(pattern->frames, 10);
  EXPECT_TRUE(pattern->IsFinished());
}

TEST_F(PatternTest, ClearOnAPaletteDeviceFadesOnlyAfterTheFirstPattern) {
  PutInt("Speed", 10);
  for (std::uint32_t count : {1u, 2u}) {
    Start(host::DisplayKind::Palette8);
    window->patternCount = count;
    host::AnimatePaletteCalls().clear();
    const std::int32_t before = host::FakeClockNow();
    pattern->Clear();
    const auto& calls = host::AnimatePaletteCalls();
    if (count == 1) {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(window->fixedColors, 0);
    } else {
      // Every entry turned to the background, then the whole palette put back.
      EXPECT_EQ(calls.size(), 2u * 236u);
      // A one-millisecond wait after entries 0, 20, ... 220.
      EXPECT_EQ(host::FakeClockNow() - before, 12);
      EXPECT_LE(window->fixedColors, 1);
    }
    EXPECT_TRUE(pattern->cleared);
    // The screen shows the background: the last palette entry.
    const PaletteEntry& last = window->colorTable[window->colorCount - 1];
    EXPECT_EQ(Device().PixelColor(7, 9), (host::SoftDevice::Rgb{last.red, last.green, last.blue}));
    ResetWorld();
  }
}

TEST_F(PatternTest, ClearOnDirectColourWipesEveryLine) {
  for (std::int32_t seed = 0; seed < 12; ++seed) {
    Start(host::DisplayKind::Direct32);
    pattern->random.Seed(seed);
    Device().FillRect({0, 0, 40, 30}, 0x00FFFFFF);
    pattern->Clear();
    // No pixel of the old white picture is left.
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_NE(Device().PixelColor(x, y), (host::SoftDevice::Rgb{255, 255, 255})) << seed << " " << x << "," << y;
      }
    }
    EXPECT_TRUE(pattern->cleared);
    ResetWorld();
  }
}

TEST_F(PatternTest, DirectColourWipesLineByLineByKind) {
  // Lines of a 40x6 window, as the wipe kinds colour them, from the pattern's
  // own generator: the complement chance, the kind, then darkening or the
  // blend target, and last the entries held out of cycling.
  constexpr int kW = 40, kH = 6;
  using Rgb = host::SoftDevice::Rgb;
  bool sawComplement = false, sawPlain = false, sawDark = false, sawBlend = false;
  for (std::int32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    Start(host::DisplayKind::Direct32, kW, kH);
    window->patternCount = 2;
    pattern->random.Seed(seed);
    CRandom r(seed);
    // A message waiting does not end a wipe: every line is drawn.
    platform::PostMessage(window->m_hWnd, platform::msg::User + 3);
    pattern->Clear();

    const std::int32_t n = window->colorCount;
    const PaletteEntry& last = window->colorTable[n - 1];
    int bg[3] = {last.red, last.green, last.blue};
    if (r.Real() < 0.1) {
      for (int& c : bg) c = 255 - c;
      sawComplement = true;
    }
    std::vector<Rgb> lines;
    if (r.Coin() == 1) {
      const bool dark = r.Real() < 0.5;
      (dark ? sawDark : sawPlain) = true;
      for (int y = 0; y < kH; ++y) {
        const int k = dark ? y : kH;  // dark lines: the background times y / h
        lines.push_back({static_cast<std::uint8_t>(bg[0] * k / kH), static_cast<std::uint8_t>(bg[1] * k / kH),
                         static_cast<std::uint8_t>(bg[2] * k / kH)});
      }
    } else {
      sawBlend = true;
      const PaletteEntry& t = window->colorTable[r.Int(n)];
      const int target[3] = {t.red, t.green, t.blue};
      for (int y = 0; y < kH; ++y) {
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = bg[i] + (target[i] - bg[i]) * y / kH;
        lines.push_back({static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                         static_cast<std::uint8_t>(c[2])});
      }
    }
    const std::int32_t fixed = r.Int(2);
    for (int y = 0; y < kH; ++y) {
      EXPECT_EQ(Device().PixelColor(0, y), lines[y]) << "line " << y;
      EXPECT_EQ(Device().PixelColor(kW - 1, y), lines[y]) << "line " << y;
    }
    EXPECT_EQ(window->fixedColors, fixed);
    EXPECT_EQ(window->cyclingColors, n - fixed);
    ResetWorld();
  }
  EXPECT_TRUE(sawComplement && sawPlain && sawDark && sawBlend);
}

TEST_F(PatternTest, OnlyTheFirstDrawingsBlackWipeLinesGoUnpaced) {
  // The first drawing's window is still black, so a black line there shows
  // nothing and is not paced; every other line of a wipe waits its pause,
  // which polls for messages (peeks) between lines.
  constexpr int kH = 30;
  // A seed whose wipe keeps the background (no complement) and draws every
  // line in it (not darkened towards the top, not blended).
  std::int32_t seed = 0;
  for (;; ++seed) {
    CRandom r(seed);
    if (r.Real() >= 0.1 && r.Coin() == 1 && r.Real() >= 0.5) break;
  }
  const struct {
    std::uint32_t patternCount;
    PaletteEntry background;
    bool paced;
  } cases[] = {
      {0, {0, 0, 0, 0}, false},
      {1, {0, 0, 0, 0}, false},
      {2, {0, 0, 0, 0}, true},       // a later drawing: the screen holds a picture
      {1, {200, 120, 40, 0}, true},  // a colour over the black window shows
      {1, {0, 0, 1, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.patternCount << ", background " << int{c.background.red} << ","
                                    << int{c.background.green} << "," << int{c.background.blue});
    Start(host::DisplayKind::Direct32, 40, kH);
    window->patternCount = c.patternCount;
    window->colorTable[window->colorCount - 1] = c.background;
    pattern->random.Seed(seed);
    const std::uint64_t before = host::Stats().peeks;
    pattern->Clear();
    const std::uint64_t peeks = host::Stats().peeks - before;
    if (c.paced) {
      EXPECT_GE(peeks, std::uint64_t{kH}) << "a pause after every line";
    } else {
      EXPECT_LT(peeks, std::uint64_t{kH}) << "no pause for lines that change nothing on the screen";
    }
    EXPECT_EQ(Device().PixelColor(20, kH - 1),
              (host::SoftDevice::Rgb{c.background.red, c.background.green, c.background.blue}));
    ResetWorld();
  }
}

TEST_F(PatternTest, DrawingTimeIsWholeSecondsTruncated) {
  PutInt("MinTime", 3);
  PutInt("MaxTime", 9);
  Start();
  bool sawUpperHalf = false;
  for (std::int32_t seed = 1; seed <= 30; ++seed) {
    app->random.Seed(seed);
    CRandom outer(seed);
    CRandom own(outer.Next());
    const double seconds = own.Real() * 6 + 3;
    sawUpperHalf = sawUpperHalf || seconds - std::floor(seconds) >= 0.5;
    CWaitingPattern p(*window);
    EXPECT_EQ(p.duration, static_cast<std::uint32_t>(std::floor(seconds)) * 1000u) << seed;
  }
  EXPECT_TRUE(sawUpperHalf);
}

TEST_F(PatternTest, ClearStopsAtOnceWhenTheWindowGoes) {
  for (host::DisplayKind kind : {host::DisplayKind::Direct32, host::DisplayKind::Palette8}) {
    for (int peeks : {1, 5, 30}) {
      Start(kind);
      window->patternCount = 2;
      host::Stats().drawsOnReleasedDc = 0;
      host::DuringPeek(peeks, [this] {
        pattern->RequestStop(1);
        window->DestroyWindow();
      });
      pattern->Clear();
      EXPECT_FALSE(pattern->cleared);
      EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u);
      EXPECT_TRUE(window->colorTable.empty());
      ResetWorld();
    }
  }
}
}  // namespace
