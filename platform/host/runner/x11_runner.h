// The saver on a Linux desktop: in a window, full screen with the exit rules,
// or drawing into an existing window as an XScreenSaver hack does.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CSaverApp;

struct X11Options {
  enum class Mode { Window, FullScreen, ExistingWindow, Root };
  Mode mode = Mode::Window;
  unsigned long windowId = 0;
  bool showFps = false;  // the frames-per-second figure in a corner
};

// Reads the options (and XSCREENSAVER_WINDOW); nothing, with the reason, on a mistake.
std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error);
// Returns the process exit code.
int RunOnX11(CSaverApp& app, const X11Options& options);
