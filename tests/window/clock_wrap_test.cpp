// The 32-bit clock of milliseconds wraps (after 49.7 days on Windows, and as a
// signed number after half that): every time rule compares differences, so a
// run across either wrap draws exactly what the same run far from it draws.
// The frame waits, the end of each drawing, the speed measurement, the wipes'
// pauses and the palette's fades all fall across it here, in full-screen
// saving on a palette display and over two monitors, and in the preview.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <cstdint>
#include <string>
#include <vector>

#include "app/saver_app.h"
#include "host_fixture.h"
#include "platform/host/monitors_control.h"
#include "platform/host/device/soft_device.h"
#include "window/drawing_wnd.h"
#include "window/monitor_wnd.h"
#include "window/saver_wnd.h"

namespace {
namespace host = platform::host;
constexpr std::uint32_t kWrap = 0;             // 2^32 milliseconds, as the clock shows it
constexpr std::uint32_t kSignedWrap = 1u << 31;  // where a signed reading turns negative
constexpr std::uint32_t kRunMilliseconds = 9000;

// What a run did, seen from outside.
struct RunRecord {
  float speedFactor = 0;
  std::uint32_t patterns = 0;
  std::uint64_t paletteCalls = 0;
  std::uint64_t paints = 0;
  std::uint32_t elapsed = 0;
  int otherMonitors = 0;
  std::vector<std::uint8_t> picture;
  bool operator==(const RunRecord&) const = default;
};

std::string Show(const RunRecord& r) {
  return "speed factor " + std::to_string(r.speedFactor) + ", " + std::to_string(r.patterns) + " patterns, " +
         std::to_string(r.paletteCalls) + " palette calls, " + std::to_string(r.paints) + " paints, " +
         std::to_string(r.elapsed) + " ms";
}

enum class Kind { Saver, Preview, TwoMonitors };

class ClockWrapTest : public WorldTest {
 protected:
  void LeaveWorld() override { host::SetMonitors({}); }
  // Runs the saver (full screen on a palette display) or the preview for a
  // while, the clock starting at the given reading: the speed measured from
  // there, the window opened a moment later, two-second drawings each
  // cleared with a wipe or a fade.
  RunRecord Run(Kind kind, std::uint32_t start) {
    const bool saver = kind != Kind::Preview;
    ResetWorld();
    host::SetMonitors(kind == Kind::TwoMonitors ? std::vector<platform::MonitorArea>{{{0, 0, 64, 48}, true},
                                                                                    {{64, 8, 104, 38}, false}}
                                                : std::vector<platform::MonitorArea>{});
    PutInt("MinTime", 2);
    PutInt("MaxTime", 2);
    PutInt("ClearScreen", 100);
    host::UseFakeClock(static_cast<std::int32_t>(start), 1);
    CSaverApp& app = world->NewApp();
    const std::uint32_t opened = start + 300;
    const SimulatedClock clock{static_cast<std::int32_t>(opened), 1};
    const host::DisplayKind display = kind == Kind::Saver ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32;
    CDrawingWnd* window = saver ? world->Open({display, 64, 48, ModeSaver, Place::FullScreen, 7, clock})
                                : world->Open({display, 64, 48, ModePreview, Place::PreviewChild, 7, clock});
    EXPECT_NE(window, nullptr);
    RunRecord record;
    if (window == nullptr) return record;
    host::AnimatePaletteCalls().clear();
    const std::uint64_t paintsBefore = host::Stats().paints;
    // A message at the end of the run ends the frames of a drawing that would
    // not end by itself; the loop stops once it is due.
    host::PostAtTime(static_cast<std::int32_t>(opened + kRunMilliseconds), window->m_hWnd, platform::msg::User);
    for (int i = 0; i < 100000; ++i) {
      record.elapsed = static_cast<std::uint32_t>(host::FakeClockNow()) - opened;
      if (record.elapsed >= kRunMilliseconds) break;
      if (host::PumpMessages(1) == 0) break;
    }
    record.speedFactor = app.SpeedFactor();
    record.patterns = window->patternCount;
    record.paletteCalls = host::AnimatePaletteCalls().size();
    record.paints = host::Stats().paints - paintsBefore;
    if (host::SoftDevice* device = host::WindowDevice(window->m_hWnd)) record.picture = device->ToRgb();
    if (CSaverWnd* saverWindow = world->SaverWindow()) {
      for (const auto& other : saverWindow->monitorWindows) {
        if (host::SoftDevice* device = host::WindowDevice(other->m_hWnd)) {
          const std::vector<std::uint8_t> picture = device->ToRgb();
          record.picture.insert(record.picture.end(), picture.begin(), picture.end());
          ++record.otherMonitors;
        }
      }
    }
    return record;
  }
};

TEST_F(ClockWrapTest, ARunAcrossTheWrapDrawsWhatARunFarFromItDraws) {
  for (const Kind kind : {Kind::Saver, Kind::Preview, Kind::TwoMonitors}) {
    SCOPED_TRACE(kind == Kind::Saver     ? "full-screen saving on a palette display"
                 : kind == Kind::Preview ? "the preview"
                                         : "full-screen saving on two monitors");
    const RunRecord far = Run(kind, 100000);
    ASSERT_GT(far.patterns, 3u) << Show(far);
    ASSERT_GE(far.elapsed, kRunMilliseconds);
    ASSERT_EQ(far.otherMonitors, kind == Kind::TwoMonitors ? 1 : 0);
    // The wrap falls in the speed measurement, in the first frames, at the
    // end of a drawing, in a wipe or a fade, in the middle of a drawing.
    for (const std::uint32_t wrap : {kWrap, kSignedWrap}) {
      for (const std::uint32_t before : {100u, 301u, 350u, 2302u, 2330u, 4000u, 6400u}) {
        SCOPED_TRACE((wrap == kWrap ? "the wrap " : "the signed wrap ") + std::to_string(before) +
                     " ms after the start");
        const RunRecord across = Run(kind, wrap - before);
        EXPECT_TRUE(across == far) << "across: " << Show(across) << "\nfar from it: " << Show(far);
      }
    }
  }
}

// The Linux clock counts from the program's start, but nothing may depend on
// that: from any reading, the speed measurement takes its quarter of a second
// and a timed message comes when it is due, on real time.
class RealClockWrapTest : public HostTest {
 protected:
  using Clock = std::chrono::steady_clock;
  static std::int64_t MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }
  struct Receiver : platform::WindowEvents {
    std::intptr_t OnMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
      if (message == platform::msg::User) ++received;
      return platform::DefWindowProc(window, message, wParam, lParam);
    }
    int received = 0;
  };
};

TEST_F(RealClockWrapTest, FromAnyReadingTheSpeedMeasurementAndTimedMessagesTakeTheirTime) {
  for (const std::uint32_t base : {0u, 5000u, kWrap - 100, kSignedWrap - 100, kWrap - 30, kSignedWrap - 30}) {
    SCOPED_TRACE("the clock reading " + std::to_string(base));
    host::UseRealClock();
    host::SetRealClockBase(base);
    const Clock::time_point measured = Clock::now();
    {
      CSaverApp app;
      // The measurement runs on a thread of its own; its end is waited for.
      while (!app.SpeedFactorKnown()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(MillisecondsSince(measured), 250) << "the speed measurement ended early";

    Receiver receiver;
    const platform::WindowHandle window =
        platform::CreateWindowEx(0, "MirrowenDrawing", platform::style::Popup, {0, 0, 8, 8}, 0, &receiver);
    ASSERT_NE(window, 0u);
    host::SetRealClockBase(base);
    const Clock::time_point posted = Clock::now();
    host::PostAtTime(static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::MilliClock()) + 150), window,
                     platform::msg::User);
    // Bounded: a message that never comes fails here after ten seconds.
    while (receiver.received == 0 && MillisecondsSince(posted) < 10000) {
      platform::WaitForMessage(window, 1000);
      host::PumpMessages();
    }
    EXPECT_EQ(receiver.received, 1);
    EXPECT_GE(MillisecondsSince(posted), 149) << "the timed message came early";
    platform::DestroyWindow(window);
  }
  host::UseRealClock();
}
}  // namespace
