// Turns what a software device shows into the pixels of an X11 image.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/host/device/soft_device.h"
#include "platform/platform.h"

namespace platform::host {

// How a screen stores a pixel: its size in memory, its byte order, and the
// bits each 8-bit channel value sets (the channel masks of a true-colour or
// direct-colour visual, scaled to the channel's width).
struct ScreenFormat {
  int bytesPerPixel = 4;   // 1, 2, 3 or 4
  bool swapBytes = false;  // the image's byte order is not this machine's
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  // On a colormap display, the pixel value of each system-palette slot of a
  // palette device; a true-colour device's words, built by the channel tables,
  // then index this table too.
  std::optional<std::array<std::uint32_t, 256>> cells;
};

// A packed format from a visual's channel masks: value v of a channel of n
// bits becomes round(v * (2^n - 1) / 255) at the mask's place.
ScreenFormat PackedFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask, int bytesPerPixel);

// Writes each pixel of the area (clipped to the device) as the screen shows it
// now: on a palette device through the current slot colours (or the format's
// cells). The destination is laid out like the device, so that changed areas
// can be brought up to date in one picture of the whole surface: pixel (x, y)
// goes to destination + (y - firstRow) * strideInBytes + x * bytesPerPixel,
// and nothing else is written. The first row lets a band of rows stand for
// the whole picture.
void ConvertToScreen(const SoftDevice& device, const Rect& area, const ScreenFormat& format,
                     std::uint8_t* destination, int strideInBytes, int firstRow = 0);

// The same for 0x00RRGGBB words in this machine's byte order.
void ConvertToScreen(const SoftDevice& device, const Rect& area, std::uint32_t* destination, int strideInWords);

}  // namespace platform::host
