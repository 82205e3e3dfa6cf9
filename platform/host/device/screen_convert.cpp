#include "platform/host/device/screen_convert.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace platform::host {
namespace {
using Words = std::array<std::uint32_t, 256>;

std::uint32_t Swapped(std::uint32_t word, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 2: return ((word & 0xFF) << 8) | ((word >> 8) & 0xFF);
    case 4: return ((word & 0xFF) << 24) | ((word & 0xFF00) << 8) | ((word >> 8) & 0xFF00) | (word >> 24);
    default: return word;  // one byte has no order; three are written byte by byte
  }
}

// One pixel of the given size. Words of two and four bytes arrive swapped
// already where the image's order differs; three-byte pixels follow the order here.
template <int Bytes>
inline void Store(std::uint8_t* to, std::uint32_t word, bool lsbFirst) {
  if constexpr (Bytes == 1) {
    *to = static_cast<std::uint8_t>(word);
  } else if constexpr (Bytes == 2) {
    const auto half = static_cast<std::uint16_t>(word);
    std::memcpy(to, &half, 2);
  } else if constexpr (Bytes == 3) {
    to[lsbFirst ? 0 : 2] = static_cast<std::uint8_t>(word);
    to[1] = static_cast<std::uint8_t>(word >> 8);
    to[lsbFirst ? 2 : 0] = static_cast<std::uint8_t>(word >> 16);
  } else {
    std::memcpy(to, &word, 4);
  }
}

struct Area {
  int left, top, right, bottom;
  int origin;  // the device row that the destination's first row holds
};

// A palette device through a word for each slot.
template <int Bytes>
void ConvertSlots(const SoftDevice& device, const Area& a, const Words& words, bool lsbFirst, std::uint8_t* destination,
                  int stride) {
  const std::uint8_t* source = device.Slots();
  const std::size_t count = static_cast<std::size_t>(a.right - a.left);
  for (int y = a.top; y < a.bottom; ++y) {
    const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * device.Width() + a.left;
    std::uint8_t* to = destination + static_cast<std::ptrdiff_t>(y - a.origin) * stride + static_cast<std::ptrdiff_t>(a.left) * Bytes;
    std::size_t x = 0;
    if constexpr (Bytes == 4 && std::endian::native == std::endian::little) {
      // Eight slots a load, two words a store: the loop is bound by memory
      // operations, and the look-ups are the ones that cannot be paired.
      for (; x + 8 <= count; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, from + x, sizeof eight);
        if (eight == (eight & 0xFF) * 0x0101010101010101ull) {
          // Eight of one slot, as most of a background is: one look-up.
          const std::uint64_t pair = words[eight & 0xFF] * 0x0000000100000001ull;
          for (int k = 0; k < 8; k += 2) std::memcpy(to + (x + k) * 4, &pair, sizeof pair);
          continue;
        }
        for (int k = 0; k < 8; k += 2) {
          const std::uint64_t pair =
              words[(eight >> (8 * k)) & 0xFF] | std::uint64_t{words[(eight >> (8 * k + 8)) & 0xFF]} << 32;
          std::memcpy(to + (x + k) * 4, &pair, sizeof pair);
        }
      }
    }
    for (; x < count; ++x) Store<Bytes>(to + x * Bytes, words[from[x]], lsbFirst);
  }
}

// A true-colour device through the channel tables (and the cells, if any).
template <int Bytes>
void ConvertDirect(const SoftDevice& device, const Area& a, const ScreenFormat& format, bool lsbFirst,
                   std::uint8_t* destination, int stride) {
  const std::uint32_t* source = device.Words();
  const std::size_t count = static_cast<std::size_t>(a.right - a.left);
  const bool swap = format.swapBytes;
  for (int y = a.top; y < a.bottom; ++y) {
    const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y) * device.Width() + a.left;
    std::uint8_t* to = destination + static_cast<std::ptrdiff_t>(y - a.origin) * stride + static_cast<std::ptrdiff_t>(a.left) * Bytes;
    for (std::size_t x = 0; x < count; ++x) {
      const std::uint32_t p = from[x];
      std::uint32_t word = format.red[(p >> 16) & 0xFF] | format.green[(p >> 8) & 0xFF] | format.blue[p & 0xFF];
      if (format.cells) word = (*format.cells)[word & 0xFF];
      if (swap) word = Swapped(word, Bytes);
      Store<Bytes>(to + x * Bytes, word, lsbFirst);
    }
  }
}

bool IsPlainRgb(const ScreenFormat& format) {
  if (format.bytesPerPixel != 4 || format.swapBytes || format.cells) return false;
  for (std::uint32_t v = 0; v < 256; ++v) {
    if (format.red[v] != v << 16 || format.green[v] != v << 8 || format.blue[v] != v) return false;
  }
  return true;
}

template <int Bytes>
void Convert(const SoftDevice& device, const Area& a, const ScreenFormat& format, std::uint8_t* destination,
             int stride) {
  const bool lsbFirst = (std::endian::native == std::endian::little) != format.swapBytes;
  if (device.GetKind() == SoftDevice::Kind::Direct32) {
    ConvertDirect<Bytes>(device, a, format, lsbFirst, destination, stride);
    return;
  }
  Words words;
  const auto& slots = device.SlotColors();
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::uint32_t word = format.cells ? (*format.cells)[i]
                                      : format.red[slots[i].red] | format.green[slots[i].green] |
                                            format.blue[slots[i].blue];
    words[i] = format.swapBytes ? Swapped(word, Bytes) : word;
  }
  ConvertSlots<Bytes>(device, a, words, lsbFirst, destination, stride);
}
}  // namespace

ScreenFormat PackedFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask, int bytesPerPixel) {
  ScreenFormat format;
  format.bytesPerPixel = bytesPerPixel;
  auto fill = [](std::array<std::uint32_t, 256>& table, std::uint32_t mask) {
    if (mask == 0) {
      table.fill(0);
      return;
    }
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;  // 2^bits - 1 for a contiguous mask
    for (std::uint32_t v = 0; v < 256; ++v) {
      const std::uint32_t scaled = static_cast<std::uint32_t>((std::uint64_t{v} * top + 127) / 255);
      table[v] = (scaled << shift) & mask;
    }
  };
  fill(format.red, redMask);
  fill(format.green, greenMask);
  fill(format.blue, blueMask);
  return format;
}

void ConvertToScreen(const SoftDevice& device, const Rect& area, const ScreenFormat& format,
                     std::uint8_t* destination, int strideInBytes, int firstRow) {
  const Area a{std::max(area.left, 0), std::max({area.top, 0, firstRow}), std::min(area.right, device.Width()),
               std::min(area.bottom, device.Height()), firstRow};
  if (destination == nullptr || a.left >= a.right || a.top >= a.bottom) return;
  switch (format.bytesPerPixel) {
    case 1: Convert<1>(device, a, format, destination, strideInBytes); break;
    case 2: Convert<2>(device, a, format, destination, strideInBytes); break;
    case 3: Convert<3>(device, a, format, destination, strideInBytes); break;
    case 4:
      if (device.GetKind() == SoftDevice::Kind::Direct32 && IsPlainRgb(format)) {
        // True-colour pixels hold screen words already, their top byte clear.
        // The mask keeps the compiler from making each row a memcpy call, whose
        // string copy is several times slower than a vector loop for rows a
        // page apart on some processors.
        const std::size_t count = static_cast<std::size_t>(a.right - a.left);
        for (int y = a.top; y < a.bottom; ++y) {
          const std::uint32_t* from = device.Words() + static_cast<std::ptrdiff_t>(y) * device.Width() + a.left;
          auto* to = reinterpret_cast<std::uint32_t*>(destination + static_cast<std::ptrdiff_t>(y - firstRow) * strideInBytes) +
                     a.left;
          for (std::size_t x = 0; x < count; ++x) to[x] = from[x] & 0xFFFFFF;
        }
        break;
      }
      Convert<4>(device, a, format, destination, strideInBytes);
      break;
    default: break;
  }
}

void ConvertToScreen(const SoftDevice& device, const Rect& area, std::uint32_t* destination, int strideInWords) {
  static const ScreenFormat plain = PackedFormat(0xFF0000, 0xFF00, 0xFF, 4);
  ConvertToScreen(device, area, plain, reinterpret_cast<std::uint8_t*>(destination), strideInWords * 4);
}

}  // namespace platform::host
