// The browser's side of the page: its address, its console, its window's size,
// the waits that let the browser run, and the canvas that shows a software
// device (a WebGL2 palette look-up, or the 2D canvas where there is no WebGL2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/device/soft_device.h"

namespace platform::web {

// The page's address after the "?", as the browser holds it (still encoded).
std::string PageQuery();
// One line in the browser's console, as a warning.
void ConsoleWarning(const std::string& text);

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};
// The window's inner size in device pixels, at least 1 by 1.
PixelSize WindowPixels();

// Real time in milliseconds, for the page's own pacing; the core keeps its clock.
double RealMilliseconds();
// Gives the browser the thread for at least the milliseconds (0: one turn of
// its event loop), so that it draws and handles input meanwhile.
void Sleep(int milliseconds);

// Runs the start-up work that waits for the page's first picture (see side_task.cpp).
void RunSideWork();

// Says how far the page is, for whoever watches it: on the document element's
// data-state ("drawing", "done") and in the title; the presenter in data-renderer.
void MarkPage(const std::string& state);

// Shows a software device in the page's canvas, which takes the device's size.
// On a palette device a palette step costs a palette: the slots stay in an
// index texture and only the 256 colours are sent again.
class CanvasPresenter {
 public:
  enum class Kind { WebGl2, Canvas2d };
  // WebGL2 unless only2d or the browser has none. exactSize: the canvas shows
  // at its pixel size (a still), instead of filling the window.
  CanvasPresenter(bool only2d, bool exactSize);
  Kind GetKind() const { return kind; }
  // Brings the canvas up to date with what changed since the last call, or
  // with everything.
  void Present(host::SoftDevice& device, bool everything);

 private:
  Kind kind;
  bool exactSize;
  int width = 0, height = 0;
  std::uint64_t presentedChanges = 0;
  bool presentedOnce = false;
  std::vector<std::uint32_t> picture;  // the 2D canvas's pixels, red in the lowest byte
};

}  // namespace platform::web
