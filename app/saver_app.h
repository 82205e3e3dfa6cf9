// The application object: turns the command line into a run mode, owns the
// process-wide objects and undoes at the end what full-screen saving changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/random.h"
#include "framework/win_app.h"
#include "platform/platform.h"

class CSettings;
class CDrawingWnd;
class CSaverWnd;
class CPattern;
class CWnd;

// The one pattern being drawn, or null. The paint handler replaces it; the
// application object deletes the last one.
extern CPattern* currentPattern;

enum RunMode : std::int32_t {
  ModeNone = 0,
  ModeChangePassword = 1,
  ModePreview = 3,
  ModeConfigure = 4,
  ModeSaver = 5,
};

class CSaverApp : public CWinApp {
 public:
  // Seeds the generator, reads the trace switch and measures the machine speed
  // factor for about a quarter of a second: first, or beside the drawing where
  // the platform lets it (speedFactor may then be read once SpeedFactorKnown).
  CSaverApp();
  ~CSaverApp() override;

  bool InitInstance() override;
  int ExitInstance() override;

  // Runs the configuration sheet modally, owned by the given window or none.
  void ShowConfigProp(CWnd* owner);
  bool IsTraceEnabled() const { return traceEnabled; }
  // Whether the speed measurement has ended, so speedFactor holds its result.
  bool SpeedFactorKnown() const;

  // Opens the help document in the user's browser, or says why it cannot.
  void LaunchHelp();
  // The ProductVersion of the program's version information with spaces
  // dropped and commas turned to dots; empty when there is none.
  std::string GetProductVersion();
  // 0 Win32s, 1 the Windows 95 family, 2 the NT family.
  std::int32_t GetPlatformId();
  // A stop-icon message box with the caption "Error", owned by the foreground window.
  void ShowErrorBox(const std::string& text);

  CRandom random;
  CSettings* settings;
  CDrawingWnd* drawingWindow;
  CSaverWnd* saverWindow;
  std::int32_t mode;
  float speedFactor;
  bool traceEnabled;

 private:
  std::unique_ptr<platform::SideTask> speedMeasurement;
  void ChangePassword(platform::WindowHandle owner);
  void StartPreview(platform::WindowHandle host);
  void StartFullScreen();
  // Ends the run at once with a failure code, when a drawing window cannot be had.
  void EndRun();
};

// The application object as the rest of the program reaches it.
CSaverApp& SaverApp();

// The machine speed factor from a count of clock reads in a quarter second:
// count / 200, at least 1.0, truncated to two decimals.
float SpeedFactorFromCount(std::uint32_t count);
