#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <algorithm>
#include <functional>

#include "host_fixture.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;

class FileProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetAll();
    folder = FreshTestFolder("profile", false);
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

TEST_F(FileProfileStoreTest, ReadingCreatesNoFile) {
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), std::nullopt);
  EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), std::nullopt);
  EXPECT_FALSE(fs::exists(folder));
  // The first save makes it, holding what was saved.
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 7));
  EXPECT_EQ(FileText(), "[Config]\nSpeed=7\n");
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

TEST_F(FileProfileStoreTest, ReadsAsTheWindowsProfileFunctionsDo) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> speed;
  };
  const Case cases[] = {
      {"[Config]\nSpeed=20\n", 20u},
      {"[config]\nspeed=20\n", 20u},                  // names without regard to case
      {"[CONFIG]\nSPEED=20", 20u},
      {"  [ Config ]  \n  Speed   =   20   \n", 20u},  // spaces around names and values
      {"[Config]\r\nSpeed=20\r\n", 20u},
      {"[Config]\n\tSpeed\t=\t20\t\n", 20u},
      {"[Config]\nSpeed=20\nSpeed=30\n", 20u},        // the first line of a key counts
      {"[Other]\nSpeed=1\n[Config]\nSpeed=20\n[More]\nSpeed=2\n", 20u},
      {"Speed=20\n", std::nullopt},                   // no section heading
      {"[Other]\nSpeed=20\n", std::nullopt},
      {"; [Config]\nSpeed=20\n", std::nullopt},
      {"[Config]\n;Speed=20\n#Speed=21\n", std::nullopt},
      {"[Config]\nSpeed\n", std::nullopt},
      {"[Config]\nSpeed=\"20\"\n", std::nullopt},     // a text, not a number
      {"[Config]\nSpeed=2 0\n", std::nullopt},
      {"[Config\nSpeed=20\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(c.text);
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), c.speed);
    EXPECT_EQ(FileText(), c.text) << "reading never rewrites the file";
  }
}

TEST_F(FileProfileStoreTest, ASaveChangesItsOwnLinesAndKeepsEveryOther) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;  // with Speed=5, then MinTime=7, written
  };
  const Case cases[] = {
      {"hand-edited", "; mine\n[Other]\nSpeed=1\n\n[config]\n# note\n  speed = 20  \nFoo=bar\n\n[Last]\nk=v",
       "; mine\n[Other]\nSpeed=1\n\n[config]\n# note\nSpeed=5\nFoo=bar\nMinTime=7\n\n[Last]\nk=v"},
      {"CR LF", "[Config]\r\nMaxTime=9\r\n; end\r\n", "[Config]\r\nMaxTime=9\r\nSpeed=5\r\nMinTime=7\r\n; end\r\n"},
      {"no heading", "Speed=20", "Speed=20\n[Config]\nSpeed=5\nMinTime=7\n"},
      {"heading only", "[Config]\n", "[Config]\nSpeed=5\nMinTime=7\n"},
      {"twice", "[Config]\nSpeed=1\n[Config]\nSpeed=2\n", "[Config]\nSpeed=5\nMinTime=7\n[Config]\nSpeed=2\n"},
      {"junk", "\x01\xff==\n[Config]\n]]\nSpeed=x\n", "\x01\xff==\n[Config]\n]]\nSpeed=5\nMinTime=7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.before);
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 5));
    EXPECT_TRUE(platform::ProfileWriteInt(config, "MinTime", 7));
    EXPECT_EQ(FileText(), c.after);
    EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), 5u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
}

TEST_F(FileProfileStoreTest, ASaveThroughALinkWritesItsTarget) {
  fs::create_directories(folder / "real");
  const fs::path target = folder / "real" / "settings.ini";
  std::ofstream(target) << "; shared\n[Config]\nSpeed=3\n";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_directories(fs::path(path).parent_path());
  fs::create_symlink(target, path);
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), 3u);
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 8));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(fs::read_symlink(path), target);
  EXPECT_EQ(FileText(), "; shared\n[Config]\nSpeed=8\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator()), 1);
}

// A file that cannot be used reads as the defaults and is never written; a
// read-only one reads as it is and is not replaced.
TEST_F(FileProfileStoreTest, FilesThatCannotBeUsedAreLeftAlone) {
  const std::string big = "[Config]\nSpeed=2\n" + std::string(host::FileProfileStore::kMaxBytes, ';') + "\n";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::optional<std::uint32_t> speed;
  };
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, std::nullopt},
      {"directory", [](const std::string& p) { fs::create_directories(p); }, std::nullopt},
      {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, std::nullopt},
      {"link to nothing", [this](const std::string& p) { fs::create_symlink(folder / "none", p); }, std::nullopt},
      {"larger than 64 KiB", [&big](const std::string& p) { std::ofstream(p) << big; }, std::nullopt},
      {"read-only",
       [](const std::string& p) {
         std::ofstream(p) << "[Config]\nSpeed=3\n";
         fs::permissions(p, fs::perms::owner_read);
       },
       3u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    const auto listing = [this] {
      std::vector<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    const auto before = listing();
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), c.speed);
    EXPECT_FALSE(platform::ProfileWriteInt(config, "Speed", 9));
    EXPECT_EQ(listing(), before) << "nothing made or removed, no temporary file left";
    if (c.speed) EXPECT_EQ(FileText(), "[Config]\nSpeed=3\n");
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    if (fs::is_regular_file(path)) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST_F(FileProfileStoreTest, ASaveThatWouldPassTheSizeBoundIsRefused) {
  // 64 KiB less four bytes: "Speed=5\n" would take it past the bound.
  const std::string full = "[Config]\n" + std::string(host::FileProfileStore::kMaxBytes - 13, ';') + "\n;\n";
  ASSERT_EQ(static_cast<long>(full.size()), host::FileProfileStore::kMaxBytes - 1);
  WriteFile(full);
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_FALSE(platform::ProfileWriteInt(config, "Speed", 5));
  EXPECT_EQ(FileText(), full);
  WriteFile("[Config]\nSpeed=1\n" + std::string(host::FileProfileStore::kMaxBytes - 18, ';') + "\n");
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 5)) << "a line of the same length fits";
  EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), 5u);
}

TEST_F(FileProfileStoreTest, ReadingAloneCreatesNothing) {
  host::FileProfileStore store(path);
  EXPECT_TRUE(store.Read(config).empty());
  EXPECT_FALSE(fs::exists(folder));
  store.Open(config);
  EXPECT_FALSE(fs::exists(folder));
  WriteFile("[Config]\nSpeed=3\n");
  const auto& values = store.Read(config);
  ASSERT_EQ(values.count("speed"), 1u);
  EXPECT_EQ(values.at("Speed").number, 3u);
}

TEST_F(FileProfileStoreTest, TextsReadWithOrWithoutQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"InstallFolder=/opt/mirrowen2/", "/opt/mirrowen2/"},
      {"InstallFolder = \"/opt/my folder/\" ", "/opt/my folder/"},
      {"InstallFolder=\"/opt/half", "\"/opt/half"},
      {"InstallFolder=/opt/half\"", "/opt/half\""},
      {"InstallFolder=\"\"", ""},
  };
  for (const auto& [line, text] : cases) {
    SCOPED_TRACE(line);
    WriteFile(std::string("[Config]\n") + line + "\n");
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    EXPECT_EQ(platform::ProfileReadString(config, "InstallFolder"), text);
  }
}

TEST_F(FileProfileStoreTest, AUtf8ByteOrderMarkIsNoPartOfTheFirstLine) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::pair<std::string, std::uint32_t> cases[] = {
      {mark + "[Config]\nSpeed=20\n", 20u},
      {mark + "[config]\r\nspeed = 21\r\n", 21u},
      {mark + "; mine\n[Config]\nSpeed=22\n", 22u},
  };
  for (const auto& [text, speed] : cases) {
    SCOPED_TRACE(text);
    WriteFile(text);
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), speed);
    EXPECT_EQ(store.Read(config).at("Speed").number, speed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no warning";
    EXPECT_EQ(FileText(), text) << "reading never rewrites the file";
  }
  // A save changes the line it reads and keeps the mark.
  WriteFile(mark + "[Config]\nSpeed=20\n");
  host::FileProfileStore store(path);
  host::UseProfileStore(&store);
  EXPECT_TRUE(platform::ProfileWriteInt(config, "Speed", 5));
  EXPECT_EQ(FileText(), mark + "[Config]\nSpeed=5\n");
  EXPECT_TRUE(platform::ProfileWriteInt(config, "MinTime", 7));
  EXPECT_EQ(FileText(), mark + "[Config]\nSpeed=5\nMinTime=7\n");
}

TEST_F(FileProfileStoreTest, AFileThatCannotBeReadAsSettingsIsNamedInOneWarning) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    const char* reason;  // nothing: read without a warning
  };
  const Case cases[] = {
      {"\xFF\xFE[\0C\0o\0n\0f\0i\0g\0]\0\n\0S\0p\0e\0e\0d\0=\0\x32\0\x30\0\n\0"s, "is in UTF-16"},
      {"\xFE\xFF\0[\0C\0o\0n\0f\0i\0g\0]\0\n"s, "is in UTF-16"},
      {"[\0C\0o\0n\0f\0i\0g\0]\0\n\0S\0p\0e\0e\0d\0=\0\x32\0\x30\0\n\0"s, "holds zero bytes"},
      {"; \0\n[Other]\nSpeed=20\n"s, "holds zero bytes"},
      {"Speed=20\nMinTime=5\n", "has no [Config] section"},
      {"[Other]\nSpeed=20\n", "has no [Config] section"},
      {"[Config\nSpeed=20\n", "has no [Config] section"},
      {"; [Config]\nSpeed=20\n", "has no [Config] section"},
      {"", nullptr},
      {"\n \r\n\t\n", nullptr},
      {"; only a comment\n# and another\n", nullptr},
      {"[Config]\n", nullptr},
      {"[Other]\nKey=1\n[config]\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << c.text;
    host::FileProfileStore store(path);
    host::UseProfileStore(&store);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ProfileReadInt(config, "Speed"), std::nullopt);
    EXPECT_EQ(platform::ProfileReadInt(config, "MinTime"), std::nullopt);
    store.Read(config);
    const std::string warned = testing::internal::GetCapturedStderr();
    if (c.reason == nullptr) {
      EXPECT_EQ(warned, "");
    } else {
      EXPECT_EQ(warned, "mirrowen2: the settings file " + path + " " + c.reason +
                            (std::string(c.reason) == "is in UTF-16" ? ", which is not read"
                             : std::string(c.reason) == "holds zero bytes" ? ", as UTF-16 or a binary file does"
                                                                          : "") +
                            "; the defaults are used and the file is left as it is\n");
    }
    EXPECT_EQ(FileText(), c.text) << "reading never rewrites the file";
  }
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
