#include "platform/host/x11/x11_monitors.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
using platform::host::ArrangeMonitors;
using platform::host::MonitorArea;

std::string Show(const std::vector<MonitorArea>& areas) {
  std::string text;
  for (const MonitorArea& a : areas) {
    text += std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" +
            std::to_string(a.y) + (a.primary ? "*" : "") + " ";
  }
  return text;
}

TEST(ArrangeMonitorsTest, ClipsDropsMergesAndPutsThePrimaryFirst) {
  struct Case {
    const char* what;
    std::vector<MonitorArea> found;
    const char* expected;
  };
  const Case cases[] = {
      {"two side by side", {{0, 0, 1024, 768, false}, {1024, 0, 1024, 768, false}}, "1024x768+0+0 1024x768+1024+0 "},
      {"the primary second", {{0, 0, 1920, 1080, false}, {1920, 0, 1280, 1024, true}},
       "128x768+1920+0* 1920x768+0+0 "},
      {"a clone", {{0, 0, 1024, 768, false}, {0, 0, 1024, 768, true}, {1024, 0, 1024, 768, false}},
       "1024x768+0+0* 1024x768+1024+0 "},
      {"partly off the screen", {{-100, -50, 600, 400, false}, {1900, 700, 500, 500, false}},
       "500x350+0+0 148x68+1900+700 "},
      {"off the screen or empty",
       {{2048, 0, 100, 100, false}, {0, 768, 10, 10, false}, {10, 10, 0, 5, false}, {10, 10, -5, 5, false}}, ""},
      {"huge", {{INT_MAX - 1, 0, INT_MAX, 10, false}, {0, 0, INT_MAX, INT_MAX, false}}, "2048x768+0+0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(ArrangeMonitors(c.found, 2048, 768)), c.expected) << c.what;
}
}  // namespace
