#include "platform/host/x11/fps_overlay.h"

#include <gtest/gtest.h>

namespace {
using platform::host::FpsFigure;
using std::chrono::milliseconds;

TEST(FpsFigureTest, CountsThePicturesOfEachSecond) {
  struct Case {
    int pictures;     // shown after the first one
    int spreadOverMs; // the last of them this long after the first
    const char* text;
  };
  const Case cases[] = {{20, 1000, "FPS: 20.0"}, {30, 1200, "FPS: 25.0"}, {1, 4000, "FPS: 0.2"}, {60, 999, "FPS: -"}};
  for (const Case& c : cases) {
    FpsFigure fps;
    const auto start = FpsFigure::Clock::time_point{} + milliseconds(5000);
    fps.CountPicture(start);
    for (int i = 1; i <= c.pictures; ++i) fps.CountPicture(start + milliseconds(c.spreadOverMs * i / c.pictures));
    EXPECT_EQ(fps.Text(), c.text) << c.pictures << " in " << c.spreadOverMs << " ms";
  }
}

TEST(FpsFigureTest, TheNextSecondCountsAfresh) {
  FpsFigure fps;
  const auto start = FpsFigure::Clock::time_point{} + milliseconds(100);
  fps.CountPicture(start);
  for (int i = 1; i <= 10; ++i) fps.CountPicture(start + milliseconds(100 * i));
  ASSERT_EQ(fps.Text(), "FPS: 10.0");
  // Four pictures in the next second.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(fps.CountPicture(start + milliseconds(1000 + 250 * i)), i == 4);
  EXPECT_EQ(fps.Text(), "FPS: 4.0");
}

TEST(FpsFigureTest, LaysOutTheFontAtItsScale) {
  // "F." at scale 2: F has 14 lit pixels, the full stop 4, each 2 x 2 on screen.
  const auto cells = FpsFigure::Layout("F.", 2);
  ASSERT_EQ(cells.size(), 18u);
  // The F's top bar starts after the 3-pixel padding; the full stop's first
  // pixel is in row 5, columns 1-2, of the second character (6 pixels on).
  EXPECT_EQ(cells[0].x, 6);
  EXPECT_EQ(cells[0].y, 6);
  EXPECT_EQ(cells[0].width, 2);
  EXPECT_EQ(cells[14].x, (3 + 6 + 1) * 2);
  EXPECT_EQ(cells[14].y, (3 + 5) * 2);
  EXPECT_TRUE(FpsFigure::Layout("?", 2).empty());
  EXPECT_EQ(FpsFigure::BoxWidth("FPS: 20.0", 2), (6 + 9 * 6 - 1) * 2);
  EXPECT_EQ(FpsFigure::BoxHeight(2), 26);
}
}  // namespace
