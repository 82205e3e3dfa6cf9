// The settings a page's address gives: "?speed=20&max-colors=-3&seed=42". The
// ten settings take the Linux options' names, ranges and defaults from the
// settings table; the page's own are the seed, the size, a simulated time
// (which makes the page a still, as mirrowen2 --render draws), the display
// kind, the mode and the presenter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The longest side the page draws: a picture of 8192 by 8192 true-colour
// pixels takes a quarter of a gigabyte, twice over, of the page's memory.
inline constexpr int kPageLargestSide = 8192;

struct PageOptions {
  // Profile keys and values as the renderer's --set holds them, in the order given.
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<std::int32_t> seed;          // seed=S
  std::optional<std::pair<int, int>> size;   // size=WxH, each 1 to kPageLargestSide
  std::optional<std::int32_t> milliseconds;  // ms=T: draw T simulated ms and stop
  std::optional<int> depth;                  // depth=8|32
  bool saverMode = true;                     // mode=saver|preview
  bool only2d = false;                       // renderer=2d|webgl2
};

// Reads the part of the address after "?". Each unknown or malformed item is
// ignored, and told in one line to the warning.
PageOptions ReadPageAddress(const std::string& query, const std::function<void(const std::string&)>& warning);
