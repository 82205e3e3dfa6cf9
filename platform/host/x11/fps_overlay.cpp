#include "platform/host/x11/fps_overlay.h"

#include <cstdio>

namespace platform::host {

bool FpsFigure::CountFrame(Clock::time_point now, double processorSeconds) {
  if (!started) {
    // The first frame starts the count: what came before it was start-up.
    started = true;
    windowStart = now;
    processorAtStart = processorSeconds;
    frames = 0;
    return false;
  }
  ++frames;
  const double seconds = std::chrono::duration<double>(now - windowStart).count();
  if (seconds < 1.0) return false;
  const double load = 100.0 * (processorSeconds - processorAtStart) / seconds;
  char fps[48], busy[48];
  std::snprintf(fps, sizeof fps, "FPS:  %.1f", frames / seconds);
  std::snprintf(busy, sizeof busy, "Load: %.1f%%", load < 0 ? 0.0 : load);
  windowStart = now;
  processorAtStart = processorSeconds;
  frames = 0;
  const std::vector<std::string> next{fps, busy};
  const bool changed = next != lines;
  lines = next;
  return changed;
}

}  // namespace platform::host
