#include "platform/host/device/screen_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <array>
#include <vector>

#include "platform/host/device/soft_device.h"

namespace {
using platform::PaletteEntry;
using platform::Rect;
using Device = platform::host::SoftDevice;
using Kind = Device::Kind;
using platform::host::ConvertToScreen;
using platform::host::PackedFormat;
using platform::host::ScreenFormat;

constexpr std::uint32_t kUntouched = 0xDEADBEEF;
constexpr std::uint32_t PaletteIndex(int index) { return 0x01000000u | static_cast<std::uint32_t>(index); }

std::uint32_t Word(Device::Rgb color) {
  return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}

// A surface of many colours: random pixels in plain colours and in entries of
// a realised palette.
void Paint(Device& device) {
  std::vector<PaletteEntry> entries(236);
  for (int i = 0; i < 236; ++i) {
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i * 7), platform::kPaletteReserved};
  }
  device.SelectPalette(device.CreatePalette(entries.data(), 236));
  device.RealizePalette();
  std::mt19937 random(5);
  for (int y = 0; y < device.Height(); ++y) {
    for (int x = 0; x < device.Width(); ++x) {
      std::uint32_t value = random();
      device.SetPixel(x, y, value % 3 == 0 ? PaletteIndex(static_cast<int>(value % 236)) : value & 0xFFFFFF);
    }
  }
}

// Every pixel of the area inside the device as PixelColor gives it, laid out
// like the device, and nothing written elsewhere.
void ExpectConverted(const Device& device, const Rect& area, const std::vector<std::uint32_t>& out, int stride) {
  for (int y = 0; y < static_cast<int>(out.size()) / stride; ++y) {
    for (int x = 0; x < stride; ++x) {
      bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom && x < device.Width() &&
                    y < device.Height();
      std::uint32_t expected = inside ? Word(device.PixelColor(x, y)) : kUntouched;
      ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + x], expected) << "pixel " << x << ", " << y;
    }
  }
}

class ConvertToScreenTest : public ::testing::TestWithParam<Kind> {};

TEST_P(ConvertToScreenTest, GivesWhatTheScreenShows) {
  Device device(37, 23, GetParam());
  Paint(device);
  for (Rect area : {Rect{0, 0, 37, 23}, Rect{3, 4, 20, 9}, Rect{30, 20, 50, 40}, Rect{5, 5, 6, 6}}) {
    const int stride = 41;  // wider than the device, as a padded picture may be
    std::vector<std::uint32_t> out(static_cast<std::size_t>(stride) * 25, kUntouched);
    ConvertToScreen(device, area, out.data(), stride);
    ExpectConverted(device, area, out, stride);
  }
}

TEST_P(ConvertToScreenTest, ClipsTheAreaToTheDevice) {
  Device device(16, 12, GetParam());
  Paint(device);
  std::vector<std::uint32_t> out(16 * 12, kUntouched);
  ConvertToScreen(device, {-5, -7, 100, 100}, out.data(), 16);
  ExpectConverted(device, {0, 0, 16, 12}, out, 16);
  std::vector<std::uint32_t> none(16 * 12, kUntouched);
  for (Rect empty : {Rect{4, 4, 4, 9}, Rect{9, 4, 3, 8}, Rect{16, 0, 20, 12}, Rect{-9, -9, 0, 0}})
    ConvertToScreen(device, empty, none.data(), 16);
  EXPECT_EQ(none, std::vector<std::uint32_t>(16 * 12, kUntouched));
}

TEST_P(ConvertToScreenTest, AnEmptyDeviceWritesNothing) {
  Device device(0, 0, GetParam());
  std::uint32_t word = kUntouched;
  ConvertToScreen(device, {0, 0, 1, 1}, &word, 1);
  EXPECT_EQ(word, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(SoftDevice, ConvertToScreenTest, ::testing::Values(Kind::Palette8, Kind::Direct32),
                         [](const auto& info) { return info.param == Kind::Palette8 ? "Palette8" : "Direct32"; });

TEST(ConvertToScreenPaletteTest, FollowsTheSlotColoursOfTheMoment) {
  Device device(8, 4, Kind::Palette8);
  const PaletteEntry entries[] = {{255, 0, 0, platform::kPaletteReserved}, {0, 255, 0, 0}};
  int id = device.CreatePalette(entries, 2);
  device.SelectPalette(id);
  device.RealizePalette();
  device.FillRect({0, 0, 4, 4}, PaletteIndex(0));
  device.FillRect({4, 0, 8, 4}, PaletteIndex(1));
  const PaletteEntry animated[] = {{0, 0, 255, platform::kPaletteReserved}};
  device.AnimatePalette(id, 0, 1, animated);
  std::vector<std::uint32_t> out(8 * 4, kUntouched);
  ConvertToScreen(device, {0, 0, 8, 4}, out.data(), 8);
  EXPECT_EQ(out[0], 0x0000FFu);
  EXPECT_EQ(out[7], 0x00FF00u);
  ExpectConverted(device, {0, 0, 8, 4}, out, 8);
}

// Packing by a visual's channel masks, worked by hand: a channel of n bits
// shows 8-bit v as round(v * (2^n - 1) / 255).
TEST(PackedFormatTest, ScalesEachChannelToItsMask) {
  const ScreenFormat rgb565 = PackedFormat(0xF800, 0x07E0, 0x001F, 2);
  EXPECT_EQ(rgb565.red[255] | rgb565.green[255] | rgb565.blue[255], 0xFFFFu);
  EXPECT_EQ(rgb565.red[128] | rgb565.green[128] | rgb565.blue[128], 0x8410u);  // 16, 32, 16
  EXPECT_EQ(rgb565.red[127] | rgb565.green[127] | rgb565.blue[127], 0x7BEFu);  // 15, 31, 15
  EXPECT_EQ(rgb565.red[4], 0u);   // 0.49 of a level
  EXPECT_EQ(rgb565.red[5], 0x0800u);
  const ScreenFormat rgb101010 = PackedFormat(0x3FF00000, 0x000FFC00, 0x000003FF, 4);
  EXPECT_EQ(rgb101010.red[255], 0x3FF00000u);
  EXPECT_EQ(rgb101010.green[1], 4u << 10);  // 4.01
  EXPECT_EQ(rgb101010.blue[128], 514u);     // 513.8
  const ScreenFormat bgr233 = PackedFormat(0x07, 0x38, 0xC0, 1);
  EXPECT_EQ(bgr233.red[255] | bgr233.green[255] | bgr233.blue[255], 0xFFu);
  EXPECT_EQ(bgr233.blue[170], 0x80u);  // 2 of 3
}

// A reference packer, written apart from the converter: each channel scaled to
// its mask, the word's bytes laid down least significant first unless swapped.
std::vector<std::uint8_t> Expected(std::uint32_t masks[3], int bytes, bool swap, Device::Rgb color) {
  const std::uint8_t values[3] = {color.red, color.green, color.blue};
  std::uint32_t word = 0;
  for (int c = 0; c < 3; ++c) {
    if (masks[c] == 0) continue;
    int shift = 0;
    while (((masks[c] >> shift) & 1) == 0) ++shift;
    const std::uint32_t top = masks[c] >> shift;
    word |= ((values[c] * top + 127) / 255) << shift;
  }
  std::vector<std::uint8_t> out(bytes);
  for (int i = 0; i < bytes; ++i) out[swap ? bytes - 1 - i : i] = static_cast<std::uint8_t>(word >> (8 * i));
  return out;
}

struct FormatCase {
  const char* name;
  std::uint32_t masks[3];
  int bytes;
  bool swap;
};

class ConvertFormatTest : public ::testing::TestWithParam<std::tuple<FormatCase, Kind>> {};

TEST_P(ConvertFormatTest, PacksEveryPixelAtItsPlaceOnly) {
  auto [format_case, kind] = GetParam();
  Device device(19, 7, kind);
  Paint(device);
  ScreenFormat format = PackedFormat(format_case.masks[0], format_case.masks[1], format_case.masks[2],
                                     format_case.bytes);
  format.swapBytes = format_case.swap;
  const int stride = 23 * format_case.bytes + 3;  // padded rows
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * 8, 0xA5);
  const Rect area{2, 1, 17, 6};
  ConvertToScreen(device, area, format, out.data(), stride);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < stride / format_case.bytes; ++x) {
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      const std::vector<std::uint8_t> want =
          inside ? Expected(format_case.masks, format_case.bytes, format_case.swap, device.PixelColor(x, y))
                 : std::vector<std::uint8_t>(format_case.bytes, 0xA5);
      for (int b = 0; b < format_case.bytes; ++b) {
        ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + x * format_case.bytes + b], want[b])
            << "pixel " << x << ", " << y << ", byte " << b;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, ConvertFormatTest,
    ::testing::Combine(::testing::Values(FormatCase{"rgb565", {0xF800, 0x07E0, 0x001F}, 2, false},
                                         FormatCase{"rgb555", {0x7C00, 0x03E0, 0x001F}, 2, false},
                                         FormatCase{"rgb565_swapped", {0xF800, 0x07E0, 0x001F}, 2, true},
                                         FormatCase{"rgb888_packed", {0xFF0000, 0xFF00, 0xFF}, 3, false},
                                         FormatCase{"rgb888_packed_swapped", {0xFF0000, 0xFF00, 0xFF}, 3, true},
                                         FormatCase{"bgr888", {0xFF, 0xFF00, 0xFF0000}, 4, false},
                                         FormatCase{"rgb888_swapped", {0xFF0000, 0xFF00, 0xFF}, 4, true},
                                         FormatCase{"rgb101010", {0x3FF00000, 0xFFC00, 0x3FF}, 4, false},
                                         FormatCase{"bgr233", {0x07, 0x38, 0xC0}, 1, false}),
                       ::testing::Values(Kind::Palette8, Kind::Direct32)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Kind::Palette8 ? "_Palette8" : "_Direct32");
    });

// Long runs of one slot (a background) end where the area ends, even at a
// multiple of eight pixels, and rows start where the area starts.
TEST(ConvertToScreenPaletteTest, RunsOfOneSlotStayInsideTheArea) {
  Device device(40, 3, Kind::Palette8);
  device.FillRect({0, 0, 40, 3}, PaletteIndex(3));
  std::vector<std::uint32_t> out(40 * 3, kUntouched);
  ConvertToScreen(device, {8, 0, 24, 3}, out.data(), 40);
  ExpectConverted(device, {8, 0, 24, 3}, out, 40);
}

// On a colormap display a palette device's pixels are the cells of their slots.
TEST(ConvertFormatTest, PaletteSlotsBecomeTheirCells) {
  Device device(9, 5, Kind::Palette8);
  Paint(device);
  ScreenFormat format = PackedFormat(0, 0, 0, 1);
  std::array<std::uint32_t, 256> cells;
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<std::uint32_t>(255 - i);
  format.cells = cells;
  std::vector<std::uint8_t> out(9 * 5, 0);
  ConvertToScreen(device, {0, 0, 9, 5}, format, out.data(), 9);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 9; ++x) ASSERT_EQ(out[y * 9 + x], 255 - device.PixelIndex(x, y)) << x << ", " << y;
  }
}

}  // namespace
