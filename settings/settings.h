// The user's ten settings, read from the per-user profile once at start-up.
// Only the configuration pages change them, and only through the two saves.
#pragma once

#include <cstdint>
#include <string>

class CWinApp;

class CSettings {
 public:
  // Reads every value; a missing value reads as its default.
  explicit CSettings(CWinApp& app);

  bool GetUseAnimation() const { return useAnimation; }
  // UseAnimation as the profile holds it: 1 or 0 out, anything but 0 is on in.
  std::int32_t GetUseAnimationValue() const { return useAnimation ? 1 : 0; }
  std::int32_t GetSpeed() const { return speed; }
  std::int32_t GetMinTime() const { return minTime; }
  std::int32_t GetMaxTime() const { return maxTime; }
  std::int32_t GetClearScreen() const { return clearScreen; }
  std::int32_t GetMaxColors() const { return maxColors; }
  std::int32_t GetUseShapes() const { return useShapes; }
  std::int32_t GetUseCurves() const { return useCurves; }
  std::int32_t GetAnimation() const { return animation; }
  const std::string& GetInstallFolder() const { return installFolder; }

  void SetUseAnimation(bool value) { useAnimation = value; }
  void SetUseAnimationValue(std::int32_t value) { useAnimation = value != 0; }
  void SetSpeed(std::int32_t value) { speed = value; }
  void SetMinTime(std::int32_t value) { minTime = value; }
  void SetMaxTime(std::int32_t value) { maxTime = value; }
  void SetClearScreen(std::int32_t value) { clearScreen = value; }
  void SetMaxColors(std::int32_t value) { maxColors = value; }
  void SetUseShapes(std::int32_t value) { useShapes = value; }
  void SetUseCurves(std::int32_t value) { useCurves = value; }
  void SetAnimation(std::int32_t value) { animation = value; }
  void SetInstallFolder(std::string value) { installFolder = std::move(value); }

  // The defaults of the settings table (settings/settings_table.h).
  static bool DefaultUseAnimation();
  static std::int32_t DefaultSpeed();
  static std::int32_t DefaultTime();  // both MinTime and MaxTime
  static std::int32_t DefaultClearScreen();
  static std::int32_t DefaultMaxColors();
  static std::int32_t DefaultUsage();  // both UseShapes and UseCurves
  static std::int32_t DefaultAnimation();

  // Writes the seven keys of the General page, first raising maxTime to minTime.
  void SaveGeneral();
  // Writes the two keys of the Animation page.
  void SaveAnimation();

 private:
  std::int32_t Read(const char* key, std::int32_t defaultValue) const;
  void Write(const char* key, std::int32_t value) const;

  CWinApp& app;
  bool useAnimation;
  std::int32_t speed;
  std::int32_t minTime;
  std::int32_t maxTime;
  std::int32_t clearScreen;
  std::int32_t maxColors;
  std::int32_t useShapes;
  std::int32_t useCurves;
  std::int32_t animation;
  std::string installFolder;
};
