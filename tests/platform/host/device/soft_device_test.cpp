#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/png_writer.h"
#include "platform/host/device/soft_device.h"

namespace {
namespace fs = std::filesystem;
using platform::PaletteEntry;
using platform::Point;
using platform::Rect;
using Device = platform::host::SoftDevice;
using Kind = Device::Kind;
using Rgb = Device::Rgb;
using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

constexpr std::uint32_t RgbRef(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red | green << 8 | blue << 16);
}
constexpr std::uint32_t PaletteIndex(int index) { return 0x01000000u | static_cast<std::uint32_t>(index); }
constexpr std::uint32_t PaletteRgb(int red, int green, int blue) { return 0x02000000u | RgbRef(red, green, blue); }
constexpr std::uint32_t kWhite = RgbRef(255, 255, 255);
constexpr std::int64_t kFar = std::int64_t{1} << 30;

// The pixels that are not black.
PixelSet Lit(const Device& device) {
  PixelSet lit;
  for (int y = 0; y < device.Height(); ++y)
    for (int x = 0; x < device.Width(); ++x)
      if (device.PixelColor(x, y) != Rgb{}) lit.insert({x, y});
  return lit;
}

PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
  PixelSet shifted;
  for (auto [x, y] : pixels) shifted.insert({x + dx, y + dy});
  return shifted;
}

std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator) {  // denominator > 0
  std::int64_t quotient = numerator / denominator;
  return quotient + (numerator % denominator > 0 ? 1 : 0);
}

// The visible pixels of the ideal line: at each major coordinate from the start
// up to but not including the end, the pixel nearest to the line, a tie going
// to the smaller coordinate.
PixelSet IdealLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int width, int height) {
  std::int64_t dx = x2 - x1, dy = y2 - y1;
  bool xMajor = std::llabs(dx) > std::llabs(dy);
  std::int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  std::int64_t majorDelta = xMajor ? dx : dy, minorDelta = xMajor ? dy : dx;
  std::int64_t steps = std::llabs(majorDelta);
  PixelSet pixels;
  for (std::int64_t major = 0; major < (xMajor ? width : height); ++major) {
    std::int64_t k = majorDelta > 0 ? major - majorStart : majorStart - major;
    if (k < 0 || k >= steps) continue;
    std::int64_t minor = minorStart + CeilDiv(2 * k * minorDelta - steps, 2 * steps);
    std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < width && y < height) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return pixels;
}

// ---- Lines ----

struct LineCase {
  const char* name;
  Point from, to;
  PixelSet pixels;
};

class LinePixelsTest : public ::testing::TestWithParam<LineCase> {};

// Drawn away from the edges so that every pixel of the case is inside.
TEST_P(LinePixelsTest, CoversThePixelsUpToTheEnd) {
  const LineCase& line = GetParam();
  Device device(12, 12, Kind::Direct32);
  device.Line(line.from.x + 4, line.from.y + 4, line.to.x + 4, line.to.y + 4, kWhite);
  EXPECT_EQ(Lit(device), Shifted(line.pixels, 4, 4));
  EXPECT_EQ(device.PixelColor(line.to.x + 4, line.to.y + 4), Rgb{}) << "the end pixel is excluded";
}

// The lines of four pixels with a half-pixel tie in the middle show that a tie
// goes to the smaller coordinate whichever way the line runs.
INSTANTIATE_TEST_SUITE_P(
    SoftDevice, LinePixelsTest,
    ::testing::Values(
        LineCase{"Right", {0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        LineCase{"Left", {3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}}},
        LineCase{"Down", {0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}}},
        LineCase{"Up", {0, 3}, {0, 0}, {{0, 3}, {0, 2}, {0, 1}}},
        LineCase{"DiagonalDownRight", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"DiagonalUpLeft", {3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}}},
        LineCase{"DiagonalUpRight", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}}},
        LineCase{"DiagonalDownLeft", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        LineCase{"ShallowDownRight", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        LineCase{"ShallowUpLeft", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        LineCase{"ShallowUpRight", {0, 1}, {4, 0}, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
        LineCase{"ShallowDownLeft", {4, 0}, {0, 1}, {{4, 0}, {3, 0}, {2, 0}, {1, 1}}},
        LineCase{"SteepDownRight", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        LineCase{"SteepUpLeft", {1, 4}, {0, 0}, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
        LineCase{"SteepDownLeft", {1, 0}, {0, 4}, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        LineCase{"SteepUpRight", {0, 4}, {1, 0}, {{0, 4}, {0, 3}, {0, 2}, {1, 1}}},
        LineCase{"SteepWithoutTies", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"OneStep", {0, 0}, {1, 1}, {{0, 0}}},
        LineCase{"ZeroLength", {2, 2}, {2, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FarLineCase {
  const char* name;
  std::int64_t x1, y1, x2, y2;
};

class FarLineTest : public ::testing::TestWithParam<FarLineCase> {};

TEST_P(FarLineTest, DrawsTheVisiblePartOfTheIdealLine) {
  const FarLineCase& line = GetParam();
  Device device(64, 48, Kind::Direct32);
  device.Line(static_cast<int>(line.x1), static_cast<int>(line.y1), static_cast<int>(line.x2),
              static_cast<int>(line.y2), kWhite);
  EXPECT_EQ(Lit(device), IdealLine(line.x1, line.y1, line.x2, line.y2, 64, 48));
}

INSTANTIATE_TEST_SUITE_P(
    SoftDevice, FarLineTest,
    ::testing::Values(FarLineCase{"AcrossARow", -kFar, 7, kFar, 7},
                      FarLineCase{"AcrossAColumn", 5, kFar, 5, -kFar},
                      FarLineCase{"MainDiagonal", -kFar, -kFar, kFar, kFar},
                      FarLineCase{"AntiDiagonal", kFar, -kFar + 3, -kFar, kFar},
                      FarLineCase{"TieAtTheMiddle", -kFar, 20, kFar, 21},
                      FarLineCase{"Steep", 9, kFar, 5, -kFar},
                      FarLineCase{"Skewed", -1000000007, 123456789, 999999937, -987654321},
                      FarLineCase{"LeavingTheSurface", 10, 10, kFar, kFar - 12345},
                      FarLineCase{"EnteringTheSurface", kFar, 3, 20, 20},
                      FarLineCase{"EndingOnTheEdge", -kFar, 0, 0, 0},
                      FarLineCase{"PassingAbove", -kFar, -5, kFar, -7},
                      FarLineCase{"PassingTheCorner", -kFar, kFar + 47, kFar, -kFar + 47}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that cross the edges of a small surface cover the same pixels there as
// on a surface large enough to hold them whole, and nothing spills over.
TEST(SoftDeviceLineTest, ClippedLinesMatchTheUnclippedOnes) {
  constexpr int kWidth = 40, kHeight = 30, kOffset = 530;
  Device small(kWidth, kHeight, Kind::Direct32);
  Device whole(1100, 1100, Kind::Direct32);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> coordinate(-500, 539);
  for (int i = 0; i < 400; ++i) {
    int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
    small.FillRect({0, 0, kWidth, kHeight}, 0);
    whole.FillRect({kOffset, kOffset, kOffset + kWidth, kOffset + kHeight}, 0);
    small.Line(x1, y1, x2, y2, kWhite);
    whole.Line(x1 + kOffset, y1 + kOffset, x2 + kOffset, y2 + kOffset, kWhite);
    PixelSet expected;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (whole.PixelColor(x + kOffset, y + kOffset) != Rgb{}) expected.insert({x, y});
    ASSERT_EQ(Lit(small), expected) << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
  }
}

// ---- Rectangles and single pixels ----

struct FillCase {
  const char* name;
  Rect rect;
  Rect filled;  // the pixels expected, as a rectangle with exclusive right and bottom
};

class FillRectTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRectTest, FillsFromTopLeftUpToBottomRight) {
  Device device(8, 6, Kind::Direct32);
  device.FillRect(GetParam().rect, kWhite);
  const Rect& filled = GetParam().filled;
  PixelSet expected;
  for (int y = filled.top; y < filled.bottom; ++y)
    for (int x = filled.left; x < filled.right; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(device), expected);
}

INSTANTIATE_TEST_SUITE_P(SoftDevice, FillRectTest,
                         ::testing::Values(FillCase{"Inside", {1, 2, 3, 5}, {1, 2, 3, 5}},
                                           FillCase{"OnePixel", {4, 4, 5, 5}, {4, 4, 5, 5}},
                                           FillCase{"EmptyWidth", {3, 1, 3, 4}, {}},
                                           FillCase{"EmptyHeight", {1, 3, 4, 3}, {}},
                                           FillCase{"InvertedWidth", {5, 1, 2, 4}, {}},
                                           FillCase{"InvertedHeight", {1, 4, 4, 1}, {}},
                                           FillCase{"OverTheTopLeft", {-5, -5, 2, 2}, {0, 0, 2, 2}},
                                           FillCase{"OverTheBottomRight", {6, 4, 100, 100}, {6, 4, 8, 6}},
                                           FillCase{"Outside", {8, 0, 12, 6}, {}},
                                           FillCase{"Everything", {-1 << 30, -1 << 30, 1 << 30, 1 << 30},
                                                    {0, 0, 8, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoftDeviceSetPixelTest, SetsOnlyPixelsInside) {
  Device device(5, 4, Kind::Direct32);
  for (Point outside : {Point{-1, 0}, Point{0, -1}, Point{5, 0}, Point{0, 4}, Point{5, 4}, Point{-1 << 30, 1 << 30}})
    device.SetPixel(outside.x, outside.y, kWhite);
  EXPECT_EQ(Lit(device), PixelSet{});
  device.SetPixel(0, 0, kWhite);
  device.SetPixel(4, 3, kWhite);
  EXPECT_EQ(Lit(device), (PixelSet{{0, 0}, {4, 3}}));
}

// ---- Surfaces ----

class EmptySurfaceTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EmptySurfaceTest, IgnoresEveryDrawingCall) {
  for (Kind kind : {Kind::Palette8, Kind::Direct32}) {
    Device device(GetParam().first, GetParam().second, kind);
    std::uint64_t before = device.ChangeCount();
    const Point curve[4] = {{-3, -3}, {10, 0}, {0, 10}, {12, 12}};
    device.SetPixel(0, 0, kWhite);
    device.Line(-10, -10, 10, 10, kWhite);
    device.Bezier(curve, kWhite);
    device.FillRect({-10, -10, 10, 10}, kWhite);
    EXPECT_GE(device.Width(), 0);
    EXPECT_GE(device.Height(), 0);
    EXPECT_TRUE(device.ToRgb().empty());
    EXPECT_EQ(device.PixelColor(0, 0), Rgb{});
    EXPECT_EQ(device.PixelIndex(0, 0), -1);
    EXPECT_EQ(device.ChangeCount(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(SoftDevice, EmptySurfaceTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, -7}));

TEST(SoftDeviceSurfaceTest, ResizeKeepsTheSharedPixels) {
  Device device(4, 4, Kind::Palette8);
  device.SetPixel(1, 1, kWhite);
  device.SetPixel(3, 3, kWhite);
  device.Resize(2, 6);
  EXPECT_EQ(Lit(device), (PixelSet{{1, 1}}));
  device.Resize(4, 4);
  EXPECT_EQ(Lit(device), (PixelSet{{1, 1}}));
  EXPECT_EQ(device.ToRgb().size(), 4u * 4u * 3u);
}

// A presenter sends nothing of a blank surface, so a surface that says it is
// blank must show black everywhere, whatever was drawn on it before.
TEST(SoftDeviceSurfaceTest, IsBlankOnlyWhileEveryPixelIsBlack) {
  const Point curve[4] = {{1, 1}, {9, 2}, {2, 9}, {8, 8}};
  const std::vector<std::pair<const char*, std::function<void(Device&)>>> drawings = {
      {"a pixel", [](Device& d) { d.SetPixel(3, 0, kWhite); }},
      {"a rectangle", [](Device& d) { d.FillRect({2, 2, 5, 5}, kWhite); }},
      {"a line", [](Device& d) { d.Line(0, 9, 9, 0, kWhite); }},
      {"a curve", [&](Device& d) { d.Bezier(curve, kWhite); }},
  };
  for (Kind kind : {Kind::Palette8, Kind::Direct32}) {
    for (const auto& [name, draw] : drawings) {
      SCOPED_TRACE(name);
      Device device(10, 10, kind);
      EXPECT_TRUE(device.Blank()) << "a new surface";
      device.Resize(12, 14);
      EXPECT_TRUE(device.Blank()) << "a new surface made larger";
      draw(device);
      ASSERT_FALSE(Lit(device).empty());
      EXPECT_FALSE(device.Blank());
      const PixelSet drawn = Lit(device);
      device.Resize(13, 15);
      EXPECT_FALSE(device.Blank()) << "resized after drawing";
      EXPECT_EQ(Lit(device), drawn);
    }
  }
}

TEST(SoftDeviceSurfaceTest, ReportsTheCapabilitiesOfItsKind) {
  Device palette(1, 1, Kind::Palette8), direct(1, 1, Kind::Direct32);
  EXPECT_TRUE(palette.HasPaletteCaps());
  EXPECT_EQ(palette.BitsPerPixel(), 8);
  EXPECT_EQ(palette.NumReserved(), 20);
  EXPECT_FALSE(direct.HasPaletteCaps());
  EXPECT_EQ(direct.BitsPerPixel(), 32);
  EXPECT_EQ(direct.NumReserved(), 0);
}

TEST(SoftDeviceSurfaceTest, ChangeCountGrowsWithWhatIsShown) {
  Device device(4, 4, Kind::Palette8);
  std::uint64_t count = device.ChangeCount();
  device.Line(10, 10, 20, 20, kWhite);
  device.FillRect({2, 2, 2, 4}, kWhite);
  EXPECT_EQ(device.ChangeCount(), count) << "nothing drawn";
  device.Line(0, 0, 3, 0, kWhite);
  EXPECT_GT(device.ChangeCount(), count);
  count = device.ChangeCount();
  const PaletteEntry entries[] = {{1, 2, 3, 0}};
  device.SelectPalette(device.CreatePalette(entries, 1));
  EXPECT_EQ(device.ChangeCount(), count) << "not realised yet";
  device.RealizePalette();
  EXPECT_GT(device.ChangeCount(), count);
}

// ---- Colours ----

constexpr PaletteEntry kLogical[] = {{10, 20, 30, 0}, {200, 100, 50, 0}, {90, 90, 90, 0}};

struct ColorCase {
  const char* name;
  Kind kind;
  bool selectPalette;  // kLogical selected
  bool realize;
  std::uint32_t colorref;
  Rgb shown;
  int slot;  // -1 on a true-colour device
};

class ColorResolutionTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorResolutionTest, ShowsTheResolvedColour) {
  const ColorCase& color = GetParam();
  Device device(1, 1, color.kind);
  if (color.selectPalette) device.SelectPalette(device.CreatePalette(kLogical, 3));
  if (color.realize) device.RealizePalette();
  device.SetPixel(0, 0, color.colorref);
  EXPECT_EQ(device.PixelColor(0, 0), color.shown);
  EXPECT_EQ(device.PixelIndex(0, 0), color.slot);
}

INSTANTIATE_TEST_SUITE_P(
    SoftDevice, ColorResolutionTest,
    ::testing::Values(
        ColorCase{"DirectRgb", Kind::Direct32, true, true, RgbRef(1, 2, 3), {1, 2, 3}, -1},
        ColorCase{"DirectPaletteRgb", Kind::Direct32, true, true, PaletteRgb(1, 2, 3), {1, 2, 3}, -1},
        ColorCase{"DirectIndex", Kind::Direct32, true, false, PaletteIndex(1), {200, 100, 50}, -1},
        ColorCase{"DirectIndexPastTheEnd", Kind::Direct32, true, false, PaletteIndex(7), {10, 20, 30}, -1},
        ColorCase{"DirectIndexWithoutPalette", Kind::Direct32, false, false, PaletteIndex(1), {0, 0, 0}, -1},
        ColorCase{"MappedIndex", Kind::Palette8, true, true, PaletteIndex(1), {200, 100, 50}, 11},
        ColorCase{"MappedIndexPastTheEnd", Kind::Palette8, true, true, PaletteIndex(9), {10, 20, 30}, 10},
        ColorCase{"MappedPaletteRgb", Kind::Palette8, true, true, PaletteRgb(190, 110, 40), {200, 100, 50}, 11},
        ColorCase{"PaletteRgbStaysInThePalette", Kind::Palette8, true, true, PaletteRgb(255, 255, 255),
                  {200, 100, 50}, 11},
        ColorCase{"RgbTakesTheNearestSlot", Kind::Palette8, true, true, RgbRef(88, 92, 90), {90, 90, 90}, 12},
        ColorCase{"RgbSeesTheStatics", Kind::Palette8, true, true, RgbRef(255, 255, 255), {255, 255, 255}, 255},
        ColorCase{"BlackIsTheFirstSlot", Kind::Palette8, true, true, RgbRef(0, 0, 0), {0, 0, 0}, 0},
        ColorCase{"UnrealisedIndexLowStatic", Kind::Palette8, true, false, PaletteIndex(1), {128, 0, 0}, 1},
        ColorCase{"DefaultIndexHighStatic", Kind::Palette8, false, false, PaletteIndex(12), {128, 128, 128}, 248},
        ColorCase{"DefaultIndexPastTheEnd", Kind::Palette8, false, false, PaletteIndex(25), {0, 0, 0}, 0},
        ColorCase{"DefaultPaletteRgb", Kind::Palette8, false, false, PaletteRgb(250, 10, 10), {255, 0, 0}, 249},
        ColorCase{"DefaultRgb", Kind::Palette8, false, false, RgbRef(250, 10, 10), {255, 0, 0}, 249}),
    [](const auto& info) { return std::string(info.param.name); });

struct StaticColor {
  int slot;
  Rgb color;
};

class StaticColorsTest : public ::testing::TestWithParam<StaticColor> {};

TEST_P(StaticColorsTest, HoldTheirSlots) {
  Device device(1, 1, Kind::Palette8);
  const Rgb& color = GetParam().color;
  device.SetPixel(0, 0, RgbRef(color.red, color.green, color.blue));
  EXPECT_EQ(device.PixelIndex(0, 0), GetParam().slot);
  EXPECT_EQ(device.PixelColor(0, 0), color);
  int count = 0;
  const PaletteEntry* defaults = device.PaletteEntries(0, &count);
  ASSERT_EQ(count, 20);
  int index = GetParam().slot < 10 ? GetParam().slot : GetParam().slot - 236;
  EXPECT_EQ((Rgb{defaults[index].red, defaults[index].green, defaults[index].blue}), color);
}

// Slot 0 is black, tested with the colour resolution.
INSTANTIATE_TEST_SUITE_P(
    SoftDevice, StaticColorsTest,
    ::testing::Values(StaticColor{1, {128, 0, 0}}, StaticColor{2, {0, 128, 0}}, StaticColor{3, {128, 128, 0}},
                      StaticColor{4, {0, 0, 128}}, StaticColor{5, {128, 0, 128}}, StaticColor{6, {0, 128, 128}},
                      StaticColor{7, {192, 192, 192}}, StaticColor{8, {192, 220, 192}},
                      StaticColor{9, {166, 202, 240}}, StaticColor{246, {255, 251, 240}},
                      StaticColor{247, {160, 160, 164}}, StaticColor{248, {128, 128, 128}},
                      StaticColor{249, {255, 0, 0}}, StaticColor{250, {0, 255, 0}}, StaticColor{251, {255, 255, 0}},
                      StaticColor{252, {0, 0, 255}}, StaticColor{253, {255, 0, 255}},
                      StaticColor{254, {0, 255, 255}}, StaticColor{255, {255, 255, 255}}));

TEST(SoftDevicePaletteTest, FreeSlotsStartBlack) {
  Device device(1, 1, Kind::Palette8);
  // Black wins ties at slot 0, so a free slot is reached through a palette index.
  const PaletteEntry one[] = {{0, 0, 0, 0}};
  device.SelectPalette(device.CreatePalette(one, 1));
  device.RealizePalette();
  device.SetPixel(0, 0, PaletteIndex(0));
  EXPECT_EQ(device.PixelIndex(0, 0), 10);
  EXPECT_EQ(device.PixelColor(0, 0), Rgb{});
}

// ---- Palettes ----

class PaletteDeviceTest : public ::testing::Test {
 protected:
  // Entry 0 may be animated, entry 1 may not.
  int MakeRealisedPalette() {
    const PaletteEntry entries[] = {{255, 0, 0, platform::kPaletteReserved}, {0, 255, 0, 0}};
    int id = device.CreatePalette(entries, 2);
    device.SelectPalette(id);
    device.RealizePalette();
    return id;
  }
  Device device{4, 1, Kind::Palette8};
};

TEST_F(PaletteDeviceTest, AnimationRecoloursReservedPixelsOnly) {
  int id = MakeRealisedPalette();
  device.SetPixel(0, 0, PaletteIndex(0));
  device.SetPixel(1, 0, PaletteIndex(1));
  std::uint64_t before = device.ChangeCount();
  const PaletteEntry animated[] = {{0, 0, 255, platform::kPaletteReserved}, {255, 255, 0, 0}};
  EXPECT_TRUE(device.AnimatePalette(id, 0, 2, animated));
  EXPECT_EQ(device.PixelColor(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(device.PixelColor(1, 0), (Rgb{0, 255, 0}));
  EXPECT_GT(device.ChangeCount(), before);
  int count = 0;
  const PaletteEntry* entries = device.PaletteEntries(id, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ((Rgb{entries[1].red, entries[1].green, entries[1].blue}), (Rgb{255, 255, 0}));
}

TEST_F(PaletteDeviceTest, AnimationClipsItsRange) {
  int id = MakeRealisedPalette();
  const PaletteEntry animated[] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
  EXPECT_TRUE(device.AnimatePalette(id, 1, 3, animated));
  EXPECT_TRUE(device.AnimatePalette(id, -2, 3, animated));
  const PaletteEntry* entries = device.PaletteEntries(id, nullptr);
  EXPECT_EQ((Rgb{entries[0].red, entries[0].green, entries[0].blue}), (Rgb{3, 3, 3}));
  EXPECT_EQ((Rgb{entries[1].red, entries[1].green, entries[1].blue}), (Rgb{1, 1, 1}));
  EXPECT_FALSE(device.AnimatePalette(id + 1, 0, 1, animated));
}

TEST_F(PaletteDeviceTest, AnimatingAPaletteNotRealisedLeavesTheScreen) {
  int id = MakeRealisedPalette();
  device.SetPixel(0, 0, PaletteIndex(0));
  const PaletteEntry other[] = {{255, 0, 0, platform::kPaletteReserved}};
  int second = device.CreatePalette(other, 1);
  const PaletteEntry animated[] = {{0, 0, 255, platform::kPaletteReserved}};
  EXPECT_TRUE(device.AnimatePalette(second, 0, 1, animated));
  EXPECT_EQ(device.PixelColor(0, 0), (Rgb{255, 0, 0}));
  EXPECT_TRUE(device.UnrealizeObject(id));
  EXPECT_TRUE(device.AnimatePalette(id, 0, 1, animated));
  EXPECT_EQ(device.PixelColor(0, 0), (Rgb{255, 0, 0}));
}

TEST_F(PaletteDeviceTest, RealisingAnotherPaletteRecoloursItsSlots) {
  MakeRealisedPalette();
  device.SetPixel(0, 0, PaletteIndex(1));
  const PaletteEntry next[] = {{9, 9, 9, 0}, {7, 7, 7, 0}};
  device.SelectPalette(device.CreatePalette(next, 2));
  EXPECT_EQ(device.RealizePalette(), 2);
  EXPECT_EQ(device.PixelIndex(0, 0), 11);
  EXPECT_EQ(device.PixelColor(0, 0), (Rgb{7, 7, 7}));
}

TEST_F(PaletteDeviceTest, EntriesPastTheFreeSlotsShareTheNearestSlot) {
  std::vector<PaletteEntry> entries(256);
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
  device.SelectPalette(device.CreatePalette(entries.data(), 256));
  EXPECT_EQ(device.RealizePalette(), 236);
  device.SetPixel(0, 0, PaletteIndex(235));
  device.SetPixel(1, 0, PaletteIndex(240));  // (240, 0, 0) is nearest to entry 235 in slot 245
  EXPECT_EQ(device.PixelIndex(0, 0), 245);
  EXPECT_EQ(device.PixelIndex(1, 0), 245);
}

TEST_F(PaletteDeviceTest, SelectionAndDeletion) {
  const PaletteEntry one[] = {{1, 2, 3, 0}};
  EXPECT_EQ(device.CreatePalette(one, 0), 0);
  EXPECT_EQ(device.CreatePalette(one, 257), 0);
  int first = device.CreatePalette(one, 1);
  int second = device.CreatePalette(one, 1);
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(device.SelectPalette(first), 0);
  EXPECT_EQ(device.SelectPalette(second), first);
  EXPECT_EQ(device.SelectPalette(second + 100), -1);
  EXPECT_EQ(device.SelectedPalette(), second);
  device.DeletePalette(second);
  EXPECT_EQ(device.SelectedPalette(), 0);
  EXPECT_EQ(device.PaletteEntries(second, nullptr), nullptr);
  EXPECT_FALSE(device.UnrealizeObject(second));
}

TEST(SoftDeviceDirectPaletteTest, RealisingAndAnimatingLeaveDrawnPixels) {
  Device device(1, 1, Kind::Direct32);
  const PaletteEntry entries[] = {{255, 0, 0, platform::kPaletteReserved}};
  int id = device.CreatePalette(entries, 1);
  device.SelectPalette(id);
  EXPECT_EQ(device.RealizePalette(), 0);
  device.SetPixel(0, 0, PaletteIndex(0));
  const PaletteEntry animated[] = {{0, 0, 255, platform::kPaletteReserved}};
  EXPECT_TRUE(device.AnimatePalette(id, 0, 1, animated));
  EXPECT_EQ(device.PixelColor(0, 0), (Rgb{255, 0, 0}));
}

// ---- Curves ----

class BezierTest : public ::testing::Test {
 protected:
  PixelSet DrawCurve(const Point (&points)[4]) {
    device.FillRect({0, 0, device.Width(), device.Height()}, 0);
    device.Bezier(points, kWhite);
    return Lit(device);
  }
  PixelSet DrawLine(Point from, Point to) {
    device.FillRect({0, 0, device.Width(), device.Height()}, 0);
    device.Line(from.x, from.y, to.x, to.y, kWhite);
    return Lit(device);
  }
  Device device{48, 48, Kind::Direct32};
};

TEST_F(BezierTest, RunsFromTheFirstPointToNextToTheLast) {
  const Point curves[][4] = {{{2, 2}, {40, 2}, {40, 40}, {2, 40}},
                             {{45, 3}, {0, 10}, {47, 30}, {5, 44}},
                             {{10, 10}, {10, 10}, {30, 30}, {30, 12}}};
  for (const auto& curve : curves) {
    PixelSet lit = DrawCurve(curve);
    EXPECT_TRUE(lit.count({curve[0].x, curve[0].y}));
    EXPECT_FALSE(lit.count({curve[3].x, curve[3].y}));
    bool besideTheEnd = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) besideTheEnd |= lit.count({curve[3].x + dx, curve[3].y + dy}) > 0;
    EXPECT_TRUE(besideTheEnd);
  }
}

TEST_F(BezierTest, FollowsTheCurve) {
  const Point curve[4] = {{3, 40}, {10, -20}, {45, 60}, {44, 4}};
  PixelSet lit = DrawCurve(curve);
  std::vector<std::pair<double, double>> samples;
  for (int i = 0; i <= 4000; ++i) {
    double t = i / 4000.0, s = 1 - t;
    double b[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    samples.push_back({b[0] * curve[0].x + b[1] * curve[1].x + b[2] * curve[2].x + b[3] * curve[3].x,
                       b[0] * curve[0].y + b[1] * curve[1].y + b[2] * curve[2].y + b[3] * curve[3].y});
  }
  // Half a pixel of flattening, half a diagonal of rounding, half a pixel of line.
  for (auto [x, y] : lit) {
    double nearest = 1e9;
    for (auto [sx, sy] : samples) nearest = std::min(nearest, std::hypot(sx - x, sy - y));
    EXPECT_LE(nearest, 1.75) << "pixel " << x << ", " << y;
  }
}

struct StraightCurve {
  const char* name;
  Point points[4];
};

// Controls on the line keep every vertex of the polyline on it, as long as the
// line is axis-aligned or diagonal, or the controls split it into even thirds
// (a single piece); other spacings round vertices off the line's pixels.
class StraightBezierTest : public BezierTest, public ::testing::WithParamInterface<StraightCurve> {};

TEST_P(StraightBezierTest, EqualsTheLine) {
  const auto& points = GetParam().points;
  EXPECT_EQ(DrawCurve(points), DrawLine(points[0], points[3]));
}

INSTANTIATE_TEST_SUITE_P(SoftDevice, StraightBezierTest,
                         ::testing::Values(StraightCurve{"EvenThirds", {{1, 2}, {14, 7}, {27, 12}, {40, 17}}},
                                           StraightCurve{"Horizontal", {{40, 5}, {30, 5}, {2, 5}, {1, 5}}},
                                           StraightCurve{"Vertical", {{7, 1}, {7, 44}, {7, 3}, {7, 46}}},
                                           StraightCurve{"Diagonal", {{3, 3}, {5, 5}, {30, 30}, {40, 40}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BezierTest, FourEqualPointsDrawNothing) {
  const Point curve[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  std::uint64_t before = device.ChangeCount();
  device.Bezier(curve, kWhite);
  EXPECT_EQ(Lit(device), PixelSet{});
  EXPECT_EQ(device.ChangeCount(), before);
}

TEST_F(BezierTest, HugeCurvesStillDrawTheirVisiblePart) {
  const int far = 1 << 30;
  const Point curve[4] = {{-far, 5}, {-far / 2, 5}, {far / 2, 5}, {far, 5}};
  PixelSet row;
  for (int x = 0; x < 48; ++x) row.insert({x, 5});
  EXPECT_EQ(DrawCurve(curve), row);
}

// ---- Pictures ----

TEST(PngWriterTest, WritesWhatLibpngReadsBack) {
  Device device(7, 5, Kind::Palette8);
  device.FillRect({1, 1, 4, 3}, RgbRef(255, 0, 0));
  device.Line(0, 4, 7, 0, RgbRef(0, 0, 255));
  device.SetPixel(6, 4, RgbRef(192, 220, 192));
  std::vector<std::uint8_t> rgb = device.ToRgb();
  fs::path path = fs::temp_directory_path() / ("mirrowen2-png-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(platform::host::WritePng(path.string(), 7, 5, rgb));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.string().c_str()), 0) << image.message;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;
  fs::remove(path);
  EXPECT_EQ(image.width, 7u);
  EXPECT_EQ(image.height, 5u);
  EXPECT_EQ(read, rgb);
}

TEST(PngWriterTest, RefusesWhatItCannotWrite) {
  std::vector<std::uint8_t> rgb(2 * 2 * 3, 0);
  std::string folder = (fs::temp_directory_path() / "mirrowen2-no-such-folder").string();
  EXPECT_FALSE(platform::host::WritePng(folder + "/picture.png", 2, 2, rgb));
  std::string path = (fs::temp_directory_path() / "mirrowen2-refused.png").string();
  EXPECT_FALSE(platform::host::WritePng(path, 3, 2, rgb));
  EXPECT_FALSE(platform::host::WritePng(path, 0, 0, {}));
}

}  // namespace

// ---- What changed ----

namespace {

// The bounding box of the lit pixels, as TakeChangedArea reports it.
Rect BoundsOf(const PixelSet& pixels) {
  if (pixels.empty()) return {};
  Rect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (auto [x, y] : pixels) {
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x + 1);
    box.bottom = std::max(box.bottom, y + 1);
  }
  return box;
}

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom
                                       << "} is not {" << b.left << ", " << b.top << ", " << b.right << ", "
                                       << b.bottom << "}";
}

TEST(SoftDeviceChangedAreaTest, StartsWithTheWholeSurfaceThenNothing) {
  Device device(6, 5, Kind::Palette8);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {0, 0, 6, 5}));
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {}));
  device.Resize(9, 2);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {0, 0, 9, 2}));
  Device empty(0, 4, Kind::Direct32);
  EXPECT_TRUE(SameRect(empty.TakeChangedArea(), {}));
}

// Random lines, inside and across the edges, in every direction: the area is
// exactly the box of the pixels lit.
TEST(SoftDeviceChangedAreaTest, IsTheBoxOfTheLinePixels) {
  Device device(40, 30, Kind::Direct32);
  std::mt19937 random(77);
  std::uniform_int_distribution<int> near(-20, 59), inside(0, 29);
  for (int i = 0; i < 2000; ++i) {
    bool clipped = i % 2 == 0;
    int x1 = clipped ? near(random) : inside(random), y1 = clipped ? near(random) : inside(random);
    int x2 = clipped ? near(random) : inside(random), y2 = clipped ? near(random) : inside(random);
    device.FillRect({0, 0, 40, 30}, 0);
    device.TakeChangedArea();
    device.Line(x1, y1, x2, y2, kWhite);
    ASSERT_TRUE(SameRect(device.TakeChangedArea(), BoundsOf(Lit(device))))
        << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
  }
}

TEST(SoftDeviceChangedAreaTest, GathersEveryKindOfDrawing) {
  Device device(48, 48, Kind::Palette8);
  device.TakeChangedArea();
  device.SetPixel(7, 9, kWhite);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {7, 9, 8, 10}));
  device.SetPixel(-1, 3, kWhite);
  device.FillRect({5, 5, 5, 9}, kWhite);
  device.Line(60, 60, 90, 70, kWhite);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {})) << "nothing drawn";
  device.FillRect({-4, 30, 3, 100}, kWhite);
  device.SetPixel(20, 2, kWhite);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), {0, 2, 21, 48}));
  const Point curve[4] = {{3, 40}, {10, -20}, {45, 60}, {44, 4}};
  device.FillRect({0, 0, 48, 48}, 0);
  device.TakeChangedArea();
  device.Bezier(curve, kWhite);
  EXPECT_TRUE(SameRect(device.TakeChangedArea(), BoundsOf(Lit(device))));
}

TEST(SoftDevicePaletteChangedTest, ReportsSlotColoursThatChanged) {
  Device device(2, 2, Kind::Palette8);
  EXPECT_FALSE(device.TakePaletteChanged());
  const PaletteEntry entries[] = {{0, 0, 0, platform::kPaletteReserved}, {9, 9, 9, 0}};
  int id = device.CreatePalette(entries, 2);
  device.SelectPalette(id);
  EXPECT_FALSE(device.TakePaletteChanged()) << "not realised yet";
  device.RealizePalette();
  EXPECT_TRUE(device.TakePaletteChanged());
  EXPECT_FALSE(device.TakePaletteChanged());
  device.RealizePalette();
  EXPECT_FALSE(device.TakePaletteChanged()) << "the same colours again";
  const PaletteEntry animated[] = {{1, 2, 3, platform::kPaletteReserved}, {4, 5, 6, 0}};
  device.AnimatePalette(id, 1, 1, animated + 1);
  EXPECT_FALSE(device.TakePaletteChanged()) << "an entry without a slot of its own";
  device.AnimatePalette(id, 0, 1, animated);
  EXPECT_TRUE(device.TakePaletteChanged());
  EXPECT_EQ(device.SlotColors()[10], (Rgb{1, 2, 3}));
  device.SetPixel(0, 0, kWhite);
  EXPECT_FALSE(device.TakePaletteChanged()) << "drawing is not a palette change";

  Device direct(2, 2, Kind::Direct32);
  direct.SelectPalette(direct.CreatePalette(entries, 2));
  direct.RealizePalette();
  EXPECT_FALSE(direct.TakePaletteChanged());
}

// A colour is resolved again after anything that can change what it means.
TEST(SoftDeviceColorTest, ResolvesAgainAfterPaletteChanges) {
  Device device(4, 1, Kind::Palette8);
  const PaletteEntry first[] = {{10, 0, 0, 0}, {20, 0, 0, 0}};
  const PaletteEntry second[] = {{0, 30, 0, 0}, {0, 40, 0, 0}, {0, 50, 0, 0}};
  int a = device.CreatePalette(first, 2), b = device.CreatePalette(second, 3);
  device.SelectPalette(a);
  device.SetPixel(0, 0, PaletteIndex(1));  // unrealised: a static colour
  EXPECT_EQ(device.PixelIndex(0, 0), 1);
  device.RealizePalette();
  device.SetPixel(1, 0, PaletteIndex(1));
  EXPECT_EQ(device.PixelIndex(1, 0), 11);
  device.SelectPalette(b);
  device.RealizePalette();
  device.SetPixel(2, 0, PaletteIndex(1));
  EXPECT_EQ(device.PixelColor(2, 0), (Rgb{0, 40, 0}));
  device.UnrealizeObject(b);
  device.SetPixel(3, 0, PaletteIndex(1));
  EXPECT_EQ(device.PixelIndex(3, 0), 1);

  Device direct(2, 1, Kind::Direct32);
  const PaletteEntry reserved[] = {{255, 0, 0, platform::kPaletteReserved}};
  int id = direct.CreatePalette(reserved, 1);
  direct.SelectPalette(id);
  direct.SetPixel(0, 0, PaletteIndex(0));
  const PaletteEntry animated[] = {{0, 0, 255, platform::kPaletteReserved}};
  direct.AnimatePalette(id, 0, 1, animated);
  direct.SetPixel(1, 0, PaletteIndex(0));
  EXPECT_EQ(direct.PixelColor(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(direct.PixelColor(1, 0), (Rgb{0, 0, 255}));
  direct.DeletePalette(id);
  direct.SetPixel(1, 0, PaletteIndex(0));
  EXPECT_EQ(direct.PixelColor(1, 0), Rgb{});
}

}  // namespace
