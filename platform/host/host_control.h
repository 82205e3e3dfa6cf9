// Controls of the host backend that the Linux runners use to stand in for the
// parts of a Windows machine the program talks to: the simulated clock of the
// headless renderer, where the settings live, the command line, the display
// and its windows' devices, and the message queue fed by a real display.
// What only tests use (records, fakes of the system's parts, faults) is in
// test_control.h.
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

// ---- Clock ----
// The millisecond clock follows real time unless a fake or simulated clock is set.
// A simulated clock for drawing without waiting: every read costs the given
// microseconds, and waits move the clock on to their end at once.
void UseSimulatedClock(std::int32_t startMilliseconds, std::int32_t microsecondsPerRead);
// Moves a fake clock on.
void AdvanceFakeClock(std::int32_t milliseconds);
// The fake clock's time without counting as a read.
std::int32_t FakeClockNow();
// A seed for the application's generator when none is given: the calendar
// seconds mixed with the process id and the monotonic clock's nanoseconds, so
// that processes started in the same second (one hack on each monitor) differ.
// Under a fake calendar, the calendar alone, as the generator seeds itself.
std::int32_t ProcessSeed();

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
// never changes the file, and never makes one where there is none; a write
// makes it where it is missing, and otherwise changes or adds its one line and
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

// ---- System services ----
void SetArguments(std::vector<std::string> arguments);

// ---- Windows ----
// A window of another program, as far as the program can see it.
void AddForeignWindow(WindowHandle window, Rect client);

// The display the program's windows show on: an 8-bit palette device with the
// 20 static colours, or direct colour at 32 bits per pixel.
enum class DisplayKind { Palette8, Direct32 };
void SetDisplay(DisplayKind kind, int width, int height);

class SoftDevice;
// The device that shows a window's client area, or null.
SoftDevice* WindowDevice(WindowHandle window);
// Changes a window's size as a user or the system would (sends the size message
// and invalidates the window).
void ResizeWindow(WindowHandle window, int width, int height);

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
// Makes the message wait in the queue once the clock reaches the time.
void PostAtTime(std::int32_t milliseconds, WindowHandle window, std::uint32_t message,
                std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
// Takes and dispatches what the queue holds (posted, due, then paint) until it
// is empty, at most maxMessages; returns how many were dispatched.
int PumpMessages(int maxMessages = 1000000);

}  // namespace platform::host
