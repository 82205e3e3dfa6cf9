#include "app/saver_app.h"

#include <cmath>
#include <cstdlib>

#include "app/command_line.h"
#include "config/config_prop.h"
#include "settings/settings.h"
#include "engine/pattern.h"
#include "framework/wnd.h"
#include "platform/platform.h"
#include "window/drawing_wnd.h"
#include "window/saver_wnd.h"

namespace {
constexpr int kRunFailedExitCode = 1;

// Counts clock reads until more than 250 milliseconds have passed, or until
// asked to end early (the count is then of no use).
std::uint32_t CountClockReads(const std::atomic<bool>& cancel) {
  const std::int32_t start = platform::MilliClock();
  std::uint32_t count = 0;
  std::int64_t elapsed = 0;
  do {
    ++count;
    // The difference of the readings, which the clock's wrap leaves as it is.
    elapsed = std::llabs(static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::MilliClock()) -
                                                   static_cast<std::uint32_t>(start)));
  } while (elapsed <= 250 && !cancel.load(std::memory_order_relaxed));
  return count;
}

using PwdChangePasswordFunction = std::uint32_t(MW_SYSAPI*)(const char* provider,
                                                            platform::WindowHandle owner,
                                                            std::uint32_t reserved1,
                                                            std::uint32_t reserved2);

platform::WindowHandle HandleArgument(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return 0;
  // The number is the handle itself; negative values keep their 32-bit pattern.
  return static_cast<platform::WindowHandle>(
      static_cast<std::uint32_t>(ReadDecimal(arguments[1])));
}
}  // namespace

float SpeedFactorFromCount(std::uint32_t count) {
  float factor = static_cast<float>(count) / 200.0f;
  if (factor < 1.0f) factor = 1.0f;
  return std::trunc(factor * 100.0f) / 100.0f;
}

CSaverApp& SaverApp() { return *static_cast<CSaverApp*>(AfxGetApp()); }

CSaverApp::CSaverApp()
    : settings(nullptr),
      drawingWindow(nullptr),
      saverWindow(nullptr),
      mode(ModeNone),
      speedFactor(1.0f),
      traceEnabled(platform::GetEnv("PO").has_value() && platform::GetEnv("TOLVTEMP").has_value()) {
  // Only the screen-clearing wipes use the factor, so where the platform allows
  // it the drawing starts while it is measured.
  speedMeasurement = std::make_unique<platform::SideTask>(
      [this](const std::atomic<bool>& cancel) { speedFactor = SpeedFactorFromCount(CountClockReads(cancel)); });
}

bool CSaverApp::SpeedFactorKnown() const { return speedMeasurement == nullptr || speedMeasurement->Done(); }

CSaverApp::~CSaverApp() {
  speedMeasurement.reset();
  delete currentPattern;
  currentPattern = nullptr;
  if (saverWindow != nullptr) {
    delete saverWindow;  // the same object as drawingWindow
    saverWindow = nullptr;
    drawingWindow = nullptr;
  } else {
    delete drawingWindow;
    drawingWindow = nullptr;
  }
  delete settings;
  settings = nullptr;
}

bool CSaverApp::InitInstance() {
  platform::EnableDialog3dLook();
  ReadSettings();

  const std::vector<std::string>& args = Arguments();
  const std::string first = args.empty() ? std::string() : args[0];
  if (!args.empty() && MatchSwitch(first, "a")) {
    mode = ModeChangePassword;
    ChangePassword(HandleArgument(args));
    return false;
  }
  if (!args.empty() && MatchSwitch(first, "p")) {
    mode = ModePreview;
    StartPreview(HandleArgument(args));
    return true;
  }
  if (!args.empty() && MatchSwitch(first, "s")) {
    if (!StartDrawing(ModeSaver, {.fullScreen = true})) EndRun();
    return true;
  }
  // No argument, "c", or anything unrecognised.
  mode = ModeConfigure;
  ShowConfigProp(CWnd::FromHandle(platform::GetForegroundWindow()));
  return false;
}

int CSaverApp::ExitInstance() {
  if (mode == ModeSaver) platform::NotifyScreenSaverRunning(false);
  return CWinApp::ExitInstance();
}

void CSaverApp::ShowConfigProp(CWnd* owner) {
  CConfigProp sheet(*this, "Mirrowen Screensaver", owner, 0);
  sheet.DoModal();
}

void CSaverApp::ChangePassword(platform::WindowHandle owner) {
  platform::SystemLibrary library("MPR.DLL");
  if (!library.IsLoaded()) return;
  auto change = library.FindFunction<PwdChangePasswordFunction>("PwdChangePasswordA");
  if (change != nullptr) change("SCRSAVE", owner, 0, 0);
}

void CSaverApp::StartPreview(platform::WindowHandle host) {
  // Without a real host window there is nothing to size the preview by.
  platform::Rect area;
  if (host == 0 || !platform::IsWindow(host) || !platform::GetClientRect(host, area)) {
    EndRun();
    return;
  }
  const DrawingPlace place{.parent = CWnd::FromHandle(host),
                           .style = platform::style::Child | platform::style::Visible,
                           .area = area};
  if (!StartDrawing(ModePreview, place)) EndRun();
}

void CSaverApp::ReadSettings() {
  SetRegistryKey("Tolvane");
  settings = new CSettings(*this);
}

bool CSaverApp::StartDrawing(std::int32_t runMode, const DrawingPlace& place) {
  mode = runMode;
  if (place.fullScreen) {
    platform::NotifyScreenSaverRunning(true);
    saverWindow = new CSaverWnd(*this);
    drawingWindow = saverWindow;
    m_pMainWnd = saverWindow;
    return saverWindow->CreateFullScreen();
  }
  drawingWindow = new CDrawingWnd(*this, false);
  m_pMainWnd = drawingWindow;
  return drawingWindow->CreateDrawingWindow(0, place.style, place.area, place.parent);
}

void CSaverApp::EndRun() { PostQuitMessage(kRunFailedExitCode); }
