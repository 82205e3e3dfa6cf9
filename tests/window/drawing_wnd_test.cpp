#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/saver_app.h"
#include "engine/pattern.h"
#include "host_fixture.h"
#include "platform/host/device/soft_device.h"
#include "patterns/scribble.h"
#include "patterns/spiral.h"
#include "patterns/spiro.h"
#include "window/drawing_wnd.h"

namespace {
namespace host = platform::host;
constexpr std::uint32_t kWake = platform::msg::User + 7;

// A preview window on the host's software display, driven message by message.
class DrawingWndTest : public WorldTest {
 protected:
  void PrepareWorld() override { PutInt("Speed", 10); }
  void LeaveWorld() override { window = nullptr; }
  void Start(host::DisplayKind kind = host::DisplayKind::Direct32, int width = 64, int height = 48) {
    window = world->Open({kind, width, height, ModePreview, Place::PreviewChild, 11, SimulatedClock{0, 1}});
    ASSERT_NE(window, nullptr);
  }
  // Lets the window paint until the clock reaches the time; a timed message
  // ends the step in progress there.
  void RunUntil(std::int32_t ms) {
    host::PostAtTime(ms, window->m_hWnd, kWake);
    for (int i = 0; i < 100000 && host::FakeClockNow() < ms; ++i) {
      if (host::PumpMessages(1) == 0) break;
    }
  }
  host::SoftDevice& Device() { return *host::WindowDevice(window->m_hWnd); }
  // The display's free slots hold the window's colour table, entry by entry.
  void ExpectTheScreenShowsTheWindowsPalette() {
    const auto& slots = Device().SlotColors();
    for (int i = 0; i < window->colorCount; ++i) {
      const PaletteEntry& e = window->colorTable[i];
      ASSERT_EQ(slots[host::SoftDevice::kFirstFreeSlot + i], (host::SoftDevice::Rgb{e.red, e.green, e.blue})) << i;
    }
  }

  CDrawingWnd* window = nullptr;
};

TEST_F(DrawingWndTest, CreationSetsUpTheColourStateOfEachDisplay) {
  struct Case {
    host::DisplayKind kind;
    std::int32_t colorCount;
    bool directColor, paletteDevice;
  };
  for (const Case& c : {Case{host::DisplayKind::Direct32, 256, true, false},
                        Case{host::DisplayKind::Palette8, 236, false, true}}) {
    Start(c.kind);
    EXPECT_EQ(window->colorCount, c.colorCount);
    EXPECT_EQ(window->directColor, c.directColor);
    EXPECT_EQ(window->paletteDevice, c.paletteDevice);
    EXPECT_FALSE(window->animateColors);  // the preview never cycles
    EXPECT_NE(window->dc, nullptr);
    EXPECT_EQ(window->width, 64);
    EXPECT_EQ(window->height, 48);
    ResetWorld();
  }
}

TEST_F(DrawingWndTest, FirstPaintMakesAPatternAndClears) {
  Start();
  EXPECT_EQ(currentPattern, nullptr);
  EXPECT_EQ(window->patternCount, 0u);
  host::PostAtTime(5, window->m_hWnd, kWake);
  EXPECT_EQ(host::PumpMessages(1), 1);  // the first paint
  ASSERT_NE(currentPattern, nullptr);
  EXPECT_EQ(window->patternCount, 1u);
  EXPECT_TRUE(currentPattern->cleared);
  EXPECT_STREQ(currentPattern->KindName(), "scribble");
}

TEST_F(DrawingWndTest, AStoppedPatternNeitherDrawsNorSchedulesAFrame) {
  Start();
  RunUntil(200);
  CPattern* pattern = currentPattern;
  ASSERT_NE(pattern, nullptr);
  pattern->RequestStop(1);
  host::PumpMessages();  // whatever is pending, a paint included
  const auto changes = Device().ChangeCount();
  window->Invalidate();
  EXPECT_EQ(host::PumpMessages(), 1);  // the paint only validates
  EXPECT_EQ(host::PumpMessages(), 0);  // and schedules nothing
  EXPECT_EQ(Device().ChangeCount(), changes);

  pattern->RequestStop(0);
  window->Invalidate();
  RunUntil(400);
  EXPECT_EQ(currentPattern, pattern);  // the same pattern goes on
  EXPECT_GT(Device().ChangeCount(), changes);
}

TEST_F(DrawingWndTest, ResizingKeepsThePatternAndItsSize) {
  Start();
  RunUntil(100);
  auto* scribble = dynamic_cast<CScribble*>(currentPattern);
  ASSERT_NE(scribble, nullptr);
  host::ResizeWindow(window->m_hWnd, 100, 30);
  EXPECT_EQ(window->width, 100);
  EXPECT_EQ(window->height, 30);
  RunUntil(300);
  EXPECT_EQ(currentPattern, scribble);
  EXPECT_FLOAT_EQ(scribble->halfWidth, 32.0f);
  EXPECT_FLOAT_EQ(scribble->halfHeight, 24.0f);
}

TEST_F(DrawingWndTest, RestartingDrawsAFreshPatternOfTheNewSizeOnAClearedWindow) {
  Start();
  RunUntil(100);
  auto* first = dynamic_cast<CScribble*>(currentPattern);
  ASSERT_NE(first, nullptr);
  const std::int32_t firstSeed = first->seed;
  host::ResizeWindow(window->m_hWnd, 100, 30);
  // While a stop is requested the pattern stays, and nothing is drawn.
  first->RequestStop(1);
  window->RestartDrawing();
  RunUntil(200);
  EXPECT_EQ(currentPattern, first);
  first->RequestStop(0);
  window->Invalidate();
  RunUntil(400);
  auto* fresh = dynamic_cast<CScribble*>(currentPattern);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->seed, firstSeed);
  EXPECT_EQ(window->patternCount, 2u);
  EXPECT_TRUE(fresh->cleared);
  EXPECT_FLOAT_EQ(fresh->halfWidth, 50.0f);
  EXPECT_FLOAT_EQ(fresh->halfHeight, 15.0f);
  // Once only: later paints go on with the fresh pattern.
  RunUntil(700);
  EXPECT_EQ(currentPattern, fresh);
  EXPECT_EQ(window->patternCount, 2u);
}

TEST_F(DrawingWndTest, FinishedPatternsAreReplaced) {
  PutInt("MinTime", 1);
  PutInt("MaxTime", 1);
  Start();
  RunUntil(5500);
  // Each pattern draws one second and a little; the first started at about 0.
  EXPECT_GE(window->patternCount, 4u);
  EXPECT_LE(window->patternCount, 6u);
  ASSERT_NE(currentPattern, nullptr);
}

TEST_F(DrawingWndTest, ZeroDrawingTimeReplacesOnNearlyEveryPaint) {
  PutInt("MinTime", 0);
  PutInt("MaxTime", 0);
  PutInt("ClearScreen", 100);
  Start(host::DisplayKind::Direct32, 32, 24);
  RunUntil(300);
  EXPECT_GT(window->patternCount, 20u);
}

TEST_F(DrawingWndTest, ReplacementsCountAndClearByChance) {
  for (std::int32_t clearScreen : {0, 100}) {
    PutInt("ClearScreen", static_cast<std::uint32_t>(clearScreen));
    PutInt("Speed", 0);
    Start();
    RunUntil(10);
    for (std::uint32_t n = 1; n <= 6; ++n) {
      ASSERT_TRUE(window->ReplacePattern());
      EXPECT_EQ(window->patternCount, n + 1);
      EXPECT_EQ(currentPattern->cleared, clearScreen == 100) << clearScreen;
    }
    ResetWorld();
  }
}

TEST_F(DrawingWndTest, AReplacementDrawsPaletteSelectionAndPatternInThatOrder) {
  PutInt("Speed", 0);
  Start();
  RunUntil(10);
  world->App().random.Seed(4242);
  CRandom expected(4242);
  expected.Next();                         // the palette builder's seed
  const float x = static_cast<float>(expected.Real());  // the selection
  const std::int32_t patternSeed = expected.Next();     // the new pattern's generator
  ASSERT_TRUE(window->ReplacePattern());
  EXPECT_EQ(currentPattern->seed, patternSeed);
  const char* kind = x < 0.7 ? "scribble" : x < 0.8 ? "spiral" : "spiro";
  EXPECT_STREQ(currentPattern->KindName(), kind);
}

TEST_F(DrawingWndTest, DestroyedDuringAStepDrawsNothingMore) {
  for (int peeks : {1, 3, 10, 40, 200}) {
    for (host::DisplayKind kind : {host::DisplayKind::Direct32, host::DisplayKind::Palette8}) {
      Start(kind);
      ASSERT_EQ(world->App().m_pMainWnd, window);
      RunUntil(150);
      CPattern* pattern = currentPattern;
      ASSERT_NE(pattern, nullptr);
      host::Stats().drawsOnReleasedDc = 0;
      host::DuringPeek(peeks, [this] { window->DestroyWindow(); });
      window->Invalidate();
      host::PumpMessages(2);  // the message that ended the last step, then a paint
      EXPECT_EQ(window->m_hWnd, 0u) << peeks;
      EXPECT_EQ(currentPattern, pattern) << "the pattern outlives its window";
      EXPECT_NE(pattern->IsStopRequested(), 0);
      EXPECT_EQ(window->dc, nullptr);
      EXPECT_TRUE(window->colorTable.empty());
      EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u) << peeks;
      EXPECT_EQ(platform::RunMessageLoop(), 0) << "the main window's end ends the run";
      ResetWorld();
    }
  }
}

// Another program realises a palette of its own on the shared display: every
// free slot of the system palette turns red until this window realises its own.
void AnotherProgramTakesThePalette(host::SoftDevice& device) {
  std::vector<PaletteEntry> red(host::SoftDevice::kFreeSlots, PaletteEntry{250, 0, 0, 0});
  const int selected = device.SelectedPalette();
  device.SelectPalette(device.CreatePalette(red.data(), static_cast<int>(red.size())));
  device.RealizePalette();
  device.SelectPalette(selected);  // its own device context keeps its own palette
}

TEST_F(DrawingWndTest, EachPaintBringsTheWindowsColoursBack) {
  Start(host::DisplayKind::Palette8);
  RunUntil(50);
  ASSERT_NE(currentPattern, nullptr);
  currentPattern->RequestStop(1);  // a paint then only looks after the palette
  AnotherProgramTakesThePalette(Device());
  // A foreign selection too: the paint selects the window's palette itself.
  std::vector<PaletteEntry> green(8, PaletteEntry{0, 250, 0, 0});
  Device().SelectPalette(Device().CreatePalette(green.data(), 8));
  const std::uint64_t paints = host::Stats().paints;
  window->Invalidate();
  host::PumpMessages(10);
  ASSERT_EQ(host::Stats().paints, paints + 1);
  ExpectTheScreenShowsTheWindowsPalette();
}

TEST_F(DrawingWndTest, AReplacementRealisesTheNewPalette) {
  PutInt("Speed", 0);
  Start(host::DisplayKind::Palette8);
  RunUntil(10);
  // While the morph runs, another program takes the display's palette; the new
  // pattern must start in this window's colours all the same.
  host::DuringPeek(3, [this] { AnotherProgramTakesThePalette(Device()); });
  ASSERT_TRUE(window->ReplacePattern());
  ExpectTheScreenShowsTheWindowsPalette();
}

TEST_F(DrawingWndTest, TheClearChanceComesFromTheNewPattern) {
  PutInt("ClearScreen", 50);
  PutInt("Speed", 0);
  Start();
  RunUntil(10);
  static CRandom created;  // the new pattern's generator as its constructor left it
  CDrawingWnd::patternCreated = [](CDrawingWnd&, CPattern& p) { created = p.random; };
  int clears = 0, keeps = 0;
  for (int n = 0; n < 30; ++n) {
    ASSERT_TRUE(window->ReplacePattern());
    const bool expected = 0.5 > static_cast<float>(created.Real());
    EXPECT_EQ(currentPattern->cleared, expected) << n;
    (expected ? clears : keeps) += 1;
  }
  CDrawingWnd::patternCreated = nullptr;
  EXPECT_GT(clears, 0);
  EXPECT_GT(keeps, 0);
}

TEST_F(DrawingWndTest, PatternLoopsYieldToWaitingInput) {
  PutInt("Speed", 0);
  Start();
  RunUntil(10);
  struct Kind {
    const char* name;
    std::function<CScribble*(CDrawingWnd&)> make;
  };
  const Kind kinds[] = {{"scribble", [](CDrawingWnd& w) { return new CScribble(w); }},
                        {"spiral", [](CDrawingWnd& w) { return new CSpiral(w); }},
                        {"spiro", [](CDrawingWnd& w) { return new CSpiro(w); }}};
  currentPattern->RequestStop(1);
  host::PumpMessages(100);
  host::UseFakeClock(host::FakeClockNow(), 1);  // every reading a millisecond later
  for (const Kind& k : kinds) {
    std::unique_ptr<CScribble> p(k.make(*window));
    p->startTime = host::FakeClockNow();
    p->duration = 300;  // a loop deaf to input would draw until then
    p->cleared = true;
    const std::int32_t index = p->colorIndex;
    // Validated, as a paint would, so that the posted message is the only input.
    platform::DefWindowProc(window->m_hWnd, platform::msg::Paint, 0, 0);
    platform::PostMessage(window->m_hWnd, kWake);
    p->RunFrames();
    EXPECT_EQ(p->colorIndex, index) << k.name << " drew with input waiting";
    host::PumpMessages(1);  // take the message
  }
}

TEST_F(DrawingWndTest, PatternLoopsPaceTheirFramesAndEndWithTheirTime) {
  PutInt("Speed", 0);
  Start();
  RunUntil(10);
  const std::function<CScribble*(CDrawingWnd&)> kinds[] = {
      [](CDrawingWnd& w) { return new CScribble(w); },
      [](CDrawingWnd& w) {
        auto* s = new CSpiral(w);
        s->radiusStep = 0.001f;  // far from the edge: every frame draws
        return s;
      },
      [](CDrawingWnd& w) { return new CSpiro(w); }};
  // The window's own pattern rests, and nothing is left in the queue.
  currentPattern->RequestStop(1);
  host::PumpMessages(100);
  for (const auto& make : kinds) {
    std::unique_ptr<CScribble> p(make(*window));
    host::UseSimulatedClock(5000, 0);  // the clock moves only while a frame waits
    p->startTime = p->lastFrameTime = 5000;
    p->frameDelay = 50;
    p->duration = 200;
    p->cleared = true;
    window->cyclingColors = window->colorCount;
    p->colorIndex = 0;
    platform::DefWindowProc(window->m_hWnd, platform::msg::Paint, 0, 0);  // no input waiting
    p->RunFrames();
    // Frames at 5000, 5050, ... 5200; the wait after the last ends the time.
    EXPECT_EQ(p->colorIndex, 5) << p->KindName();
    EXPECT_EQ(p->lastFrameTime, 5250) << p->KindName();
  }
}

TEST_F(DrawingWndTest, ZeroSizedWindowsDrawSafely) {
  for (auto size : {std::pair{0, 0}, std::pair{0, 40}, std::pair{40, 0}}) {
    Start(host::DisplayKind::Direct32, size.first, size.second);
    RunUntil(500);
    EXPECT_NE(currentPattern, nullptr);
    ResetWorld();
  }
}
}  // namespace
