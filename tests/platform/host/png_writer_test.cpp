// The picture file of the headless renderer: a regular file, written whole,
// and nothing else in its place, never waited on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/png_writer.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;

class WritePngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("png");
    path = (folder / "out.png").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Text() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(2 * 2 * 3, 0x80);
  fs::path folder;
  std::string path;
};

TEST_F(WritePngTest, AnOlderLongerFileIsReplacedWhole) {
  std::ofstream(path) << std::string(100000, 'x');
  ASSERT_TRUE(host::WritePng(path, 2, 2, pixels));
  const std::string text = Text();
  EXPECT_EQ(text.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_LT(text.size(), 1000u);
  EXPECT_EQ(text.find('x'), std::string::npos);
}

TEST_F(WritePngTest, AFifoInThePicturesPlaceIsRefused) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // With a reader at the other end the open would not block: what counts is
  // that nothing is written into it.
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(host::WritePng(path, 2, 2, pixels));
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing went into the FIFO";
  close(reader);
  struct stat info;
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO stays";
}

TEST_F(WritePngTest, ADeviceInThePicturesPlaceIsRefused) {
  fs::create_symlink("/dev/null", path);
  EXPECT_FALSE(host::WritePng(path, 2, 2, pixels));
  EXPECT_TRUE(fs::is_symlink(path));
}
}  // namespace
