// A simulated day of the full drawing schedule at a small size, on each kind
// of display: every kind of pattern, palette builds, clears and trails, with
// the heap in use as flat at the end of the day as after its first hour. The
// first hour is recorded; the rest of the day runs as the shipped program
// does, with no record kept.
#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "app/saver_app.h"
#include "engine/pattern.h"
#include "host_fixture.h"
#include "patterns/scribble.h"
#include "window/saver_wnd.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRROWEN2_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MIRROWEN2_ASAN 1
#endif
#ifdef MIRROWEN2_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {
namespace host = platform::host;
constexpr std::int32_t kHour = 60 * 60 * 1000;
// A whole day; under the sanitizers, whose checks make every frame about ten
// times slower, the first hours of one.
#ifdef MIRROWEN2_ASAN
constexpr int kHours = 3;
#else
constexpr int kHours = 24;
#endif
constexpr std::uint32_t kWake = platform::msg::User + 3;
// What a day may add to the heap: far less than one allocation per pattern
// (thousands a day) or per frame (hundreds of thousands) would leave behind.
constexpr std::size_t kHeapGrowthAllowed = 64 * 1024;

std::size_t HeapInUse() {
#ifdef MIRROWEN2_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// What the schedule did, counted from outside.
struct DayCount {
  std::set<std::string> kinds;
  std::uint64_t patterns = 0, paletteChanges = 0, clears = 0, trails = 0, paints = 0;
  std::uint64_t cycles = 0;  // colour-cycling calls that sent the whole palette
  bool clearCounted = false, trailCounted = false;  // for the newest pattern
};
DayCount* counting = nullptr;
std::vector<platform::PaletteEntry> lastPalette;

void CountPattern(CDrawingWnd& window, CPattern& pattern) {
  ++counting->patterns;
  counting->clearCounted = counting->trailCounted = false;
  counting->kinds.insert(pattern.KindName());
  std::vector<platform::PaletteEntry> palette = window.colorTable;
  const bool same = palette.size() == lastPalette.size() &&
                    std::equal(palette.begin(), palette.end(), lastPalette.begin(), [](const auto& a, const auto& b) {
                      return a.red == b.red && a.green == b.green && a.blue == b.blue;
                    });
  if (!same) ++counting->paletteChanges;
  lastPalette = std::move(palette);
}

struct Display {
  const char* name;
  host::DisplayKind kind;
  bool animation;
};

class LongRunTest : public WorldTest, public ::testing::WithParamInterface<Display> {
 protected:
  void LeaveWorld() override {
    CDrawingWnd::patternCreated = nullptr;
    counting = nullptr;
    std::vector<platform::PaletteEntry>().swap(lastPalette);
  }
  // The recorders of the host grow with every call while they record; they
  // are the test's, not the program's.
  static void EmptyRecorders() {
    std::vector<host::AnimateCall>().swap(host::AnimatePaletteCalls());
    std::vector<host::LibraryEvent>().swap(host::LibraryEvents());
    std::vector<std::string>().swap(host::DisplayModes().calls);
  }
};

TEST_P(LongRunTest, ADayOfTheFullScheduleKeepsMemoryFlat) {
  const Display& c = GetParam();
  PutInt("Speed", 100);  // half a second a frame, the slowest the pages offer
  PutInt("MinTime", 10);
  PutInt("MaxTime", 120);
  PutInt("ClearScreen", 50);
  PutInt("UseShapes", 50);
  PutInt("UseCurves", 50);
  PutInt("UseAnimation", c.animation ? 1 : 0);
  PutInt("Animation", 100);
  host::SetDisplay(c.kind, 48, 32);
  DayCount day;
  counting = &day;
  CDrawingWnd::patternCreated = CountPattern;
  const auto realStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(world->Launch({"/s"}, 2024, SimulatedClock{0, 1}));
  CSaverWnd& window = *world->SaverWindow();
  const platform::WindowHandle handle = window.m_hWnd;
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(window.animateColors, c.animation);

  std::size_t heapAfterFirstHour = 0;
  std::size_t residentAfterFirstHour = 0;
  for (int hour = 1; hour <= kHours; ++hour) {
    host::PostAtTime(hour * kHour, handle, kWake);
    while (host::FakeClockNow() < hour * kHour) {
      const std::uint64_t paints = host::Stats().paints;
      if (host::PumpMessages(1) == 0) break;
      if (host::Stats().paints == paints) continue;
      ++day.paints;
      for (const auto& call : host::AnimatePaletteCalls()) day.cycles += call.start == 0 && call.count > 1;
      host::AnimatePaletteCalls().clear();
      // Each pattern counted once for its clear and once for a full trail.
      if (currentPattern != nullptr && currentPattern->cleared && !day.clearCounted) {
        day.clearCounted = true;
        ++day.clears;
      }
      if (auto* scribble = dynamic_cast<CScribble*>(currentPattern);
          scribble != nullptr && scribble->trailFull && !day.trailCounted) {
        day.trailCounted = true;
        ++day.trails;
      }
    }
    ASSERT_EQ(host::Stats().drawsOnReleasedDc, 0u);
    EmptyRecorders();
    if (hour == 1) {
      host::RecordCalls(false);
      heapAfterFirstHour = HeapInUse();
      residentAfterFirstHour = ResidentKiB();
    }
  }
  const std::size_t heapAtTheEnd = HeapInUse();
  const double realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  std::printf("[ long run ] %s: %d simulated hours in %.1f s real; %llu paints, %llu patterns (%zu kinds), "
              "%llu palette changes, %llu clears, %llu full trails, %llu cycling calls; "
              "heap in use %zu bytes after the first hour, %zu at the end; resident %zu KiB, then %zu KiB\n",
              c.name, kHours, realSeconds, static_cast<unsigned long long>(day.paints),
              static_cast<unsigned long long>(day.patterns), day.kinds.size(),
              static_cast<unsigned long long>(day.paletteChanges), static_cast<unsigned long long>(day.clears),
              static_cast<unsigned long long>(day.trails), static_cast<unsigned long long>(day.cycles),
              heapAfterFirstHour, heapAtTheEnd, residentAfterFirstHour, ResidentKiB());

  EXPECT_EQ(day.kinds, (std::set<std::string>{"scribble", "spiral", "spiro"}));
  EXPECT_GT(day.patterns, kHours * 20u);  // a pattern lasts a minute on average
  EXPECT_GT(day.paletteChanges, day.patterns / 2);
  EXPECT_GT(day.clears, day.patterns / 4);
  EXPECT_GT(day.trails, 0u);
  EXPECT_EQ(day.cycles > 0, c.animation);
  EXPECT_LE(heapAtTheEnd, heapAfterFirstHour + kHeapGrowthAllowed);
  // Colours cycled all day, and nothing was kept of it once recording was off.
  EXPECT_TRUE(host::AnimatePaletteCalls().empty());
  EXPECT_TRUE(host::DisplayModes().calls.empty());

  // The day ends as a run does: a key, no password library, the window closes.
  platform::SendMessage(handle, platform::msg::KeyDown, 0x20, 0);
  EXPECT_EQ(world->App().Run(), 0);
  EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u);
}

INSTANTIATE_TEST_SUITE_P(EachDisplay, LongRunTest,
                         ::testing::Values(Display{"palette display, cycling", host::DisplayKind::Palette8, true},
                                           Display{"direct colour", host::DisplayKind::Direct32, false}),
                         [](const auto& info) { return info.param.animation ? "PaletteCycling" : "DirectColour"; });
}  // namespace
