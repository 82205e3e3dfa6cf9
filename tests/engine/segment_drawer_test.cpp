#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/segment_drawer.h"

namespace {
// Records the operations a segment style asks of the surface.
class RecordingDC : public CDC {
 public:
  bool MoveTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("move " + P(x, y));
    return true;
  }
  bool LineTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("line " + P(x, y));
    return true;
  }
  bool PolyBezier(const CPoint* points, int count) override {
    std::string call = "bezier";
    for (int i = 0; i < count; ++i) call += " " + P(points[i].x, points[i].y);
    calls.push_back(call);
    return true;
  }
  static std::string P(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  std::vector<std::string> calls;
};

TEST(SegmentDrawerTest, EachStyleDrawsItsOwnWay) {
  struct Case {
    const char* name;
    std::unique_ptr<CSegmentDrawer> style;
    std::vector<std::string> calls;
  };
  Case cases[] = {
      {"line", std::make_unique<CLineDrawer>(), {"move 1,2", "line 3,4"}},
      {"curve", std::make_unique<CCurveDrawer>(), {"bezier 1,2 5,6 7,8 3,4"}},
      {"reverse curve", std::make_unique<CReverseCurveDrawer>(), {"bezier 5,6 1,2 3,4 7,8"}},
  };
  for (auto& c : cases) {
    RecordingDC dc;
    EXPECT_TRUE(c.style->Draw(dc, 1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(dc.calls, c.calls) << c.name;
  }
}
}  // namespace
