#include "settings/settings.h"

#include "settings/settings_table.h"
#include "framework/win_app.h"

namespace {
constexpr const char* kSection = "Config";

// The two pairs that share one default.
static_assert(SettingFor("MinTime").defaultValue == SettingFor("MaxTime").defaultValue);
static_assert(SettingFor("UseShapes").defaultValue == SettingFor("UseCurves").defaultValue);
}  // namespace

bool CSettings::DefaultUseAnimation() { return SettingFor("UseAnimation").defaultValue != 0; }
std::int32_t CSettings::DefaultSpeed() { return SettingFor("Speed").defaultValue; }
std::int32_t CSettings::DefaultTime() { return SettingFor("MinTime").defaultValue; }
std::int32_t CSettings::DefaultClearScreen() { return SettingFor("ClearScreen").defaultValue; }
std::int32_t CSettings::DefaultMaxColors() { return SettingFor("MaxColors").defaultValue; }
std::int32_t CSettings::DefaultUsage() { return SettingFor("UseShapes").defaultValue; }
std::int32_t CSettings::DefaultAnimation() { return SettingFor("Animation").defaultValue; }

CSettings::CSettings(CWinApp& owner) : app(owner) {
  for (const SettingRow& row : SettingRows()) {
    if (row.kind == SettingKind::Text) {
      installFolder = app.GetProfileString(kSection, row.key, "");
    } else {
      (this->*row.set)(Read(row.key, row.defaultValue));
    }
  }
}

std::int32_t CSettings::Read(const char* key, std::int32_t defaultValue) const {
  return app.GetProfileInt(kSection, key, defaultValue);
}

void CSettings::Write(const char* key, std::int32_t value) const {
  // A failed write is not reported; the record keeps the new value.
  app.WriteProfileInt(kSection, key, value);
}

void CSettings::SaveGeneral() {
  if (maxTime < minTime) maxTime = minTime;
  for (const SettingRow& row : SettingRows()) {
    if (row.page == SettingPage::General) Write(row.key, (this->*row.get)());
  }
}

void CSettings::SaveAnimation() {
  // The slider's value first, then the check box's.
  for (const char* key : {"Animation", "UseAnimation"}) {
    const SettingRow& row = *FindSetting(key);
    Write(row.key, (this->*row.get)());
  }
}
