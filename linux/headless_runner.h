// The headless renderer: runs the real drawing window on the software device
// with a simulated clock, and writes a picture or describes the patterns.
#pragma once

#include "linux/headless_options.h"

class CSaverApp;

// Returns the process exit code.
int RunHeadless(CSaverApp& app, const HeadlessOptions& options);
