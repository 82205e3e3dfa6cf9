// A folder of a test's own under the system's temporary folder, named for the
// process and the test, so that tests running side by side never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Emptied of what an earlier run left, and made unless the test wants to see
// it made (create false).
inline std::filesystem::path FreshTestFolder(const std::string& kind, bool create = true) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("mirrowen2-" + kind + "-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  if (create) fs::create_directories(folder);
  return folder;
}
