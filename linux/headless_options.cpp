#include "linux/headless_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "linux/option_reader.h"
#include "linux/x11_options.h"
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
  if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0) {
    error = "cannot write " + path + ": the file is not writable";
    return false;
  }
  return true;
}
}  // namespace

namespace {
// The renderer's own options, each with its value; the setting options follow them.
const char* const kHeadlessOptions[] = {"render", "ms", "seed", "describe", "depth", "mode", "size", "set"};
constexpr std::size_t kOwnCount = sizeof kHeadlessOptions / sizeof kHeadlessOptions[0];

std::vector<OptionSpec> Specs() {
  std::vector<OptionSpec> specs;
  for (const char* name : kHeadlessOptions) specs.push_back({name, true});
  for (const SettingOption& o : SettingOptions()) specs.push_back(o.spec);
  return specs;
}

// One of the renderer's own options and its value.
bool ReadOwnOption(HeadlessOptions& options, const std::string& name, const std::string& typed,
                   const std::string& value, std::string& error) {
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  std::int64_t number = 0;
  if (name == "render") {
    options.renderPath = value;
  } else if (name == "ms" && ReadInt(value, 0, kInt32Max, number)) {
    options.milliseconds = static_cast<std::int32_t>(number);
  } else if (name == "seed" && ReadInt(value, kInt32Min, kInt32Max, number)) {
    options.seed = static_cast<std::int32_t>(number);
  } else if (name == "describe" && ReadInt(value, 1, 100000, number)) {
    options.describe = static_cast<int>(number);
  } else if (name == "depth" && (value == "8" || value == "32")) {
    options.depth = value == "8" ? 8 : 32;
  } else if (name == "mode" && (value == "saver" || value == "preview")) {
    options.saverMode = value == "saver";
  } else if (name == "size") {
    auto x = value.find('x');
    std::int64_t w = 0, h = 0;
    // A side of 0 makes no picture worth a run.
    if (x == std::string::npos || !ReadInt(value.substr(0, x), 1, 16384, w) ||
        !ReadInt(value.substr(x + 1), 1, 16384, h)) {
      error = typed + " takes WIDTHxHEIGHT, each 1 to 16384";
      return false;
    }
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
  } else if (name == "set") {
    auto equals = value.find('=');
    std::string key = value.substr(0, equals);
    const SettingRow* row = equals == std::string::npos ? nullptr : FindSetting(key);
    if (row == nullptr) {
      error = typed + " takes Key=Value with a settings key such as Speed=20";
      return false;
    }
    std::string setting = value.substr(equals + 1);
    if (row->kind == SettingKind::Text) {
      options.settings.push_back({row, 0, setting});
      return true;
    }
    if (!ReadInt(setting, kInt32Min, 0xFFFFFFFFLL, number)) {
      error = typed + " " + key + " takes a 32-bit number";
      return false;
    }
    // As the file would hold it: a 32-bit value, read back as signed.
    options.settings.push_back({row, static_cast<std::int32_t>(static_cast<std::uint32_t>(number)), {}});
  } else {
    error = "bad value for " + typed + ": " + value;
    return false;
  }
  return true;
}
}  // namespace

bool WantsHeadless(const std::vector<std::string>& arguments) {
  // Any way of writing --render or --describe, wherever it stands: whether the
  // rest is right is for the renderer to judge. A beginning of a name that the
  // display's options share names neither.
  std::vector<OptionSpec> specs = Specs();
  for (const OptionSpec& spec : X11OptionSpecs()) specs.push_back(spec);
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    const std::size_t start = argument[1] == '-' ? 2 : 1;
    const std::string name = argument.substr(start, argument.find('=') - start);
    const OptionSpec* meant = nullptr;
    int begun = 0;
    for (const OptionSpec& spec : specs) {
      if (spec.name == name) {
        meant = &spec;
        begun = 1;
        break;
      }
      if (!name.empty() && spec.name.compare(0, name.size(), name) == 0) {
        meant = &spec;
        ++begun;
      }
    }
    if (begun == 1 && (meant->name == "render" || meant->name == "describe")) return true;
  }
  return false;
}

std::optional<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string>& arguments, std::string& error) {
  HeadlessOptions options;
  const bool read = ReadOptions(
      arguments, Specs(),
      [&](std::size_t spec, const std::string& typed, const std::string& value, std::string& why) {
        if (spec < kOwnCount) return ReadOwnOption(options, kHeadlessOptions[spec], typed, value, why);
        // The same road as --set, with the value held as the page holds it.
        return ReadSettingOption(SettingOptions()[spec - kOwnCount], typed, value, options.settings, why);
      },
      error);
  if (!read) return std::nullopt;
  if (options.renderPath.empty() && options.describe == 0) {
    error = "give --render FILE.png or --describe K";
    return std::nullopt;
  }
  if (!options.renderPath.empty() && !CanWritePicture(options.renderPath, error)) return std::nullopt;
  return options;
}
