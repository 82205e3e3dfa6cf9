#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "app/saver_app.h"
#include "engine/pattern.h"
#include "host_fixture.h"
#include "patterns/scribble.h"
#include "platform/host/monitors_control.h"
#include "platform/host/device/soft_device.h"
#include "window/monitor_wnd.h"
#include "window/saver_wnd.h"

namespace {
namespace host = platform::host;

// An input that ends full-screen saving, with its message's word parameter.
struct Input {
  const char* name;
  std::uint32_t message;
  std::uintptr_t wParam;
};
// The buttons and keys, which end the saving on any window of it.
constexpr Input kButtonsAndKeys[] = {{"left button", platform::msg::LButtonDown, 0},
                                     {"middle button", platform::msg::MButtonDown, 0},
                                     {"right button", platform::msg::RButtonDown, 0},
                                     {"key", platform::msg::KeyDown, 0x20},
                                     {"system key", platform::msg::SysKeyDown, 0x12}};

// What the fake password check does and answers.
std::function<std::int32_t(platform::WindowHandle)> verifyBehaviour;
int verifyCalls = 0;
std::int32_t MW_SYSAPI FakeVerify(platform::WindowHandle window) {
  ++verifyCalls;
  return verifyBehaviour ? verifyBehaviour(window) : 1;
}

std::intptr_t Position(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

class SaverWndTest : public WorldTest {
 protected:
  static constexpr std::int32_t kSeed = 21;
  void PrepareWorld() override {
    verifyBehaviour = nullptr;
    verifyCalls = 0;
    host::SetDisplay(host::DisplayKind::Direct32, 64, 48);
  }
  void LeaveWorld() override {
    host::SetMonitors({});
    window = nullptr;
  }
  // Opens the full-screen window of a run in the given mode on a 64 x 48
  // display; false when it could not be created.
  bool Open(std::int32_t mode = ModeSaver, host::DisplayKind display = host::DisplayKind::Direct32) {
    const bool created = world->Open({display, 64, 48, mode, Place::FullScreen, kSeed, SimulatedClock{0, 1}});
    window = world->SaverWindow();
    return created;
  }
  void Start(host::DisplayKind display = host::DisplayKind::Direct32) {
    ASSERT_TRUE(Open(ModeSaver, display));
    host::PostAtTime(50, window->m_hWnd, platform::msg::User);
    host::PumpMessages(1);  // the first paint: a pattern draws until the message
  }
  void WithPasswordCheck() {
    host::InstallFakeLibrary("PASSWORD.CPL", {{"VerifyScreenSavePwd", reinterpret_cast<void*>(&FakeVerify)}});
  }
  std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return platform::SendMessage(window->m_hWnd, message, wParam, lParam);
  }
  CSaverWnd* window = nullptr;
};

TEST_F(SaverWndTest, CoversTheScreenOnTop) {
  Start();
  platform::Rect client;
  ASSERT_TRUE(window->GetClientRect(client));
  EXPECT_EQ(client.right, 64);
  EXPECT_EQ(client.bottom, 48);
  EXPECT_EQ(Send(platform::msg::SetCursor), 1) << "the pointer stays hidden";
  EXPECT_NE(currentPattern, nullptr);
}

TEST_F(SaverWndTest, MouseThreshold) {
  struct Move {
    int x, y;
    bool triggers;
  };
  const Move moves[] = {{100, 100, false}, {110, 110, false}, {115, 95, false}, {120, 120, false}, {121, 100, true}};
  Start();
  WithPasswordCheck();
  verifyBehaviour = [](platform::WindowHandle) { return 0; };  // refused, so every trigger can be seen
  for (const Move& m : moves) {
    const int before = verifyCalls;
    Send(platform::msg::MouseMove, 0, Position(m.x, m.y));
    EXPECT_EQ(verifyCalls - before, m.triggers ? 1 : 0) << m.x << "," << m.y;
  }
  EXPECT_EQ(window->lastMousePos.x, 121);
  EXPECT_EQ(window->lastMousePos.y, 100);
  // The next trigger needs more than 20 pixels from where the last one was.
  Send(platform::msg::MouseMove, 0, Position(141, 100));
  EXPECT_EQ(verifyCalls, 1);
  Send(platform::msg::MouseMove, 0, Position(142, 100));
  EXPECT_EQ(verifyCalls, 2);
}

TEST_F(SaverWndTest, TheFirstMoveNeverEnds) {
  Start();
  Send(platform::msg::MouseMove, 0, Position(900, 700));
  EXPECT_EQ(window->exitConfirmed, 0);
  EXPECT_EQ(window->lastMousePos.x, 900);
}

TEST_F(SaverWndTest, EveryKindOfInputEndsWithoutAPasswordLibrary) {
  std::vector<Input> inputs(std::begin(kButtonsAndKeys), std::end(kButtonsAndKeys));
  inputs.push_back({"deactivation", platform::msg::Activate, 0});
  inputs.push_back({"another program", platform::msg::ActivateApp, 0});
  for (const Input& input : inputs) {
    Start();
    Send(input.message, input.wParam);
    EXPECT_EQ(window->exitConfirmed, 1) << input.name;
    host::PumpMessages(10);
    EXPECT_EQ(window->m_hWnd, 0u) << input.name << ": the posted close ended the window";
    ResetWorld();
  }
  // Activation, releases and other messages do not count.
  Start();
  for (std::uint32_t message : {platform::msg::Activate, platform::msg::ActivateApp}) Send(message, 1);
  Send(0x0202);  // left button up
  EXPECT_EQ(window->exitConfirmed, 0);
}

TEST_F(SaverWndTest, ARefusedCheckResumesTheSamePattern) {
  Start();
  WithPasswordCheck();
  CPattern* pattern = currentPattern;
  std::int32_t stopDuringCheck = -1;
  verifyBehaviour = [&](platform::WindowHandle) {
    stopDuringCheck = currentPattern->IsStopRequested();
    return 0;
  };
  host::PumpMessages(1);  // the message that ended the first step
  platform::DefWindowProc(window->m_hWnd, platform::msg::Paint, 0, 0);  // and nothing to paint
  Send(platform::msg::KeyDown, 0x41);
  EXPECT_EQ(stopDuringCheck, 1) << "the drawing pauses while the check runs";
  EXPECT_EQ(currentPattern, pattern);
  EXPECT_EQ(pattern->IsStopRequested(), 0);
  EXPECT_EQ(window->exitConfirmed, 0);
  EXPECT_TRUE(platform::PeekMessageNoRemove(window->m_hWnd)) << "invalidated, so drawing starts again";
  EXPECT_NE(window->m_hWnd, 0u);
}

TEST_F(SaverWndTest, TriggersDuringACheckAreIgnored) {
  Start();
  WithPasswordCheck();
  std::vector<std::intptr_t> frameAnswers;
  verifyBehaviour = [&](platform::WindowHandle hwnd) {
    // The system's dialog takes the activation and the user clicks beside it.
    frameAnswers.push_back(platform::SendMessage(hwnd, platform::msg::NcActivate, 0, 0));
    platform::SendMessage(hwnd, platform::msg::Activate, 0, 0);
    platform::SendMessage(hwnd, platform::msg::LButtonDown, 0, 0);
    platform::SendMessage(hwnd, platform::msg::MouseMove, 0, Position(500, 500));
    return 1;
  };
  Send(platform::msg::MouseMove, 0, Position(10, 10));
  Send(platform::msg::KeyDown, 0x41);
  EXPECT_EQ(verifyCalls, 1);
  EXPECT_EQ(frameAnswers, std::vector<std::intptr_t>{1}) << "the frame may turn inactive during a check";
  EXPECT_EQ(window->lastMousePos.x, 10);
  Send(platform::msg::KeyDown, 0x41);  // after the exit is confirmed
  EXPECT_EQ(verifyCalls, 1);
  // The message that ended the first step, then the one close.
  EXPECT_EQ(host::PumpMessages(2), 2);
  EXPECT_EQ(window->m_hWnd, 0u);
}

TEST_F(SaverWndTest, TheFrameStaysActiveOutsideACheck) {
  Start();
  EXPECT_EQ(Send(platform::msg::NcActivate, 0), 0);
  EXPECT_EQ(Send(platform::msg::NcActivate, 1), 1);
}

TEST_F(SaverWndTest, SystemCommandsThatWouldEndTheSaverAreDropped) {
  struct Case {
    std::uintptr_t command;
    bool closes;
  };
  // The command is compared whole: 0xF061 is not the close command itself.
  const Case cases[] = {{0xF140, false}, {0xF060, false}, {0xF020, false}, {0xF061, true}};
  for (const Case& c : cases) {
    Start();
    Send(platform::msg::SysCommand, c.command);
    EXPECT_EQ(window->m_hWnd == 0, c.closes) << std::hex << c.command;
    ResetWorld();
  }
}

TEST_F(SaverWndTest, AWholeRunEndsWithCodeZeroAndBothNotices) {
  ASSERT_TRUE(world->Launch({"/s"}, 3, SimulatedClock{0, 1}));
  CSaverWnd* runWindow = world->SaverWindow();
  ASSERT_NE(runWindow, nullptr);
  host::PostAtTime(200, runWindow->m_hWnd, platform::msg::MouseMove, 0, Position(5, 5));
  host::PostAtTime(300, runWindow->m_hWnd, platform::msg::MouseMove, 0, Position(40, 5));
  EXPECT_EQ(world->App().Run(), 0);
  EXPECT_EQ(host::ScreenSaverNotices(), (std::vector<bool>{true, false}));
  EXPECT_EQ(runWindow->m_hWnd, 0u);
}

// ---- The display-mode switch ----
class DisplaySwitchTest : public SaverWndTest {
 protected:
  // Creates the full-screen window with the fakes as set; returns the calls made.
  std::vector<std::string> Create(std::int32_t platformId) {
    host::SetPlatformId(platformId);
    EXPECT_TRUE(Open());
    return host::DisplayModes().calls;
  }
  // Draws since the window was made: the generator starts as seeded.
  int DrawsSinceCreation() { return DrawsBetween(CRandom(kSeed), world->App().random); }
};

TEST_F(DisplaySwitchTest, TheNtWayTestsFirst) {
  struct Case {
    const char* name;
    bool readable;
    std::int32_t test, change;
    std::vector<std::string> calls;
    bool switched;
  };
  const Case cases[] = {
      {"settings unreadable", false, 0, 0, {"EnumDisplaySettings"}, false},
      {"test refused", true, -2, 0, {"EnumDisplaySettings", "ChangeDisplaySettings test"}, false},
      {"change refused", true, 0, -1,
       {"EnumDisplaySettings", "ChangeDisplaySettings test", "ChangeDisplaySettings"}, false},
      {"switched", true, 0, 0, {"EnumDisplaySettings", "ChangeDisplaySettings test", "ChangeDisplaySettings"}, true},
  };
  for (const Case& c : cases) {
    host::DisplayModes().settingsReadable = c.readable;
    host::DisplayModes().testResult = c.test;
    host::DisplayModes().changeResult = c.change;
    EXPECT_EQ(Create(2), c.calls) << c.name;
    EXPECT_EQ(window->modeSwitched, c.switched) << c.name;
    // A switched display is a palette display, cycling without a second chance.
    EXPECT_EQ(window->paletteDevice, c.switched) << c.name;
    EXPECT_EQ(window->colorCount, c.switched ? 236 : 256) << c.name;
    EXPECT_EQ(window->animateColors, c.switched) << c.name;
    EXPECT_EQ(DrawsSinceCreation(), 2) << c.name << ": the switch's chance and the build";
    host::DisplayModes().calls.clear();
    window->DestroyWindow();
    const std::vector<std::string> restore{"ChangeDisplaySettings restore"};
    EXPECT_EQ(host::DisplayModes().calls, c.switched ? restore : std::vector<std::string>{}) << c.name;
    EXPECT_FALSE(window->modeSwitched);
    EXPECT_EQ(host::Display(), host::DisplayKind::Direct32);
    ResetWorld();
  }
}

TEST_F(DisplaySwitchTest, TheDirectDrawWay) {
  struct Case {
    const char* name;
    bool present, readable;
    std::uint32_t bits;
    bool cooperative, setMode;
    std::vector<std::string> calls, restoreCalls;
    bool switched;
  };
  const std::string kExclusive = "SetCooperativeLevel 17", kNormal = "SetCooperativeLevel 8";
  const Case cases[] = {
      {"no DirectDraw", false, true, 32, true, true, {"DirectDrawCreate"}, {}, false},
      {"mode unreadable", true, false, 32, true, true, {"DirectDrawCreate", "GetDisplayMode"},
       {"DirectDraw release"}, false},
      {"already 8 bits", true, true, 8, true, true, {"DirectDrawCreate", "GetDisplayMode"},
       {"DirectDraw release"}, false},
      {"not exclusive", true, true, 32, false, true, {"DirectDrawCreate", "GetDisplayMode", kExclusive},
       {"DirectDraw release"}, false},
      {"mode refused", true, true, 32, true, false,
       {"DirectDrawCreate", "GetDisplayMode", kExclusive, "SetDisplayMode 8"}, {"DirectDraw release"}, false},
      {"switched", true, true, 32, true, true,
       {"DirectDrawCreate", "GetDisplayMode", kExclusive, "SetDisplayMode 8"},
       {kNormal, "RestoreDisplayMode", "DirectDraw release"}, true},
  };
  for (const Case& c : cases) {
    auto& fakes = host::DisplayModes();
    fakes.directDrawPresent = c.present;
    fakes.directDrawModeReadable = c.readable;
    fakes.directDrawBits = c.bits;
    fakes.cooperativeLevelWorks = c.cooperative;
    fakes.setModeWorks = c.setMode;
    EXPECT_EQ(Create(1), c.calls) << c.name;
    EXPECT_EQ(window->modeSwitched, c.switched) << c.name;
    fakes.calls.clear();
    fakes.cooperativeLevelWorks = true;
    window->DestroyWindow();
    EXPECT_EQ(fakes.calls, c.restoreCalls) << c.name;
    EXPECT_EQ(window->directDraw, nullptr);
    ResetWorld();
  }
}

TEST_F(DisplaySwitchTest, NoAttemptWithoutTheChance) {
  struct Case {
    const char* name;
    std::int32_t mode;
    host::DisplayKind display;
    std::int32_t useAnimation, animation;
    int draws;  // besides the build's
  };
  const Case cases[] = {
      {"preview", ModePreview, host::DisplayKind::Direct32, 1, 100, 0},
      {"8 bits already", ModeSaver, host::DisplayKind::Palette8, 1, 100, 1},  // the cycling chance
      {"animation off", ModeSaver, host::DisplayKind::Direct32, 0, 100, 0},
      {"chance 0", ModeSaver, host::DisplayKind::Direct32, 1, 0, 1},
  };
  for (const Case& c : cases) {
    PutInt("UseAnimation", static_cast<std::uint32_t>(c.useAnimation));
    PutInt("Animation", static_cast<std::uint32_t>(c.animation));
    ASSERT_TRUE(Open(c.mode, c.display));
    EXPECT_TRUE(host::DisplayModes().calls.empty()) << c.name;
    EXPECT_FALSE(window->modeSwitched);
    EXPECT_EQ(DrawsSinceCreation(), 1 + c.draws) << c.name;
    ResetWorld();
  }
}
}  // namespace

// Several monitors: the primary one at (0, 0) with the full-screen window's
// 64 x 48, others beside it, one of them left of it at negative coordinates.
struct MonitorLayout {
  const char* name;
  std::vector<platform::MonitorArea> monitors;
};
const MonitorLayout kLayouts[] = {
    {"two", {{{0, 0, 64, 48}, true}, {{64, 8, 104, 38}, false}}},
    {"three", {{{64, 0, 96, 24}, false}, {{0, 0, 64, 48}, true}, {{-50, -10, 0, 30}, false}}},
};

// Pixels of a window's device that differ from its first pixel's colour.
int DrawnPixels(platform::WindowHandle handle) {
  host::SoftDevice* device = host::WindowDevice(handle);
  if (device == nullptr) return 0;
  platform::Rect client;
  platform::GetClientRect(handle, client);
  const auto background = device->PixelColor(0, 0);
  int drawn = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const auto c = device->PixelColor(x, y);
      if (c.red != background.red || c.green != background.green || c.blue != background.blue) ++drawn;
    }
  }
  return drawn;
}

class SaverMonitorsTest : public SaverWndTest, public ::testing::WithParamInterface<MonitorLayout> {
 protected:
  void StartOn(const MonitorLayout& layout, host::DisplayKind display = host::DisplayKind::Direct32) {
    host::SetMonitors(layout.monitors);
    Start(display);
  }
  // Runs the message loop's paints for a while of simulated time.
  void Draw(int paints) {
    for (int i = 0; i < paints && window->m_hWnd != 0; ++i) {
      host::PostAtTime(host::FakeClockNow() + 200, window->m_hWnd, platform::msg::User);
      host::PumpMessages(2);  // a paint that draws until the message, then the message
    }
  }
  std::vector<platform::Rect> OtherMonitors() const {
    std::vector<platform::Rect> areas;
    for (const auto& m : GetParam().monitors) {
      if (!m.primary) areas.push_back(m.rect);
    }
    return areas;
  }
};

TEST_P(SaverMonitorsTest, EachOtherMonitorGetsADrawingWindowWithItsOwnPattern) {
  StartOn(GetParam());
  const auto areas = OtherMonitors();
  ASSERT_EQ(window->monitorWindows.size(), areas.size());
  platform::Rect client;
  ASSERT_TRUE(window->GetClientRect(client));
  EXPECT_EQ(client.right, 64) << "the full-screen window keeps the primary screen";
  EXPECT_EQ(client.bottom, 48);
  Draw(20);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    CMonitorWnd& monitor = *window->monitorWindows[i];
    ASSERT_NE(monitor.m_hWnd, 0u);
    ASSERT_TRUE(monitor.GetClientRect(client));
    EXPECT_EQ(client.right, areas[i].right - areas[i].left) << "monitor " << i;
    EXPECT_EQ(client.bottom, areas[i].bottom - areas[i].top) << "monitor " << i;
    ASSERT_NE(monitor.pattern, nullptr) << "monitor " << i << " draws";
    EXPECT_NE(monitor.pattern, currentPattern) << "monitor " << i << " has a pattern of its own";
    EXPECT_EQ(&monitor.pattern->window, &monitor);
    EXPECT_GT(DrawnPixels(monitor.m_hWnd), 20) << "monitor " << i << " shows a drawing";
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(monitor.pattern, window->monitorWindows[j]->pattern);
  }
  EXPECT_GT(DrawnPixels(window->m_hWnd), 20) << "the primary monitor still draws";
}

TEST_P(SaverMonitorsTest, EveryMonitorKeepsTheFramePaceOfItsSpeed) {
  StartOn(GetParam());
  Draw(1);
  // The first pattern of every window is a scribble, whose first point moves
  // on by one step in every frame: count each window's frames over two
  // simulated seconds. Speed 10 is a frame every 50 ms: 40 frames.
  std::vector<CDrawingWnd*> windows{window};
  for (const auto& monitor : window->monitorWindows) windows.push_back(monitor.get());
  std::vector<float> before;
  for (CDrawingWnd* w : windows) {
    auto* scribble = dynamic_cast<CScribble*>(w->PatternSlot());
    ASSERT_NE(scribble, nullptr);
    before.push_back(scribble->timeX1);
  }
  Draw(10);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    auto* scribble = dynamic_cast<CScribble*>(windows[i]->PatternSlot());
    ASSERT_NE(scribble, nullptr);
    const float frames = (scribble->timeX1 - before[i]) / scribble->stepX1;
    EXPECT_GE(frames, 36.0f) << "window " << i;
    EXPECT_LE(frames, 44.0f) << "window " << i;
  }
}

TEST_P(SaverMonitorsTest, InputOnAnyMonitorEndsTheSaving) {
  const auto& inputs = kButtonsAndKeys;
  const std::size_t others = OtherMonitors().size();
  for (std::size_t i = 0; i < others; ++i) {
    for (const Input& input : inputs) {
      StartOn(GetParam());
      WithPasswordCheck();
      Draw(2);
      CMonitorWnd& monitor = *window->monitorWindows[i];
      const platform::WindowHandle monitorHandle = monitor.m_hWnd;
      host::PostAtTime(host::FakeClockNow(), monitorHandle, input.message, input.wParam);
      host::PumpMessages(20);
      EXPECT_EQ(verifyCalls, 1) << input.name << " on monitor " << i << ": one password check";
      EXPECT_EQ(window->exitConfirmed, 1) << input.name << " on monitor " << i;
      EXPECT_EQ(window->m_hWnd, 0u) << input.name << " on monitor " << i << ": the saving ended";
      EXPECT_FALSE(platform::IsWindow(monitorHandle)) << "the monitor's window went with it";
      ResetWorld();
    }
  }
}

TEST_P(SaverMonitorsTest, PointerMovesCountInDesktopCoordinates) {
  StartOn(GetParam());
  WithPasswordCheck();
  verifyBehaviour = [](platform::WindowHandle) { return 0; };  // refused, so every trigger can be seen
  CMonitorWnd& monitor = *window->monitorWindows[0];
  const platform::Rect area = monitor.area;
  const auto moveOnMonitor = [&](int x, int y) {
    platform::SendMessage(monitor.m_hWnd, platform::msg::MouseMove, 0, Position(x, y));
  };
  moveOnMonitor(5, 5);  // the reference, in the full-screen window's coordinates
  EXPECT_EQ(window->lastMousePos.x, area.left + 5);
  EXPECT_EQ(window->lastMousePos.y, area.top + 5);
  // Across the edge onto the primary monitor, 15 pixels on: below the threshold.
  Send(platform::msg::MouseMove, 0, Position(area.left - 10, area.top + 5));
  EXPECT_EQ(verifyCalls, 0);
  moveOnMonitor(26, 5);  // 21 pixels from the reference
  EXPECT_EQ(verifyCalls, 1);
  EXPECT_EQ(window->exitConfirmed, 0) << "the check refused";
  EXPECT_EQ(monitor.pattern == nullptr || monitor.pattern->IsStopRequested() == 0, true)
      << "a refused check lets the other monitors draw on";
}

TEST_P(SaverMonitorsTest, ThePasswordCheckPausesEveryMonitor) {
  StartOn(GetParam());
  WithPasswordCheck();
  Draw(5);
  std::vector<std::int32_t> stoppedDuringCheck;
  verifyBehaviour = [&](platform::WindowHandle) {
    for (const auto& monitor : window->monitorWindows) {
      stoppedDuringCheck.push_back(monitor->pattern ? monitor->pattern->IsStopRequested() : -1);
    }
    return 0;
  };
  Send(platform::msg::KeyDown, 0x20);
  ASSERT_EQ(stoppedDuringCheck.size(), window->monitorWindows.size());
  for (std::int32_t stopped : stoppedDuringCheck) EXPECT_EQ(stopped, 1);
  for (const auto& monitor : window->monitorWindows) {
    ASSERT_NE(monitor->pattern, nullptr);
    EXPECT_EQ(monitor->pattern->IsStopRequested(), 0) << "the refused check let it go on";
  }
  EXPECT_NE(window->m_hWnd, 0u);
}

TEST_P(SaverMonitorsTest, OnAPaletteDisplayEveryMonitorFollowsTheOnePalette) {
  StartOn(GetParam(), host::DisplayKind::Palette8);
  Draw(5);
  for (const auto& monitor : window->monitorWindows) {
    EXPECT_EQ(monitor->colorSource, window);
    EXPECT_EQ(monitor->colorCount, window->colorCount);
    EXPECT_TRUE(monitor->colorTable.empty()) << "no palette of its own";
    EXPECT_FALSE(monitor->animateColors) << "the full-screen window alone cycles the palette";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaverMonitorsTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<MonitorLayout>& info) { return std::string(info.param.name); });

TEST_F(SaverWndTest, OneMonitorMeansNoOtherWindow) {
  host::SetMonitors({{{0, 0, 64, 48}, true}});
  Start();
  EXPECT_TRUE(window->monitorWindows.empty());
  // A mirrored monitor showing the primary's area, and nonsense, get none either.
  ResetWorld();
  host::SetMonitors({{{0, 0, 64, 48}, true}, {{0, 0, 64, 48}, false}, {{10, 10, 10, 40}, false}, {{5, 5, 0, 0}, false}});
  Start();
  EXPECT_TRUE(window->monitorWindows.empty());
}
