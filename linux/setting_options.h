// The command-line options that set one of the ten settings for one run, over
// what the settings file holds: --speed N and the others of the settings table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linux/option_reader.h"

class CSettings;
struct SettingRow;

struct SettingOverride {
  const SettingRow* row;
  std::int32_t number = 0;  // numbers and flags
  std::string text;         // the folder
};

// One option of a row: a number or the text with its value; a flag twice, as
// --name (1) and --no-name (0).
struct SettingOption {
  OptionSpec spec;
  const SettingRow* row;
  std::int32_t flagValue;
};
// The options of every row of the settings table, in its order.
const std::vector<SettingOption>& SettingOptions();

// Reads the value of one of them. A number outside the page's range is held at
// the nearer end, as the page holds it; a malformed one is refused with the
// reason in error.
bool ReadSettingOption(const SettingOption& option, const std::string& typed, const std::string& value,
                       std::vector<SettingOverride>& overrides, std::string& error);

// Puts the overrides into the record, in the order given; nothing is saved.
void ApplySettingOverrides(CSettings& settings, const std::vector<SettingOverride>& overrides);

// The usage lines of the setting options.
std::string SettingOptionsUsage();
