// Controls of the host backend that only tests, the fuzz targets and the
// benchmarks use: records of what the program asked of the system, fakes of
// the system's parts (clock, libraries, services, display modes) and faults
// planted in them. The shipped programs never include this header.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_control.h"
#include "platform/platform.h"

namespace platform::host {

// ---- Records for tests ----
// The records below (palette animations, library use, running notices, message
// boxes, property sheets, display-mode calls) are kept only while a test has
// switched them on. The program itself never turns them on, so nothing it
// does grows a list that only a test would empty.
void RecordCalls(bool on);
bool IsRecordingCalls();

// ---- Clock ----
// A fake clock returns its value and then advances by stepPerRead on every read.
void UseFakeClock(std::int32_t startMilliseconds, std::int32_t stepPerRead);
bool IsClockFake();
void UseRealClock();
void SetFakeCalendarSeconds(std::optional<std::int64_t> seconds);
// Replaces the high-resolution counter: nothing means the machine has none.
struct FakeCounter {
  std::int64_t frequency = 0;
  std::int64_t value = 0;
};
void UseFakeCounter(std::optional<FakeCounter> counter, bool available = true);
void SetFakeCounterValue(std::int64_t value);
void UseRealCounter();

// ---- System libraries ----
// A fake library: its exports by name. Loading a name that was not installed fails.
void InstallFakeLibrary(const std::string& fileName, std::map<std::string, void*> exports);
void RemoveFakeLibraries();
struct LibraryEvent {
  std::string fileName;
  std::string what;  // "load", "load-failed", "find <name>", "unload"
};
std::vector<LibraryEvent>& LibraryEvents();
// MPR.DLL with a stand-in for the system's password change under the export
// name given (another name than PwdChangePasswordA: the library without it),
// and every call made of it since, with what it was given.
struct PasswordChangeCall {
  std::string provider;
  WindowHandle owner;
  std::uint32_t reserved1, reserved2;
};
void InstallFakePasswordChange(const std::string& exportName = "PwdChangePasswordA");
std::vector<PasswordChangeCall>& PasswordChangeCalls();

// ---- System services ----
void SetPlatformId(std::int32_t id);
std::vector<bool>& ScreenSaverNotices();
// Replaces the desktop's opener; it gets the path and says whether it started.
void UseShellOpener(std::function<bool(const std::string& path)> opener);
struct MessageBoxRecord {
  WindowHandle owner;
  std::string text;
  std::string caption;
  MessageIcon icon;
};
std::vector<MessageBoxRecord>& MessageBoxes();
std::vector<PropertySheetDesc>& PropertySheets();

// ---- Windows ----
void SetForegroundWindow(WindowHandle window);
void RemoveForeignWindows();
DisplayKind Display();

// Changes the display's kind while windows show on it, as a mode switch does:
// every window gets a device of the new kind.
void SwitchDisplayKind(DisplayKind kind);

// How the emulated display answers the two ways of switching its mode, and
// every call made of them, in order.
struct DisplayModeFakes {
  bool settingsReadable = true;
  std::int32_t testResult = 0;    // DISP_CHANGE_SUCCESSFUL
  std::int32_t changeResult = 0;
  bool directDrawPresent = true;
  bool directDrawModeReadable = true;
  std::uint32_t directDrawBits = 32;
  bool cooperativeLevelWorks = true;
  bool setModeWorks = true;
  std::vector<std::string> calls;
};
DisplayModeFakes& DisplayModes();

// A window's style and extended style as it was created with them; zeros for none.
std::pair<std::uint32_t, std::uint32_t> WindowStyles(WindowHandle window);

// Every AnimatePalette call while recording: palette, start, count.
struct AnimateCall {
  GdiObject palette;
  int start;
  int count;
};
std::vector<AnimateCall>& AnimatePaletteCalls();
// Makes every later CreatePen or CreatePalette fail (return 0), as a system
// short of resources would; false, false puts them back.
void FailGdiCreation(bool pens, bool palettes);

// ---- The message queue ----
// Sends the message during the n-th non-removing peek from now (1 = the next),
// as a message from another thread would arrive.
void SendDuringPeek(int nthPeek, WindowHandle window, std::uint32_t message, std::uintptr_t wParam = 0,
                    std::intptr_t lParam = 0);
// Runs an action during the n-th non-removing peek from now, as another
// thread's work (destroying the window, say) would happen inside a peek.
void DuringPeek(int nthPeek, std::function<void()> action);
// Counts of what the program asked of the queue.
struct QueueStats {
  std::uint64_t peeks = 0;
  std::uint64_t waits = 0;
  std::uint64_t paints = 0;
  std::uint64_t drawsOnReleasedDc = 0;  // drawing calls on a device context already given back
};
QueueStats& Stats();

// Puts every control back to its initial state, recording off.
void ResetAll();

}  // namespace platform::host
