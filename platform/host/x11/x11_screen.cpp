#include "platform/host/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/host/host_control.h"
#include "platform/host/device/soft_device.h"
#include "platform/host/x11/fps_overlay.h"
#include "platform/host/x11/x11_monitors.h"
#include "platform/host/x11/x11_window_props.h"
#include "platform/host/x11/x11_picture.h"

namespace platform::host {
namespace {
// The last SIGTERM or SIGINT, and whether the window was asked to close since.
std::atomic<int> receivedSignal{0};
std::atomic<bool> closeAsked{false};

extern "C" void OnSignal(int number) {
  receivedSignal = number;
  closeAsked = true;
}

// A window that goes while we draw into it must not end the program with
// Xlib's default error handler.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

std::intptr_t PackPosition(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

using Clock = std::chrono::steady_clock;

// A resize drag sends a stream of sizes; the drawing starts afresh once they
// have stopped for this long.
constexpr auto kResizeSettle = std::chrono::milliseconds(200);
// The frame-rate figure's font: a bold one of the core fonts every X server
// has (xfonts-base), else the server's "fixed"; without either no figure.
constexpr const char* kFpsFont = "-misc-fixed-bold-r-normal--18-*-*-*-c-*-iso8859-1";
constexpr int kFpsPadding = 10, kFpsLineGap = 4;

double ProcessorSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
}  // namespace

struct X11Screen::State {
  ::Display* display = nullptr;
  int screen = 0;
  Window window = 0;
  bool ownWindow = false;
  int width = 0;
  int height = 0;
  std::unique_ptr<X11Picture> picture;
  WindowHandle target = 0;
  Atom deleteWindow = 0;
  bool hasFocus = false;
  std::function<void()> onResize;
  // Where the device's picture goes in the window: a monitor's part of the
  // root window keeps to that part, whatever the window's own size.
  int originX = 0, originY = 0;
  bool areaFixed = false;
  // The window's place on the screen, and windows on further monitors whose
  // input counts as the window's own.
  int windowX = 0, windowY = 0;
  std::vector<Window> inputWindows;
  bool resizePending = false;
  Clock::time_point resizedAt{};
  bool showFps = false;
  FpsFigure fps;
  GC fpsGc = nullptr;
  XFontStruct* fpsFont = nullptr;
  bool fpsFontTried = false;
  int fpsBoxWidth = 0, fpsBoxHeight = 0;
};

X11Screen::X11Screen() : state(std::make_unique<State>()) {
  state->display = XOpenDisplay(nullptr);
  if (state->display == nullptr) return;
  XSetErrorHandler(IgnoreErrors);
  state->screen = DefaultScreen(state->display);
  state->picture = std::make_unique<X11Picture>(state->display);
}

X11Screen::~X11Screen() {
  if (state->display == nullptr) return;
  // Asked for by the benchmark: how many palette steps reached the screen.
  if (const char* report = std::getenv("MIRROWEN2_PALETTE_STEPS"); report != nullptr && *report == '1') {
    std::fprintf(stderr, "palette_steps_made=%llu\npalette_steps_shown=%llu\n",
                 static_cast<unsigned long long>(state->picture->StepsMade()),
                 static_cast<unsigned long long>(state->picture->StepsShown()));
  }
  state->picture->Close();
  if (state->fpsGc != nullptr) XFreeGC(state->display, state->fpsGc);
  if (state->fpsFont != nullptr) XFreeFont(state->display, state->fpsFont);
  for (Window w : state->inputWindows) XDestroyWindow(state->display, w);
  if (state->ownWindow && state->window != 0) XDestroyWindow(state->display, state->window);
  XCloseDisplay(state->display);
}

bool X11Screen::Ok() const { return state->display != nullptr; }
bool X11Screen::PaletteDisplay() const { return state->picture != nullptr && state->picture->ColormapDisplay(); }
int X11Screen::ScreenWidth() const { return Ok() ? DisplayWidth(state->display, state->screen) : 0; }
int X11Screen::ScreenHeight() const { return Ok() ? DisplayHeight(state->display, state->screen) : 0; }
int X11Screen::Width() const { return X11Picture::DrawnSide(state->width); }
int X11Screen::Height() const { return X11Picture::DrawnSide(state->height); }

bool X11Screen::CreateWindow(int width, int height, bool fullScreen) {
  if (fullScreen) return CreateWindowAt(0, 0, ScreenWidth(), ScreenHeight(), true);
  return CreateWindowAt(0, 0, width, height, false);
}

bool X11Screen::CreateWindowAt(int x, int y, int width, int height, bool fullScreen) {
  if (!Ok()) return false;
  ::Display* d = state->display;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, state->screen);
  attributes.override_redirect = fullScreen ? True : False;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask | PointerMotionMask |
                          FocusChangeMask;
  state->window = XCreateWindow(d, RootWindow(d, state->screen), x, y, static_cast<unsigned>(std::max(1, width)),
                                static_cast<unsigned>(std::max(1, height)), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  state->ownWindow = true;
  state->width = width;
  state->height = height;
  state->windowX = x;
  state->windowY = y;
  SetWindowIdentity(d, state->window);
  state->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, state->window, &state->deleteWindow, 1);
  XMapRaised(d, state->window);
  if (fullScreen) {
    // Without a window manager nothing else gives the window the keyboard.
    XSync(d, False);
    XSetInputFocus(d, state->window, RevertToParent, CurrentTime);
    XGrabKeyboard(d, state->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  }
  if (!state->picture->Open(state->window)) return false;
  XFlush(d);
  return true;
}

bool X11Screen::UseWindow(unsigned long window) {
  if (!Ok() || window == 0) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(state->display, window, &attributes)) return false;
  state->window = window;
  state->width = attributes.width;
  state->height = attributes.height;
  if (!state->picture->Open(window)) return false;
  // Another program's window: watch its size and its end, and nothing else.
  XSelectInput(state->display, window, ExposureMask | StructureNotifyMask);
  return true;
}

bool X11Screen::UseRoot() { return Ok() && UseWindow(RootWindow(state->display, state->screen)); }

void X11Screen::UseArea(int x, int y, int width, int height) {
  state->originX = x;
  state->originY = y;
  state->picture->SetOrigin(x, y);
  state->width = width;
  state->height = height;
  state->areaFixed = true;
}

unsigned long X11Screen::AddInputWindow(int x, int y, int width, int height) {
  if (!Ok()) return 0;
  ::Display* d = state->display;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, state->screen);
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask;
  Window w = XCreateWindow(d, RootWindow(d, state->screen), x, y, static_cast<unsigned>(std::max(1, width)),
                           static_cast<unsigned>(std::max(1, height)), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  SetWindowIdentity(d, w);
  XMapRaised(d, w);
  XSync(d, False);
  state->inputWindows.push_back(w);
  return w;
}

void X11Screen::ShowFps(bool show) {
  state->showFps = show;
  // Drawn again over every picture put, also those a palette step sends on its own.
  if (show) {
    state->picture->AfterPut([this] { DrawFps(); });
  } else {
    state->picture->AfterPut({});
  }
}

void X11Screen::CountFrame() {
  if (!state->showFps || !state->fps.CountFrame(Clock::now(), ProcessorSeconds())) return;
  DrawFps();
  XFlush(state->display);
}

std::vector<MonitorArea> X11Screen::Monitors() const {
  return Ok() ? QueryMonitors(state->display) : std::vector<MonitorArea>{};
}

// Drawn over the picture just put, so the drawing itself never holds it.
void X11Screen::DrawFps() {
  ::Display* d = state->display;
  if (state->window == 0) return;
  if (!state->fpsFontTried) {
    state->fpsFontTried = true;
    state->fpsFont = XLoadQueryFont(d, kFpsFont);
    if (state->fpsFont == nullptr) state->fpsFont = XLoadQueryFont(d, "fixed");
  }
  XFontStruct* font = state->fpsFont;
  if (font == nullptr) return;
  if (state->fpsGc == nullptr) {
    state->fpsGc = XCreateGC(d, state->window, 0, nullptr);
    XSetFont(d, state->fpsGc, font->fid);
  }
  const std::vector<std::string>& lines = state->fps.Lines();
  const int lineHeight = font->ascent + font->descent;
  const int count = static_cast<int>(lines.size());
  int widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, XTextWidth(font, line.c_str(), static_cast<int>(line.size())));
  }
  // As large as the largest figure yet, so a smaller one leaves nothing of the last.
  state->fpsBoxWidth = std::max(state->fpsBoxWidth, widest + 2 * kFpsPadding);
  state->fpsBoxHeight =
      std::max(state->fpsBoxHeight, count * lineHeight + (count - 1) * kFpsLineGap + 2 * kFpsPadding);
  const int left = state->originX, top = state->originY + std::max(0, state->height - state->fpsBoxHeight);
  XSetForeground(d, state->fpsGc, BlackPixel(d, state->screen));
  XFillRectangle(d, state->window, state->fpsGc, left, top, static_cast<unsigned>(state->fpsBoxWidth),
                 static_cast<unsigned>(state->fpsBoxHeight));
  XSetForeground(d, state->fpsGc, WhitePixel(d, state->screen));
  // The last line at the bottom, as the box grows upward.
  int baseline = top + state->fpsBoxHeight - kFpsPadding - font->descent - (count - 1) * (lineHeight + kFpsLineGap);
  for (const std::string& line : lines) {
    XDrawString(d, state->window, state->fpsGc, left + kFpsPadding, baseline, line.c_str(),
                static_cast<int>(line.size()));
    baseline += lineHeight + kFpsLineGap;
  }
}

void X11Screen::HidePointer() {
  if (!Ok() || state->window == 0) return;
  ::Display* d = state->display;
  char empty[8] = {};
  Pixmap blank = XCreateBitmapFromData(d, state->window, empty, 8, 8);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(d, blank, blank, &black, &black, 0, 0);
  XDefineCursor(d, state->window, cursor);
  for (Window w : state->inputWindows) XDefineCursor(d, w, cursor);
  XFreeCursor(d, cursor);
  XFreePixmap(d, blank);
}

void X11Screen::Attach(WindowHandle window) { state->target = window; }

void X11Screen::OnResize(std::function<void()> handler) { state->onResize = std::move(handler); }

int X11Screen::ReceivedSignal() { return receivedSignal; }

void X11Screen::EndBySignal() {
  const int number = receivedSignal;
  if (number == 0) return;
  // As the other hacks end: by the signal itself, so whoever started us sees it.
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  raise(number);
}

void X11Screen::InstallSignalHandlers() {
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void X11Screen::Present(bool everything) {
  SoftDevice* device = WindowDevice(state->target);
  if (device == nullptr) return;
  state->picture->Present(*device, everything);
}

void X11Screen::Dispatch() {
  ::Display* d = state->display;
  bool exposed = false;
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    const WindowHandle target = state->target;
    switch (event.type) {
      case MotionNotify:
        if (event.xmotion.window == state->window) {
          PostMessage(target, msg::MouseMove, 0, PackPosition(event.xmotion.x, event.xmotion.y));
        } else {
          // On another monitor's window: where that is from our own window.
          PostMessage(target, msg::MouseMove, 0,
                      PackPosition(event.xmotion.x_root - state->windowX, event.xmotion.y_root - state->windowY));
        }
        break;
      case ButtonPress: {
        const unsigned button = event.xbutton.button;
        if (button == Button1) PostMessage(target, msg::LButtonDown);
        if (button == Button2) PostMessage(target, msg::MButtonDown);
        if (button == Button3) PostMessage(target, msg::RButtonDown);
        break;  // the wheel's buttons do not count
      }
      case KeyPress:
        PostMessage(target, msg::KeyDown, XLookupKeysym(&event.xkey, 0));
        break;
      case FocusIn:
        if (event.xfocus.detail != NotifyPointer) state->hasFocus = true;
        break;
      case FocusOut:
        // Only a focus we had, going to another window, counts: not the
        // grab's own notices, nor the pointer's.
        if (state->hasFocus && event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab &&
            event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer) {
          state->hasFocus = false;
          PostMessage(target, msg::ActivateApp, 0);
        }
        break;
      case Expose:
        exposed = true;
        break;
      case ConfigureNotify:
        if (event.xconfigure.window != state->window || state->areaFixed) break;
        if (state->ownWindow && event.xconfigure.override_redirect) {  // at a place of the root's
          state->windowX = event.xconfigure.x;
          state->windowY = event.xconfigure.y;
        }
        if (event.xconfigure.width != state->width || event.xconfigure.height != state->height) {
          // The device follows at once; the drawing starts afresh once the sizes stop.
          state->width = event.xconfigure.width;
          state->height = event.xconfigure.height;
          ResizeWindow(target, Width(), Height());
          state->resizePending = true;
          state->resizedAt = Clock::now();
          exposed = true;
        }
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == state->window) {
          state->window = 0;
          state->picture->Close();
          // A graphics context outlives its window: free ours with the window.
          if (state->fpsGc != nullptr) XFreeGC(state->display, state->fpsGc);
          state->fpsGc = nullptr;
          DestroyWindow(target);
          return;
        }
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == state->deleteWindow) PostMessage(target, msg::Close);
        break;
      default:
        break;
    }
  }
  if (state->resizePending && Clock::now() - state->resizedAt >= kResizeSettle) {
    state->resizePending = false;
    if (state->onResize) state->onResize();
  }
  if (closeAsked.exchange(false)) PostMessage(state->target, msg::Close);
  Present(exposed);
}

void X11Screen::Poll() {
  if (Ok()) Dispatch();
}

void X11Screen::Wait(int milliseconds) {
  if (!Ok()) return;
  Present(false);
  if (state->resizePending) {
    // Wake in time to start the drawing afresh once the sizes have stopped.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(state->resizedAt + kResizeSettle - Clock::now());
    milliseconds = std::min<int>(milliseconds, static_cast<int>(std::max<std::int64_t>(0, left.count())));
  }
  if (XPending(state->display) == 0 && !closeAsked) {
    pollfd descriptor{ConnectionNumber(state->display), POLLIN, 0};
    ::poll(&descriptor, 1, std::max(0, milliseconds));
  }
  Dispatch();
}

}  // namespace platform::host
