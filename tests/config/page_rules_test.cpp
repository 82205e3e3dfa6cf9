#include <gtest/gtest.h>

#include <map>

#include "settings/settings.h"
#include "config/page_rules.h"
#include "framework/win_app.h"
#include "host_fixture.h"
#include "resources/resource.h"

namespace {
// Sliders that keep whatever they are given, so only the rules hold values in range.
class RecordingPanel : public SliderPanel {
 public:
  void SetSliderRange(int id, std::int32_t minimum, std::int32_t maximum) override {
    calls.push_back("range " + std::to_string(id) + " " + std::to_string(minimum) + ".." + std::to_string(maximum));
  }
  void SetSliderPosition(int id, std::int32_t position) override {
    calls.push_back("position " + std::to_string(id) + " " + std::to_string(position));
    positions[id] = position;
  }
  std::int32_t GetSliderPosition(int id) override { return positions[id]; }

  std::vector<std::string> calls;
  std::map<int, std::int32_t> positions;
};

class PageRulesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    app.SetRegistryKey("Tolvane");
  }
  CWinApp app{"Mirrowen2"};
  RecordingPanel panel;
};

TEST_F(PageRulesTest, GeneralSlidersAreSetUpInTheirOrderWithValuesHeldInRange) {
  PutInt("Speed", 500);
  PutInt("MinTime", 200);
  PutInt("MaxTime", 100);
  PutInt("MaxColors", static_cast<std::uint32_t>(-25));
  PutInt("ClearScreen", 0x80000000u);
  PutText("UseShapes", "often");  // of the wrong type: the default
  PutInt("UseCurves", 0x7FFFFFFFu);
  CSettings settings(app);
  ShowGeneralSettings(panel, settings);
  const std::vector<std::string> expected = {
      "range 1041 0..100",   "position 1041 100", "range 1037 0..300",  "position 1037 200",
      "range 1038 0..300",   "position 1038 100", "range 1042 -10..10", "position 1042 -10",
      "range 1040 0..100",   "position 1040 0",   "range 1044 0..100",  "position 1044 50",
      "range 1045 0..100",   "position 1045 100"};
  EXPECT_EQ(panel.calls, expected);
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(PageRulesTest, ResetShowsTheDefaultsAndWritesNothing) {
  PutInt("Speed", 77);
  CSettings settings(app);
  ShowGeneralDefaults(panel);
  ShowAnimationDefault(panel);
  const std::map<int, std::int32_t> defaults = {{IDC_SPEED, 10},      {IDC_MIN_TIME, 60},   {IDC_MAX_TIME, 60},
                                                {IDC_MAX_COLORS, 1},  {IDC_CLEAR_SCREEN, 25}, {IDC_USE_SHAPES, 50},
                                                {IDC_USE_CURVES, 50}, {IDC_ANIMATION, 100}};
  EXPECT_EQ(panel.positions, defaults);
  EXPECT_EQ(settings.GetSpeed(), 77);
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(PageRulesTest, OkStoresWhatTheSlidersHoldWithinTheirRanges) {
  CSettings settings(app);
  // A slider that let a value out of its range still stores one inside it.
  panel.positions = {{IDC_SPEED, 999},     {IDC_MIN_TIME, 200},    {IDC_MAX_TIME, 100},  {IDC_MAX_COLORS, -11},
                     {IDC_CLEAR_SCREEN, 3}, {IDC_USE_SHAPES, -1}, {IDC_USE_CURVES, 64}, {IDC_ANIMATION, 101}};
  StoreGeneralSettings(panel, settings);
  StoreAnimationSettings(panel, settings, 2);
  const std::vector<std::string> order = {"Speed",     "MinTime",   "MaxTime",   "ClearScreen", "MaxColors",
                                          "UseShapes", "UseCurves", "Animation", "UseAnimation"};
  EXPECT_EQ(profile.writes, order);
  const std::map<std::string, std::int32_t> stored = {
      {"Speed", 100},    {"MinTime", 200},  {"MaxTime", 200},   {"ClearScreen", 3},  {"MaxColors", -10},
      {"UseShapes", 0}, {"UseCurves", 64}, {"Animation", 100}, {"UseAnimation", 1}};
  for (const auto& [key, value] : stored) EXPECT_EQ(StoredInt(key), value) << key;
  EXPECT_EQ(settings.GetMaxTime(), 200);
}

TEST(DisplayCaseTest, EachDisplayHasItsCase) {
  const std::string ddrawText =
      "Mirrowen has detected that you are running in High Color or True Color mode, and have DirectX installed, so "
      "color animation can be used. How often it is used is controlled by the slider below. If Mirrowen does not "
      "work correctly using DirectX, disable the use of animation below.";
  const std::string noDdrawText =
      "Mirrowen has detected that you are running in High Color or True Color mode, but DirectX has not been found, "
      "so color animation will not be used. The DirectX drivers are available from Microsoft "
      "(https://www.microsoft.com/en-us/download/details.aspx?id=35) or some other download sites.";
  const std::string lowText =
      "The system has detected that you are running in less than 256 color mode, color animation will be not be "
      "used.";
  const std::string paletteText =
      "The system has detected that you are running in 256 color mode, and the amount of color animation will be "
      "controlled by the slider below.";
  const std::string ntText =
      "Color animation from High or True Color Mode using dynamic change of display mode is available.";
  struct Case {
    std::int32_t bits;
    std::int32_t platformId;
    bool directDraw;
    int number;
    const std::string& text;
    bool enabled;
    int probes;
  };
  const Case cases[] = {
      {1, 1, true, 1, lowText, false, 0},        {4, 2, true, 1, lowText, false, 0},
      {0, 2, false, 1, lowText, false, 0},       {-5, 1, true, 1, lowText, false, 0},
      {8, 1, false, 2, paletteText, true, 0},    {8, 2, false, 2, paletteText, true, 0},
      {8, 0, false, 2, paletteText, true, 0},    {16, 2, false, 3, ntText, true, 0},
      {32, 2, true, 3, ntText, true, 0},         {16, 1, true, 4, ddrawText, true, 1},
      {24, 0, true, 4, ddrawText, true, 1},      {32, 1, false, 5, noDdrawText, false, 1},
      {15, 7, false, 5, noDdrawText, false, 1},  {9, -1, false, 5, noDdrawText, false, 1},
  };
  for (const auto& c : cases) {
    int probes = 0;
    const DisplayCase shown = ChooseDisplayCase(c.bits, c.platformId, [&] {
      ++probes;
      return c.directDraw;
    });
    const std::string label = std::to_string(c.bits) + " bits, platform " + std::to_string(c.platformId);
    EXPECT_EQ(shown.number, c.number) << label;
    EXPECT_EQ(shown.text, c.text) << label;
    EXPECT_EQ(shown.animationControlsEnabled, c.enabled) << label;
    EXPECT_EQ(probes, c.probes) << label;
  }
}
}  // namespace
