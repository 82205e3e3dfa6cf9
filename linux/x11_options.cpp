#include "linux/x11_options.h"

#include <cctype>
#include <cstdint>

#include "linux/option_reader.h"

namespace host = platform::host;

namespace {
using Mode = X11Options::Mode;

// Where the options are read into, beside the options themselves.
struct Reading {
  X11Options& options;
  bool idGiven = false;
};
using ReadOption = bool (*)(Reading& r, const std::string& typed, const std::string& value, std::string& error);

bool FullScreen(Reading& r, const std::string&, const std::string&, std::string&) {
  r.options.mode = Mode::FullScreen;
  return true;
}
bool Root(Reading& r, const std::string&, const std::string&, std::string&) {
  r.options.mode = Mode::Root;
  return true;
}
bool OwnWindow(Reading& r, const std::string&, const std::string&, std::string&) {
  r.options.mode = Mode::Window;
  return true;
}
bool WindowId(Reading& r, const std::string& typed, const std::string& value, std::string& error) {
  r.options.windowId = host::ParseWindowId(value);
  if (r.options.windowId == 0) {
    error = typed + " takes an X window id in hex (0x...) or decimal, not '" + value + "'";
    return false;
  }
  r.options.mode = Mode::ExistingWindow;
  r.idGiven = true;
  return true;
}
bool Fps(Reading& r, const std::string&, const std::string&, std::string&) {
  r.options.showFps = true;
  return true;
}
bool NoFps(Reading& r, const std::string&, const std::string&, std::string&) {
  r.options.showFps = false;
  return true;
}
// Taken as the stock hacks take it, with no effect here: the drawing makes its
// own colours on whatever visual and colormap the window has.
bool Ignored(Reading&, const std::string&, const std::string&, std::string&) { return true; }

// A visual by class or kind as the stock hacks name one, or by its id.
bool Visual(Reading&, const std::string& typed, const std::string& value, std::string& error) {
  static const char* const kNames[] = {"default",    "best",        "mono",      "monochrome", "gray",
                                       "grey",       "color",       "colour",    "gl",         "staticgray",
                                       "staticgrey", "staticcolor", "truecolor", "grayscale",  "greyscale",
                                       "pseudocolor", "directcolor"};
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : kNames) {
    if (lower == name) return true;
  }
  if (host::ParseWindowId(value) != 0) return true;
  error = typed + " takes a visual class (default, best, mono, gray, color, truecolor, pseudocolor, ...) or a "
                  "visual id, not '" + value + "'";
  return false;
}

struct X11Option {
  const char* name;  // taken with one dash or two
  bool takesValue;
  ReadOption read;
};
// The display's own options; the setting options follow them.
constexpr X11Option kX11Options[] = {
    {"s", false, FullScreen},
    {"fullscreen", false, FullScreen},
    {"root", false, Root},
    {"window", false, OwnWindow},
    {"window-id", true, WindowId},
    {"fps", false, Fps},
    {"no-fps", false, NoFps},
    // The rest of the stock hacks' standard options.
    {"mono", false, Ignored},
    {"install", false, Ignored},
    {"noinstall", false, Ignored},
    {"visual", true, Visual},
    {"pair", false, Ignored},
};
constexpr std::size_t kOwnCount = sizeof kX11Options / sizeof kX11Options[0];

}  // namespace

std::vector<OptionSpec> X11OptionSpecs() {
  std::vector<OptionSpec> specs;
  for (const X11Option& o : kX11Options) specs.push_back({o.name, o.takesValue});
  for (const SettingOption& o : SettingOptions()) specs.push_back(o.spec);
  return specs;
}

std::optional<X11Options> ParseX11Options(const std::vector<std::string>& arguments,
                                          const std::optional<std::string>& hackWindow, std::string& error) {
  X11Options options;
  const bool inHackWindow = hackWindow && !hackWindow->empty();
  // Inside XScreenSaver's window unless the options choose another.
  if (inHackWindow) options.mode = Mode::ExistingWindow;
  Reading reading{options};
  const bool read = ReadOptions(
      arguments, X11OptionSpecs(),
      [&](std::size_t spec, const std::string& typed, const std::string& value, std::string& why) {
        if (spec < kOwnCount) return kX11Options[spec].read(reading, typed, value, why);
        return ReadSettingOption(SettingOptions()[spec - kOwnCount], typed, value, options.settings, why);
      },
      error);
  if (!read) return std::nullopt;
  // The root window of a hack is XScreenSaver's window where the daemon names one.
  const bool useHackWindow = !reading.idGiven && inHackWindow &&
                             (options.mode == Mode::ExistingWindow || options.mode == Mode::Root);
  if (useHackWindow) {
    options.windowId = host::ParseWindowId(*hackWindow);
    if (options.windowId == 0) {
      error = "XSCREENSAVER_WINDOW must be an X window id in hex (0x...) or decimal, not '" + *hackWindow + "'";
      return std::nullopt;
    }
    options.mode = Mode::ExistingWindow;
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
