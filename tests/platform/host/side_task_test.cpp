#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "host_fixture.h"
#include "platform/platform.h"

namespace {
namespace host = platform::host;

TEST(SideTaskTest, RunsBesideTheCallerOnTheRealClock) {
  host::UseRealClock();
  std::promise<void> started;
  std::atomic<bool> sawCancel{false};
  {
    platform::SideTask task([&](const std::atomic<bool>& cancel) {
      started.set_value();
      while (!cancel) std::this_thread::yield();
      sawCancel = true;
    });
    // The constructor returned while the work still runs: it waits to be told to end.
    started.get_future().wait();
    EXPECT_FALSE(task.Done());
  }
  // Going, the task asked the work to end and waited for it.
  EXPECT_TRUE(sawCancel);
}

TEST(SideTaskTest, WaitEndsOnceTheWorkHasEnded) {
  host::UseRealClock();
  int result = 0;
  platform::SideTask task([&](const std::atomic<bool>&) { result = 42; });
  task.Wait();
  EXPECT_TRUE(task.Done());
  EXPECT_EQ(result, 42);
}

TEST(SideTaskTest, AFakeClockTakesOverOnlyOnceTheWorkHasEnded) {
  host::UseRealClock();
  std::atomic<bool> ended{false};
  platform::SideTask task([&](const std::atomic<bool>&) {
    // Reads the real clock for a while, as the speed measurement does.
    const std::int32_t start = platform::MilliClock();
    while (platform::MilliClock() - start < 30) std::this_thread::yield();
    ended = true;
  });
  host::UseFakeClock(0, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(platform::MilliClock(), 0);  // no other thread read the fake clock meanwhile
  host::UseRealClock();
}

TEST(SideTaskTest, UnderAFakeClockTheWorkRunsFirst) {
  host::UseFakeClock(0, 1);
  std::int32_t readAt = -1;
  platform::SideTask task([&](const std::atomic<bool>&) { readAt = platform::MilliClock(); });
  EXPECT_TRUE(task.Done());
  EXPECT_EQ(readAt, 0);  // the first read of the clock, before the caller's
  EXPECT_EQ(platform::MilliClock(), 1);
  host::UseRealClock();
}
}  // namespace
