// The options of the saver on an X display, and the X window ids they name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linux/option_reader.h"
#include "linux/setting_options.h"

struct X11Options {
  enum class Mode { Window, FullScreen, ExistingWindow, Root };
  Mode mode = Mode::Window;
  unsigned long windowId = 0;
  bool showFps = false;                   // --fps: the frame rate in a corner
  std::vector<SettingOverride> settings;  // --speed N and the others, for this run
};

// The options a display run takes, its own and the setting options.
std::vector<OptionSpec> X11OptionSpecs();

// Reads the options (and XSCREENSAVER_WINDOW); nothing, with the reason, on a mistake.
std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error);

namespace platform::host {
// Reads an X window id, a 32-bit number given in hex ("0x…") or decimal,
// digits only; 0 when it is anything else.
unsigned long ParseWindowId(const std::string& text);
}  // namespace platform::host
