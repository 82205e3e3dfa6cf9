#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host_fixture.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;

class HelpTest : public WorldTest {
 protected:
  void PrepareWorld() override {
    folder = FreshTestFolder("help");
    host::UseShellOpener([this](const std::string& path) {
      opened.push_back(path);
      return shellWorks;
    });
    host::SetForegroundWindow(0x4242);
  }
  void LeaveWorld() override { fs::remove_all(folder); }
  // Runs the help launcher with the given install folder.
  void Launch(const std::string& installFolder) {
    PutText("InstallFolder", installFolder);
    world->NewApp().LaunchHelp();
  }
  std::string LastMessage() const {
    return host::MessageBoxes().empty() ? std::string() : host::MessageBoxes().back().text;
  }

  fs::path folder;
  std::vector<std::string> opened;
  bool shellWorks = true;
};

TEST_F(HelpTest, MissingDocumentNamesThePath) {
  const std::string prefix = folder.string();
  struct Case {
    std::string installFolder;
    std::string path;
  };
  const Case cases[] = {
      {"", "mirrowen.htm"},
      {prefix + "/", prefix + "/mirrowen.htm"},
      {prefix + "/docs", prefix + "/docsmirrowen.htm"},  // no separator is inserted
  };
  for (const auto& c : cases) {
    Launch(c.installFolder);
    EXPECT_EQ(LastMessage(), "Sorry, could not find help file " + c.path + ". It may be installed in another folder.");
    EXPECT_EQ(host::MessageBoxes().back().caption, "Error");
    EXPECT_EQ(host::MessageBoxes().back().icon, platform::MessageIcon::Stop);
    EXPECT_EQ(host::MessageBoxes().back().owner, 0x4242u);
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(HelpTest, AnExistingDocumentOrFolderIsOpened) {
  std::ofstream(folder / "mirrowen.htm") << "<html></html>";
  fs::create_directories(folder / "sub" / "mirrowen.htm");
  for (fs::path installFolder : {folder, folder / "sub"}) {
    Launch(installFolder.string() + "/");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), (installFolder / "mirrowen.htm").string());
  }
  EXPECT_TRUE(host::MessageBoxes().empty());
}

TEST_F(HelpTest, ShellFailureIsReported) {
  std::ofstream(folder / "mirrowen.htm") << "x";
  shellWorks = false;
  Launch(folder.string() + "/");
  EXPECT_EQ(LastMessage(), "Sorry, could not launch browser to view help file " + (folder / "mirrowen.htm").string());
}

TEST_F(HelpTest, VersionAndPlatform) {
  CSaverApp& app = world->App();
  EXPECT_EQ(app.GetProductVersion(), "2.2.0.2");
  for (std::int32_t id : {0, 1, 2}) {
    host::SetPlatformId(id);
    EXPECT_EQ(app.GetPlatformId(), id);
  }
}
}  // namespace

#include "app/saver_app_version.h"

namespace {
TEST(VersionTextTest, SpacesGoAndCommasBecomeDots) {
  using namespace std::string_literals;
  // A stored value may carry its terminating zero, and bytes after it, in its length.
  const std::pair<std::string, std::string> cases[] = {
      {"2, 2, 0, 2", "2.2.0.2"}, {"2,2,0,2", "2.2.0.2"}, {"2.2.0.2", "2.2.0.2"},
      {"", ""},                  {" , ", "."},           {"1.0 beta", "1.0beta"},
      {"2, 2, 0, 2\0"s, "2.2.0.2"}, {"2, 2\0, 9"s, "2.2"}};
  for (const auto& [stored, shown] : cases) EXPECT_EQ(ProductVersionText(stored), shown);
}
}  // namespace
