// The frames-per-second figure that --fps shows in a corner: the count of
// pictures shown in the last second, in a small font of the program's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

class FpsFigure {
 public:
  using Clock = std::chrono::steady_clock;

  // One more picture was shown. Returns true when the text changed.
  bool CountPicture(Clock::time_point now);
  // "FPS: 12.5"; "FPS: -" until a second has passed.
  const std::string& Text() const { return text; }

  struct Cell {
    int x, y, width, height;
  };
  // The lit cells of the text, in pixels from the top-left corner of its box,
  // each font pixel scale × scale large; characters the font lacks are blank.
  static std::vector<Cell> Layout(const std::string& text, int scale);
  // The box the figure fills, padding included, at the given scale.
  static int BoxWidth(const std::string& text, int scale);
  static int BoxHeight(int scale);

 private:
  Clock::time_point windowStart{};
  int pictures = 0;
  bool started = false;
  std::string text = "FPS: -";
};

}  // namespace platform::host
