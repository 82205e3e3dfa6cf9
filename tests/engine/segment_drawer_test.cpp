#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/segment_drawer.h"
#include "recording_dc.h"

namespace {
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
