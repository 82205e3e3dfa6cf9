// The options of the host program's headless renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linux/setting_options.h"

struct HeadlessOptions {
  std::string renderPath;              // --render FILE.png
  std::int32_t milliseconds = 20000;   // --ms T
  std::optional<std::int32_t> seed;    // --seed S
  int width = 800;                     // --size WxH
  int height = 600;
  int depth = 32;                      // --depth 8|32
  bool saverMode = true;               // --mode saver|preview
  // --set Key=Value and the setting options (--speed N ...), in the order given
  std::vector<SettingOverride> settings;
  int describe = 0;                    // --describe K
};

// True when the arguments ask for the headless renderer at all.
bool WantsHeadless(const std::vector<std::string>& arguments);
// Reads the options; on a mistake returns nothing and says why in error.
std::optional<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string>& arguments, std::string& error);
