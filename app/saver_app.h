// The application object: turns the command line into a run mode, owns the
// process-wide objects and undoes at the end what full-screen saving changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/random.h"
#include "config/page_context.h"
#include "engine/run_context.h"
#include "framework/win_app.h"
#include "platform/platform.h"

class CSettings;
class CDrawingWnd;
class CSaverWnd;
class CPattern;
class CWnd;

// Where a run shows its drawing.
struct DrawingPlace {
  // The saver window over the whole screen with its exit rules; the other
  // members are then unused.
  bool fullScreen = false;
  CWnd* parent = nullptr;  // the window a preview draws inside; none for a window of its own
  std::uint32_t style = 0;
  platform::Rect area{};
};

class CSaverApp : public CWinApp, public CRunContext, public CPageContext {
 public:
  // Seeds the generator, reads the trace switch and measures the machine speed
  // factor for about a quarter of a second: first, or beside the drawing where
  // the platform lets it (speedFactor may then be read once SpeedFactorKnown).
  CSaverApp();
  ~CSaverApp() override;

  bool InitInstance() override;
  int ExitInstance() override;

  // Reads the user's settings from the per-user profile.
  void ReadSettings();
  // Starts the drawing of a run in the given mode: makes the main window at
  // its place. False when no window could be made.
  bool StartDrawing(std::int32_t runMode, const DrawingPlace& place);

  // Runs the configuration sheet modally, owned by the given window or none.
  void ShowConfigProp(CWnd* owner);
  // What the drawing windows and their patterns read of the run.
  CRandom& Random() override { return random; }
  const CSettings& Settings() const override { return *settings; }
  float SpeedFactor() const override { return speedFactor; }
  bool IsTraceEnabled() const override { return traceEnabled; }
  bool SpeedFactorKnown() const override;
  std::int32_t Mode() const override { return mode; }
  // The record the configuration pages edit.
  CSettings& PageSettings() override { return *settings; }

  // Opens the help document in the user's browser, or says why it cannot.
  void LaunchHelp() override;
  // The ProductVersion of the program's version information with spaces
  // dropped and commas turned to dots; empty when there is none.
  std::string GetProductVersion() override;
  // 0 Win32s, 1 the Windows 95 family, 2 the NT family.
  std::int32_t GetPlatformId() override;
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
  // Ends the run at once with a failure code, when a drawing window cannot be had.
  void EndRun();
};

// The application object as the rest of the program reaches it.
CSaverApp& SaverApp();

// The machine speed factor from a count of clock reads in a quarter second:
// count / 200, at least 1.0, truncated to two decimals.
float SpeedFactorFromCount(std::uint32_t count);
