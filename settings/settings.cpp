#include "settings/settings.h"

#include "framework/win_app.h"

namespace {
constexpr const char* kSection = "Config";
}

CSettings::CSettings(CWinApp& owner) : app(owner) {
  installFolder = app.GetProfileString(kSection, "InstallFolder", "");
  useAnimation = Read("UseAnimation", DefaultUseAnimation() ? 1 : 0) != 0;
  speed = Read("Speed", DefaultSpeed());
  minTime = Read("MinTime", DefaultTime());
  maxTime = Read("MaxTime", DefaultTime());
  clearScreen = Read("ClearScreen", DefaultClearScreen());
  maxColors = Read("MaxColors", DefaultMaxColors());
  useShapes = Read("UseShapes", DefaultUsage());
  useCurves = Read("UseCurves", DefaultUsage());
  animation = Read("Animation", DefaultAnimation());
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
  Write("Speed", speed);
  Write("MinTime", minTime);
  Write("MaxTime", maxTime);
  Write("ClearScreen", clearScreen);
  Write("MaxColors", maxColors);
  Write("UseShapes", useShapes);
  Write("UseCurves", useCurves);
}

void CSettings::SaveAnimation() {
  Write("Animation", animation);
  Write("UseAnimation", useAnimation ? 1 : 0);
}
