#include "platform/host/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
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
#include "platform/host/screen_convert.h"
#include "platform/host/soft_device.h"

namespace platform::host {
namespace {
std::atomic<bool> signalled{false};

extern "C" void OnSignal(int) { signalled = true; }

// A window that goes while we draw into it must not end the program with
// Xlib's default error handler; a refused shared-memory attach is noted.
bool errorSeen = false;
int IgnoreErrors(::Display*, XErrorEvent*) {
  errorSeen = true;
  return 0;
}

std::intptr_t PackPosition(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

using Clock = std::chrono::steady_clock;
}  // namespace

struct X11Screen::State {
  ::Display* display = nullptr;
  int screen = 0;
  Window window = 0;
  bool ownWindow = false;
  int width = 0;
  int height = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  std::vector<std::uint32_t> pixels;  // the image's words when it is not shared
  bool shared = false;                // the image lives in memory shared with the server
  XShmSegmentInfo segment{};
  WindowHandle target = 0;
  std::uint64_t presentedChanges = ~std::uint64_t{0};
  Clock::time_point lastPresent{};
  Clock::time_point lastFullPresent{};
  bool recolourPending = false;  // a palette change not shown yet
  Atom deleteWindow = 0;
  bool hasFocus = false;
  std::function<void()> onResize;
};

X11Screen::X11Screen() : state(std::make_unique<State>()) {
  state->display = XOpenDisplay(nullptr);
  if (state->display == nullptr) return;
  XSetErrorHandler(IgnoreErrors);
  state->screen = DefaultScreen(state->display);
  state->visual = DefaultVisual(state->display, state->screen);
  state->depth = DefaultDepth(state->display, state->screen);
}

X11Screen::~X11Screen() {
  if (state->display == nullptr) return;
  FreeImage();
  if (state->gc != nullptr) XFreeGC(state->display, state->gc);
  if (state->ownWindow && state->window != 0) XDestroyWindow(state->display, state->window);
  XCloseDisplay(state->display);
}

bool X11Screen::Ok() const { return state->display != nullptr; }
int X11Screen::ScreenWidth() const { return Ok() ? DisplayWidth(state->display, state->screen) : 0; }
int X11Screen::ScreenHeight() const { return Ok() ? DisplayHeight(state->display, state->screen) : 0; }
int X11Screen::Width() const { return state->width; }
int X11Screen::Height() const { return state->height; }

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
  state->gc = XCreateGC(d, state->window, 0, nullptr);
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
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  // Another program's window: watch its size and its end, and nothing else.
  XSelectInput(state->display, window, ExposureMask | StructureNotifyMask);
  state->gc = XCreateGC(state->display, window, 0, nullptr);
  // Draw over whatever children the window has, as a saver should.
  XSetSubwindowMode(state->display, state->gc, IncludeInferiors);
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

void X11Screen::FreeImage() {
  if (state->image == nullptr) return;
  if (state->shared) {
    XShmDetach(state->display, &state->segment);
    XSync(state->display, False);
    shmdt(state->segment.shmaddr);
  }
  state->image->data = nullptr;  // never Xlib's to free
  XDestroyImage(state->image);
  state->image = nullptr;
  state->shared = false;
}

// An image of the device's size: in shared memory where the server offers it,
// else in our own memory sent with each put.
bool X11Screen::MakeImage(int w, int h) {
  FreeImage();
  ::Display* d = state->display;
  if (XShmQueryExtension(d)) {
    XImage* image = XShmCreateImage(d, state->visual, static_cast<unsigned>(state->depth), ZPixmap, nullptr,
                                    &state->segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (image != nullptr && image->bits_per_pixel == 32) {
      state->segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
      if (state->segment.shmid >= 0) {
        state->segment.shmaddr = image->data = static_cast<char*>(shmat(state->segment.shmid, nullptr, 0));
        state->segment.readOnly = False;
        errorSeen = false;
        const bool attached = image->data != reinterpret_cast<char*>(-1) && XShmAttach(d, &state->segment);
        XSync(d, False);
        shmctl(state->segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        if (attached && !errorSeen) {
          state->image = image;
          state->shared = true;
          return true;
        }
        if (image->data != reinterpret_cast<char*>(-1)) shmdt(image->data);
      }
    }
    if (image != nullptr) {
      image->data = nullptr;
      XDestroyImage(image);
    }
  }
  state->pixels.assign(static_cast<std::size_t>(w) * h, 0);
  state->image = XCreateImage(d, state->visual, static_cast<unsigned>(state->depth), ZPixmap, 0,
                              reinterpret_cast<char*>(state->pixels.data()), static_cast<unsigned>(w),
                              static_cast<unsigned>(h), 32, w * 4);
  return state->image != nullptr;
}

void X11Screen::Present(bool everything) {
  SoftDevice* device = WindowDevice(state->target);
  if (device == nullptr || state->gc == nullptr || state->depth < 24) return;
  const auto now = Clock::now();
  // About sixty pictures a second are plenty, however fast frames are drawn.
  if (!everything && (device->ChangeCount() == state->presentedChanges ||
                      now - state->lastPresent < std::chrono::milliseconds(15))) {
    return;
  }
  const int w = device->Width(), h = device->Height();
  if (w <= 0 || h <= 0) return;
  if (state->image == nullptr || state->image->width != w || state->image->height != h) {
    if (!MakeImage(w, h)) return;
    everything = true;
  }
  // A palette change recolours pixels anywhere, so it needs the whole picture;
  // cycling changes the palette on every figure, and about twelve whole
  // pictures a second show the flow at a fraction of the cost.
  state->recolourPending = device->TakePaletteChanged() || state->recolourPending;
  Rect area = device->TakeChangedArea();
  if (everything || (state->recolourPending && now - state->lastFullPresent >= std::chrono::milliseconds(80))) {
    area = Rect{0, 0, w, h};
    state->recolourPending = false;
    state->lastFullPresent = now;
  }
  if (area.right > area.left && area.bottom > area.top) {
    auto* words = reinterpret_cast<std::uint32_t*>(state->image->data);
    ConvertToScreen(*device, area, words, state->image->bytes_per_line / 4);
    const int x = area.left, y = area.top;
    const auto aw = static_cast<unsigned>(area.right - area.left), ah = static_cast<unsigned>(area.bottom - area.top);
    if (state->shared) {
      XShmPutImage(state->display, state->window, state->gc, state->image, x, y, x, y, aw, ah, False);
      // The next conversion must not write into the image while the server reads it.
      XSync(state->display, False);
    } else {
      XPutImage(state->display, state->window, state->gc, state->image, x, y, x, y, aw, ah);
      XFlush(state->display);
    }
  }
  state->presentedChanges = device->ChangeCount();
  state->lastPresent = now;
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
          ResizeWindow(target, state->width, state->height);
          if (state->onResize) state->onResize();
          exposed = true;
        }
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == state->window) {
          state->window = 0;
          state->gc = nullptr;  // went with the window's display resources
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
