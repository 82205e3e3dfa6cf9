// The application base class: one instance per process, with start-up and
// shut-down virtuals, the per-user profile and the message loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

class CWnd;

class CWinApp {
 public:
  // The application title comes from string 0xE000 of the program's resources
  // unless a title is given.
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance();
  // The process exit code: the code of the quit message, 0 when none came.
  virtual int ExitInstance();
  // Runs the message loop until the quit message arrives.
  virtual int Run();

  // Keeps the profile under the current user's Software\<company>\<title>.
  void SetRegistryKey(const char* company);
  int GetProfileInt(const char* section, const char* key, int defaultValue) const;
  std::string GetProfileString(const char* section, const char* key,
                               const char* defaultValue) const;
  bool WriteProfileInt(const char* section, const char* key, int value) const;

  // Ends the message loop with the given code; usable before it has started.
  void PostQuitMessage(int exitCode);

  const std::string& AppName() const { return appName; }
  const std::vector<std::string>& Arguments() const { return arguments; }
  void SetArguments(std::vector<std::string> args) { arguments = std::move(args); }

  CWnd* m_pMainWnd = nullptr;

 protected:
  std::string appName;
  std::string registryKey;
  std::vector<std::string> arguments;
  int quitCode = 0;

 private:
  platform::ProfileSection Section(const char* section) const;
};

// The one application object, or null.
CWinApp* AfxGetApp();

// Runs the application object through its life: InitInstance, the message
// loop when it returns true, ExitInstance. Returns the process exit code.
int AfxWinMain(CWinApp& app, std::vector<std::string> arguments);
