/*
 * Ties each slider to a setting through constant rules and moves values both ways between a panel
 * and the settings record. Showing clamps a value and sets the slider; storing reads the sliders
 * back, clamps again, calls the setters and then saves once. Showing and resetting leave the
 * record alone, so nothing changes there until a store function runs. Apart from that, the display
 * depth, platform and DirectDraw probe are turned into one of five cases for the Animation page.
 */
#include "config/page_rules.h"

#include <algorithm>
#include <string_view>

#include "settings/settings.h"
#include "settings/settings_table.h"
#include "resources/resource.h"

namespace {
constexpr std::int32_t kPlatformNt = 2;

// A slider over a setting: range, default and accessors from the settings table.
constexpr SliderRule Slider(int controlId, std::string_view key, const char* toolTip) {
  // The constexpr tables below evaluate this at compile time, so a key whose lookup is no constant
  // expression stops the build.
  const SettingRow& row = SettingFor(key);
  return {controlId, row.minimum, row.maximum, row.defaultValue, row.get, row.set, toolTip};
}

constexpr SliderRule kGeneralSliders[] = {
    Slider(IDC_SPEED, "Speed", "Slide to the right slow to down the drawing speed"),
    Slider(IDC_MIN_TIME, "MinTime", "Sets the minimum time a particular shape is drawn, up to 5 minutes"),
    Slider(IDC_MAX_TIME, "MaxTime", "Sets the maximum time a particular shape is drawn, up to 5 minutes"),
    Slider(IDC_MAX_COLORS, "MaxColors", "Controls how many colors used to draw a shape"),
    Slider(IDC_CLEAR_SCREEN, "ClearScreen", "Controls how often the screen is cleared"),
    Slider(IDC_USE_SHAPES, "UseShapes", "How often to use triangles, squares etc"),
    Slider(IDC_USE_CURVES, "UseCurves", "How often to use curved lines rather than straight"),
};

constexpr SliderRule kAnimationSlider =
    Slider(IDC_ANIMATION, "Animation", "Slide completely to the left to turn animation off");
}  // namespace

const char kDirectXDownloadAddress[] = "https://www.microsoft.com/en-us/download/details.aspx?id=35";

std::span<const SliderRule> GeneralSliders() { return kGeneralSliders; }

const SliderRule& AnimationSlider() { return kAnimationSlider; }

// With a range of 1 to 10, 0 becomes 1, 25 becomes 10 and 7 stays 7. The minimum must not exceed
// the maximum, or std::clamp is undefined.
std::int32_t SliderValue(const SliderRule& rule, std::int32_t value) {
  return std::clamp(value, rule.minimum, rule.maximum);
}

void SetUpSlider(SliderPanel& panel, const SliderRule& rule, std::int32_t value) {
  // The range goes first, since a slider still holding an earlier range could cut the new position
  // to it.
  panel.SetSliderRange(rule.controlId, rule.minimum, rule.maximum);
  panel.SetSliderPosition(rule.controlId, SliderValue(rule, value));
}

std::int32_t ReadSlider(SliderPanel& panel, const SliderRule& rule) {
  // The slider holds its position within the range; a slider that did not
  // still stores a value of the range.
  return SliderValue(rule, panel.GetSliderPosition(rule.controlId));
}

void ShowGeneralSettings(SliderPanel& panel, const CSettings& settings) {
  for (const SliderRule& rule : kGeneralSliders) SetUpSlider(panel, rule, (settings.*rule.get)());
}

void ShowGeneralDefaults(SliderPanel& panel) {
  for (const SliderRule& rule : kGeneralSliders) SetUpSlider(panel, rule, rule.defaultValue);
}

void StoreGeneralSettings(SliderPanel& panel, CSettings& settings) {
  // Every setter runs before the single save below, so the save sees the complete set of values.
  for (const SliderRule& rule : kGeneralSliders) (settings.*rule.set)(ReadSlider(panel, rule));
  settings.SaveGeneral();
}

void ShowAnimationSetting(SliderPanel& panel, const CSettings& settings) {
  SetUpSlider(panel, kAnimationSlider, settings.GetAnimation());
}

void ShowAnimationDefault(SliderPanel& panel) { SetUpSlider(panel, kAnimationSlider, kAnimationSlider.defaultValue); }

// The slider's value is stored even when the flag is 0, so turning animation off keeps the chosen
// amount.
void StoreAnimationSettings(SliderPanel& panel, CSettings& settings, int useAnimationFlag) {
  settings.SetAnimation(ReadSlider(panel, kAnimationSlider));
  settings.SetUseAnimation(useAnimationFlag != 0);
  settings.SaveAnimation();
}

// The order of the tests matters: depth decides before platform. At 8 bits the result is case 2 on
// any platform; at 16 bits, platform 2 gives case 3 without a probe, and platform 1 gives case 4
// or 5.
DisplayCase ChooseDisplayCase(std::int32_t bitsPerPixel, std::int32_t platformId,
                              const std::function<bool()>& directDrawPresent) {
  if (bitsPerPixel < 8) {
    return {1,
            "The system has detected that you are running in less than 256 color mode, color animation will be "
            "not be used.",
            false};
  }
  if (bitsPerPixel == 8) {
    return {2,
            "The system has detected that you are running in 256 color mode, and the amount of color animation "
            "will be controlled by the slider below.",
            true};
  }
  if (platformId == kPlatformNt) {
    return {3, "Color animation from High or True Color Mode using dynamic change of display mode is available.",
            true};
  }
  // An empty function counts as DirectDraw being absent; calling it would throw
  // std::bad_function_call.
  if (directDrawPresent && directDrawPresent()) {
    return {4,
            "Mirrowen has detected that you are running in High Color or True Color mode, and have DirectX "
            "installed, so color animation can be used. How often it is used is controlled by the slider below. "
            "If Mirrowen does not work correctly using DirectX, disable the use of animation below.",
            true};
  }
  // The std::string starts the concatenation because a literal and a character array cannot be
  // added with +.
  return {5,
          std::string("Mirrowen has detected that you are running in High Color or True Color mode, but DirectX "
                      "has not been found, so color animation will not be used. The DirectX drivers are available "
                      "from Microsoft (") +
              kDirectXDownloadAddress + ") or some other download sites.",
          false};
}
