// The platform seam: everything the program asks of the operating system.
// The core and the framework call only these; platform/win32 and platform/host
// implement them, one of the two chosen at link time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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

// ---- Start-up work beside the drawing ----------------------------------------
// Start-up work whose result only later drawing needs. Where the platform lets
// it overlap the drawing, it runs on a thread of its own; otherwise the
// constructor runs it to its end, so the start-up keeps its order.
class SideTask {
 public:
  // The work is handed a flag that asks it to end early.
  explicit SideTask(std::function<void(const std::atomic<bool>& cancel)> work);
  // Asks the work to end early and waits for it.
  ~SideTask();
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Whether the work has ended; what it wrote may be read from then on.
  bool Done() const;
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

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
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Messages and styles the program uses, with the platform's numbers.
namespace msg {
constexpr std::uint32_t Create = 0x0001, Destroy = 0x0002, Size = 0x0005, Activate = 0x0006,
                        Paint = 0x000F, Close = 0x0010, Quit = 0x0012, ActivateApp = 0x001C,
                        SetCursor = 0x0020, MouseActivate = 0x0021, NcDestroy = 0x0082, NcActivate = 0x0086, KeyDown = 0x0100,
                        SysKeyDown = 0x0104, SysCommand = 0x0112, MouseMove = 0x0200, LButtonDown = 0x0201,
                        RButtonDown = 0x0204, MButtonDown = 0x0207, User = 0x0400;
}  // namespace msg
namespace style {
constexpr std::uint32_t Child = 0x40000000, Visible = 0x10000000, Popup = 0x80000000,
                        ClipSiblings = 0x04000000, ClipChildren = 0x02000000;
constexpr std::uint32_t ExTopmost = 0x00000008, ExNoActivate = 0x08000000;
constexpr std::uint32_t ClassHRedraw = 0x0002, ClassVRedraw = 0x0001;
}  // namespace style

// What a window of the program hears: every message sent or dispatched to it.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual std::intptr_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) = 0;
};

// Registers a window class once; returns its name. The cursor is a resource id of
// the program, or 0 for none.
std::string RegisterWindowClass(std::uint32_t classStyle, unsigned cursorResource);
// Creates a window whose messages go to the events object; 0 on failure. The
// creation message arrives before this returns.
WindowHandle CreateWindowEx(std::uint32_t extendedStyle, const std::string& className, std::uint32_t style,
                            const Rect& placement, WindowHandle parent, WindowEvents* events);
bool DestroyWindow(WindowHandle window);
std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);
bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
bool InvalidateRect(WindowHandle window, bool erase);
// Whether a message for the window is waiting, without taking it out of the queue.
// Messages that other threads send are delivered during the look.
bool PeekMessageNoRemove(WindowHandle window);
// Blocks until a message for the window is waiting or the milliseconds have
// passed, whichever comes first; returns at once for 0 or less.
void WaitForMessage(WindowHandle window, std::int32_t milliseconds);
// Screen size in pixels.
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();
void SetCursorNone();

bool IsWindow(WindowHandle window);
bool GetClientRect(WindowHandle window, Rect& rect);
WindowHandle GetForegroundWindow();
// Asks the message loop of this thread to end with the given exit code.
void PostQuitMessage(int exitCode);
// Runs the thread's message loop until the quit message; returns its exit code.
int RunMessageLoop();

// ---- Monitors ------------------------------------------------------------------------------
// One monitor of the desktop, in desktop coordinates: the primary monitor's
// top left corner is (0, 0), others may lie at negative coordinates.
struct MonitorArea {
  Rect rect;
  bool primary = false;
};
// Every monitor the system reports, the primary among them; empty when the
// system cannot tell (then there is the primary screen alone).
std::vector<MonitorArea> EnumerateMonitors();

// ---- Device contexts and palettes ---------------------------------------------------------
using DcHandle = std::uintptr_t;
using GdiObject = std::uintptr_t;

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
};
constexpr std::uint8_t kPaletteReserved = 0x01;  // PC_RESERVED: the entry may be animated

enum class DeviceCap { RasterCaps, NumReserved, BitsPixel };
constexpr std::int32_t kRasterCapsPalette = 0x0100;  // RC_PALETTE

// The device context of a window's client area; 0 on failure.
DcHandle GetClientDC(WindowHandle window);
void ReleaseDC(WindowHandle window, DcHandle dc);
std::int32_t GetDeviceCaps(DcHandle dc, DeviceCap cap);
// A solid pen one pixel wide, or a solid brush, in a COLORREF colour.
GdiObject CreatePen(std::uint32_t color);
GdiObject CreateSolidBrush(std::uint32_t color);
bool DeleteObject(GdiObject object);
// Selects a pen into the device context; returns the previous pen.
GdiObject SelectPen(DcHandle dc, GdiObject pen);
bool MoveTo(DcHandle dc, std::int32_t x, std::int32_t y);
bool LineTo(DcHandle dc, std::int32_t x, std::int32_t y);
bool PolyBezier(DcHandle dc, const Point* points, int count);
bool SetPixel(DcHandle dc, std::int32_t x, std::int32_t y, std::uint32_t color);
bool FillRect(DcHandle dc, const Rect& rect, GdiObject brush);
// A logical palette of the given entries (version 0x300).
GdiObject CreatePalette(const PaletteEntry* entries, int count);
// Selects a palette as a foreground palette unless forced to the background;
// returns the previous one.
GdiObject SelectPalette(DcHandle dc, GdiObject palette, bool forceBackground);
int RealizePalette(DcHandle dc);
bool UnrealizeObject(GdiObject palette);
bool AnimatePalette(GdiObject palette, int start, int count, const PaletteEntry* entries);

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
// Shows a modal property sheet with OK and Cancel only; true when the user
// pressed OK, false on Cancel or when the sheet could not be shown.
bool RunPropertySheet(const PropertySheetDesc& sheet);

}  // namespace platform
