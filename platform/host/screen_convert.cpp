#include "platform/host/screen_convert.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace platform::host {

void ConvertToScreen(const SoftDevice& device, const Rect& area, std::uint32_t* destination, int strideInWords) {
  const int left = std::max(area.left, 0), top = std::max(area.top, 0);
  const int right = std::min(area.right, device.Width()), bottom = std::min(area.bottom, device.Height());
  if (destination == nullptr || left >= right || top >= bottom) return;
  const std::size_t count = static_cast<std::size_t>(right - left);
  const std::uint32_t* source = device.Pixels();

  if (device.GetKind() == SoftDevice::Kind::Direct32) {
    // True-colour pixels hold screen words already, their top byte clear. The
    // mask keeps the compiler from making each row a memcpy call, whose string
    // copy is several times slower than a vector loop for rows a page apart
    // on some processors.
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y) * device.Width() + left;
      std::uint32_t* to = destination + static_cast<std::ptrdiff_t>(y) * strideInWords + left;
      for (std::size_t x = 0; x < count; ++x) to[x] = from[x] & 0xFFFFFF;
    }
    return;
  }

  std::array<std::uint32_t, SoftDevice::kSystemSlots> words;
  const auto& slots = device.SlotColors();
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = (std::uint32_t{slots[i].red} << 16) | (std::uint32_t{slots[i].green} << 8) | slots[i].blue;
  }
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y) * device.Width() + left;
    std::uint32_t* to = destination + static_cast<std::ptrdiff_t>(y) * strideInWords + left;
    // Two pixels a load and a store: the loop is bound by memory operations,
    // and the look-ups are the ones that cannot be paired. The mask keeps them
    // inside the table whatever a pixel holds.
    std::size_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; x + 2 <= count; x += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, from + x, sizeof pair);
        pair = words[pair & 0xFF] | std::uint64_t{words[(pair >> 32) & 0xFF]} << 32;
        std::memcpy(to + x, &pair, sizeof pair);
      }
    }
    for (; x < count; ++x) to[x] = words[from[x] & 0xFF];
  }
}

}  // namespace platform::host
