// The trace file's opener on the host: regular files only, never blocking on
// a FIFO, never following a link, and nothing directly in the root folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/platform.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;

class AppendFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("files");
    path = (folder / "trace.txt").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Text(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder;
  std::string path;
};

TEST_F(AppendFileTest, CreateTruncatesAndOpenExistingAppends) {
  std::ofstream(path) << "old run\r\n";
  {
    platform::AppendFile file;
    ASSERT_TRUE(file.Create(path));
    EXPECT_TRUE(file.Write("one\r\n"));
  }
  {
    platform::AppendFile file;
    ASSERT_TRUE(file.OpenExisting(path));
    EXPECT_TRUE(file.Write("two\r\n"));
  }
  EXPECT_EQ(Text(path), "one\r\ntwo\r\n");
  fs::remove(path);
  platform::AppendFile file;
  EXPECT_FALSE(file.OpenExisting(path));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(AppendFileTest, AnythingButARegularFileIsRefused) {
  const fs::path elsewhere = folder / "elsewhere.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"fifo without a reader", [this] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"directory", [this] { fs::create_directories(path); }},
      {"link to a file", [&] { std::ofstream(elsewhere) << "keep\n"; fs::create_symlink(elsewhere, path); }},
      {"link to nothing", [&] { fs::create_symlink(elsewhere, path); }},
      {"link to /dev/null", [this] { fs::create_symlink("/dev/null", path); }},
      {"hard link to a file", [&] { std::ofstream(elsewhere) << "keep\n"; fs::create_hard_link(elsewhere, path); }},
      {"file with a hard link elsewhere",
       [&] { std::ofstream(path) << "keep\n"; fs::create_hard_link(path, elsewhere); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path);
    fs::remove_all(elsewhere);
    c.make();
    const auto type = fs::symlink_status(path).type();
    platform::AppendFile file;
    EXPECT_FALSE(file.Create(path));
    EXPECT_FALSE(file.OpenExisting(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    if (fs::exists(elsewhere)) EXPECT_EQ(Text(elsewhere), "keep\n");
    if (type == fs::file_type::regular) EXPECT_EQ(fs::hard_link_count(path), 2u) << "both names stay";
  }
}

TEST_F(AppendFileTest, AnEmptyFolderWritesNothingIntoTheRoot) {
  platform::AppendFile file;
  EXPECT_FALSE(file.Create("/trace.txt"));
  EXPECT_FALSE(file.OpenExisting("/trace.txt"));
  EXPECT_FALSE(file.Create(""));
}
}  // namespace
