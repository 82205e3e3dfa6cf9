// The monitors of an X screen: where each one shows a part of the screen.
#pragma once

#include <vector>

struct _XDisplay;

namespace platform::host {

struct MonitorArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool primary = false;
};

// The monitors of the display's default screen from RandR, or from Xinerama
// where RandR reports none; the primary one first, then in the order the server
// gives, monitors showing the same area once. Empty when neither answers.
std::vector<MonitorArea> QueryMonitors(_XDisplay* display);

// The monitors as the server told them, made fit for drawing: each clipped to
// the screen, those outside it or without area dropped, a cloned one kept once
// (primary if either copy was), the primary ones first, the rest in order.
std::vector<MonitorArea> ArrangeMonitors(const std::vector<MonitorArea>& found, int screenWidth, int screenHeight);

// The refresh rate, in millihertz, of the mode of the monitor showing the
// screen's point (x, y), from RandR; 0 when the server does not tell.
int RefreshMillihertz(_XDisplay* display, int x, int y);

}  // namespace platform::host
