// System services on Windows.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/platform.h"

namespace platform {

std::int32_t MilliClock() {
  // Milliseconds since the start, from the system's tick count rather than the
  // C run-time's clock: that one follows the calendar clock when it is set and
  // may stop at -1 once it passes 24.8 days. This one only wraps, after 49.7
  // days, as unsigned differences of the drawing's time rules expect. The
  // start is the first reading, which the application object makes while it
  // is constructed, before the program's other objects, and from two threads.
  static const DWORD start = GetTickCount();
  return static_cast<std::int32_t>(GetTickCount() - start);
}

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool QueryCounterFrequency(std::int64_t& ticksPerSecond) {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency)) return false;
  ticksPerSecond = frequency.QuadPart;
  return true;
}

std::int64_t QueryCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i] ? __argv[i] : "");
  return arguments;
}

const char* PathSeparator() { return "\\"; }

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ShellOpen(const std::string& path) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::optional<std::string> LoadResourceString(unsigned id) {
  char buffer[256];
  int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  if (length <= 0) return std::nullopt;
  return std::string(buffer, length);
}

std::optional<std::string> ReadOwnVersionString(const std::string& valuePath) {
  char fileName[MAX_PATH];
  if (GetModuleFileNameA(nullptr, fileName, MAX_PATH) == 0) return std::nullopt;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(fileName, &handle);
  if (size == 0) return std::nullopt;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return std::nullopt;
  std::optional<std::string> result;
  if (void* data = GlobalLock(block)) {
    char* value = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(fileName, handle, size, data) &&
        VerQueryValueA(data, valuePath.c_str(), reinterpret_cast<void**>(&value), &length) && value) {
      // The value ends at its terminating zero, or at the length given.
      std::string text;
      for (UINT i = 0; i < length && value[i] != '\0'; ++i) text += value[i];
      result = text;
    }
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return result;
}

std::int32_t GetPlatformId() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 148;
  if (!GetVersionExA(&info)) return 0;
  return static_cast<std::int32_t>(info.dwPlatformId);
}

void NotifyScreenSaverRunning(bool running) {
  BOOL previous = FALSE;
  SystemParametersInfoA(SPI_SCREENSAVERRUNNING, running ? TRUE : FALSE, &previous, 0);
}

void EnableDialog3dLook() {
  // Only systems of the Windows 95 era ship the library; elsewhere nothing happens.
  static SystemLibrary library("CTL3D32.DLL");
  using Ctl3dFunction = BOOL(WINAPI*)(HANDLE);
  HANDLE instance = GetModuleHandleA(nullptr);
  if (auto registerApp = library.FindFunction<Ctl3dFunction>("Ctl3dRegister")) {
    if (registerApp(instance)) {
      if (auto subclass = library.FindFunction<Ctl3dFunction>("Ctl3dAutoSubclass")) subclass(instance);
    }
  }
}

}  // namespace platform
