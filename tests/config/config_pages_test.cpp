#include <gtest/gtest.h>

#include <memory>

#include "config/config_prop.h"
#include "config/page_rules.h"
#include "platform/host/dialogs_control.h"
#include "host_fixture.h"

namespace {
namespace host = platform::host;

constexpr platform::WindowHandle kPageWindows[] = {0x501, 0x502, 0x503};
constexpr const char* kGeneralKeys[] = {"Speed",     "MinTime",   "MaxTime",  "ClearScreen",
                                        "MaxColors", "UseShapes", "UseCurves"};

// Plays the platform's sheet: a page's window is made the first time its tab
// shows, leaving a page or pressing OK sends kill-active to it, and OK then
// asks every page to apply, as a sheet that did not keep track would; Cancel
// resets the pages that were made.
class SheetDriver {
 public:
  explicit SheetDriver(CConfigProp& sheet) : pages{&sheet.generalPage, &sheet.animationPage, &sheet.infoPage} {}
  void Show(int index) {
    if (current >= 0) Events(current).OnPageKillActive();
    current = index;
    if (!made[index]) {
      made[index] = true;
      Events(index).OnPageInit(kPageWindows[index]);
    }
  }
  void Ok() {
    Events(current).OnPageKillActive();
    for (int i = 0; i < 3; ++i) Events(i).OnPageApply();
  }
  void Cancel() {
    for (int i = 0; i < 3; ++i) {
      if (made[i]) Events(i).OnPageReset();
    }
  }
  // A command from a control of a page, as its dialog would send it.
  void Command(int index, int controlId, std::uint32_t code) {
    std::intptr_t result = 0;
    Events(index).OnPageMessage(kPageWindows[index], platform::dlg::Command,
                                (std::uintptr_t{code} << 16) | static_cast<std::uint16_t>(controlId),
                                static_cast<std::intptr_t>(platform::GetDialogItem(kPageWindows[index], controlId)),
                                result);
  }
  platform::DialogPageEvents& Events(int index) { return *pages[index]; }

 private:
  CPropertyPage* pages[3];
  bool made[3] = {false, false, false};
  int current = -1;
};

class ConfigPagesTest : public WorldTest {
 protected:
  void PrepareWorld() override { host::ResetDialogs(); }
  void LeaveWorld() override {
    driver.reset();
    sheet.reset();
    host::ResetDialogs();
  }
  // Reads the settings as the configuration mode does, and makes the sheet.
  SheetDriver& Open() {
    app = &world->App();
    sheet = std::make_unique<CConfigProp>(*app, "Mirrowen Screensaver", nullptr, 0);
    driver = std::make_unique<SheetDriver>(*sheet);
    driver->Show(0);
    return *driver;
  }
  // On the host every id of a page names a control, made when first used.
  static host::FakeControl& Control(int page, int id) {
    platform::GetDialogItem(kPageWindows[page], id);
    return *host::FindControl(kPageWindows[page], id);
  }
  static std::int32_t Slider(int id) { return Control(0, id).sliderPosition; }

  CSaverApp* app = nullptr;
  std::unique_ptr<CConfigProp> sheet;
  std::unique_ptr<SheetDriver> driver;
};

TEST_F(ConfigPagesTest, GeneralSlidersOpenAtTheStoredValuesHeldInRangeAndOkStoresThem) {
  struct Case {
    const char* key;
    std::uint32_t stored;
    int slider;
    std::int32_t shown;
  };
  const Case cases[] = {{"Speed", 500, IDC_SPEED, 100},
                        {"MaxColors", static_cast<std::uint32_t>(-25), IDC_MAX_COLORS, -10},
                        {"ClearScreen", 0xFFFFFFFFu, IDC_CLEAR_SCREEN, 0},
                        {"UseShapes", 100, IDC_USE_SHAPES, 100},
                        {"UseCurves", 0x80000000u, IDC_USE_CURVES, 0}};
  for (const auto& c : cases) PutInt(c.key, c.stored);
  PutText("MinTime", "soon");  // of the wrong type: the default
  SheetDriver& sheetDriver = Open();
  for (const auto& c : cases) EXPECT_EQ(Slider(c.slider), c.shown) << c.key;
  EXPECT_EQ(Slider(IDC_MIN_TIME), 60);
  EXPECT_EQ(Slider(IDC_MAX_TIME), 60);
  // The range is set before the position, which would otherwise be held in the old range.
  EXPECT_EQ(Control(0, IDC_MIN_TIME).sliderCalls, (std::vector<std::string>{"range", "position"}));

  sheetDriver.Ok();
  for (const auto& c : cases) EXPECT_EQ(StoredInt(c.key), c.shown) << c.key;
  EXPECT_EQ(StoredInt("MinTime"), 60);
  EXPECT_EQ(StoredInt("MaxTime"), 60);
}

TEST_F(ConfigPagesTest, OkRaisesTheMaximumTimeToTheMinimum) {
  SheetDriver& sheetDriver = Open();
  host::MoveSlider(kPageWindows[0], IDC_MIN_TIME, 200);
  host::MoveSlider(kPageWindows[0], IDC_MAX_TIME, 100);
  sheetDriver.Ok();
  EXPECT_EQ(StoredInt("MinTime"), 200);
  EXPECT_EQ(StoredInt("MaxTime"), 200);
  EXPECT_EQ(Slider(IDC_MAX_TIME), 100);  // the slider is not moved to show it
}

TEST_F(ConfigPagesTest, ResetThenOkStoresTheDefaults) {
  const std::pair<const char*, std::int32_t> stored[] = {
      {"Speed", 3},     {"MinTime", 7},   {"MaxTime", 9},   {"ClearScreen", 0}, {"MaxColors", -4},
      {"UseShapes", 1}, {"UseCurves", 2}, {"Animation", 5}, {"UseAnimation", 0}};
  for (const auto& [key, value] : stored) PutInt(key, static_cast<std::uint32_t>(value));
  SheetDriver& sheetDriver = Open();
  sheetDriver.Command(0, IDC_RESET, platform::dlg::ButtonClicked);
  sheetDriver.Show(1);
  sheetDriver.Command(1, IDC_RESET, platform::dlg::ButtonClicked);
  EXPECT_TRUE(profile.writes.empty());
  sheetDriver.Ok();
  const std::pair<const char*, std::int32_t> defaults[] = {
      {"Speed", 10},     {"MinTime", 60},   {"MaxTime", 60},    {"ClearScreen", 25}, {"MaxColors", 1},
      {"UseShapes", 50}, {"UseCurves", 50}, {"Animation", 100}, {"UseAnimation", 1}};
  for (const auto& [key, value] : defaults) EXPECT_EQ(StoredInt(key), value) << key;
}

TEST_F(ConfigPagesTest, ResetThenCancelChangesNothing) {
  PutInt("Speed", 3);
  PutInt("UseAnimation", 0);
  SheetDriver& sheetDriver = Open();
  sheetDriver.Command(0, IDC_RESET, platform::dlg::ButtonClicked);
  sheetDriver.Show(1);
  sheetDriver.Command(1, IDC_RESET, platform::dlg::ButtonClicked);
  sheetDriver.Cancel();
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(app->settings->GetSpeed(), 3);
  EXPECT_FALSE(app->settings->GetUseAnimation());
}

TEST_F(ConfigPagesTest, OkWritesOnlyThePagesThatWereShown) {
  PutInt("Animation", 150);
  PutInt("UseAnimation", 7);
  Open().Ok();
  std::vector<std::string> general(std::begin(kGeneralKeys), std::end(kGeneralKeys));
  EXPECT_EQ(profile.writes, general);
  EXPECT_EQ(StoredInt("Animation"), 150);
  EXPECT_EQ(StoredInt("UseAnimation"), 7);
}

TEST_F(ConfigPagesTest, AnimationPageStoresItsSliderAndCheckBox) {
  struct Case {
    std::uint32_t animation, useAnimation;
    bool untick;
    std::int32_t storedAnimation, storedUse;
  };
  const Case cases[] = {{150, 7, false, 100, 1}, {40, 1, true, 40, 0}, {0xFFFFFFFFu, 0, false, 0, 0}};
  for (const auto& c : cases) {
    ResetWorld();
    PutInt("Animation", c.animation);
    PutInt("UseAnimation", c.useAnimation);
    SheetDriver& sheetDriver = Open();
    sheetDriver.Show(1);
    EXPECT_EQ(Control(1, IDC_USE_ANIMATION).checked, c.useAnimation != 0);
    EXPECT_EQ(Control(1, IDC_ANIMATION).sliderPosition, c.storedAnimation);
    if (c.untick) host::SetControlChecked(kPageWindows[1], IDC_USE_ANIMATION, false);
    // Back to General: the check box was read on leaving the page.
    sheetDriver.Show(0);
    sheetDriver.Ok();
    EXPECT_EQ(StoredInt("Animation"), c.storedAnimation) << c.animation;
    EXPECT_EQ(StoredInt("UseAnimation"), c.storedUse) << c.useAnimation;
  }
}

TEST_F(ConfigPagesTest, AnimationPageShowsItsDisplayCase) {
  struct Case {
    std::int32_t bits;
    std::int32_t platformId;
    bool directDraw;
    bool enabled;
    int probes;
  };
  const Case cases[] = {{4, 2, true, false, 0},  {8, 1, false, true, 0},  {32, 2, false, true, 0},
                        {16, 1, true, true, 1},  {32, 1, false, false, 1}};
  const int animationControls[] = {IDC_USE_ANIMATION, IDC_ANIMATION, IDC_ANIMATION_LABEL, IDC_STATIC, IDC_RESET};
  for (const auto& c : cases) {
    ResetWorld();
    host::SetBitsPerPixel(c.bits);
    host::SetPlatformId(c.platformId);
    host::SetDirectDrawAvailable(c.directDraw);
    PutInt("Animation", 30);
    PutInt("UseAnimation", 1);
    SheetDriver& sheetDriver = Open();
    sheetDriver.Show(1);
    const std::string label = std::to_string(c.bits) + " bits, platform " + std::to_string(c.platformId);
    EXPECT_EQ(Control(1, IDC_ANIMATION_INFO).text,
              ChooseDisplayCase(c.bits, c.platformId, [&] { return c.directDraw; }).text)
        << label;
    for (int id : animationControls) EXPECT_EQ(Control(1, id).enabled, c.enabled) << label << ", control " << id;
    EXPECT_TRUE(Control(1, IDC_ANIMATION_INFO).enabled);
    EXPECT_EQ(host::DirectDrawProbes(), c.probes) << label;
    // Disabled controls still hold the loaded values, which OK writes back.
    sheetDriver.Ok();
    EXPECT_EQ(StoredInt("Animation"), 30) << label;
    EXPECT_EQ(StoredInt("UseAnimation"), 1) << label;
  }
}

TEST_F(ConfigPagesTest, EveryPageAddsItsTooltips) {
  SheetDriver& sheetDriver = Open();
  sheetDriver.Show(1);
  sheetDriver.Show(2);
  struct Tool {
    int page;
    int control;
    std::string text;
  };
  const Tool expected[] = {
      {0, IDC_SPEED, "Slide to the right slow to down the drawing speed"},
      {0, IDC_MIN_TIME, "Sets the minimum time a particular shape is drawn, up to 5 minutes"},
      {0, IDC_MAX_TIME, "Sets the maximum time a particular shape is drawn, up to 5 minutes"},
      {0, IDC_MAX_COLORS, "Controls how many colors used to draw a shape"},
      {0, IDC_CLEAR_SCREEN, "Controls how often the screen is cleared"},
      {0, IDC_USE_SHAPES, "How often to use triangles, squares etc"},
      {0, IDC_USE_CURVES, "How often to use curved lines rather than straight"},
      {0, IDC_RESET, "Resets all the above controls to their default settings"},
      {1, IDC_USE_ANIMATION, "Select this to animate the colors"},
      {1, IDC_ANIMATION, "Slide completely to the left to turn animation off"},
      {2, IDC_WEB_ADDRESS, "Click here to go to Tolvane's web site"},
  };
  ASSERT_EQ(host::Tools().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& tool = host::Tools()[i];
    const platform::WindowHandle page = kPageWindows[expected[i].page];
    EXPECT_EQ(tool.control, platform::GetDialogItem(page, expected[i].control)) << expected[i].text;
    EXPECT_EQ(tool.text, expected[i].text);
    EXPECT_EQ(tool.parent, page);
    EXPECT_EQ(host::ToolTips()[tool.toolTip], page);
  }
  EXPECT_EQ(host::ToolTips().size(), 3u);  // one tooltip control per page
}

TEST_F(ConfigPagesTest, InformationPageShowsTitleAndWebAddress) {
  SheetDriver& sheetDriver = Open();
  sheetDriver.Show(2);
  EXPECT_EQ(Control(2, IDC_INFO_TITLE).text, "Mirrowen Screensaver v2.2.0.2");
  EXPECT_EQ(Control(2, IDC_INFO_TEXT).text, "");
  EXPECT_EQ(Control(2, IDC_WEB_ADDRESS).text, "www.tolvane.example");
}

TEST_F(ConfigPagesTest, OnlyTheWebAddressIsBlue) {
  SheetDriver& sheetDriver = Open();
  sheetDriver.Show(2);
  struct Case {
    int control;
    std::uint32_t kind;
    bool blue;
  };
  const Case cases[] = {{IDC_WEB_ADDRESS, platform::dlg::CtlColorStatic, true},
                        {IDC_WEB_ADDRESS, platform::dlg::CtlColorEdit, false},
                        {IDC_INFO_TITLE, platform::dlg::CtlColorStatic, false},
                        {IDC_INFO_TEXT, platform::dlg::CtlColorStatic, false},
                        {IDC_HELP_BUTTON, platform::dlg::CtlColorButton, false}};
  platform::DcHandle dc = 0x900;
  for (const auto& c : cases) {
    ++dc;
    std::intptr_t brush = 0;
    const bool handled = sheetDriver.Events(2).OnPageMessage(
        kPageWindows[2], platform::dlg::CtlColorFirst + c.kind, dc,
        static_cast<std::intptr_t>(platform::GetDialogItem(kPageWindows[2], c.control)), brush);
    EXPECT_TRUE(handled);
    EXPECT_EQ(brush, static_cast<std::intptr_t>(host::kDefaultControlBrush));
    EXPECT_EQ(host::TextColors().count(dc) == 1 && host::TextColors()[dc] == 0x00FF0000u, c.blue)
        << "control " << c.control << ", kind " << c.kind;
  }
}

TEST_F(ConfigPagesTest, EachClickOnTheWebAddressOpensItAndHandsTheFocusToHelp) {
  SheetDriver& sheetDriver = Open();
  sheetDriver.Show(2);
  const platform::WindowHandle help = platform::GetDialogItem(kPageWindows[2], IDC_HELP_BUTTON);
  for (std::size_t clicks = 1; clicks <= 2; ++clicks) {
    sheetDriver.Command(2, IDC_WEB_ADDRESS, platform::dlg::EditSetFocus);
    EXPECT_EQ(host::FocusedControl(), help);
    EXPECT_EQ(host::OpenedWebAddresses(), std::vector<std::string>(clicks, "https://www.tolvane.example/"));
  }
}

TEST_F(ConfigPagesTest, EveryHelpButtonLaunchesTheHelpDocument) {
  SheetDriver& sheetDriver = Open();
  for (int page = 0; page < 3; ++page) {
    sheetDriver.Show(page);
    sheetDriver.Command(page, IDC_HELP_BUTTON, platform::dlg::ButtonClicked);
    ASSERT_EQ(host::MessageBoxes().size(), static_cast<std::size_t>(page + 1));
    EXPECT_EQ(host::MessageBoxes().back().text,
              "Sorry, could not find help file mirrowen.htm. It may be installed in another folder.");
  }
  EXPECT_TRUE(profile.writes.empty());
}
}  // namespace
