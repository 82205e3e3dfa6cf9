// Saves pictures of the host's display so that a person or a test can look at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

// Writes width * height pixels of red, green and blue bytes, rows from the top,
// as an 8-bit RGB PNG file. False when the sizes do not match, the picture is
// empty, the path names something other than a regular file (never waited
// on), or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace platform::host
