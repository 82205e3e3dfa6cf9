// Controls of the host backend that tests and the Linux runner use to stand in
// for the parts of a Windows machine the program talks to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// The millisecond clock follows real time unless a fake clock is set. A fake
// clock returns its value and then advances by stepPerRead on every read.
void UseFakeClock(std::int32_t startMilliseconds, std::int32_t stepPerRead);
// A simulated clock for drawing without waiting: every read costs the given
// microseconds, and waits move the clock on to their end at once.
void UseSimulatedClock(std::int32_t startMilliseconds, std::int32_t microsecondsPerRead);
bool IsClockFake();
// Moves a fake clock on (by more than half the 32-bit clock if need be).
void AdvanceFakeClock(std::int64_t milliseconds);
// The fake clock's time without counting as a read.
std::int32_t FakeClockNow();
// The real clock, reading 0 at the program's start.
void UseRealClock();
// Makes the real clock read the given milliseconds now and go on from there
// (wrapping as the 32-bit clock does), until UseRealClock or ResetAll.
void SetRealClockBase(std::uint32_t milliseconds);
void SetFakeCalendarSeconds(std::optional<std::int64_t> seconds);
// Replaces the high-resolution counter: nothing means the machine has none.
struct FakeCounter {
  std::int64_t frequency = 0;
  std::int64_t value = 0;
};
void UseFakeCounter(std::optional<FakeCounter> counter, bool available = true);
void SetFakeCounterValue(std::int64_t value);
void UseRealCounter();

// ---- Profile ----
// Key names compare without regard to case, as the registry's do.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Where profile values live: a text file (the default, under the per-user
// configuration folder) or memory.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  struct Value {
    bool isText = false;
    std::uint32_t number = 0;
    std::string text;
  };
  using Values = std::map<std::string, Value, NoCaseLess>;
  // The values of one section, creating the section, empty, when it is missing.
  virtual const Values& Open(const ProfileSection& where) = 0;
  // Creates or replaces one value; false when it could not be stored.
  virtual bool Write(const ProfileSection& where, const std::string& key, const Value& value) = 0;
};

class MemoryProfileStore : public ProfileStore {
 public:
  const Values& Open(const ProfileSection& where) override;
  bool Write(const ProfileSection& where, const std::string& key, const Value& value) override;
  // Whether a section exists, and its values (null when it does not).
  bool HasSection(const ProfileSection& where) const;
  const Values* Section(const ProfileSection& where) const;
  // Puts a value of any type in place, as another program could.
  void Put(const ProfileSection& where, const std::string& key, const Value& value);
  // Makes every later write fail (a full disk, a locked key).
  bool failWrites = false;
  // The keys written, in order.
  std::vector<std::string> writes;

 private:
  std::map<std::string, Values> sections;
};

// An INI file, read as the Windows profile functions read theirs: "[Section]"
// headings and "Key=Value" lines, names without regard to case, spaces around
// "=" and at the ends of lines ignored, the first section and key of a name
// the one that counts; "Key=123" is a number, "Key=\"text\"" a text. Reading
// never changes the file. Opening a section creates the file, holding just
// its heading, where there is none; a write changes or adds its one line and
// keeps every other byte, through a symbolic link into its target. A file
// that cannot be read, is not a regular file or is larger than kMaxBytes reads
// as empty, is named in one warning on standard error and is never written.
class FileProfileStore : public ProfileStore {
 public:
  static constexpr long kMaxBytes = 64 * 1024;
  explicit FileProfileStore(std::string path);
  const Values& Open(const ProfileSection& where) override;
  bool Write(const ProfileSection& where, const std::string& key, const Value& value) override;
  // The section's values, creating nothing.
  const Values& Read(const ProfileSection& where);
  const std::string& Path() const { return path; }

 private:
  enum class FileState { Missing, Read, Unusable };
  FileState Load();
  void Warn(const std::string& why);
  void WarnIfNotSettings(const ProfileSection& where);
  std::string path;
  std::string text;  // the file as last read
  Values values;     // of the section last asked for
  bool warned = false;
};

// The profile file of the current user: $XDG_CONFIG_HOME (else ~/.config)
// /<company>/<application>.ini.
std::string DefaultProfilePath(const std::string& company, const std::string& application);
// Null restores the per-user file store.
void UseProfileStore(ProfileStore* store);

// ---- System libraries ----
// A fake library: its exports by name. Loading a name that was not installed fails.
void InstallFakeLibrary(const std::string& fileName, std::map<std::string, void*> exports);
void RemoveFakeLibraries();
struct LibraryEvent {
  std::string fileName;
  std::string what;  // "load", "load-failed", "find <name>", "unload"
};
std::vector<LibraryEvent>& LibraryEvents();

// ---- System services ----
void SetPlatformId(std::int32_t id);
void SetArguments(std::vector<std::string> arguments);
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
// A window of another program, as far as the program can see it.
void AddForeignWindow(WindowHandle window, Rect client);
void SetForegroundWindow(WindowHandle window);
void RemoveForeignWindows();

// The display the program's windows show on: an 8-bit palette device with the
// 20 static colours, or direct colour at 32 bits per pixel.
enum class DisplayKind { Palette8, Direct32 };
void SetDisplay(DisplayKind kind, int width, int height);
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

class SoftDevice;
// The device that shows a window's client area, or null.
SoftDevice* WindowDevice(WindowHandle window);
// A window's style and extended style as it was created with them; zeros for none.
std::pair<std::uint32_t, std::uint32_t> WindowStyles(WindowHandle window);
// Changes a window's size as a user or the system would (sends the size message
// and invalidates the window).
void ResizeWindow(WindowHandle window, int width, int height);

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
// An outside source of events (a real display): Poll takes what has arrived
// without blocking, posting it as messages; Wait blocks until something
// arrives or the milliseconds pass. The queue calls them when it looks and
// when it would otherwise sleep.
struct EventSource {
  std::function<void()> poll;
  std::function<void(int milliseconds)> wait;
};
void SetEventSource(EventSource source);
// Sends the message during the n-th non-removing peek from now (1 = the next),
// as a message from another thread would arrive.
void SendDuringPeek(int nthPeek, WindowHandle window, std::uint32_t message, std::uintptr_t wParam = 0,
                    std::intptr_t lParam = 0);
// Runs an action during the n-th non-removing peek from now, as another
// thread's work (destroying the window, say) would happen inside a peek.
void DuringPeek(int nthPeek, std::function<void()> action);
// Makes the message wait in the queue once the clock reaches the time.
void PostAtTime(std::int32_t milliseconds, WindowHandle window, std::uint32_t message,
                std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
// Counts of what the program asked of the queue.
struct QueueStats {
  std::uint64_t peeks = 0;
  std::uint64_t waits = 0;
  std::uint64_t paints = 0;
  std::uint64_t drawsOnReleasedDc = 0;  // drawing calls on a device context already given back
};
QueueStats& Stats();
// Takes and dispatches what the queue holds (posted, due, then paint) until it
// is empty, at most maxMessages; returns how many were dispatched.
int PumpMessages(int maxMessages = 1000000);

// Puts every control back to its initial state, recording off.
void ResetAll();

}  // namespace platform::host
