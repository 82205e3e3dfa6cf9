// The platform seam: everything the program asks of the operating system.
// The core and the framework call only these; platform/win32 and platform/host
// implement them, one of the two chosen at link time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Calling convention of functions that the system exports from its libraries.
#if defined(_WIN32)
#define MW_SYSAPI __stdcall
#else
#define MW_SYSAPI
#endif

namespace platform {

// An opaque window handle: the value of a native window handle, or 0 for none.
using WindowHandle = std::uintptr_t;

// ---- Time --------------------------------------------------------------------
// Wall-clock milliseconds since the program started.
std::int32_t MilliClock();
// Calendar time in whole seconds since 1970.
std::int64_t CalendarSeconds();
// The high-resolution counter; false when the machine has none.
bool QueryCounterFrequency(std::int64_t& ticksPerSecond);
std::int64_t QueryCounter();

// ---- Environment and process ----------------------------------------------------
std::optional<std::string> GetEnv(const char* name);
// The command-line arguments after the program name.
std::vector<std::string> CommandLineArguments();
// Separator between a folder and a file name.
const char* PathSeparator();
// True when anything (file or folder) exists under the path.
bool PathExists(const std::string& path);
// Opens a document with the desktop's default program; false on failure.
bool ShellOpen(const std::string& path);
// A string of the program's string table, or nothing.
std::optional<std::string> LoadResourceString(unsigned id);
// A string value of the program file's own version information, looked up by
// its full path, for instance "\\StringFileInfo\\040904b0\\ProductVersion".
std::optional<std::string> ReadOwnVersionString(const std::string& valuePath);
// The operating system's platform id: 0 Win32s, 1 the Windows 95 family, 2 NT.
std::int32_t GetPlatformId();
// Tells the system that a screen saver starts (true) or stops (false) running.
void NotifyScreenSaverRunning(bool running);
// Turns on the three-dimensional look of dialog controls where the system offers it.
void EnableDialog3dLook();

// ---- Registry profile -------------------------------------------------------------
// One section of the per-user profile: Software\<company>\<application>\<section>.
struct ProfileSection {
  std::string company;
  std::string application;
  std::string section;
};
// A stored value of the wanted type, or nothing when it is missing or of another
// type. Reading opens the section for reading, which creates it, empty.
std::optional<std::uint32_t> ProfileReadInt(const ProfileSection& where, const std::string& key);
std::optional<std::string> ProfileReadString(const ProfileSection& where, const std::string& key);
// Creates or replaces a 32-bit integer value; false when it could not be written.
bool ProfileWriteInt(const ProfileSection& where, const std::string& key, std::uint32_t value);

// ---- Files ---------------------------------------------------------------------------
// A file opened for writing at its end; closed when the object goes.
class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Creates the file, truncating any old one.
  bool Create(const std::string& path);
  // Opens an existing file and moves to its end; false when there is none.
  bool OpenExisting(const std::string& path);
  bool Write(const std::string& bytes);
  bool IsOpen() const { return handle_ != nullptr; }
  void Close();

 private:
  void* handle_ = nullptr;
};

// ---- System libraries -------------------------------------------------------------
// A library of the system, loaded from the system directory only (never from the
// current folder or the program's folder), and unloaded when the object goes.
class SystemLibrary {
 public:
  explicit SystemLibrary(const char* fileName);
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool IsLoaded() const { return module_ != nullptr; }
  // The address of an export, or null.
  void* Find(const char* exportName) const;
  template <class Function>
  Function FindFunction(const char* exportName) const {
    return reinterpret_cast<Function>(Find(exportName));
  }

 private:
  void* module_ = nullptr;
};

// ---- Windows and the message loop ---------------------------------------------------------
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
bool IsWindow(WindowHandle window);
bool GetClientRect(WindowHandle window, Rect& rect);
WindowHandle GetForegroundWindow();
// Asks the message loop of this thread to end with the given exit code.
void PostQuitMessage(int exitCode);
// Runs the thread's message loop until the quit message; returns its exit code.
int RunMessageLoop();

// ---- Message boxes ------------------------------------------------------------------------
enum class MessageIcon { None, Stop };
void ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                    MessageIcon icon);

// ---- Property sheets ----------------------------------------------------------------------------
// What a page hears from its sheet.
class PropertyPageEvents {
 public:
  virtual ~PropertyPageEvents() = default;
  // The page's window was made: the first time its tab is shown.
  virtual void OnPageInit(WindowHandle page) = 0;
  // The page is left, or OK was pressed while it showed; false keeps it showing.
  virtual bool OnPageKillActive() = 0;
  // OK: sent to every page whose window was made, in tab order.
  virtual void OnPageApply() = 0;
  // Cancel.
  virtual void OnPageReset() = 0;
};
struct PropertyPageDesc {
  unsigned templateId = 0;  // the page's dialog template in the program's resources
  PropertyPageEvents* events = nullptr;
};
struct PropertySheetDesc {
  WindowHandle owner = 0;
  std::string caption;
  unsigned startPage = 0;
  std::vector<PropertyPageDesc> pages;
};
// Sets the text of a control of a dialog or page; false when there is no such control.
bool SetDialogItemText(WindowHandle dialog, int controlId, const std::string& text);
// Shows a modal property sheet with OK and Cancel only; true when the user
// pressed OK, false on Cancel or when the sheet could not be shown.
bool RunPropertySheet(const PropertySheetDesc& sheet);

}  // namespace platform
