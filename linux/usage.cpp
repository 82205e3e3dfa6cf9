#include "linux/usage.h"

#include "linux/setting_options.h"

std::string UsageText() {
  return "Usage: mirrowen2 [MODE] [OPTION...]\n"
         "Kaleidoscopic line art on an X display, as an XScreenSaver hack, or into a picture.\n"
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
         "Settings for this run, over those of $XDG_CONFIG_HOME/Tolvane/Mirrowen2.ini (a value outside\n"
         "the range is held at its nearer end, as the configuration pages hold it):\n" +
         SettingOptionsUsage() +
         "\n"
         "On a display:\n"
         "  --fps                   show the frame rate in a corner (--no-fps: do not)\n"
         "  --presenter auto|gl|shm how pictures reach the display: GL (the palette looked up on the\n"
         "                          graphics processor), shared memory (converted on the processor),\n"
         "                          or auto: GL where its renderer is accelerated (the default)\n"
         "\n"
         "With --render or --describe:\n"
         "  --ms T                  simulated milliseconds to draw (default 20000)\n"
         "  --seed S                seed of the generator (default: from the clock)\n"
         "  --size WxH              size of the picture, each side 1 to 16384 (default 800x600)\n"
         "  --depth 8|32            a 256-colour palette display or a 32-bit one (default 32)\n"
         "  --mode saver|preview    full-screen saving or the preview (default saver)\n"
         "  --set Key=Value         a settings key of the file, its value used unchanged\n"
         "\n"
         "  --help                  this text\n"
         "  --version               the version\n"
         "\n"
         "Environment: XSCREENSAVER_WINDOW (the window a hack draws in), XDG_CONFIG_HOME (where the\n"
         "settings file is), PO and TOLVTEMP (both set: a trace.txt in the folder TOLVTEMP names),\n"
         "MIRROWEN2_PRESENTER (auto, gl or shm, as --presenter when that is not given).\n";
}

std::string VersionText() { return std::string("mirrowen2 ") + MIRROWEN2_VERSION; }
