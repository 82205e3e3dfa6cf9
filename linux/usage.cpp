#include "linux/usage.h"

#include "linux/setting_options.h"

std::string UsageText() {
  return "Usage: mirrowen2 [MODE] [OPTION...]\n"
         "Kaleidoscopic line art on an X display, as an XScreenSaver hack, or into a picture.\n"
         "Every option is taken with one dash or two and its value also after \"=\" (-speed=20), and a\n"
         "name may be cut short while it names one option only.\n"
         "\n"
         "Modes:\n"
         "  (none), --window        the saver in a window of its own; close the window to end it\n"
         "  -s, --fullscreen        full-screen saving; a mouse move, a button, a key or losing the focus\n"
         "                          ends it\n"
         "  --root                  draw into the root window, or into XScreenSaver's window when\n"
         "                          XSCREENSAVER_WINDOW names one\n"
         "  --window-id ID          draw into the window ID (hex 0x... or decimal); ends when it goes\n"
         "  --render FILE.png       draw without a display and write the picture\n"
         "  --describe K            print one JSON line for each of the first K patterns\n"
         "\n"
         "Settings for this run; a value outside the range is held at its nearer end. What the options\n"
         "leave out comes from $XDG_CONFIG_HOME/Tolvane/Mirrowen2.ini in a window, with -s, --render and\n"
         "--describe; as XScreenSaver runs the hack (XSCREENSAVER_WINDOW, --window-id, --root) it is the\n"
         "default, as the settings dialog shows it, and the file is not read:\n" +
         SettingOptionsUsage() +
         "\n"
         "On a display:\n"
         "  --fps                   show the frames drawn a second and the processor load in the\n"
         "                          bottom-left corner (--no-fps: do not)\n"
         "  -mono, -install, -noinstall, -visual NAME, -pair\n"
         "                          the stock hacks' standard options: taken, with no effect here\n"
         "\n"
         "With --render or --describe:\n"
         "  --ms T                  simulated milliseconds to draw (default 20000)\n"
         "  --seed S                seed of the generator (default: from the clock and the process)\n"
         "  --size WxH              size of the picture, each side 1 to 16384 (default 800x600)\n"
         "  --depth 8|32            a 256-colour palette display or a 32-bit one (default 32)\n"
         "  --mode saver|preview    full-screen saving or the preview (default saver)\n"
         "  --set Key=Value         a settings key of the file, its value used unchanged\n"
         "\n"
         "  --help                  this text\n"
         "  --version               the version\n"
         "\n"
         "Environment: XSCREENSAVER_WINDOW (the window a hack draws in), XDG_CONFIG_HOME (where the\n"
         "settings file is), PO and TOLVTEMP (both set: a trace.txt in the folder TOLVTEMP names).\n";
}

std::string VersionText() { return std::string("mirrowen2 ") + MIRROWEN2_VERSION; }
