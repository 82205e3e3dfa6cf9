#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "host_fixture.h"

namespace {
namespace host = platform::host;

class SaverAppTest : public WorldTest {
 protected:
  void PrepareWorld() override { host::PasswordChangeCalls().clear(); }
  // Runs a whole application life with the given arguments; returns the exit code.
  int RunApp(std::vector<std::string> args, std::int32_t* mode = nullptr) {
    CSaverApp app;
    int code = AfxWinMain(app, std::move(args));
    if (mode) *mode = app.mode;
    return code;
  }
  void InstallMpr(bool withExport = true) {
    if (withExport) {
      host::InstallFakePasswordChange();
    } else {
      host::InstallFakeLibrary("MPR.DLL", {});
    }
  }
};

TEST(SpeedFactorTest, CountsBecomeFactors) {
  struct Case {
    std::uint32_t count;
    float factor;
  };
  const Case cases[] = {{1, 1.0f},      {199, 1.0f},     {200, 1.0f},       {250, 1.25f},
                        {251, 1.25f},   {399, 1.99f},    {1000, 5.0f},      {123457, 617.28f},
                        {4294967295u, std::trunc(4294967295.0f / 200.0f * 100.0f) / 100.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SpeedFactorFromCount(c.count), c.factor) << c.count;
}

TEST_F(SaverAppTest, ConstructionMeasuresTheClock) {
  struct Case {
    std::int32_t step;
    float factor;
  };
  // 251 reads at one millisecond each; a clock that jumps ends at once; a clock
  // that runs backwards is measured by its distance.
  const Case cases[] = {{1, 1.25f}, {300, 1.0f}, {-1, 1.25f}};
  for (const auto& c : cases) {
    host::UseFakeClock(1000, c.step);
    CSaverApp app;
    EXPECT_FLOAT_EQ(app.speedFactor, c.factor) << "step " << c.step;
    EXPECT_EQ(app.mode, ModeNone);
    EXPECT_EQ(app.settings, nullptr);
  }
}

TEST_F(SaverAppTest, TraceNeedsBothVariables) {
  struct Case {
    const char* po;
    const char* tolvtemp;
    bool enabled;
  };
  const Case cases[] = {{nullptr, nullptr, false}, {"1", nullptr, false}, {nullptr, "/tmp", false},
                        {"1", "/tmp", true},       {"", "", true}};
  for (const auto& c : cases) {
    c.po ? setenv("PO", c.po, 1) : unsetenv("PO");
    c.tolvtemp ? setenv("TOLVTEMP", c.tolvtemp, 1) : unsetenv("TOLVTEMP");
    CSaverApp app;
    EXPECT_EQ(app.IsTraceEnabled(), c.enabled) << (c.po ? c.po : "-") << " " << (c.tolvtemp ? c.tolvtemp : "-");
  }
  unsetenv("PO");
  unsetenv("TOLVTEMP");
}

TEST_F(SaverAppTest, ConfigurationIsTheDefaultMode) {
  const std::vector<std::vector<std::string>> commandLines = {
      {}, {"c"}, {"/c"}, {"-C"}, {"x"}, {"/c:1234"}, {"/s:1"}, {"ss"}, {"/p:1234"}, {"--s"}, {"", "/s"}};
  for (const auto& args : commandLines) {
    host::PropertySheets().clear();
    host::SetForegroundWindow(0x77);
    std::int32_t mode = ModeNone;
    EXPECT_EQ(RunApp(args, &mode), 0);
    EXPECT_EQ(mode, ModeConfigure) << (args.empty() ? "(none)" : args[0]);
    ASSERT_EQ(host::PropertySheets().size(), 1u);
    EXPECT_EQ(host::PropertySheets()[0].owner, 0x77u);  // the foreground window, never the handle given
    EXPECT_EQ(host::PropertySheets()[0].caption, "Mirrowen Screensaver");
  }
  EXPECT_TRUE(host::ScreenSaverNotices().empty());
}

TEST_F(SaverAppTest, PasswordChangeCallsTheSystemDialog) {
  struct Case {
    std::vector<std::string> args;
    platform::WindowHandle owner;
  };
  const Case cases[] = {
      {{"/a", "1234"}, 1234}, {{"/a"}, 0}, {{"A", "  56xyz"}, 56}, {{"-a", "junk"}, 0},
      {{"/a", "-1"}, 0xFFFFFFFFu}, {{"/a", "12", "extra"}, 12}};
  InstallMpr();
  for (const auto& c : cases) {
    host::PasswordChangeCalls().clear();
    host::LibraryEvents().clear();
    std::int32_t mode = ModeNone;
    EXPECT_EQ(RunApp(c.args, &mode), 0);
    EXPECT_EQ(mode, ModeChangePassword);
    ASSERT_EQ(host::PasswordChangeCalls().size(), 1u) << c.args[0];
    EXPECT_EQ(host::PasswordChangeCalls()[0].provider, "SCRSAVE");
    EXPECT_EQ(host::PasswordChangeCalls()[0].owner, c.owner) << c.args[0];
    EXPECT_EQ(host::PasswordChangeCalls()[0].reserved1, 0u);
    EXPECT_EQ(host::PasswordChangeCalls()[0].reserved2, 0u);
    ASSERT_FALSE(host::LibraryEvents().empty());
    EXPECT_EQ(host::LibraryEvents().back().what, "unload");
  }
  EXPECT_TRUE(host::PropertySheets().empty());
}

TEST_F(SaverAppTest, PasswordChangeWithoutTheLibraryDoesNothing) {
  for (bool libraryPresent : {false, true}) {
    host::RemoveFakeLibraries();
    host::LibraryEvents().clear();
    if (libraryPresent) InstallMpr(/*withExport=*/false);
    EXPECT_EQ(RunApp({"/a", "99"}), 0);
    EXPECT_TRUE(host::PasswordChangeCalls().empty());
    EXPECT_TRUE(host::MessageBoxes().empty());
    EXPECT_TRUE(host::PropertySheets().empty());
    EXPECT_EQ(host::LibraryEvents().back().what, libraryPresent ? "unload" : "load-failed");
  }
}

TEST_F(SaverAppTest, PreviewWithoutAHostWindowEndsAtOnce) {
  host::AddForeignWindow(555, {0, 0, 152, 112});
  const std::vector<std::vector<std::string>> commandLines = {{"/p"}, {"/p", "0"}, {"/p", "abc"}, {"/p", "1234"}};
  for (const auto& args : commandLines) {
    CSaverApp app;
    EXPECT_NE(AfxWinMain(app, args), 0) << args.size();
    EXPECT_EQ(app.mode, ModePreview);
    EXPECT_EQ(app.drawingWindow, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
  EXPECT_TRUE(host::ScreenSaverNotices().empty());
  EXPECT_TRUE(host::PropertySheets().empty());
}

TEST_F(SaverAppTest, PreviewFillsItsHostAndEndsWithIt) {
  host::AddForeignWindow(555, {10, 20, 162, 132});
  ASSERT_TRUE(world->Launch({"/p", "555"}));
  CSaverApp& app = world->App();
  EXPECT_EQ(app.mode, ModePreview);
  ASSERT_NE(app.drawingWindow, nullptr);
  EXPECT_FALSE(app.drawingWindow->autoDelete);
  EXPECT_EQ(app.m_pMainWnd, app.drawingWindow);
  EXPECT_EQ(app.saverWindow, nullptr);
  platform::Rect client;
  ASSERT_TRUE(app.drawingWindow->GetClientRect(client));
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 112);
  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, no extended style (no frame).
  EXPECT_EQ(host::WindowStyles(app.drawingWindow->m_hWnd), (std::pair<std::uint32_t, std::uint32_t>{0x56000000, 0}));
  // The host destroys its preview area, and with it the child window.
  host::DuringPeek(50, [] { host::RemoveForeignWindows(); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.drawingWindow->m_hWnd, 0u);
  EXPECT_TRUE(host::ScreenSaverNotices().empty());
}

TEST_F(SaverAppTest, FullScreenSendsBothRunningNotices) {
  for (const char* argument : {"/s", "-s", "S", "/S"}) {
    host::ScreenSaverNotices().clear();
    EXPECT_TRUE(world->Launch({argument}));
    CSaverApp& app = world->App();
    EXPECT_EQ(app.mode, ModeSaver);
    EXPECT_EQ(host::ScreenSaverNotices(), std::vector<bool>{true});
    ASSERT_NE(app.saverWindow, nullptr);
    EXPECT_EQ(static_cast<CDrawingWnd*>(app.saverWindow), app.drawingWindow);
    EXPECT_EQ(app.m_pMainWnd, app.drawingWindow);
    // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN over everything: WS_EX_TOPMOST.
    EXPECT_EQ(host::WindowStyles(app.drawingWindow->m_hWnd),
              (std::pair<std::uint32_t, std::uint32_t>{0x96000000, 0x00000008}));
    app.ExitInstance();
    EXPECT_EQ(host::ScreenSaverNotices(), (std::vector<bool>{true, false}));
  }
}

TEST_F(SaverAppTest, SettingsAreReadInEveryModeBeforeTheArguments) {
  PutInt("Speed", 33);
  InstallMpr();
  host::AddForeignWindow(555, {0, 0, 100, 100});
  for (const char* argument : {"/c", "/a", "/p", "/s", "zz"}) {
    world->Launch({argument, "555"});
    CSaverApp& app = world->App();
    ASSERT_NE(app.settings, nullptr) << argument;
    EXPECT_EQ(app.settings->GetSpeed(), 33) << argument;
    app.ExitInstance();
  }
}

TEST_F(SaverAppTest, FirstRunCreatesTheEmptyConfigKey) {
  EXPECT_FALSE(profile.HasSection(Config()));
  EXPECT_EQ(RunApp({"/a"}), 0);
  ASSERT_TRUE(profile.HasSection(Config()));
  EXPECT_TRUE(profile.Section(Config())->empty());
}
}  // namespace
