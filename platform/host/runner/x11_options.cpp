#include "platform/host/runner/x11_options.h"

#include <cerrno>
#include <cstdlib>

namespace host = platform::host;

std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error) {
  X11Options options;
  if (hackWindow && !hackWindow->empty()) {
    options.mode = X11Options::Mode::ExistingWindow;
    options.windowId = host::ParseWindowId(*hackWindow);
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-s" || a == "--fullscreen") {
      options.mode = X11Options::Mode::FullScreen;
    } else if (a == "--root" || a == "-root") {
      options.mode = X11Options::Mode::Root;
    } else if ((a == "--window-id" || a == "-window-id") && i + 1 < arguments.size()) {
      options.mode = X11Options::Mode::ExistingWindow;
      options.windowId = host::ParseWindowId(arguments[++i]);
    } else {
      error = "unknown option " + a +
              " (use -s, --root, --window-id ID, or --render FILE.png / --describe K without a display)";
      return std::nullopt;
    }
  }
  if (options.mode == X11Options::Mode::ExistingWindow && options.windowId == 0) {
    error = "the window id must be a number, in hex (0x...) or decimal";
    return std::nullopt;
  }
  return options;
}

namespace platform::host {
unsigned long ParseWindowId(const std::string& text) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || end != text.c_str() + text.size() || (!hex && text[0] == '-')) return 0;
  return value;
}
}  // namespace platform::host
