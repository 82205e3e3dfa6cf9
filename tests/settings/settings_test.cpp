#include <gtest/gtest.h>

#include "settings/settings.h"
#include "framework/win_app.h"
#include "host_fixture.h"

namespace {
class SettingsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    app.SetRegistryKey("Tolvane");
  }
  CWinApp app{"Mirrowen2"};
};

TEST_F(SettingsTest, MissingValuesReadAsDefaults) {
  CSettings settings(app);
  EXPECT_TRUE(settings.GetUseAnimation());
  EXPECT_EQ(settings.GetSpeed(), 10);
  EXPECT_EQ(settings.GetMinTime(), 60);
  EXPECT_EQ(settings.GetMaxTime(), 60);
  EXPECT_EQ(settings.GetClearScreen(), 25);
  EXPECT_EQ(settings.GetMaxColors(), 1);
  EXPECT_EQ(settings.GetUseShapes(), 50);
  EXPECT_EQ(settings.GetUseCurves(), 50);
  EXPECT_EQ(settings.GetAnimation(), 100);
  EXPECT_EQ(settings.GetInstallFolder(), "");
  // Reading creates the section but writes nothing into it.
  ASSERT_TRUE(profile.HasSection(Config()));
  EXPECT_TRUE(profile.Section(Config())->empty());
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(SettingsTest, DefaultQueriesMatchTheMissingValues) {
  EXPECT_TRUE(CSettings::DefaultUseAnimation());
  CSettings settings(app);
  EXPECT_EQ(CSettings::DefaultSpeed(), settings.GetSpeed());
  EXPECT_EQ(CSettings::DefaultTime(), settings.GetMinTime());
  EXPECT_EQ(CSettings::DefaultClearScreen(), settings.GetClearScreen());
  EXPECT_EQ(CSettings::DefaultMaxColors(), settings.GetMaxColors());
  EXPECT_EQ(CSettings::DefaultUsage(), settings.GetUseCurves());
  EXPECT_EQ(CSettings::DefaultAnimation(), settings.GetAnimation());
}

TEST_F(SettingsTest, StoredValuesAreUsedUnchecked) {
  PutInt("Speed", 500);
  PutInt("MinTime", 90);
  PutInt("MaxTime", 30);  // a pair in the wrong order is not put right on reading
  PutInt("ClearScreen", 0xFFFFFFFF);
  PutInt("MaxColors", 0x80000000);
  PutInt("UseShapes", 0);
  PutInt("UseCurves", 100);
  PutInt("Animation", 7);
  PutInt("UseAnimation", 0);
  PutText("InstallFolder", "C:\\Program Files\\Mirrowen2\\");
  CSettings settings(app);
  EXPECT_EQ(settings.GetSpeed(), 500);
  EXPECT_EQ(settings.GetMinTime(), 90);
  EXPECT_EQ(settings.GetMaxTime(), 30);
  EXPECT_EQ(settings.GetClearScreen(), -1);
  EXPECT_EQ(settings.GetMaxColors(), -2147483647 - 1);
  EXPECT_EQ(settings.GetUseShapes(), 0);
  EXPECT_EQ(settings.GetUseCurves(), 100);
  EXPECT_EQ(settings.GetAnimation(), 7);
  EXPECT_FALSE(settings.GetUseAnimation());
  EXPECT_EQ(settings.GetInstallFolder(), "C:\\Program Files\\Mirrowen2\\");
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeReadAsDefaults) {
  PutText("Speed", "fast");
  PutText("UseAnimation", "0");
  PutInt("InstallFolder", 12);
  CSettings settings(app);
  EXPECT_EQ(settings.GetSpeed(), 10);
  EXPECT_TRUE(settings.GetUseAnimation());
  EXPECT_EQ(settings.GetInstallFolder(), "");
}

TEST_F(SettingsTest, SaveGeneralRaisesMaxTimeAndWritesItsSevenKeysInOrder) {
  PutInt("MinTime", 90);
  PutInt("MaxTime", 30);
  PutText("InstallFolder", "D:\\");
  CSettings settings(app);
  settings.SaveGeneral();
  EXPECT_EQ(settings.GetMaxTime(), 90);
  EXPECT_EQ(StoredInt("MinTime"), 90);
  EXPECT_EQ(StoredInt("MaxTime"), 90);
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Speed", "MinTime", "MaxTime", "ClearScreen", "MaxColors",
                                                      "UseShapes", "UseCurves"}));
  EXPECT_EQ(StoredInt("Animation"), std::nullopt);
  EXPECT_EQ(CSettings(app).GetInstallFolder(), "D:\\");
}

TEST_F(SettingsTest, SaveGeneralKeepsAnOrderedPair) {
  CSettings settings(app);
  settings.SetMinTime(-5);  // signed comparison
  settings.SetMaxTime(20);
  settings.SaveGeneral();
  EXPECT_EQ(StoredInt("MinTime"), -5);
  EXPECT_EQ(StoredInt("MaxTime"), 20);
}

TEST_F(SettingsTest, SaveAnimationWritesTwoKeys) {
  PutInt("UseAnimation", 7);
  CSettings settings(app);
  EXPECT_TRUE(settings.GetUseAnimation());
  settings.SetAnimation(42);
  settings.SaveAnimation();
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Animation", "UseAnimation"}));
  EXPECT_EQ(StoredInt("UseAnimation"), 1);
  EXPECT_EQ(StoredInt("Animation"), 42);
  settings.SetUseAnimation(false);
  settings.SaveAnimation();
  EXPECT_EQ(StoredInt("UseAnimation"), 0);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheRecordAndTheStore) {
  PutInt("Speed", 20);
  CSettings settings(app);
  settings.SetSpeed(70);
  profile.failWrites = true;
  settings.SaveGeneral();
  EXPECT_EQ(settings.GetSpeed(), 70);
  EXPECT_EQ(StoredInt("Speed"), 20);
}
}  // namespace
