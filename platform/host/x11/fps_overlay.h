// The frame-rate figure that --fps shows in the bottom-left corner, in the
// lines the stock hacks show: the frames drawn a second, and the share of
// that time the process spent on the processor.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace platform::host {

class FpsFigure {
 public:
  using Clock = std::chrono::steady_clock;

  // One more frame was drawn; processorSeconds is the process's processor
  // time so far. Returns true when the lines changed (once a second).
  bool CountFrame(Clock::time_point now, double processorSeconds);
  // "FPS:  20.0" and "Load: 3.5%"; "FPS: ..." alone until a second has passed.
  const std::vector<std::string>& Lines() const { return lines; }

 private:
  Clock::time_point windowStart{};
  double processorAtStart = 0;
  int frames = 0;
  bool started = false;
  std::vector<std::string> lines{"FPS: ..."};
};

}  // namespace platform::host
