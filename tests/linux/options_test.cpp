#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_table.h"
#include "framework/win_app.h"
#include "host_fixture.h"
#include "linux/headless_options.h"
#include "linux/x11_options.h"

namespace {
using Args = std::vector<std::string>;
using Mode = X11Options::Mode;

TEST(WindowIdTest, TakesThirtyTwoBitIdsInHexOrDecimalOnly) {
  const struct {
    const char* text;
    unsigned long id;
  } cases[] = {
      {"0x1a", 26},          {"0X1A", 26},          {"123", 123},         {"4294967295", 4294967295ul},
      {"0xffffffff", 4294967295ul}, {"0x00000000000042", 0x42},
      // Beyond 32 bits a number would name another window by its low bits.
      {"4294967296", 0},     {"4294967297", 0},     {"0x100000001", 0},   {"99999999999999999999999", 0},
      // Blanks, signs and suffixes are refused.
      {" 123", 0},           {"+123", 0},           {"-1", 0},            {"123 ", 0},
      {"12a", 0},            {"0x", 0},             {"0x1g", 0},          {"", 0},
      {"0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::host::ParseWindowId(c.text), c.id) << "'" << c.text << "'";
}

std::optional<X11Options> ParseX11(const Args& args, std::optional<std::string> hackWindow, std::string* error = nullptr) {
  std::string message;
  auto options = ParseX11Options(args, hackWindow, message);
  if (error != nullptr) *error = message;
  return options;
}

// Refused, with a message of one line that says the reason.
void ExpectRefused(const Args& args, std::optional<std::string> hackWindow, const char* said) {
  std::string error;
  EXPECT_FALSE(ParseX11(args, hackWindow, &error)) << testing::PrintToString(args);
  EXPECT_NE(error.find(said), std::string::npos) << testing::PrintToString(args) << ": " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(X11OptionsTest, ChoosesTheWindowToDrawIn) {
  const struct {
    Args args;
    std::optional<std::string> hackWindow;
    Mode mode;
    unsigned long id;
  } cases[] = {
      {{}, std::nullopt, Mode::Window, 0},
      {{"-s"}, std::nullopt, Mode::FullScreen, 0},
      {{"--fullscreen"}, "0x42", Mode::FullScreen, 0},
      {{"--root"}, std::nullopt, Mode::Root, 0},
      {{"-root"}, std::nullopt, Mode::Root, 0},
      // Under the daemon the root of a hack is the daemon's window.
      {{"--root"}, "0x42", Mode::ExistingWindow, 0x42},
      {{}, "66", Mode::ExistingWindow, 66},
      {{"--window"}, "0x42", Mode::Window, 0},
      // The settings dialog's preview names its own window.
      {{"--root", "--window-id", "0x10"}, "0x42", Mode::ExistingWindow, 0x10},
      {{"-window-id", "17"}, std::nullopt, Mode::ExistingWindow, 17},
      {{"--window-id", "17", "-s"}, std::nullopt, Mode::FullScreen, 17},
  };
  for (const auto& c : cases) {
    std::string error;
    auto options = ParseX11(c.args, c.hackWindow, &error);
    ASSERT_TRUE(options) << testing::PrintToString(c.args) << ": " << error;
    EXPECT_EQ(options->mode, c.mode) << testing::PrintToString(c.args);
    if (c.mode == Mode::ExistingWindow) EXPECT_EQ(options->windowId, c.id) << testing::PrintToString(c.args);
  }
}

TEST(X11OptionsTest, ShowsTheFrameRateWhenAsked) {
  EXPECT_FALSE(ParseX11({"--root"}, std::nullopt)->showFps);
  EXPECT_TRUE(ParseX11({"--root", "--fps"}, std::nullopt)->showFps);
  EXPECT_TRUE(ParseX11({"-fps", "--window-id", "5"}, std::nullopt)->showFps);
  EXPECT_FALSE(ParseX11({"--fps", "--no-fps"}, std::nullopt)->showFps);
}

TEST(X11OptionsTest, ChoosesThePresenterWhenAsked) {
  using platform::host::PresenterChoice;
  EXPECT_EQ(ParseX11({"--root"}, std::nullopt)->presenter, std::nullopt);
  EXPECT_EQ(ParseX11({"--presenter", "gl"}, std::nullopt)->presenter, PresenterChoice::Gl);
  EXPECT_EQ(ParseX11({"--presenter", "shm", "-s"}, std::nullopt)->presenter, PresenterChoice::Shm);
  EXPECT_EQ(ParseX11({"--presenter", "gl", "--presenter", "auto"}, std::nullopt)->presenter, PresenterChoice::Auto);
  const struct {
    Args arguments;
    const char* said;
  } wrong[] = {
      {{"--presenter"}, "needs a value"},
      {{"--presenter", "GL"}, "auto, gl or shm"},
      {{"--presenter", ""}, "auto, gl or shm"},
  };
  for (const auto& c : wrong) ExpectRefused(c.arguments, std::nullopt, c.said);
}

TEST(X11OptionsTest, RefusesMistakesWithTheReason) {
  const struct {
    Args args;
    std::optional<std::string> hackWindow;
    const char* said;
  } cases[] = {
      {{"--window-id"}, std::nullopt, "option --window-id needs a value"},
      {{"--window-id", "+123"}, std::nullopt, "not '+123'"},
      {{"--window-id", "4294967338"}, std::nullopt, "not '4294967338'"},
      {{}, "junk", "XSCREENSAVER_WINDOW"},
      {{"--root"}, " 42", "XSCREENSAVER_WINDOW"},
      {{"--speed"}, std::nullopt, "option --speed needs a value"},
      {{"--speed", "fast"}, std::nullopt, "--speed takes a whole number from 0 to 100, not 'fast'"},
      {{"--max-colors", "1.5"}, std::nullopt, "--max-colors takes a whole number from -10 to 10"},
      {{"--use-curves", ""}, std::nullopt, "not ''"},
      {{"--use-curves", "+5"}, std::nullopt, "not '+5'"},
      {{"--min-time", "-"}, std::nullopt, "not '-'"},
      {{"--delay", "100"}, std::nullopt, "unknown option --delay"},
      {{"--render"}, std::nullopt, "unknown option --render"},
  };
  for (const auto& c : cases) ExpectRefused(c.args, c.hackWindow, c.said);
  // A window id that the options replace is not looked at.
  EXPECT_TRUE(ParseX11({"--window-id", "9"}, "junk"));
  EXPECT_TRUE(ParseX11({"-s"}, "junk"));
}

// Settings of the overrides, as the record would hold them; -1000 where none is given.
std::int32_t OverrideOf(const X11Options& options, const char* key) {
  std::int32_t value = -1000;
  for (const SettingOverride& o : options.settings) {
    if (std::string(o.row->key) == key) value = o.number;
  }
  return value;
}

TEST(X11OptionsTest, TakesEveryOptionWithOneDashOrTwoAndWithEqualsValue) {
  const struct {
    Args args;
    Mode mode;
    unsigned long id;
    bool fps;
    std::int32_t speed;  // -1000: not given
    std::int32_t maxColors;
  } cases[] = {
      // The stock hacks' standard options are taken, and change nothing here.
      {{"-root", "-mono"}, Mode::Root, 0, false, -1000, -1000},
      {{"--root", "--mono", "-install", "--noinstall", "-pair"}, Mode::Root, 0, false, -1000, -1000},
      {{"-visual", "default", "-root"}, Mode::Root, 0, false, -1000, -1000},
      {{"-visual=TrueColor", "--visual", "PseudoColor", "-visual", "0x21"}, Mode::Window, 0, false, -1000, -1000},
      {{"-root", "-fps", "-no-fps", "-fps"}, Mode::Root, 0, true, -1000, -1000},
      // Own options with one dash, two, and "=".
      {{"-speed", "5"}, Mode::Window, 0, false, 5, -1000},
      {{"--speed=5"}, Mode::Window, 0, false, 5, -1000},
      {{"-speed=500", "-max-colors=-4"}, Mode::Window, 0, false, 100, -4},
      {{"-max-colors", "-4"}, Mode::Window, 0, false, -1000, -4},
      {{"-window-id=0x10"}, Mode::ExistingWindow, 0x10, false, -1000, -1000},
      {{"--window-id=17", "-fullscreen"}, Mode::FullScreen, 17, false, -1000, -1000},
      // A name may be cut short where it stays one.
      {{"-sp", "7", "--ro"}, Mode::Root, 0, false, 7, -1000},
  };
  for (const auto& c : cases) {
    std::string error;
    auto options = ParseX11(c.args, std::nullopt, &error);
    ASSERT_TRUE(options) << testing::PrintToString(c.args) << ": " << error;
    EXPECT_EQ(options->mode, c.mode) << testing::PrintToString(c.args);
    if (c.id != 0) {
      EXPECT_EQ(options->windowId, c.id) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(options->showFps, c.fps) << testing::PrintToString(c.args);
    EXPECT_EQ(OverrideOf(*options, "Speed"), c.speed) << testing::PrintToString(c.args);
    EXPECT_EQ(OverrideOf(*options, "MaxColors"), c.maxColors) << testing::PrintToString(c.args);
  }
}

TEST(X11OptionsTest, NamesEachKindOfMistakeInOneLine) {
  const struct {
    Args args;
    const char* said;
  } cases[] = {
      {{"-visual"}, "option -visual needs a value"},
      {{"-visual", "sparkly"}, "-visual takes a visual class"},
      {{"--speed="}, "--speed takes a whole number from 0 to 100, not ''"},
      {{"-speed=fast"}, "-speed takes a whole number from 0 to 100, not 'fast'"},
      {{"-window-id=0x"}, "-window-id takes an X window id in hex (0x...) or decimal, not '0x'"},
      {{"--root=1"}, "option --root takes no value"},
      {{"-window", "--fps="}, "option --fps takes no value"},
      {{"-mono=yes"}, "option -mono takes no value"},
      {{"--wind"}, "option --wind is ambiguous (--window, --window-id)"},
      {{"-x"}, "unknown option -x"},
      {{"---root"}, "unknown option ---root"},
      {{"root"}, "unknown option root"},
      {{"--", "--root"}, "unknown option --root"},
      {{"-delay", "100"}, "unknown option -delay"},
  };
  for (const auto& c : cases) ExpectRefused(c.args, std::nullopt, c.said);
}

class SettingOptionsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    app.SetRegistryKey("Tolvane");
  }
  CWinApp app{"Mirrowen2"};
};

TEST_F(SettingOptionsTest, OverrideTheFileForTheRunOnly) {
  PutInt("Speed", 40);
  PutInt("UseCurves", 70);
  PutInt("MaxColors", 3);
  auto options = ParseX11({"--root", "--speed", "0", "--min-time", "5", "--max-time", "300", "--clear-screen", "100",
                           "--max-colors", "-10", "--use-shapes", "0", "--use-curves", "100", "--animation", "1",
                           "--no-use-animation", "--install-folder", "/opt/m/"},
                          std::nullopt);
  ASSERT_TRUE(options);
  CSettings settings(app);
  ApplySettingOverrides(settings, options->settings);
  EXPECT_EQ(settings.GetSpeed(), 0);
  EXPECT_EQ(settings.GetMinTime(), 5);
  EXPECT_EQ(settings.GetMaxTime(), 300);
  EXPECT_EQ(settings.GetClearScreen(), 100);
  EXPECT_EQ(settings.GetMaxColors(), -10);
  EXPECT_EQ(settings.GetUseShapes(), 0);
  EXPECT_EQ(settings.GetUseCurves(), 100);
  EXPECT_EQ(settings.GetAnimation(), 1);
  EXPECT_FALSE(settings.GetUseAnimation());
  EXPECT_EQ(settings.GetInstallFolder(), "/opt/m/");
  // Nothing is written back.
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(StoredInt("Speed"), 40);
}

TEST_F(SettingOptionsTest, HoldValuesOutsideTheRangeAsThePagesDo) {
  const struct {
    Args args;
    std::int32_t (CSettings::*get)() const;
    std::int32_t held;
  } cases[] = {
      {{"--speed", "500"}, &CSettings::GetSpeed, 100},
      {{"--speed", "-3"}, &CSettings::GetSpeed, 0},
      {{"--max-colors", "-25"}, &CSettings::GetMaxColors, -10},
      {{"--max-colors", "11"}, &CSettings::GetMaxColors, 10},
      {{"--min-time", "301"}, &CSettings::GetMinTime, 300},
      {{"--max-time", "99999999999999999999"}, &CSettings::GetMaxTime, 300},
      {{"--animation", "150"}, &CSettings::GetAnimation, 100},
      {{"--clear-screen", "-2147483649"}, &CSettings::GetClearScreen, 0},
      {{"--use-shapes", "007"}, &CSettings::GetUseShapes, 7},
      // The last of two wins.
      {{"--use-curves", "10", "--use-curves", "20"}, &CSettings::GetUseCurves, 20},
  };
  for (const auto& c : cases) {
    auto options = ParseX11(c.args, std::nullopt);
    ASSERT_TRUE(options) << testing::PrintToString(c.args);
    CSettings settings(app);
    ApplySettingOverrides(settings, options->settings);
    EXPECT_EQ((settings.*c.get)(), c.held) << testing::PrintToString(c.args);
  }
  PutInt("UseAnimation", 0);
  CSettings settings(app);
  ApplySettingOverrides(settings, ParseX11({"--no-use-animation", "--use-animation"}, std::nullopt)->settings);
  EXPECT_TRUE(settings.GetUseAnimation());
}

std::optional<HeadlessOptions> ParseHeadless(const Args& args, std::string* error = nullptr) {
  std::string message;
  auto options = ParseHeadlessOptions(args, message);
  if (error != nullptr) *error = message;
  return options;
}

using Settings = std::vector<std::pair<std::string, std::string>>;

// The overrides as key and value, the way a settings file would spell them.
Settings Spelled(const std::vector<SettingOverride>& overrides) {
  Settings out;
  for (const SettingOverride& o : overrides) {
    out.emplace_back(o.row->key, o.row->kind == SettingKind::Text ? o.text : std::to_string(o.number));
  }
  return out;
}

TEST(HeadlessOptionsTest, TakesTheSettingOptionsBesideSet) {
  auto options = ParseHeadless({"--describe", "3", "--speed", "500", "--set", "Speed=7", "--no-use-animation",
                                "--max-colors", "-4", "--set", "MaxColors=-99", "--install-folder", "x/"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->describe, 3);
  // In the order given: --set keeps its value unchanged, the options are held to the range.
  EXPECT_EQ(Spelled(options->settings), (Settings{{"Speed", "100"},
                                         {"Speed", "7"},
                                         {"UseAnimation", "0"},
                                         {"MaxColors", "-4"},
                                         {"MaxColors", "-99"},
                                         {"InstallFolder", "x/"}}));
}

TEST(HeadlessOptionsTest, ReadsThePictureOptions) {
  EXPECT_FALSE(WantsHeadless({"--root", "--speed", "3"}));
  EXPECT_TRUE(WantsHeadless({"--speed", "3", "--describe", "2"}));
  EXPECT_TRUE(WantsHeadless({"--render", "a.png"}));
  auto options = ParseHeadless({"--describe", "2", "--ms", "0", "--depth", "8", "--mode", "preview", "--size",
                                "320x200", "--seed", "-7"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->milliseconds, 0);
  EXPECT_EQ(options->depth, 8);
  EXPECT_FALSE(options->saverMode);
  EXPECT_EQ(options->width, 320);
  EXPECT_EQ(options->height, 200);
  EXPECT_EQ(options->seed, -7);
  auto defaults = ParseHeadless({"--describe", "1"});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->milliseconds, 20000);
  EXPECT_EQ(defaults->depth, 32);
  EXPECT_TRUE(defaults->saverMode);
  EXPECT_EQ(defaults->width, 800);
  EXPECT_EQ(defaults->height, 600);
  EXPECT_FALSE(defaults->seed);
  EXPECT_FALSE(ParseHeadless({"--describe", "1", "--ms", "-1"}));
  EXPECT_FALSE(ParseHeadless({"--describe", "1", "--depth", "16"}));
  EXPECT_FALSE(ParseHeadless({"--describe", "0"}));
}

TEST(HeadlessOptionsTest, TakesItsOptionsWithOneDashOrTwoAndWithEqualsValue) {
  EXPECT_TRUE(WantsHeadless({"-describe=2"}));
  EXPECT_TRUE(WantsHeadless({"--render=a.png"}));
  EXPECT_TRUE(WantsHeadless({"-rend", "a.png"}));
  EXPECT_FALSE(WantsHeadless({"--root", "--set=Speed=3"}));
  // Wherever it stands, also after a mistake the renderer will name.
  EXPECT_TRUE(WantsHeadless({"--fps", "--describe", "1"}));
  // "-r" begins both --render and --root: it names neither here.
  EXPECT_FALSE(WantsHeadless({"-r"}));
  EXPECT_FALSE(WantsHeadless({"--", "--render", "a.png"}));
  auto options = ParseHeadless({"-describe=2", "-seed=-7", "--size=320x200", "-depth", "8", "--mode=preview",
                                "-set=Speed=3", "-speed=500", "-ms=0"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->describe, 2);
  EXPECT_EQ(options->seed, -7);
  EXPECT_EQ(options->width, 320);
  EXPECT_EQ(options->height, 200);
  EXPECT_EQ(options->depth, 8);
  EXPECT_FALSE(options->saverMode);
  EXPECT_EQ(options->milliseconds, 0);
  EXPECT_EQ(Spelled(options->settings), (Settings{{"Speed", "3"}, {"Speed", "100"}}));
  std::string error;
  EXPECT_FALSE(ParseHeadless({"-describe=two"}, &error));
  EXPECT_EQ(error, "bad value for -describe: two");
  EXPECT_FALSE(ParseHeadless({"-describe", "1", "-mono"}, &error));
  EXPECT_NE(error.find("unknown option -mono"), std::string::npos) << error;
}

TEST(HeadlessOptionsTest, RefusesMistakesWhileReadingTheOptions) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const struct {
    Args args;
    const char* said;
  } cases[] = {
      {{"--describe"}, "option --describe needs a value"},
      {{"--describe", "1", "--seed"}, "option --seed needs a value"},
      {{"--describe", "1", "--size", "0x10"}, "--size takes WIDTHxHEIGHT, each 1 to 16384"},
      {{"--describe", "1", "--size", "10x0"}, "--size takes WIDTHxHEIGHT"},
      {{"--describe", "1", "--size", "16385x10"}, "--size takes WIDTHxHEIGHT"},
      {{"--describe", "1", "--fps"}, "unknown option --fps"},
      {{"--describe", "1", "--speed", "x"}, "--speed takes a whole number"},
      {{"--describe", "1", "--use-animation", "1"}, "unknown option 1"},
      {{"--describe", "1", "--set", "Bogus=1"}, "--set takes Key=Value"},
      {{"--render", "/nonexistent-folder/a.png"}, "the folder /nonexistent-folder does not exist"},
      {{"--render", folder.string()}, "it is a folder"},
      {{"--render", "/dev/null"}, "cannot write /dev/null: it is not a regular file"},
      {{"--render", (folder / "a-file-that-is-not-a-folder.png" / "x.png").string()}, "does not exist"},
      {{"--ms", "5"}, "give --render FILE.png or --describe K"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHeadless(c.args, &error)) << testing::PrintToString(c.args);
    EXPECT_NE(error.find(c.said), std::string::npos) << testing::PrintToString(c.args) << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(ParseHeadless({"--render", (folder / "picture.png").string(), "--size", "1x1"}, &error)) << error;
  EXPECT_TRUE(ParseHeadless({"--render", "relative.png"}, &error)) << error;
}
}  // namespace
