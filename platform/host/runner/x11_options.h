// The options of the saver on an X display, and the X window ids they name.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct X11Options {
  enum class Mode { Window, FullScreen, ExistingWindow, Root };
  Mode mode = Mode::Window;
  unsigned long windowId = 0;
};

// Reads the options (and XSCREENSAVER_WINDOW); nothing, with the reason, on a mistake.
std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error);

namespace platform::host {
// Reads a window id given in hex ("0x…") or decimal; 0 when it is neither.
unsigned long ParseWindowId(const std::string& text);
}  // namespace platform::host
