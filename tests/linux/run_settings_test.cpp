#include "linux/run_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/saver_app.h"
#include "host_fixture.h"
#include "linux/x11_options.h"
#include "settings/settings.h"

namespace {
namespace fs = std::filesystem;

// A settings file of the user's own, under a configuration folder of the test's.
class RunSettingsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    folder = fs::temp_directory_path() / ("mirrowen2-run-settings-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ini = folder / "Tolvane" / "Mirrowen2.ini";
  }
  void TearDown() override {
    EndRunSettings();
    if (saved) {
      setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(folder);
    HostTest::TearDown();
  }
  void WriteIni(const std::string& text) {
    fs::create_directories(ini.parent_path());
    std::ofstream(ini) << text;
  }
  std::string IniText() const {
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder, ini;
  std::optional<std::string> saved;
};

TEST_F(RunSettingsTest, TheDesktopRunsReadTheFileTheDaemonsRunsTheDialogsDefaults) {
  const std::string file = "[Config]\nSpeed=100\nMaxColors=-3\nUseAnimation=0\n";
  WriteIni(file);
  const struct {
    SettingsSource source;
    std::vector<std::string> args;
    std::int32_t speed, maxColors;
    bool useAnimation;
  } cases[] = {
      {SettingsSource::File, {}, 100, -3, false},
      // The .xml's defaults: Speed 10, colours 1, colour cycling on.
      {SettingsSource::Defaults, {}, 10, 1, true},
      // What the dialog passes wins over either.
      {SettingsSource::Defaults, {"--max-colors", "5"}, 10, 5, true},
      {SettingsSource::File, {"--speed", "20", "--use-animation"}, 20, -3, true},
  };
  for (const auto& c : cases) {
    std::string error;
    auto options = ParseX11Options(c.args, std::nullopt, error);
    ASSERT_TRUE(options) << error;
    CSaverApp app;
    ReadRunSettings(app, c.source, options->settings);
    ASSERT_NE(app.settings, nullptr);
    EXPECT_EQ(app.settings->GetSpeed(), c.speed) << testing::PrintToString(c.args);
    EXPECT_EQ(app.settings->GetMaxColors(), c.maxColors) << testing::PrintToString(c.args);
    EXPECT_EQ(app.settings->GetUseAnimation(), c.useAnimation) << testing::PrintToString(c.args);
    EndRunSettings();
  }
  EXPECT_EQ(IniText(), file);
}

TEST_F(RunSettingsTest, AMissingFileStaysMissing) {
  for (SettingsSource source : {SettingsSource::File, SettingsSource::Defaults}) {
    CSaverApp app;
    ReadRunSettings(app, source, {});
    EXPECT_EQ(app.settings->GetSpeed(), 10);
    EndRunSettings();
  }
  EXPECT_FALSE(fs::exists(folder));
}
}  // namespace
