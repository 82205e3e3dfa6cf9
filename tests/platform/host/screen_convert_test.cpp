#include "platform/host/screen_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/host/soft_device.h"

namespace {
using platform::PaletteEntry;
using platform::Rect;
using Device = platform::host::SoftDevice;
using Kind = Device::Kind;
using platform::host::ConvertToScreen;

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

}  // namespace
