// The page's two runs: the saver in the browser window, or a seeded still.
#pragma once

#include "web/page_address.h"

class CSaverApp;

// The saver in the page's canvas, following the window's size; runs for as
// long as the page is open, waiting in the browser between frames.
int RunPage(CSaverApp& app, const PageOptions& options);

// Draws the simulated milliseconds at once, as mirrowen2 --render does for
// the same seed, size, display kind, mode and settings, shows the picture at
// its size and marks the page done.
int DrawStill(CSaverApp& app, const PageOptions& options);
