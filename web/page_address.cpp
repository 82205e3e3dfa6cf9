#include "web/page_address.h"

#include <algorithm>
#include <limits>

#include "settings/setting_number.h"
#include "settings/settings_table.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the address's encoding: "%2D" and "+" for a space.
std::string Decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ReadInRange(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return ReadSettingNumber(text, value) && value >= low && value <= high;
}

// One of the ten settings; false when the name is none of theirs. A number
// outside the page's range is held at the nearer end, as the Linux options hold it.
bool ReadSetting(const std::string& name, const std::string* value, PageOptions& options, std::string& error) {
  for (const SettingRow& row : SettingRows()) {
    const std::string option = row.option;
    if (row.kind == SettingKind::Flag && (name == option || name == "no-" + option)) {
      bool on = name == option;
      if (value != nullptr) {
        if (*value != "0" && *value != "1") {
          error = name + " takes 1 or 0, not '" + *value + "'";
          return true;
        }
        on = on == (*value == "1");
      }
      options.settings.emplace_back(row.key, on ? "1" : "0");
      return true;
    }
    if (name != option) continue;
    if (value == nullptr) {
      error = name + " needs a value (" + name + "=...)";
    } else if (row.kind == SettingKind::Text) {
      options.settings.emplace_back(row.key, *value);
    } else {
      std::int64_t number = 0;
      if (!ReadSettingNumber(*value, number)) {
        error = name + " takes a whole number from " + std::to_string(row.minimum) + " to " +
                std::to_string(row.maximum) + ", not '" + *value + "'";
      } else {
        options.settings.emplace_back(row.key, std::to_string(std::clamp<std::int64_t>(number, row.minimum, row.maximum)));
      }
    }
    return true;
  }
  return false;
}

// The page's own items; false when the name is none of theirs.
bool ReadPageItem(const std::string& name, const std::string* value, PageOptions& options, std::string& error) {
  static const char* const kNames[] = {"seed", "size", "ms", "depth", "mode", "renderer"};
  if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; })) return false;
  const std::string text = value != nullptr ? *value : std::string();
  std::int64_t number = 0;
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  if (name == "seed" && ReadInRange(text, kInt32Min, kInt32Max, number)) {
    options.seed = static_cast<std::int32_t>(number);
  } else if (name == "ms" && ReadInRange(text, 0, kInt32Max, number)) {
    options.milliseconds = static_cast<std::int32_t>(number);
  } else if (name == "depth" && (text == "8" || text == "32")) {
    options.depth = text == "8" ? 8 : 32;
  } else if (name == "mode" && (text == "saver" || text == "preview")) {
    options.saverMode = text == "saver";
  } else if (name == "renderer" && (text == "2d" || text == "webgl2")) {
    options.only2d = text == "2d";
  } else if (name == "size") {
    const std::size_t x = text.find('x');
    std::int64_t w = 0, h = 0;
    if (x != std::string::npos && ReadInRange(text.substr(0, x), 1, kPageLargestSide, w) &&
        ReadInRange(text.substr(x + 1), 1, kPageLargestSide, h)) {
      options.size = {static_cast<int>(w), static_cast<int>(h)};
    } else {
      error = "size takes WIDTHxHEIGHT, each 1 to " + std::to_string(kPageLargestSide) + ", not '" + text + "'";
    }
  } else {
    static const char* const kWants[] = {"a whole 32-bit number", "", "a whole number of milliseconds from 0",
                                         "8 or 32", "saver or preview", "2d or webgl2"};
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; }) - std::begin(kNames));
    error = name + " takes " + kWants[at] + ", not '" + text + "'";
  }
  return true;
}
}  // namespace

PageOptions ReadPageAddress(const std::string& query, const std::function<void(const std::string&)>& warning) {
  PageOptions options;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string item = query.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string name = Decoded(item.substr(0, equals));
    const std::string value = equals == std::string::npos ? std::string() : Decoded(item.substr(equals + 1));
    const std::string* given = equals == std::string::npos ? nullptr : &value;
    std::string error;
    if (!ReadSetting(name, given, options, error) && !ReadPageItem(name, given, options, error)) {
      error = "unknown setting '" + name + "'";
    }
    if (!error.empty()) warning("mirrowen2: ignored in the page's address: " + error);
  }
  return options;
}
