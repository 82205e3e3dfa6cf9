// Faults injected through the platform seam into whole runs of the program:
// optional system functions missing or failing, the window destroyed during
// each kind of wait, a password check that fails before it passes. After each
// the program goes on or ends as it should, draws nothing once its window is
// gone, and gives a switched display back exactly once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/device/soft_device.h"
#include "host_fixture.h"

namespace {
namespace host = platform::host;
constexpr platform::WindowHandle kPreviewHost = 0x7000;
constexpr std::uint32_t kWake = platform::msg::User + 5;
constexpr int kWidth = 48, kHeight = 32;

std::vector<std::int32_t> verifyAnswers;  // the password check's answers, in turn
int verifyCalls = 0;
std::int32_t MW_SYSAPI FakeVerify(platform::WindowHandle) {
  const std::int32_t answer = verifyCalls < static_cast<int>(verifyAnswers.size()) ? verifyAnswers[verifyCalls] : 1;
  ++verifyCalls;
  return answer;
}

int patternsMade = 0;
void CountPattern(CDrawingWnd&, CPattern&) { ++patternsMade; }

std::size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  std::size_t n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

class FaultTest : public WorldTest {
 protected:
  void PrepareWorld() override {
    verifyAnswers.clear();
    verifyCalls = 0;
    host::PasswordChangeCalls().clear();
    patternsMade = 0;
    CDrawingWnd::patternCreated = CountPattern;
    host::SetDisplay(host::DisplayKind::Direct32, kWidth, kHeight);
    // Many short patterns, each cleared, with colour animation wanted.
    PutInt("Speed", 10);
    PutInt("MinTime", 0);
    PutInt("MaxTime", 1);
    PutInt("ClearScreen", 100);
    PutInt("UseAnimation", 1);
    PutInt("Animation", 100);
  }
  void LeaveWorld() override { CDrawingWnd::patternCreated = nullptr; }
  // Constructs the application and starts the mode the arguments name.
  bool Start(std::vector<std::string> args) {
    if (!args.empty() && MatchesPreview(args[0])) host::AddForeignWindow(kPreviewHost, {0, 0, kWidth, kHeight});
    const bool started = world->Launch(std::move(args), 77, SimulatedClock{0, 1});
    app = &world->App();
    return started;
  }
  static bool MatchesPreview(const std::string& argument) { return argument == "/p"; }
  // Lets the window paint until the clock reaches the time.
  void PaintUntil(std::int32_t ms) {
    host::PostAtTime(ms, app->drawingWindow->m_hWnd, kWake);
    for (int i = 0; i < 1000000 && host::FakeClockNow() < ms; ++i) {
      if (host::PumpMessages(1) == 0) break;
    }
  }
  host::SoftDevice* Device() { return host::WindowDevice(app->drawingWindow->m_hWnd); }
  void InstallPasswordCheck(bool withFunction) {
    std::map<std::string, void*> exports;
    if (withFunction) exports["VerifyScreenSavePwd"] = reinterpret_cast<void*>(&FakeVerify);
    host::InstallFakeLibrary("PASSWORD.CPL", exports);
  }
  // The display calls that switched the mode, and those that gave it back.
  static std::size_t Switches() {
    const auto& calls = host::DisplayModes().calls;
    return Count(calls, "ChangeDisplaySettings") * (host::DisplayModes().changeResult == 0) +
           Count(calls, "SetDisplayMode 8") * host::DisplayModes().setModeWorks;
  }
  static std::size_t Restores() {
    const auto& calls = host::DisplayModes().calls;
    return Count(calls, "ChangeDisplaySettings restore") + Count(calls, "RestoreDisplayMode");
  }

  CSaverApp* app = nullptr;
};

// ---- Optional system functions missing or failing ----

TEST_F(FaultTest, MissingOrFailingSystemFunctionsEndTheirFeatureQuietly) {
  enum class Run { PasswordChange, Saver };
  struct Case {
    const char* fault;
    Run run;
    host::DisplayKind display;
    std::int32_t platformId;
    std::function<void()> inject;
    bool switched;      // the display runs at 8 bits for the saver
    bool paletteDevice;  // the window draws through a palette
  };
  auto& fakes = host::DisplayModes();
  const auto none = [] {};
  const Case cases[] = {
      {"no MPR.DLL", Run::PasswordChange, host::DisplayKind::Direct32, 2, none, false, false},
      {"MPR.DLL without PwdChangePasswordA", Run::PasswordChange, host::DisplayKind::Direct32, 2,
       [] { host::InstallFakePasswordChange("PwdChangePasswordW"); },
       false, false},
      {"no PASSWORD.CPL", Run::Saver, host::DisplayKind::Palette8, 2, none, false, true},
      {"PASSWORD.CPL without VerifyScreenSavePwd", Run::Saver, host::DisplayKind::Palette8, 2,
       [this] { InstallPasswordCheck(false); }, false, true},
      {"no ddraw.dll", Run::Saver, host::DisplayKind::Direct32, 1, [&] { fakes.directDrawPresent = false; }, false,
       false},
      {"DirectDraw cannot read the mode", Run::Saver, host::DisplayKind::Direct32, 1,
       [&] { fakes.directDrawModeReadable = false; }, false, false},
      {"DirectDraw refuses exclusive use", Run::Saver, host::DisplayKind::Direct32, 1,
       [&] { fakes.cooperativeLevelWorks = false; }, false, false},
      {"DirectDraw refuses the mode", Run::Saver, host::DisplayKind::Direct32, 1, [&] { fakes.setModeWorks = false; },
       false, false},
      {"display settings unreadable", Run::Saver, host::DisplayKind::Direct32, 2,
       [&] { fakes.settingsReadable = false; }, false, false},
      {"display-settings test fails", Run::Saver, host::DisplayKind::Direct32, 2, [&] { fakes.testResult = -2; },
       false, false},
      {"display-settings change fails", Run::Saver, host::DisplayKind::Direct32, 2, [&] { fakes.changeResult = -1; },
       false, false},
      {"palette creation fails, palette display", Run::Saver, host::DisplayKind::Palette8, 2,
       [] { host::FailGdiCreation(false, true); }, false, true},
      {"palette creation fails, switched display", Run::Saver, host::DisplayKind::Direct32, 2,
       [] { host::FailGdiCreation(false, true); }, true, true},
      {"pen creation fails, direct colour", Run::Saver, host::DisplayKind::Direct32, 2,
       [this] {
         host::FailGdiCreation(true, false);
         PutInt("UseAnimation", 0);
       },
       false, false},
      {"pen creation fails, palette display", Run::Saver, host::DisplayKind::Palette8, 2,
       [] { host::FailGdiCreation(true, false); }, false, true},
      // Nothing missing: the two ways of switching, for comparison.
      {"none (display settings)", Run::Saver, host::DisplayKind::Direct32, 2, none, true, true},
      {"none (DirectDraw)", Run::Saver, host::DisplayKind::Direct32, 1, none, true, true},
  };
  int injected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    host::SetDisplay(c.display, kWidth, kHeight);
    host::SetPlatformId(c.platformId);
    c.inject();
    injected += std::string(c.fault).rfind("none", 0) != 0;
    if (c.run == Run::PasswordChange) {
      EXPECT_FALSE(Start({"/a", "5"}));
      EXPECT_EQ(app->ExitInstance(), 0);
      EXPECT_TRUE(host::PasswordChangeCalls().empty());
    } else {
      ASSERT_TRUE(Start({"/s"}));
      CDrawingWnd& window = *app->drawingWindow;
      EXPECT_EQ(window.modeSwitched, c.switched);
      EXPECT_EQ(window.paletteDevice, c.paletteDevice);
      // The drawing goes on: patterns follow one another and draw.
      PaintUntil(1000);
      const std::uint32_t patternsThen = window.patternCount;
      const std::uint64_t changesThen = Device()->ChangeCount();
      PaintUntil(2500);
      EXPECT_GT(window.patternCount, patternsThen);
      EXPECT_GT(Device()->ChangeCount(), changesThen);
      // Without a password check any key ends the saver at once.
      platform::SendMessage(window.m_hWnd, platform::msg::KeyDown, 0x20, 0);
      EXPECT_EQ(app->Run(), 0);
      EXPECT_EQ(window.m_hWnd, 0u);
      EXPECT_EQ(verifyCalls, 0);
      EXPECT_EQ(host::ScreenSaverNotices(), (std::vector<bool>{true, false}));
    }
    EXPECT_TRUE(host::MessageBoxes().empty()) << "nothing is shown to the user";
    EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u);
    EXPECT_EQ(Switches(), c.switched ? 1u : 0u);
    EXPECT_EQ(Restores(), Switches()) << "a switched display is given back exactly once";
    EXPECT_EQ(Count(fakes.calls, "DirectDraw release"),
              fakes.directDrawPresent ? Count(fakes.calls, "DirectDrawCreate") : 0u);
    EXPECT_EQ(host::Display(), c.display);
    ResetWorld();
  }
  std::printf("[ faults ] %d missing or failing system functions injected\n", injected);
}

// ---- The window destroyed during each kind of wait ----

enum class WaitKind { Frame, PaletteMorph, PaletteFade, Wipe };

TEST_F(FaultTest, TheWindowDestroyedDuringEachWaitEndsTheRunCleanly) {
  struct Case {
    const char* name;
    WaitKind wait;
    bool saver;  // otherwise the preview, whose host window goes
    host::DisplayKind display;
    bool switched;
  };
  const Case cases[] = {
      {"frame wait, preview, direct colour", WaitKind::Frame, false, host::DisplayKind::Direct32, false},
      {"frame wait, preview, palette", WaitKind::Frame, false, host::DisplayKind::Palette8, false},
      {"frame wait, saver, switched display", WaitKind::Frame, true, host::DisplayKind::Direct32, true},
      {"palette morph, preview", WaitKind::PaletteMorph, false, host::DisplayKind::Palette8, false},
      {"palette morph, saver, switched display", WaitKind::PaletteMorph, true, host::DisplayKind::Direct32, true},
      {"palette fade of a clear, preview", WaitKind::PaletteFade, false, host::DisplayKind::Palette8, false},
      {"palette fade of a clear, saver, switched display", WaitKind::PaletteFade, true,
       host::DisplayKind::Direct32, true},
      {"wipe of a clear, preview", WaitKind::Wipe, false, host::DisplayKind::Direct32, false},
      {"wipe of a clear, saver", WaitKind::Wipe, true, host::DisplayKind::Direct32, false},
  };
  int injected = 0;
  for (const Case& c : cases) {
    for (int skip : {0, 1, 6}) {  // the first, second or seventh such peek
      SCOPED_TRACE(std::string(c.name) + ", peek " + std::to_string(skip + 1));
      host::SetDisplay(c.display, kWidth, kHeight);
      if (c.wait == WaitKind::Frame) {
        PutInt("MinTime", 60);
        PutInt("MaxTime", 60);
        PutInt("ClearScreen", 0);
      }
      if (c.wait == WaitKind::PaletteMorph) PutInt("ClearScreen", 0);
      if (c.wait == WaitKind::Wipe) PutInt("UseAnimation", 0);
      ASSERT_TRUE(Start(c.saver ? std::vector<std::string>{"/s"} : std::vector<std::string>{"/p", "28672"}));
      CDrawingWnd& window = *app->drawingWindow;
      const platform::WindowHandle handle = window.m_hWnd;
      ASSERT_NE(handle, 0u);
      EXPECT_EQ(window.modeSwitched, c.switched);

      // Every peek asks whether the program is inside the wait wanted; the
      // right one destroys the window there, as another thread's work would.
      std::uint64_t waitsSeen = host::Stats().waits;
      bool reached = false, destroyed = false;
      std::size_t paletteCallsAtTheEnd = 0;
      std::function<void()> probe = [&] {
        const bool inWait = host::Stats().waits != waitsSeen;
        waitsSeen = host::Stats().waits;
        const CPattern* p = currentPattern;
        const std::uint32_t made = static_cast<std::uint32_t>(patternsMade);
        bool inside = false;
        switch (c.wait) {
          // Inside the system's wait between two frames.
          case WaitKind::Frame: inside = inWait && p != nullptr && p->cleared; break;
          // Between the count of a replacement and the making of its pattern.
          case WaitKind::PaletteMorph: inside = made >= 1 && window.patternCount == made + 1; break;
          // A new pattern made but not yet cleared: its polls and waits.
          case WaitKind::PaletteFade:
          case WaitKind::Wipe:
            inside = made >= 2 && window.patternCount == made && p != nullptr && !p->cleared;
            break;
        }
        const bool giveUp = host::FakeClockNow() > 120000;
        if ((inside && skip-- == 0) || giveUp) {
          reached = !giveUp;
          destroyed = true;
          if (c.saver) {
            platform::SendMessage(handle, platform::msg::Close);
          } else {
            host::RemoveForeignWindows();  // the host's preview area, and the window in it
          }
          paletteCallsAtTheEnd = host::AnimatePaletteCalls().size();
          return;
        }
        host::DuringPeek(2, probe);  // the next peek: this one's turn is already counted
      };
      host::DuringPeek(1, probe);
      EXPECT_EQ(app->Run(), 0) << "the main window's end ends the run";
      ++injected;
      EXPECT_TRUE(reached) << "the wait was never reached";
      EXPECT_TRUE(destroyed);
      EXPECT_EQ(window.m_hWnd, 0u);
      EXPECT_EQ(window.dc, nullptr);
      EXPECT_TRUE(window.colorTable.empty());
      ASSERT_NE(currentPattern, nullptr) << "the pattern outlives its window";
      EXPECT_NE(currentPattern->IsStopRequested(), 0);
      EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u) << "nothing drawn once the window is gone";
      EXPECT_EQ(host::AnimatePaletteCalls().size(), paletteCallsAtTheEnd) << "no palette written either";
      EXPECT_EQ(Restores(), c.switched ? 1u : 0u);
      EXPECT_EQ(host::Display(), c.display);
      EXPECT_EQ(host::ScreenSaverNotices(), (c.saver ? std::vector<bool>{true, false} : std::vector<bool>{}));
      ResetWorld();
    }
  }
  std::printf("[ faults ] %d window destructions injected inside waits\n", injected);
}

// ---- A password check that fails, then passes ----

TEST_F(FaultTest, ARefusedCheckDrawsOnAndALaterOneEnds) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> answers;
    std::uint32_t trigger;
    std::uintptr_t wParam;
  };
  const Case cases[] = {
      {"refused once, by key", {0, 1}, platform::msg::KeyDown, 0x20},
      {"refused twice, by button", {0, 0, 1}, platform::msg::LButtonDown, 0},
      {"refused once, by another program's activation", {0, 1}, platform::msg::ActivateApp, 0},
  };
  int injected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPasswordCheck(true);
    verifyAnswers = c.answers;
    ASSERT_TRUE(Start({"/s"}));
    CSaverWnd& window = *app->saverWindow;
    const platform::WindowHandle handle = window.m_hWnd;
    EXPECT_TRUE(window.modeSwitched);
    std::int32_t until = 1000;
    PaintUntil(until);
    for (std::size_t refused = 0; refused + 1 < c.answers.size(); ++refused) {
      ++injected;
      platform::SendMessage(handle, c.trigger, c.wParam, 0);
      EXPECT_EQ(window.exitConfirmed, 0);
      ASSERT_NE(currentPattern, nullptr);
      EXPECT_EQ(currentPattern->IsStopRequested(), 0) << "the drawing resumes";
      const std::uint64_t changes = Device()->ChangeCount();
      const std::uint32_t patterns = window.patternCount;
      PaintUntil(until += 3000);
      EXPECT_GT(Device()->ChangeCount(), changes);
      EXPECT_GT(window.patternCount, patterns);
    }
    platform::SendMessage(handle, c.trigger, c.wParam, 0);
    EXPECT_EQ(window.exitConfirmed, 1);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(verifyCalls, static_cast<int>(c.answers.size()));
    EXPECT_EQ(window.m_hWnd, 0u);
    EXPECT_EQ(host::Stats().drawsOnReleasedDc, 0u);
    EXPECT_EQ(Restores(), 1u);
    EXPECT_EQ(host::Display(), host::DisplayKind::Direct32);
    EXPECT_EQ(host::ScreenSaverNotices(), (std::vector<bool>{true, false}));
    ResetWorld();
  }
  std::printf("[ faults ] %d refused password checks injected\n", injected);
}
}  // namespace
