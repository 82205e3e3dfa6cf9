// The host's windows shown on a real X11 display: one X window shows one host
// window's software device, and X input arrives as the messages the drawing
// windows handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform::host {

class X11Screen {
 public:
  // Opens the display named by DISPLAY; Ok() says whether that worked.
  X11Screen();
  ~X11Screen();
  X11Screen(const X11Screen&) = delete;
  X11Screen& operator=(const X11Screen&) = delete;

  bool Ok() const;
  // The window shows through an 8-bit X colormap: the host display should be
  // a palette device, whose palette animation the colormap then does itself.
  bool PaletteDisplay() const;
  int ScreenWidth() const;
  int ScreenHeight() const;

  // The X window to show on: a new window (full screen or not), or one that
  // exists already (the root window, or another program's, as a hack draws).
  bool CreateWindow(int width, int height, bool fullScreen);
  bool UseWindow(unsigned long window);
  bool UseRoot();
  // The size drawn: the window's, up to 16384 a side.
  int Width() const;
  int Height() const;
  // Hides the pointer over the window.
  void HidePointer();

  // Shows this host window's device in the X window, and sends X input to it.
  void Attach(WindowHandle window);
  // Called after the X window changed its size and the host window followed.
  void OnResize(std::function<void()> handler);
  // Takes the X events that have arrived and presents what changed.
  void Poll();
  // Waits for X events up to the milliseconds, then as Poll.
  void Wait(int milliseconds);
  // Set when SIGTERM or SIGINT arrived; Poll then asks the window to close.
  static void InstallSignalHandlers();

 private:
  struct State;
  std::unique_ptr<State> state;
  void Present(bool everything);
  void Dispatch();
};

// Reads a window id given in hex ("0x…") or decimal; 0 when it is neither.
unsigned long ParseWindowId(const std::string& text);

}  // namespace platform::host
