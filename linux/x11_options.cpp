#include "linux/x11_options.h"

#include <cstdint>

namespace host = platform::host;

namespace {
bool Is(const std::string& argument, const char* name) {
  // The XScreenSaver hacks take their standard options with one dash or two.
  return argument == std::string("--") + name || argument == std::string("-") + name;
}
}  // namespace

std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error) {
  X11Options options;
  const bool inHackWindow = hackWindow && !hackWindow->empty();
  // Inside XScreenSaver's window unless the options choose another.
  if (inHackWindow) options.mode = X11Options::Mode::ExistingWindow;
  bool idGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-s" || a == "--fullscreen") {
      options.mode = X11Options::Mode::FullScreen;
    } else if (Is(a, "root")) {
      options.mode = X11Options::Mode::Root;
    } else if (Is(a, "window")) {
      options.mode = X11Options::Mode::Window;
    } else if (Is(a, "window-id")) {
      if (i + 1 >= arguments.size()) {
        error = "option " + a + " needs a value";
        return std::nullopt;
      }
      const std::string& id = arguments[++i];
      options.windowId = host::ParseWindowId(id);
      if (options.windowId == 0) {
        error = a + " takes an X window id in hex (0x...) or decimal, not '" + id + "'";
        return std::nullopt;
      }
      options.mode = X11Options::Mode::ExistingWindow;
      idGiven = true;
    } else if (Is(a, "fps")) {
      options.showFps = true;
    } else if (Is(a, "no-fps")) {
      options.showFps = false;
    } else if (a == "--presenter") {
      const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
      if (value == "auto") options.presenter = host::PresenterChoice::Auto;
      else if (value == "gl") options.presenter = host::PresenterChoice::Gl;
      else if (value == "shm") options.presenter = host::PresenterChoice::Shm;
      else {
        error = "--presenter takes auto, gl or shm, not '" + value + "'";
        return std::nullopt;
      }
    } else {
      switch (ReadSettingOption(arguments, i, options.settings, error)) {
        case OptionRead::Read: continue;
        case OptionRead::Refused: return std::nullopt;
        case OptionRead::NotMine: break;
      }
      error = "unknown option " + a + " (mirrowen2 --help lists the options)";
      return std::nullopt;
    }
  }
  // The root window of a hack is XScreenSaver's window where the daemon names one.
  const bool useHackWindow = !idGiven && inHackWindow &&
                             (options.mode == X11Options::Mode::ExistingWindow || options.mode == X11Options::Mode::Root);
  if (useHackWindow) {
    options.windowId = host::ParseWindowId(*hackWindow);
    if (options.windowId == 0) {
      error = "XSCREENSAVER_WINDOW must be an X window id in hex (0x...) or decimal, not '" + *hackWindow + "'";
      return std::nullopt;
    }
    options.mode = X11Options::Mode::ExistingWindow;
  }
  return options;
}

namespace platform::host {
unsigned long ParseWindowId(const std::string& text) {
  // No blanks, signs or suffixes, and nothing beyond 32 bits: X ids are 32-bit,
  // and a wider number would name another window by its low bits.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::size_t start = hex ? 2 : 0;
  if (start == text.size()) return 0;
  std::uint64_t value = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return 0;
  }
  return static_cast<unsigned long>(value);
}
}  // namespace platform::host
