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
#include <vector>

#include "platform/host/host_control.h"
#include "platform/host/soft_device.h"
#include "platform/host/x11/x11_picture.h"

namespace platform::host {
namespace {
std::atomic<bool> signalled{false};

extern "C" void OnSignal(int) { signalled = true; }

// A window that goes while we draw into it must not end the program with
// Xlib's default error handler.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

std::intptr_t PackPosition(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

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
};

unsigned long ParseWindowId(const std::string& text) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || end != text.c_str() + text.size() || (!hex && text[0] == '-')) return 0;
  return value;
}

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
  if (!Ok()) return false;
  ::Display* d = state->display;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, state->screen);
  attributes.override_redirect = fullScreen ? True : False;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask | PointerMotionMask |
                          FocusChangeMask;
  if (fullScreen) {
    width = ScreenWidth();
    height = ScreenHeight();
  }
  state->window = XCreateWindow(d, RootWindow(d, state->screen), 0, 0, static_cast<unsigned>(std::max(1, width)),
                                static_cast<unsigned>(std::max(1, height)), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  state->ownWindow = true;
  state->width = width;
  state->height = height;
  XStoreName(d, state->window, "Mirrowen2");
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

void X11Screen::HidePointer() {
  if (!Ok() || state->window == 0) return;
  ::Display* d = state->display;
  char empty[8] = {};
  Pixmap blank = XCreateBitmapFromData(d, state->window, empty, 8, 8);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(d, blank, blank, &black, &black, 0, 0);
  XDefineCursor(d, state->window, cursor);
  XFreeCursor(d, cursor);
  XFreePixmap(d, blank);
}

void X11Screen::Attach(WindowHandle window) { state->target = window; }

void X11Screen::OnResize(std::function<void()> handler) { state->onResize = std::move(handler); }

void X11Screen::InstallSignalHandlers() {
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void X11Screen::Present(bool everything) {
  if (SoftDevice* device = WindowDevice(state->target)) state->picture->Present(*device, everything);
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
        PostMessage(target, msg::MouseMove, 0, PackPosition(event.xmotion.x, event.xmotion.y));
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
        if (event.xconfigure.window == state->window &&
            (event.xconfigure.width != state->width || event.xconfigure.height != state->height)) {
          state->width = event.xconfigure.width;
          state->height = event.xconfigure.height;
          ResizeWindow(target, Width(), Height());
          if (state->onResize) state->onResize();
          exposed = true;
        }
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == state->window) {
          state->window = 0;
          state->picture->Close();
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
  if (signalled.exchange(false)) PostMessage(state->target, msg::Close);
  Present(exposed);
}

void X11Screen::Poll() {
  if (Ok()) Dispatch();
}

void X11Screen::Wait(int milliseconds) {
  if (!Ok()) return;
  Present(false);
  if (XPending(state->display) == 0 && !signalled) {
    pollfd descriptor{ConnectionNumber(state->display), POLLIN, 0};
    ::poll(&descriptor, 1, std::max(0, milliseconds));
  }
  Dispatch();
}

}  // namespace platform::host
