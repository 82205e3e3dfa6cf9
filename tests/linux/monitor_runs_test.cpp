#include "linux/monitor_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using platform::host::MonitorAssignmentFromEnvironment;

TEST(MonitorAssignmentTest, ReadsWhatTheFirstProcessSet) {
  struct Case {
    const char* index;
    const char* window;
    int expectedIndex;
    unsigned long expectedWindow;
  };
  const Case cases[] = {
      {nullptr, nullptr, 0, 0},  {"1", "0x2a00007", 1, 0x2a00007}, {"3", "44040199", 3, 44040199},
      {"63", nullptr, 63, 0},    {"64", nullptr, 0, 0},             {"-1", "-5", 0, 0},
      {"1x", "0xZZ", 0, 0},      {"", "", 0, 0},                    {" 2", "0x", 0, 0},
      {"99999999999999999999", "99999999999999999999999", 0, 0},
  };
  for (const Case& c : cases) {
    c.index ? setenv("MIRROWEN2_MONITOR", c.index, 1) : unsetenv("MIRROWEN2_MONITOR");
    c.window ? setenv("MIRROWEN2_MONITOR_WINDOW", c.window, 1) : unsetenv("MIRROWEN2_MONITOR_WINDOW");
    const auto assigned = MonitorAssignmentFromEnvironment();
    EXPECT_EQ(assigned.index, c.expectedIndex) << (c.index ? c.index : "(none)");
    EXPECT_EQ(assigned.window, c.expectedWindow) << (c.window ? c.window : "(none)");
  }
  unsetenv("MIRROWEN2_MONITOR");
  unsetenv("MIRROWEN2_MONITOR_WINDOW");
}
}  // namespace
