#include "linux/headless_options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {
bool ReadInt(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || number < low || number > high) return false;
  value = number;
  return true;
}

const char* const kSettingKeys[] = {"Speed",     "MinTime",   "MaxTime",   "ClearScreen",  "MaxColors",
                                    "UseShapes", "UseCurves", "Animation", "UseAnimation", "InstallFolder"};

bool IsSettingKey(const std::string& key) {
  for (const char* known : kSettingKeys) {
    if (key == known) return true;
  }
  return false;
}
}  // namespace

bool WantsHeadless(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--render" || argument == "--describe") return true;
  }
  return false;
}

std::optional<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string>& arguments, std::string& error) {
  HeadlessOptions options;
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (i + 1 >= arguments.size()) {
      error = "option " + option + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    std::int64_t number = 0;
    if (option == "--render") {
      options.renderPath = value;
    } else if (option == "--ms" && ReadInt(value, 0, kInt32Max, number)) {
      options.milliseconds = static_cast<std::int32_t>(number);
    } else if (option == "--seed" && ReadInt(value, kInt32Min, kInt32Max, number)) {
      options.seed = static_cast<std::int32_t>(number);
    } else if (option == "--describe" && ReadInt(value, 1, 100000, number)) {
      options.describe = static_cast<int>(number);
    } else if (option == "--depth" && (value == "8" || value == "32")) {
      options.depth = value == "8" ? 8 : 32;
    } else if (option == "--mode" && (value == "saver" || value == "preview")) {
      options.saverMode = value == "saver";
    } else if (option == "--size") {
      auto x = value.find('x');
      std::int64_t w = 0, h = 0;
      if (x == std::string::npos || !ReadInt(value.substr(0, x), 0, 16384, w) ||
          !ReadInt(value.substr(x + 1), 0, 16384, h)) {
        error = "--size takes WIDTHxHEIGHT, each 0 to 16384";
        return std::nullopt;
      }
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
    } else if (option == "--set") {
      auto equals = value.find('=');
      std::string key = value.substr(0, equals);
      if (equals == std::string::npos || !IsSettingKey(key)) {
        error = "--set takes Key=Value with a settings key such as Speed=20";
        return std::nullopt;
      }
      std::string setting = value.substr(equals + 1);
      if (key != "InstallFolder" && !ReadInt(setting, kInt32Min, 0xFFFFFFFFLL, number)) {
        error = "--set " + key + " takes a 32-bit number";
        return std::nullopt;
      }
      options.settings.emplace_back(key, setting);
    } else {
      error = "unknown option or bad value: " + option + " " + value;
      return std::nullopt;
    }
  }
  if (options.renderPath.empty() && options.describe == 0) {
    error = "give --render FILE.png or --describe K";
    return std::nullopt;
  }
  return options;
}
