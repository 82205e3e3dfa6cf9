// Turns what a software device shows into the pixel words of an X11 image.
#pragma once

#include <cstdint>

#include "platform/host/soft_device.h"
#include "platform/platform.h"

namespace platform::host {

// Writes each pixel of the area (clipped to the device) as the screen shows it
// now, as a 0x00RRGGBB word: on a palette device through the current slot
// colours. The destination is laid out like the device, so that changed areas
// can be brought up to date in one picture of the whole surface: pixel (x, y)
// goes to destination[y * strideInWords + x], and nothing else is written.
void ConvertToScreen(const SoftDevice& device, const Rect& area, std::uint32_t* destination, int strideInWords);

}  // namespace platform::host
