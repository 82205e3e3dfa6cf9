#include "framework/win_app.h"

#include "platform/platform.h"

namespace {
CWinApp* currentApp = nullptr;
constexpr unsigned kAppTitleStringId = 0xE000;
}  // namespace

CWinApp::CWinApp(const char* name) {
  if (name != nullptr) {
    appName = name;
  } else if (auto title = platform::LoadResourceString(kAppTitleStringId)) {
    appName = *title;
  }
  currentApp = this;
}

CWinApp::~CWinApp() {
  if (currentApp == this) currentApp = nullptr;
}

CWinApp* AfxGetApp() { return currentApp; }

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance() { return quitCode; }

int CWinApp::Run() {
  quitCode = platform::RunMessageLoop();
  return ExitInstance();
}

void CWinApp::PostQuitMessage(int exitCode) { platform::PostQuitMessage(exitCode); }

void CWinApp::SetRegistryKey(const char* company) { registryKey = company ? company : ""; }

platform::ProfileSection CWinApp::Section(const char* section) const {
  return {registryKey, appName, section};
}

int CWinApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
  auto value = platform::ProfileReadInt(Section(section), key);
  return value ? static_cast<int>(*value) : defaultValue;
}

std::string CWinApp::GetProfileString(const char* section, const char* key,
                                      const char* defaultValue) const {
  auto value = platform::ProfileReadString(Section(section), key);
  return value ? *value : std::string(defaultValue ? defaultValue : "");
}

bool CWinApp::WriteProfileInt(const char* section, const char* key, int value) const {
  return platform::ProfileWriteInt(Section(section), key, static_cast<std::uint32_t>(value));
}

int AfxWinMain(CWinApp& app, std::vector<std::string> arguments) {
  app.SetArguments(std::move(arguments));
  if (!app.InitInstance()) return app.ExitInstance();
  return app.Run();
}
