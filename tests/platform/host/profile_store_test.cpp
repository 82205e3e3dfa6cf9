#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_fixture.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;

class FileProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetAll();
    folder = fs::temp_directory_path() / ("mirrowen2-profile-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    path = (folder / "Tolvane" / "Mirrowen2.ini").string();
  }
  void TearDown() override {
    host::ResetAll();
    fs::remove_all(folder);
  }
  std::string FileText() const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteFile(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  const platform::ProfileSection config{"Tolvane", "Mirrowen2", "Config"};
  fs::path folder;
  std::string path;
};

TEST_F(FileProfileStoreTest, ReadingCreatesTheEmptySection) {
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), std::nullopt);
  EXPECT_EQ(FileText(), "[Config]\n");
}

TEST_F(FileProfileStoreTest, ValuesSurviveARoundTrip) {
  {
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 42));
    EXPECT_TRUE(platform::ProfileWriteInt(config, "MaxColors", static_cast<std::uint32_t>(-10)));
  }
  host::FileProfileStore reopened(path);
  host::UseProfileStore(&reopened);
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), 42u);
  EXPECT_EQ(platform::ProfileReadInt(config, "MaxColors"), static_cast<std::uint32_t>(-10));
}

TEST_F(FileProfileStoreTest, HandEditedFilesReadByType) {
  WriteFile("; edited by hand\n[Other]\nSpeed=1\n[Config]\r\nSpeed=77\nMinTime=abc\nMaxTime=99999999999\n"
            "InstallFolder=\"/opt/mirrowen2/\"\nUseShapes=\nbroken line\n");
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), 77u);
  EXPECT_EQ(platform::ProfileReadInt(config, "MinTime"), std::nullopt);   // text, not a number
  EXPECT_EQ(platform::ProfileReadInt(config, "MaxTime"), std::nullopt);   // past 32 bits
  EXPECT_EQ(platform::ProfileReadInt(config, "UseShapes"), std::nullopt);
  EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), "/opt/mirrowen2/");
  EXPECT_EQ(platform::ProfileReadString(config, "Speed"), std::nullopt);  // a number, not text
  // A write keeps the other section and the values it does not touch.
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 5));
  EXPECT_NE(FileText().find("[Other]\nSpeed=1\n"), std::string::npos);
  EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), "/opt/mirrowen2/");
}

TEST_F(FileProfileStoreTest, TextsWithQuotesAndNewlinesRoundTrip) {
  WriteFile("[Config]\nInstallFolder=\"a\\\"b\\\\c\\nd\"\n");
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), "a\"b\\c\nd");
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 1));
  host::FileProfileStore reopened(path);
  host::UseProfileStore(&reopened);
  EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), "a\"b\\c\nd");
}

TEST_F(FileProfileStoreTest, AnUnwritableFolderFailsTheWriteQuietly) {
  WriteFile("[Config]\nSpeed=3\n");
  host::FileProfileStore store((folder / "Tolvane" / "Mirrowen2.ini" / "inside-a-file.ini").string());
  host::UseProfileStore(&store);
  EXPECT_FALSE(platform::ProfileWriteInt(config, "Speed", 9));
  EXPECT_EQ(FileText(), "[Config]\nSpeed=3\n");
}

TEST(DefaultProfilePathTest, FollowsTheConfigurationFolder) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  std::string saved = savedXdg ? savedXdg : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(host::DefaultProfilePath("Tolvane", "Mirrowen2"), "/x/conf/Tolvane/Mirrowen2.ini");
  setenv("XDG_CONFIG_HOME", "", 1);
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(host::DefaultProfilePath("Tolvane", "Mirrowen2"),
            std::string(std::getenv("HOME")) + "/.config/Tolvane/Mirrowen2.ini");
  savedXdg ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}
}  // namespace
