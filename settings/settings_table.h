// The ten settings in one table: the profile key, its default, the range the
// configuration pages offer, the record's accessors, and what the Linux command
// line and the XScreenSaver settings dialog show for it. The record, the pages'
// sliders, the renderer's --set keys and the options all read it from here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "settings/settings.h"

enum class SettingKind { Number, Flag, Text };
enum class SettingPage { General, Animation, None };

struct SettingRow {
  const char* key;
  SettingKind kind;
  SettingPage page;
  std::int32_t defaultValue;  // a flag's as 1 or 0; the text's default is empty
  std::int32_t minimum;       // the range the page offers
  std::int32_t maximum;
  // The record's member as a 32-bit number (flags as 1 or 0); null for the text.
  std::int32_t (CSettings::*get)() const;
  void (CSettings::*set)(std::int32_t);
  const char* option;  // the command-line option, without its two dashes
  const char* label;   // the page's label, without its mnemonic
  const char* lowWord;   // the words at the slider's two ends; null for no slider
  const char* highWord;
  const char* help;    // what the value means, for the usage text
};

// In the order the record reads them.
inline constexpr SettingRow kSettingRows[] = {
    {"InstallFolder", SettingKind::Text, SettingPage::None, 0, 0, 0, nullptr, nullptr, "install-folder",
     "Install folder", nullptr, nullptr, "folder of the help document, ending in /"},
    {"UseAnimation", SettingKind::Flag, SettingPage::Animation, 1, 0, 1, &CSettings::GetUseAnimationValue,
     &CSettings::SetUseAnimationValue, "use-animation", "Use color animation", nullptr, nullptr,
     "colour cycling may be used"},
    {"Speed", SettingKind::Number, SettingPage::General, 10, 0, 100, &CSettings::GetSpeed, &CSettings::SetSpeed,
     "speed", "Speed", "Faster", "Slower", "pause between frames, in 5 ms"},
    {"MinTime", SettingKind::Number, SettingPage::General, 60, 0, 300, &CSettings::GetMinTime, &CSettings::SetMinTime,
     "min-time", "Minimum time per drawing", "Shorter", "Longer", "shortest drawing, in seconds"},
    {"MaxTime", SettingKind::Number, SettingPage::General, 60, 0, 300, &CSettings::GetMaxTime, &CSettings::SetMaxTime,
     "max-time", "Maximum time per drawing", "Shorter", "Longer", "longest drawing, in seconds"},
    {"ClearScreen", SettingKind::Number, SettingPage::General, 25, 0, 100, &CSettings::GetClearScreen,
     &CSettings::SetClearScreen, "clear-screen", "How often to clear the screen", "Never", "More often",
     "% chance of a clear between drawings"},
    {"MaxColors", SettingKind::Number, SettingPage::General, 1, -10, 10, &CSettings::GetMaxColors,
     &CSettings::SetMaxColors, "max-colors", "How many colors to use", "Fewer colors", "More colors",
     "skew of the palette's colour ramps"},
    {"UseShapes", SettingKind::Number, SettingPage::General, 50, 0, 100, &CSettings::GetUseShapes,
     &CSettings::SetUseShapes, "use-shapes", "How often to use shapes", "Never", "More often",
     "% chance of regular shapes"},
    {"UseCurves", SettingKind::Number, SettingPage::General, 50, 0, 100, &CSettings::GetUseCurves,
     &CSettings::SetUseCurves, "use-curves", "How often to use curves", "Never", "More often",
     "% chance of curves"},
    {"Animation", SettingKind::Number, SettingPage::Animation, 100, 0, 100, &CSettings::GetAnimation,
     &CSettings::SetAnimation, "animation", "How often to animate the colors", "Never", "More often",
     "% chance of colour cycling"},
};

inline constexpr std::span<const SettingRow> SettingRows() { return kSettingRows; }

// The row of a key; a key missing from the table does not compile where it is
// asked for in a constant expression.
constexpr const SettingRow& SettingFor(std::string_view key) {
  for (const SettingRow& row : kSettingRows) {
    if (key == row.key) return row;
  }
  throw "no such setting";
}

// The row of a key, or null.
constexpr const SettingRow* FindSetting(std::string_view key) {
  for (const SettingRow& row : kSettingRows) {
    if (key == row.key) return &row;
  }
  return nullptr;
}
