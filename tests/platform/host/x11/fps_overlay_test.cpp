#include "platform/host/x11/fps_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using platform::host::FpsFigure;
using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

TEST(FpsFigureTest, CountsTheFramesOfEachSecondAndTheProcessorsShare) {
  struct Case {
    int frames;          // drawn after the first one
    int spreadOverMs;    // the last of them this long after the first
    double processorMs;  // processor time spent meanwhile
    Lines lines;
  };
  const Case cases[] = {
      {20, 1000, 35, {"FPS:  20.0", "Load: 3.5%"}},
      {30, 1200, 600, {"FPS:  25.0", "Load: 50.0%"}},
      {1, 4000, 4, {"FPS:  0.2", "Load: 0.1%"}},
      {150, 1000, 1000, {"FPS:  150.0", "Load: 100.0%"}},
      // Two threads busy: more than the whole of one processor.
      {10, 1000, 1500, {"FPS:  10.0", "Load: 150.0%"}},
      {60, 999, 10, {"FPS: ..."}},
  };
  for (const Case& c : cases) {
    FpsFigure fps;
    const auto start = FpsFigure::Clock::time_point{} + milliseconds(5000);
    const double processorStart = 12.5;
    fps.CountFrame(start, processorStart);
    for (int i = 1; i <= c.frames; ++i) {
      const double share = static_cast<double>(i) / c.frames;
      fps.CountFrame(start + milliseconds(c.spreadOverMs * i / c.frames), processorStart + share * c.processorMs / 1000);
    }
    EXPECT_EQ(fps.Lines(), c.lines) << c.frames << " in " << c.spreadOverMs << " ms";
  }
}

TEST(FpsFigureTest, TheNextSecondCountsAfresh) {
  FpsFigure fps;
  const auto start = FpsFigure::Clock::time_point{} + milliseconds(100);
  EXPECT_EQ(fps.Lines(), (Lines{"FPS: ..."}));
  fps.CountFrame(start, 0);
  for (int i = 1; i <= 10; ++i) fps.CountFrame(start + milliseconds(100 * i), 0.01 * i);
  ASSERT_EQ(fps.Lines(), (Lines{"FPS:  10.0", "Load: 10.0%"}));
  // Four frames in the next second, and the processor idle.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(fps.CountFrame(start + milliseconds(1000 + 250 * i), 0.1), i == 4);
  EXPECT_EQ(fps.Lines(), (Lines{"FPS:  4.0", "Load: 0.0%"}));
  // The same again: nothing changed.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(fps.CountFrame(start + milliseconds(2000 + 250 * i), 0.1));
}
}  // namespace
