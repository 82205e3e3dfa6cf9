#include "linux/headless_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "settings/settings_table.h"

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

// The folder a picture goes to must exist and take a new file, and the path
// must not be a folder, before a long run is spent on it.
bool CanWritePicture(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    error = "cannot write " + path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write " + path + ": the folder " + folder.string() + " is not writable";
    return false;
  }
  if (fs::is_directory(file, ec)) {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    error = "cannot write " + path + ": it is not a regular file";
    return false;
  }
  if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0) {
    error = "cannot write " + path + ": the file is not writable";
    return false;
  }
  return true;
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
  static const char* const kValueOptions[] = {"--render", "--ms", "--seed", "--describe", "--depth",
                                              "--mode",   "--size", "--set"};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    std::vector<SettingOverride> overrides;
    switch (ReadSettingOption(arguments, i, overrides, error)) {
      case OptionRead::Refused: return std::nullopt;
      case OptionRead::Read:
        // The same road as --set, with the value held as the page holds it.
        for (const SettingOverride& o : overrides) {
          options.settings.emplace_back(o.row->key,
                                        o.row->kind == SettingKind::Text ? o.text : std::to_string(o.number));
        }
        continue;
      case OptionRead::NotMine: break;
    }
    bool known = false;
    for (const char* name : kValueOptions) known = known || option == name;
    if (!known) {
      error = "unknown option " + option + " (mirrowen2 --help lists the options)";
      return std::nullopt;
    }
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
      // A side of 0 makes no picture worth a run.
      if (x == std::string::npos || !ReadInt(value.substr(0, x), 1, 16384, w) ||
          !ReadInt(value.substr(x + 1), 1, 16384, h)) {
        error = "--size takes WIDTHxHEIGHT, each 1 to 16384";
        return std::nullopt;
      }
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
    } else if (option == "--set") {
      auto equals = value.find('=');
      std::string key = value.substr(0, equals);
      const SettingRow* row = equals == std::string::npos ? nullptr : FindSetting(key);
      if (row == nullptr) {
        error = "--set takes Key=Value with a settings key such as Speed=20";
        return std::nullopt;
      }
      std::string setting = value.substr(equals + 1);
      if (row->kind != SettingKind::Text && !ReadInt(setting, kInt32Min, 0xFFFFFFFFLL, number)) {
        error = "--set " + key + " takes a 32-bit number";
        return std::nullopt;
      }
      options.settings.emplace_back(key, setting);
    } else {
      error = "bad value for " + option + ": " + value;
      return std::nullopt;
    }
  }
  if (options.renderPath.empty() && options.describe == 0) {
    error = "give --render FILE.png or --describe K";
    return std::nullopt;
  }
  if (!options.renderPath.empty() && !CanWritePicture(options.renderPath, error)) return std::nullopt;
  return options;
}
