#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_fixture.h"
#include "support/trace_log.h"
#include "support/trace_timer.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;

class TraceLogTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ResetTraceLogForTests();
    folder = FreshTestFolder("trace");
    setenv("TOLVTEMP", folder.c_str(), 1);
    unsetenv("TEMP");
    // Ten million ticks a second, as Windows reports.
    host::UseFakeCounter(host::FakeCounter{10000000, 0});
  }
  void TearDown() override {
    unsetenv("TOLVTEMP");
    ResetTraceLogForTests();
    fs::remove_all(folder);
    HostTest::TearDown();
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder;
};

TEST(TraceLineTest, StampIsRightAlignedInTenCharacters) {
  struct Case {
    int elapsed;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {0, "Scribble line 78 : rotes = 5", "         0 Scribble line 78 : rotes = 5\r\n"},
      {1234, "x", "      1234 x\r\n"},
      {-2147483647 - 1, "", "-2147483648 \r\n"},
      {5, "100% verbatim %s %d", "         5 100% verbatim %s %d\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTraceLine(c.elapsed, c.text), c.line);
}

TEST_F(TraceLogTest, PathFollowsTheVariablesVerbatim) {
  struct Case {
    const char* tolvtemp;
    const char* temp;
    const char* path;
  };
  const Case cases[] = {
      {"/a/b", "/t", "/a/b/trace.txt"},
      {"/a/b/", nullptr, "/a/b//trace.txt"},  // no separator check
      {nullptr, "/t", "/t/trace.txt"},
      {"", "/t", "/trace.txt"},
  };
  for (const auto& c : cases) {
    c.tolvtemp ? setenv("TOLVTEMP", c.tolvtemp, 1) : unsetenv("TOLVTEMP");
    c.temp ? setenv("TEMP", c.temp, 1) : unsetenv("TEMP");
    EXPECT_EQ(TraceFilePath(), c.path);
  }
  unsetenv("TEMP");
}

TEST_F(TraceLogTest, ARunStartsTheFileAfreshAndThenAppends) {
  std::ofstream(folder / "trace.txt") << "left from an earlier run\r\n";
  TraceLog("Scribble line 78 : rotes = 3");
  host::SetFakeCounterValue(25000);  // 2.5 ms later
  TraceLog("Spiral", 36);
  EXPECT_EQ(Read(folder / "trace.txt"), "         0 Scribble line 78 : rotes = 3\r\n"
                                        "         2 Spiral line 36\r\n");
  // The next process run replaces the file.
  ResetTraceLogForTests();
  TraceLog("spiro", 58);
  EXPECT_EQ(Read(folder / "trace.txt"), "         0 spiro line 58\r\n");
}

TEST_F(TraceLogTest, ALaterLineRecreatesADeletedFile) {
  TraceLog("one");
  fs::remove(folder / "trace.txt");
  TraceLog("two");
  EXPECT_EQ(Read(folder / "trace.txt"), "         0 two\r\n");
}

TEST_F(TraceLogTest, LongFolderNamesAreWrittenWhole) {
  fs::path deep = folder / std::string(150, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  setenv("TOLVTEMP", deep.c_str(), 1);
  TraceLog("deep");
  EXPECT_EQ(Read(deep / "trace.txt"), "         0 deep\r\n");
}

TEST_F(TraceLogTest, AMissingFolderLosesTheLineQuietly) {
  fs::path missing = folder / "not-yet";
  setenv("TOLVTEMP", missing.c_str(), 1);
  TraceLog("lost");
  EXPECT_FALSE(fs::exists(missing / "trace.txt"));
  fs::create_directories(missing);
  TraceLog("kept");  // the next call tries again
  EXPECT_EQ(Read(missing / "trace.txt"), "         0 kept\r\n");
}

TEST_F(TraceLogTest, TextIsNeverAFormat) {
  TraceLog("%s%s%s%n %d");
  EXPECT_EQ(Read(folder / "trace.txt"), "         0 %s%s%s%n %d\r\n");
}

TEST_F(TraceLogTest, TimerUsesTheCounterAndWraps) {
  host::UseFakeCounter(host::FakeCounter{1000, 100});  // one tick a millisecond
  TraceTimer timer;
  host::SetFakeCounterValue(100 + 1500);
  EXPECT_EQ(timer.ElapsedAndRestart(), 1500);
  host::SetFakeCounterValue(100 + 1500 + (std::int64_t{1} << 31) + 5);  // more than 24.8 days
  EXPECT_EQ(timer.ElapsedAndRestart(), -2147483643);
}

TEST_F(TraceLogTest, TimerFallsBackToTheMillisecondClock) {
  for (host::FakeCounter tooSlow : {host::FakeCounter{0, 0}, host::FakeCounter{999, 0}}) {
    host::UseFakeCounter(tooSlow, /*available=*/tooSlow.frequency != 0);
    host::UseFakeClock(5000, 7);  // each read advances by 7 ms
    TraceTimer timer;
    EXPECT_EQ(timer.ElapsedAndRestart(), 7);
    EXPECT_EQ(timer.ElapsedAndRestart(), 7);
  }
  host::UseFakeCounter(std::nullopt);
  host::UseFakeClock(0, 3);
  TraceTimer timer;
  EXPECT_EQ(timer.ElapsedAndRestart(), 3);
}
}  // namespace
