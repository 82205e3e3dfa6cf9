// The command-line options that set one of the ten settings for one run, over
// what the settings file holds: --speed N and the others of the settings table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSettings;
struct SettingRow;

struct SettingOverride {
  const SettingRow* row;
  std::int32_t number = 0;  // numbers and flags
  std::string text;         // the folder
};

enum class OptionRead { NotMine, Read, Refused };

// Reads the option at arguments[i] if it is a setting option, and its value
// (moving i past it). A number outside the page's range is held at the nearer
// end, as the page holds it; a malformed one is refused with the reason in error.
OptionRead ReadSettingOption(const std::vector<std::string>& arguments, std::size_t& i,
                             std::vector<SettingOverride>& overrides, std::string& error);

// Puts the overrides into the record, in the order given; nothing is saved.
void ApplySettingOverrides(CSettings& settings, const std::vector<SettingOverride>& overrides);

// The usage lines of the setting options.
std::string SettingOptionsUsage();
