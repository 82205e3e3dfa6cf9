#include "platform/host/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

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
#include "platform/host/x11/fps_text.h"
#include "platform/host/x11/x11_monitors.h"
#include "platform/host/x11/x11_window_props.h"
#include "platform/host/x11/x11_picture.h"
#include "platform/host/x11/x11_presenter.h"
#if MIRROWEN2_HAVE_GL
#include "platform/host/x11/x11_gl_picture.h"
#endif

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

double ProcessorSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A graphics processor the GL presenter could draw on: without one GL would
// shade on the processor, and looking costs nothing of GL's own start.
bool MayAccelerate() { return ::access("/dev/dri", F_OK) == 0 || ::access("/dev/nvidiactl", F_OK) == 0; }

// The number of the refresh interval a time falls in.
std::int64_t SlotOf(Clock::time_point epoch, Clock::duration refresh, Clock::time_point now) {
  return (now - epoch) / refresh;
}

PresenterChoice ChoiceFromEnvironment() {
  const char* named = std::getenv("MIRROWEN2_PRESENTER");
  if (named == nullptr || *named == '\0' || std::strcmp(named, "auto") == 0) return PresenterChoice::Auto;
  if (std::strcmp(named, "gl") == 0) return PresenterChoice::Gl;
  if (std::strcmp(named, "shm") == 0) return PresenterChoice::Shm;
  std::fprintf(stderr, "mirrowen2: MIRROWEN2_PRESENTER is auto, gl or shm, not '%s': choosing as for auto\n", named);
  return PresenterChoice::Auto;
}
}  // namespace

struct X11Screen::State {
  ::Display* display = nullptr;
  int screen = 0;
  Window window = 0;
  bool ownWindow = false;
  int width = 0;
  int height = 0;
  PresenterChoice choice = PresenterChoice::Auto;
  std::unique_ptr<X11Presenter> picture;
  std::function<void()> afterPut;
  // At most one picture each refresh interval of the monitor, counted from
  // the start: the interval's number of the last picture shown.
  Clock::time_point epoch = Clock::now();
  Clock::duration refresh = std::chrono::microseconds(16667);
  std::int64_t lastPictureSlot = -1;
  std::uint64_t presentedChanges = ~std::uint64_t{0};
  bool pendingEverything = false;
  // Refresh intervals in which the palette stepped, and how many of them
  // were shown (a picture with the new palette in that interval or the next).
  std::uint64_t presentedSteps = 0;
  std::int64_t lastStepSlot = -1, lastShownStepSlot = -1;
  std::uint64_t stepIntervals = 0, stepIntervalsShown = 0;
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
  std::unique_ptr<FpsText> fpsText;
};

X11Screen::X11Screen(std::optional<PresenterChoice> presenter) : state(std::make_unique<State>()) {
  state->choice = presenter ? *presenter : ChoiceFromEnvironment();
  state->display = XOpenDisplay(nullptr);
  if (state->display == nullptr) return;
  XSetErrorHandler(IgnoreErrors);
  state->screen = DefaultScreen(state->display);
  state->picture = std::make_unique<X11Picture>(state->display);
}

// GL where it was asked for, or where it was not refused and draws on a
// graphics processor; shared memory otherwise, and whenever GL cannot start.
bool X11Screen::OpenPresenter(unsigned long window) {
  ::Display* d = state->display;
  state->picture->Close();
#if MIRROWEN2_HAVE_GL
  const PresenterChoice choice = state->choice;
  if (choice == PresenterChoice::Gl || (choice == PresenterChoice::Auto && MayAccelerate())) {
    auto gl = std::make_unique<X11GlPicture>(d);
    if (gl->Open(window) && (choice == PresenterChoice::Gl || gl->Accelerated())) {
      state->picture = std::move(gl);
    } else if (!gl->Problem().empty() && (choice == PresenterChoice::Gl || !gl->Unsuitable())) {
      std::fprintf(stderr, "mirrowen2: the GL presenter cannot start (%s): showing the picture through shared memory\n",
                   gl->Problem().c_str());
    }
  }
#else
  if (state->choice == PresenterChoice::Gl) {
    std::fprintf(stderr, "mirrowen2: this build has no GL presenter: showing the picture through shared memory\n");
  }
#endif
  const bool glOpen = std::strcmp(state->picture->Name(), "GL") == 0;
  if (!glOpen) state->picture = std::make_unique<X11Picture>(d);
  state->picture->SetOrigin(state->originX, state->originY);
  state->picture->AfterPut(state->afterPut);
  // Our own windows have a black background; another program's may have any.
  state->picture->BlackBackground(state->ownWindow);
  state->presentedChanges = ~std::uint64_t{0};
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, window, &attributes)) {
    const int millihertz = RefreshMillihertz(d, attributes.x + attributes.width / 2, attributes.y + attributes.height / 2);
    // 60 Hz when the server does not tell; nothing slower than 10 Hz.
    state->refresh = millihertz >= 10000 ? std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(1000.0 / millihertz))
                                         : std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(16667));
  }
  return glOpen || state->picture->Open(window);
}

// The GL presenter failed while showing: the shared-memory one takes over the
// window at once, with the whole picture, which the device still holds.
void X11Screen::FallBack() {
  std::string why = "it failed";
#if MIRROWEN2_HAVE_GL
  if (auto* gl = dynamic_cast<X11GlPicture*>(state->picture.get())) why = gl->Problem();
#endif
  std::fprintf(stderr, "mirrowen2: the GL presenter stopped (%s): showing the picture through shared memory\n",
               why.c_str());
  state->picture->Close();
  state->choice = PresenterChoice::Shm;
  auto shm = std::make_unique<X11Picture>(state->display);
  shm->SetOrigin(state->originX, state->originY);
  shm->AfterPut(state->afterPut);
  shm->BlackBackground(state->ownWindow);
  shm->Open(state->window);
  state->picture = std::move(shm);
}

X11Screen::~X11Screen() {
  if (state->display == nullptr) return;
  // Asked for by the benchmark: how many refresh intervals with a palette
  // step reached the screen, and what the presenter sent.
  if (const char* report = std::getenv("MIRROWEN2_PALETTE_STEPS"); report != nullptr && *report == '1') {
    const PresenterCounts& c = state->picture->Counts();
    std::fprintf(stderr,
                 "presenter=%s\npalette_steps_made=%llu\npalette_steps_shown=%llu\npictures=%llu\n"
                 "palette_bytes=%llu\npixel_bytes=%llu\npixels_converted=%llu\n",
                 std::strcmp(state->picture->Name(), "GL") == 0 ? "gl" : "shm",
                 static_cast<unsigned long long>(state->stepIntervals),
                 static_cast<unsigned long long>(state->stepIntervalsShown),
                 static_cast<unsigned long long>(c.pictures), static_cast<unsigned long long>(c.paletteBytes),
                 static_cast<unsigned long long>(c.pixelBytes), static_cast<unsigned long long>(c.pixelsConverted));
  }
  if (SoftDevice* device = WindowDevice(state->target)) device->OnPaletteStep({});
  state->picture->Close();
  state->fpsText.reset();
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
  if (!OpenPresenter(state->window)) return false;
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
  if (!OpenPresenter(window)) return false;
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
  state->afterPut = {};
  if (show) {
    state->afterPut = [this] {
      DrawFps();
      XFlush(state->display);
    };
  }
  state->picture->AfterPut(state->afterPut);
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
  if (state->window == 0) return;
  if (state->fpsText == nullptr) state->fpsText = std::make_unique<FpsText>(state->display);
  std::optional<FpsText::Greys> cells;
  if (const auto black = state->picture->SlotPixel(0), white = state->picture->SlotPixel(255); black && white) {
    cells = FpsText::Greys{*black, *white};
  }
  state->fpsText->Draw(state->window, state->originX, state->originY, state->height, state->fps.Lines(), cells);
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

void X11Screen::Attach(WindowHandle window) {
  state->target = window;
  // Palette steps come in the middle of drawing, with no look at the queue
  // between: each is offered to the screen as it is made, as a palette
  // display shows it.
  if (SoftDevice* device = WindowDevice(window)) {
    device->OnPaletteStep([this] {
      NoteStep();
      Present(false);
    });
  }
}

void X11Screen::NoteStep() {
  const std::int64_t slot = SlotOf(state->epoch, state->refresh, Clock::now());
  if (slot != state->lastStepSlot) ++state->stepIntervals;
  state->lastStepSlot = slot;
}

// Milliseconds until a picture waiting for its refresh interval may be shown;
// -1 when none waits.
int X11Screen::MillisecondsToNextPicture() const {
  const SoftDevice* device = WindowDevice(state->target);
  if (device == nullptr || state->picture == nullptr) return -1;
  if (!state->pendingEverything && device->ChangeCount() == state->presentedChanges) return -1;
  const auto next = state->epoch + state->refresh * (state->lastPictureSlot + 1);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return static_cast<int>(std::max<std::int64_t>(0, left));
}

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

// What changed goes to the screen once in each refresh interval, with the
// latest palette; a change in an interval already shown waits for the next
// (Wait wakes for it, so a step is never left unshown while drawing pauses).
void X11Screen::Present(bool everything) {
  if (state->picture == nullptr) return;
  SoftDevice* device = WindowDevice(state->target);
  if (device == nullptr) return;
  everything = everything || state->pendingEverything;
  if (!everything && device->ChangeCount() == state->presentedChanges) return;
  const std::int64_t slot = SlotOf(state->epoch, state->refresh, Clock::now());
  if (slot == state->lastPictureSlot) {
    state->pendingEverything = everything;
    return;
  }
  state->lastPictureSlot = slot;
  Show(everything);
}

void X11Screen::Show(bool everything) {
  SoftDevice& device = *WindowDevice(state->target);
  const bool stepped = device.PaletteSteps() != state->presentedSteps;
  state->presentedSteps = device.PaletteSteps();
  state->presentedChanges = device.ChangeCount();
  state->pendingEverything = false;
  state->picture->Present(device, everything);
  if (state->picture->Failed()) {
    FallBack();
    state->picture->Present(device, true);
  }
  // The interval of the latest step is shown: counted once, however many
  // pictures it took.
  if (stepped && state->lastStepSlot != state->lastShownStepSlot) {
    ++state->stepIntervalsShown;
    state->lastShownStepSlot = state->lastStepSlot;
  }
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
          state->picture->WindowResized(state->width, state->height);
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
          // The figure's graphics context and drawing outlive the window: free them with it.
          state->fpsText.reset();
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
  // And in time to show a picture that waits for the next refresh interval.
  if (const int next = MillisecondsToNextPicture(); next >= 0) milliseconds = std::min(milliseconds, next);
  if (XPending(state->display) == 0 && !closeAsked) {
    pollfd descriptor{ConnectionNumber(state->display), POLLIN, 0};
    ::poll(&descriptor, 1, std::max(0, milliseconds));
  }
  Dispatch();
}

}  // namespace platform::host
