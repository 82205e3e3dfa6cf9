#include "linux/setting_options.h"

#include <algorithm>
#include <cstdio>

#include "settings/settings.h"
#include "settings/setting_number.h"
#include "settings/settings_table.h"

namespace {
std::string Dashed(const SettingRow& row) { return std::string("--") + row.option; }
}  // namespace

const std::vector<SettingOption>& SettingOptions() {
  static const std::vector<SettingOption> options = [] {
    std::vector<SettingOption> list;
    for (const SettingRow& row : SettingRows()) {
      if (row.kind == SettingKind::Flag) {
        list.push_back({{row.option, false}, &row, 1});
        list.push_back({{std::string("no-") + row.option, false}, &row, 0});
      } else {
        list.push_back({{row.option, true}, &row, 0});
      }
    }
    return list;
  }();
  return options;
}

bool ReadSettingOption(const SettingOption& option, const std::string& typed, const std::string& value,
                       std::vector<SettingOverride>& overrides, std::string& error) {
  const SettingRow& row = *option.row;
  switch (row.kind) {
    case SettingKind::Flag: overrides.push_back({&row, option.flagValue, {}}); return true;
    case SettingKind::Text: overrides.push_back({&row, 0, value}); return true;
    case SettingKind::Number: break;
  }
  std::int64_t number = 0;
  if (!ReadSettingNumber(value, number)) {
    error = typed + " takes a whole number from " + std::to_string(row.minimum) + " to " +
            std::to_string(row.maximum) + ", not '" + value + "'";
    return false;
  }
  overrides.push_back({&row, static_cast<std::int32_t>(std::clamp<std::int64_t>(number, row.minimum, row.maximum)), {}});
  return true;
}

void ApplySettingOverrides(CSettings& settings, const std::vector<SettingOverride>& overrides) {
  for (const SettingOverride& o : overrides) {
    if (o.row->kind == SettingKind::Text) {
      settings.SetInstallFolder(o.text);
    } else {
      (settings.*o.row->set)(o.number);
    }
  }
}

std::string SettingOptionsUsage() {
  std::string text;
  char line[256];
  for (const SettingRow& row : SettingRows()) {
    std::string name = Dashed(row);
    switch (row.kind) {
      case SettingKind::Number:
        std::snprintf(line, sizeof line, "  %-23s %s %d to %d, default %d: %s\n", (name + " N").c_str(), row.key,
                      row.minimum, row.maximum, row.defaultValue, row.help);
        break;
      case SettingKind::Flag:
        std::snprintf(line, sizeof line, "  %-23s %s on, the default: %s\n  %-23s %s off\n", name.c_str(), row.key,
                      row.help, ("--no-" + std::string(row.option)).c_str(), row.key);
        break;
      case SettingKind::Text:
        // The help document's folder serves the Windows program's Help
        // buttons only: the option is still taken, but not offered here.
        continue;
    }
    text += line;
  }
  return text;
}
