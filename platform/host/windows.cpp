// Windows and the message queue on the host: a small window system of its own,
// single-threaded, with scripted messages for tests and the headless renderer.
#include <algorithm>
#include <deque>
#include <memory>
#include <thread>

#include "platform/host/test_control.h"
#include "platform/host/device/soft_device.h"

namespace platform {
namespace {
struct HostWindow {
  WindowEvents* events = nullptr;
  WindowHandle parent = 0;
  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  int width = 0;
  int height = 0;
  bool invalid = false;
  std::unique_ptr<host::SoftDevice> device;
};

struct Message {
  WindowHandle window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};
struct TimedMessage {
  std::int32_t time;
  Message message;
};
struct PeekSend {
  int peeksLeft;
  std::function<void()> action;
};

// Never destroyed: window objects of the program may still call in while the
// process ends.
auto& windows = *new std::map<WindowHandle, HostWindow>;
auto& foreignWindows = *new std::map<WindowHandle, Rect>;
WindowHandle foregroundWindow = 0;
WindowHandle nextHandle = 0x10000;
auto& posted = *new std::deque<Message>;
auto& timed = *new std::vector<TimedMessage>;
auto& peekSends = *new std::vector<PeekSend>;
std::optional<int> pendingQuit;
auto& eventSource = *new host::EventSource;
host::QueueStats stats;
host::DisplayKind displayKind = host::DisplayKind::Direct32;
int displayWidth = 1024;
int displayHeight = 768;

HostWindow* Find(WindowHandle window) {
  auto found = windows.find(window);
  return found == windows.end() ? nullptr : &found->second;
}

bool IsWithin(WindowHandle window, WindowHandle ancestor) {
  for (HostWindow* w = Find(window); window != 0; w = Find(window)) {
    if (window == ancestor) return true;
    if (w == nullptr) return false;
    window = w->parent;
  }
  return false;
}

std::intptr_t Deliver(const Message& m) {
  HostWindow* w = Find(m.window);
  if (w == nullptr || w->events == nullptr) return 0;
  return w->events->OnMessage(m.window, m.message, m.wParam, m.lParam);
}

void MoveDueMessages() {
  if (timed.empty()) return;
  const std::int32_t now = host::IsClockFake() ? host::FakeClockNow() : MilliClock();
  std::stable_sort(timed.begin(), timed.end(), [](const TimedMessage& a, const TimedMessage& b) {
    return a.time < b.time;
  });
  while (!timed.empty() && timed.front().time <= now) {
    posted.push_back(timed.front().message);
    timed.erase(timed.begin());
  }
}

void DeliverPeekSends() {
  // Take the due actions out first: an action may arm new ones, which wait
  // for a later peek.
  std::vector<std::function<void()>> due;
  for (std::size_t i = 0; i < peekSends.size();) {
    if (--peekSends[i].peeksLeft <= 0) {
      due.push_back(std::move(peekSends[i].action));
      peekSends.erase(peekSends.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& action : due) action();
}

std::vector<WindowHandle> Children(WindowHandle parent) {
  std::vector<WindowHandle> children;
  for (const auto& [handle, w] : windows) {
    if (w.parent == parent) children.push_back(handle);
  }
  return children;
}

void SendDestroy(WindowHandle window) {
  Deliver({window, msg::Destroy, 0, 0});
  for (WindowHandle child : Children(window)) SendDestroy(child);
}

void SendNcDestroy(WindowHandle window) {
  for (WindowHandle child : Children(window)) SendNcDestroy(child);
  Deliver({window, msg::NcDestroy, 0, 0});
  windows.erase(window);
  posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const Message& m) { return m.window == window; }),
               posted.end());
  if (foregroundWindow == window) foregroundWindow = 0;
}

// The next message the loop would take: posted ones, then the quit message,
// then a paint of an invalid window. False when there is none.
bool NextMessage(Message& out, bool& quit) {
  if (eventSource.poll) eventSource.poll();
  MoveDueMessages();
  quit = false;
  if (!posted.empty()) {
    out = posted.front();
    posted.pop_front();
    return true;
  }
  if (pendingQuit) {
    quit = true;
    return false;
  }
  for (auto& [handle, w] : windows) {
    if (w.invalid) {
      ++stats.paints;
      out = {handle, msg::Paint, 0, 0};
      return true;
    }
  }
  return false;
}

std::int32_t NextTimedMessage() {
  std::int32_t next = std::numeric_limits<std::int32_t>::max();
  for (const auto& t : timed) next = std::min(next, t.time);
  return next;
}
}  // namespace

std::string RegisterWindowClass(std::uint32_t, unsigned) { return "MirrowenDrawing"; }

WindowHandle CreateWindowEx(std::uint32_t extendedStyle, const std::string&, std::uint32_t style, const Rect& placement,
                            WindowHandle parent, WindowEvents* events) {
  if (parent != 0 && Find(parent) == nullptr && foreignWindows.count(parent) == 0) return 0;
  const WindowHandle handle = nextHandle++;
  HostWindow& w = windows[handle];
  w.events = events;
  w.parent = parent;
  w.style = style;
  w.extendedStyle = extendedStyle;
  w.width = std::max(0, placement.right - placement.left);
  w.height = std::max(0, placement.bottom - placement.top);
  w.device = std::make_unique<host::SoftDevice>(w.width, w.height,
                                                displayKind == host::DisplayKind::Palette8
                                                    ? host::SoftDevice::Kind::Palette8
                                                    : host::SoftDevice::Kind::Direct32);
  if (Deliver({handle, msg::Create, 0, 0}) == -1) {
    SendDestroy(handle);
    SendNcDestroy(handle);
    return 0;
  }
  if (Find(handle) == nullptr) return 0;
  Deliver({handle, msg::Size, 0, static_cast<std::intptr_t>((w.width & 0xFFFF) | ((w.height & 0xFFFF) << 16))});
  if (HostWindow* again = Find(handle); again != nullptr && (style & style::Visible)) again->invalid = true;
  return Find(handle) ? handle : 0;
}

bool DestroyWindow(WindowHandle window) {
  if (Find(window) == nullptr) return false;
  SendDestroy(window);
  SendNcDestroy(window);
  return true;
}

std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  HostWindow* w = Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case msg::Paint: w->invalid = false; return 0;
    case msg::Close: DestroyWindow(window); return 0;
    case msg::NcActivate: return 1;  // the frame may change
    case msg::SysCommand:
      if ((wParam & 0xFFF0) == 0xF060) SendMessage(window, msg::Close);  // SC_CLOSE
      return 0;
    default: return 0;
  }
}

std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return Deliver({window, message, wParam, lParam});
}

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window != 0 && Find(window) == nullptr) return false;
  posted.push_back({window, message, wParam, lParam});
  return true;
}

bool InvalidateRect(WindowHandle window, bool) {
  HostWindow* w = Find(window);
  if (w == nullptr) return false;
  w->invalid = true;
  return true;
}

bool PeekMessageNoRemove(WindowHandle window) {
  ++stats.peeks;
  if (eventSource.poll) eventSource.poll();
  DeliverPeekSends();
  MoveDueMessages();
  if (pendingQuit) return true;
  for (const Message& m : posted) {
    if (IsWithin(m.window, window)) return true;
  }
  for (const auto& [handle, w] : windows) {
    if (w.invalid && IsWithin(handle, window)) return true;
  }
  return false;
}

void WaitForMessage(WindowHandle window, std::int32_t milliseconds) {
  ++stats.waits;
  if (milliseconds <= 0 || PeekMessageNoRemove(window)) return;
  // Nothing but a timed message can arrive while we wait.
  const std::int32_t now = host::IsClockFake() ? host::FakeClockNow() : MilliClock();
  const std::int64_t untilTimed = std::int64_t{NextTimedMessage()} - now;
  const std::int32_t wait = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(milliseconds, untilTimed)));
  if (host::IsClockFake()) {
    host::AdvanceFakeClock(wait);
  } else if (eventSource.wait) {
    eventSource.wait(wait);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

std::int32_t ScreenWidth() { return displayWidth; }
std::int32_t ScreenHeight() { return displayHeight; }
void SetCursorNone() {}

bool IsWindow(WindowHandle window) { return window != 0 && (Find(window) != nullptr || foreignWindows.count(window)); }

bool GetClientRect(WindowHandle window, Rect& rect) {
  if (HostWindow* w = Find(window)) {
    rect = Rect{0, 0, w->width, w->height};
    return true;
  }
  auto found = foreignWindows.find(window);
  if (found == foreignWindows.end()) return false;
  const Rect& r = found->second;
  rect = Rect{0, 0, r.right - r.left, r.bottom - r.top};
  return true;
}

WindowHandle GetForegroundWindow() { return foregroundWindow; }

void PostQuitMessage(int exitCode) { pendingQuit = exitCode; }

int RunMessageLoop() {
  for (;;) {
    Message m{};
    bool quit = false;
    if (NextMessage(m, quit)) {
      Deliver(m);
      continue;
    }
    if (!quit && eventSource.wait) {
      eventSource.wait(100);
      continue;
    }
    if (!quit && host::IsClockFake() && !timed.empty()) {
      host::AdvanceFakeClock(std::max(0, NextTimedMessage() - host::FakeClockNow()));
      continue;
    }
    // Without a quit message nothing is left that could ever post one.
    int code = pendingQuit.value_or(0);
    pendingQuit.reset();
    return code;
  }
}

namespace host {
void AddForeignWindow(WindowHandle window, Rect client) { foreignWindows[window] = client; }
void SetForegroundWindow(WindowHandle window) { foregroundWindow = window; }
void RemoveForeignWindows() {
  for (const auto& [handle, rect] : foreignWindows) {
    for (WindowHandle child : Children(handle)) DestroyWindow(child);
  }
  foreignWindows.clear();
}

void SetDisplay(DisplayKind kind, int width, int height) {
  displayKind = kind;
  displayWidth = width;
  displayHeight = height;
}
DisplayKind Display() { return displayKind; }

void SwitchDisplayKind(DisplayKind kind) {
  if (kind == displayKind) return;
  displayKind = kind;
  for (auto& [handle, w] : windows) {
    w.device = std::make_unique<SoftDevice>(w.width, w.height,
                                            kind == DisplayKind::Palette8 ? SoftDevice::Kind::Palette8
                                                                          : SoftDevice::Kind::Direct32);
    w.invalid = true;
  }
}

SoftDevice* WindowDevice(WindowHandle window) {
  HostWindow* w = Find(window);
  return w ? w->device.get() : nullptr;
}

std::pair<std::uint32_t, std::uint32_t> WindowStyles(WindowHandle window) {
  HostWindow* w = Find(window);
  return w ? std::pair{w->style, w->extendedStyle} : std::pair<std::uint32_t, std::uint32_t>{0, 0};
}

void ResizeWindow(WindowHandle window, int width, int height) {
  HostWindow* w = Find(window);
  if (w == nullptr) return;
  w->width = std::max(0, width);
  w->height = std::max(0, height);
  w->device->Resize(w->width, w->height);
  Deliver({window, msg::Size, 0, static_cast<std::intptr_t>((w->width & 0xFFFF) | ((w->height & 0xFFFF) << 16))});
  if (HostWindow* again = Find(window)) again->invalid = true;
}

void SetEventSource(EventSource source) { eventSource = std::move(source); }

void SendDuringPeek(int nthPeek, WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) {
  peekSends.push_back({nthPeek, [=] { Deliver({window, message, wParam, lParam}); }});
}

void DuringPeek(int nthPeek, std::function<void()> action) { peekSends.push_back({nthPeek, std::move(action)}); }

void PostAtTime(std::int32_t milliseconds, WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                std::intptr_t lParam) {
  timed.push_back({milliseconds, {window, message, wParam, lParam}});
}

QueueStats& Stats() { return stats; }

int PumpMessages(int maxMessages) {
  int count = 0;
  Message m{};
  bool quit = false;
  while (count < maxMessages && NextMessage(m, quit)) {
    Deliver(m);
    ++count;
  }
  return count;
}

void ResetWindows() {
  // The objects behind the windows may be gone already: forget them quietly.
  windows.clear();
  foreignWindows.clear();
  foregroundWindow = 0;
  posted.clear();
  timed.clear();
  peekSends.clear();
  pendingQuit.reset();
  eventSource = {};
  stats = {};
  displayKind = DisplayKind::Direct32;
  displayWidth = 1024;
  displayHeight = 768;
}
}  // namespace host
}  // namespace platform
