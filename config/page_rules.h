// What the configuration pages decide, apart from their windows: which slider
// shows which setting over which range, how a stored value is shown, what the
// reset buttons show and OK stores, and which display case the Animation page
// reports. The pages call these with their own sliders; tests call them with
// stand-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CSettings;

// A page's sliders as the rules see them.
class SliderPanel {
 public:
  virtual ~SliderPanel() = default;
  // Minimum first, then maximum, without redrawing.
  virtual void SetSliderRange(int controlId, std::int32_t minimum, std::int32_t maximum) = 0;
  // With redrawing.
  virtual void SetSliderPosition(int controlId, std::int32_t position) = 0;
  virtual std::int32_t GetSliderPosition(int controlId) = 0;
};

// One slider and the setting it shows. The position is the stored value itself,
// with no scaling or reversal.
struct SliderRule {
  int controlId;
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
  std::int32_t (CSettings::*get)() const;
  void (CSettings::*set)(std::int32_t);
  const char* toolTip;
};

// The General page's seven sliders, in the order they are set up, reset and read.
std::span<const SliderRule> GeneralSliders();
const SliderRule& AnimationSlider();

// A value as its slider holds it: the nearer end of the range when it is outside.
std::int32_t SliderValue(const SliderRule& rule, std::int32_t value);
// Sets a slider up: its range, then the value, held within the range, as its position.
void SetUpSlider(SliderPanel& panel, const SliderRule& rule, std::int32_t value);
std::int32_t ReadSlider(SliderPanel& panel, const SliderRule& rule);

// The General page: the record's values, or the defaults (Reset); OK copies the
// sliders into the record and saves the general keys.
void ShowGeneralSettings(SliderPanel& panel, const CSettings& settings);
void ShowGeneralDefaults(SliderPanel& panel);
void StoreGeneralSettings(SliderPanel& panel, CSettings& settings);

// The Animation page's slider; OK stores it with the check box's flag and saves
// the animation keys.
void ShowAnimationSetting(SliderPanel& panel, const CSettings& settings);
void ShowAnimationDefault(SliderPanel& panel);
void StoreAnimationSettings(SliderPanel& panel, CSettings& settings, int useAnimationFlag);

// What the Animation page tells about colour animation on this display.
struct DisplayCase {
  int number;  // 1 to 5
  std::string text;
  // False where colour animation cannot work: the page disables its animation controls.
  bool animationControlsEnabled;
};
// Chooses by the display's bits per pixel and the platform id. DirectDraw is
// probed only for a high-colour display outside the NT family.
DisplayCase ChooseDisplayCase(std::int32_t bitsPerPixel, std::int32_t platformId,
                              const std::function<bool()>& directDrawPresent);
// Where the fifth case sends the user for DirectX.
extern const char kDirectXDownloadAddress[];
