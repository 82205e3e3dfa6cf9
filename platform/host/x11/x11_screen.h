// The host's windows shown on a real X11 display: one X window shows one host
// window's software device, and X input arrives as the messages the drawing
// windows handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/x11/x11_monitors.h"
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
  // The screen's monitors, the primary one first; empty when the server
  // tells of none.
  std::vector<MonitorArea> Monitors() const;

  // The X window to show on: a new window (full screen or not), or one that
  // exists already (the root window, or another program's, as a hack draws).
  bool CreateWindow(int width, int height, bool fullScreen);
  // A window at a place of the screen: full screen there (a monitor), or not.
  bool CreateWindowAt(int x, int y, int width, int height, bool fullScreen);
  bool UseWindow(unsigned long window);
  bool UseRoot();
  // Draws only in this part of the window (a monitor's part of the root), and
  // keeps to it whatever size the window has.
  void UseArea(int x, int y, int width, int height);
  // A black window covering another monitor whose input counts as input of
  // this screen's window (another program draws in it); its id, or 0.
  unsigned long AddInputWindow(int x, int y, int width, int height);
  // Shows the frames drawn a second in the bottom-left corner, over the picture.
  void ShowFps(bool show);
  // One frame was drawn: counted for the figure.
  void CountFrame();
  // The size drawn: the window's, up to 16384 a side.
  int Width() const;
  int Height() const;
  // Hides the pointer over the window and the input windows.
  void HidePointer();

  // Shows this host window's device in the X window, and sends X input to it.
  void Attach(WindowHandle window);
  // Called once the X window's size has stopped changing (the host window
  // follows every change at once).
  void OnResize(std::function<void()> handler);
  // Takes the X events that have arrived and presents what changed.
  void Poll();
  // Waits for X events up to the milliseconds, then as Poll.
  void Wait(int milliseconds);
  // Set when SIGTERM or SIGINT arrived; Poll then asks the window to close.
  static void InstallSignalHandlers();
  // The signal that asked the program to end, or 0.
  static int ReceivedSignal();
  // After cleaning up: ends the process by the signal that asked it to end,
  // with the signal's default handling; returns when there was none.
  static void EndBySignal();

 private:
  struct State;
  std::unique_ptr<State> state;
  void Present(bool everything);
  void DrawFps();
  void Dispatch();
};

}  // namespace platform::host
