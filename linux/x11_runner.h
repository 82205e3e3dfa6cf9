// The saver on a Linux desktop: in a window, full screen with the exit rules,
// or drawing into an existing window as an XScreenSaver hack does.
#pragma once

#include "linux/x11_options.h"

class CSaverApp;

// Returns the process exit code.
int RunOnX11(CSaverApp& app, const X11Options& options);
