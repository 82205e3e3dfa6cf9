#include <gtest/gtest.h>

#include <array>

#include "engine/color.h"

namespace {
class ColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 256; ++i) {
      table[i] = PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i / 2), 0};
    }
    context.colorTable.assign(table.begin(), table.end());
    CColor::SetContext(&context);
  }
  void TearDown() override { CColor::SetContext(nullptr); }
  void UseDirectColor(bool direct) { context.directColor = direct; }

  std::array<PaletteEntry, 256> table{};
  CColorContext context;
};

TEST_F(ColorTest, RgbCarriesThePaletteTagOnlyOnPaletteDisplays) {
  struct Case {
    bool direct;
    int r, g, b;
    std::uint32_t value;
  };
  const Case cases[] = {
      {false, 1, 2, 3, 0x02030201},
      {true, 1, 2, 3, 0x00030201},
      {true, 0x1FF, -1, 256, 0x0000FFFF},  // components are masked to 8 bits
      {false, 0, 0, 0, 0x02000000},
  };
  for (const auto& c : cases) {
    UseDirectColor(c.direct);
    EXPECT_EQ(CColor(c.r, c.g, c.b).Value(), c.value) << c.r << "," << c.g << "," << c.b;
  }
  UseDirectColor(true);
  EXPECT_EQ(CColor().Value(), 0u);
}

TEST_F(ColorTest, FromIndexFollowsTheDisplay) {
  UseDirectColor(false);
  EXPECT_EQ(CColor::FromIndex(5).Value(), 0x01000005u);
  EXPECT_EQ(CColor::FromIndex(0x12345).Value(), 0x01002345u);  // low 16 bits
  UseDirectColor(true);
  EXPECT_EQ(CColor::FromIndex(5).Value(), 0x0002FA05u);  // entry 5: 5, 250, 2
  EXPECT_EQ(CColor::FromIndex(5).Red(), 5);
}

TEST_F(ColorTest, PaletteIndexComponentsComeFromTheTable) {
  UseDirectColor(false);
  CColor indexed = CColor::FromIndex(40);
  EXPECT_EQ(indexed.Red(), 40);
  EXPECT_EQ(indexed.Green(), 215);  // the value itself holds 0 here
  EXPECT_EQ(indexed.Blue(), 20);
  CColor high = CColor::FromIndex(0x1FF);  // component lookups use the low byte
  EXPECT_EQ(high.Green(), 0);
}

TEST_F(ColorTest, Complement) {
  UseDirectColor(true);
  EXPECT_EQ(CColor(255, 255, 255).Complement().Value(), CColor(0, 0, 0).Value());
  UseDirectColor(false);
  CColor complement = CColor::FromIndex(10).Complement();  // entry 10: 10, 245, 5
  EXPECT_EQ(complement.Value(), 0x02FA0AF5u);
}

TEST_F(ColorTest, IndexesOutsideTheTableReadAsBlack) {
  context.colorTable.resize(16);
  UseDirectColor(true);
  EXPECT_EQ(CColor::FromIndex(15).Value(), 0x07F00Fu) << "the last entry: 15, 240, 7";
  EXPECT_EQ(CColor::FromIndex(16).Value(), 0u) << "one past the end";
  EXPECT_EQ(CColor::FromIndex(200).Value(), 0u);
  EXPECT_EQ(CColor::FromIndex(-1).Value(), 0u);
  UseDirectColor(false);
  EXPECT_EQ(CColor::FromIndex(200).Red(), 0);
  CColor::SetContext(nullptr);
  EXPECT_EQ(CColor::FromIndex(3).Green(), 0);
}
}  // namespace
