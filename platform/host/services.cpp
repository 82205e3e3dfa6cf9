// System services on the host: environment, shell, resources, notices, dialogs.
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/dialogs_control.h"
#include "platform/host/test_control.h"

extern char** environ;

#ifndef MIRROWEN2_PRODUCT_VERSION
#define MIRROWEN2_PRODUCT_VERSION ""
#endif

namespace platform {
namespace {
std::vector<std::string> arguments;
std::int32_t platformId = 2;  // behaves as the NT family
std::vector<bool> notices;
std::function<bool(const std::string&)> shellOpener;
std::vector<host::MessageBoxRecord> messageBoxes;
std::vector<PropertySheetDesc> propertySheets;
bool recordingCalls = false;

// Starts the desktop's opener without a shell, the path as its only argument,
// and does not wait for it: a child starts it and ends at once, so the opener
// is adopted by init and leaves no zombie behind.
bool RunDesktopOpener(const std::string& path) {
  // A path that starts with "-" would read as an option.
  const std::string argument = (path.empty() || path[0] == '/') ? path : "./" + path;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()), nullptr};
    pid_t opener = 0;
    int failed = posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
    _exit(failed == 0 ? 0 : 127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> CommandLineArguments() { return arguments; }

const char* PathSeparator() { return "/"; }

bool PathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool ShellOpen(const std::string& path) {
  return shellOpener ? shellOpener(path) : RunDesktopOpener(path);
}

std::optional<std::string> LoadResourceString(unsigned id) {
  if (id == 0xE000) return std::string("Mirrowen2");
  return std::nullopt;
}

std::optional<std::string> ReadOwnVersionString(const std::string& valuePath) {
  if (valuePath == "\\StringFileInfo\\040904b0\\ProductVersion" && *MIRROWEN2_PRODUCT_VERSION) {
    return std::string(MIRROWEN2_PRODUCT_VERSION);
  }
  return std::nullopt;
}

std::int32_t GetPlatformId() { return platformId; }

void NotifyScreenSaverRunning(bool running) {
  if (host::IsRecordingCalls()) notices.push_back(running);
}

void EnableDialog3dLook() {}

void ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                    MessageIcon icon) {
  if (host::IsRecordingCalls()) messageBoxes.push_back({owner, text, caption, icon});
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool RunPropertySheet(const PropertySheetDesc& sheet) {
  // The host has no property sheet; the pages' rules are driven without one.
  if (host::IsRecordingCalls()) propertySheets.push_back(sheet);
  return false;
}

namespace host {
void RecordCalls(bool on) { recordingCalls = on; }
bool IsRecordingCalls() { return recordingCalls; }
void SetPlatformId(std::int32_t id) { platformId = id; }
void SetArguments(std::vector<std::string> args) { arguments = std::move(args); }
std::vector<bool>& ScreenSaverNotices() { return notices; }
void UseShellOpener(std::function<bool(const std::string&)> opener) { shellOpener = std::move(opener); }
std::vector<MessageBoxRecord>& MessageBoxes() { return messageBoxes; }
std::vector<PropertySheetDesc>& PropertySheets() { return propertySheets; }

void ResetWindows();
void ResetAll() {
  RecordCalls(false);
  UseRealClock();
  SetFakeCalendarSeconds(std::nullopt);
  UseRealCounter();
  UseProfileStore(nullptr);
  RemoveFakeLibraries();
  LibraryEvents().clear();
  platformId = 2;
  arguments.clear();
  notices.clear();
  shellOpener = nullptr;
  messageBoxes.clear();
  propertySheets.clear();
  ResetWindows();
  AnimatePaletteCalls().clear();
  FailGdiCreation(false, false);
  DisplayModes() = DisplayModeFakes{};
  ResetDialogs();
}
}  // namespace host
}  // namespace platform
