// Settings are never lost or half-written: a page's OK writes whole values,
// and a write that fails leaves every other key as it was, in memory and in
// the per-user file alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "settings/settings.h"
#include "config/page_rules.h"
#include "framework/win_app.h"
#include "host_fixture.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;
using Value = host::ProfileStore::Value;

const platform::ProfileSection kOther{"Tolvane", "Mirrowen2", "Other"};
const char* const kGeneralKeys[] = {"Speed", "MinTime", "MaxTime", "ClearScreen", "MaxColors", "UseShapes", "UseCurves"};
const char* const kAnimationKeys[] = {"Animation", "UseAnimation"};

// A store whose writes of some keys fail, as a locked or full registry would.
class FailingStore : public host::MemoryProfileStore {
 public:
  bool Write(const platform::ProfileSection& where, const std::string& key, const Value& value) override {
    if (failing.count(key)) return false;
    return MemoryProfileStore::Write(where, key, value);
  }
  std::set<std::string> failing;
};

// The pages' sliders, standing at chosen positions.
class Sliders : public SliderPanel {
 public:
  void SetSliderRange(int, std::int32_t, std::int32_t) override {}
  void SetSliderPosition(int id, std::int32_t position) override { positions[id] = position; }
  std::int32_t GetSliderPosition(int id) override { return positions[id]; }
  std::map<int, std::int32_t> positions;
};

// Every slider one step in from its upper end: a value no key holds before.
Sliders MovedSliders() {
  Sliders sliders;
  for (const SliderRule& rule : GeneralSliders()) sliders.positions[rule.controlId] = rule.maximum - 1;
  sliders.positions[AnimationSlider().controlId] = AnimationSlider().maximum - 1;
  return sliders;
}

class SettingsDurabilityTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    app.SetRegistryKey("Tolvane");
    // What each key holds after an OK with the moved sliders and the check box
    // cleared, worked out on a record of the fixture's own store.
    CSettings scratch(app);
    Sliders sliders = MovedSliders();
    for (const SliderRule& rule : GeneralSliders()) (scratch.*rule.set)(sliders.GetSliderPosition(rule.controlId));
    moved = {{"Speed", scratch.GetSpeed()},         {"MinTime", scratch.GetMinTime()},
             {"MaxTime", scratch.GetMaxTime()},     {"ClearScreen", scratch.GetClearScreen()},
             {"MaxColors", scratch.GetMaxColors()}, {"UseShapes", scratch.GetUseShapes()},
             {"UseCurves", scratch.GetUseCurves()}, {"Animation", AnimationSlider().maximum - 1},
             {"UseAnimation", 0}};
    host::UseProfileStore(&store);
  }
  std::int32_t MovedValue(const std::string& key) const { return moved.at(key); }
  // Every key present, none at the value the moved sliders give it.
  void PutEverything(host::MemoryProfileStore& into) {
    std::uint32_t n = 3;
    for (const char* key : kGeneralKeys) into.Put(Config(), key, {false, n++, {}});
    into.Put(Config(), "Animation", {false, 7, {}});
    into.Put(Config(), "UseAnimation", {false, 1, {}});
    into.Put(Config(), "InstallFolder", {true, 0, "C:\\Mirrowen2\\"});
    into.Put(kOther, "Speed", {false, 99, {}});
  }
  std::optional<std::int32_t> StoredFrom(const std::string& key) const {
    const auto* section = store.Section(Config());
    if (section == nullptr || !section->count(key) || section->at(key).isText) return std::nullopt;
    return static_cast<std::int32_t>(section->at(key).number);
  }
  static bool Same(const Value& a, const Value& b) {
    return a.isText == b.isText && a.number == b.number && a.text == b.text;
  }
  // Applies both pages' OK with the moved sliders and the check box cleared.
  static void PressOk(CSettings& settings) {
    Sliders sliders = MovedSliders();
    StoreGeneralSettings(sliders, settings);
    StoreAnimationSettings(sliders, settings, 0);
  }

  FailingStore store;
  CWinApp app{"Mirrowen2"};
  std::map<std::string, std::int32_t> moved;
};

TEST_F(SettingsDurabilityTest, AFailedWriteLeavesEveryOtherKeyIntact) {
  std::vector<std::set<std::string>> faults;
  for (const char* key : kGeneralKeys) faults.push_back({key});
  for (const char* key : kAnimationKeys) faults.push_back({key});
  faults.push_back({"Speed", "UseCurves", "UseAnimation"});
  faults.push_back(std::set<std::string>(std::begin(kGeneralKeys), std::end(kGeneralKeys)));

  for (const auto& failing : faults) {
    SCOPED_TRACE(*failing.begin() + std::string(failing.size() > 1 ? " and more" : ""));
    store = FailingStore{};
    PutEverything(store);
    const host::ProfileStore::Values before = *store.Section(Config());
    const Value otherBefore = store.Section(kOther)->at("Speed");
    CSettings settings(app);
    store.failing = failing;
    PressOk(settings);

    const auto& after = *store.Section(Config());
    ASSERT_EQ(after.size(), before.size()) << "no key lost, none added";
    for (const auto& [key, old] : before) {
      const Value& now = after.at(key);
      if (key == "InstallFolder" || failing.count(key)) {
        EXPECT_TRUE(Same(now, old)) << key << " keeps its old value whole";
      } else {
        EXPECT_FALSE(now.isText) << key;
        EXPECT_EQ(static_cast<std::int32_t>(now.number), MovedValue(key)) << key;
      }
    }
    EXPECT_TRUE(Same(store.Section(kOther)->at("Speed"), otherBefore)) << "another section is never touched";
    // The record keeps the new values, so the next OK stores what failed.
    EXPECT_EQ(settings.GetSpeed(), MovedValue("Speed"));
    EXPECT_FALSE(settings.GetUseAnimation());
    store.failing.clear();
    PressOk(settings);
    for (const char* key : kGeneralKeys) EXPECT_EQ(StoredFrom(key), MovedValue(key)) << key;
    for (const char* key : kAnimationKeys) EXPECT_EQ(StoredFrom(key), MovedValue(key)) << key;
  }
}

TEST_F(SettingsDurabilityTest, WholeValuesOfEveryWidthSurviveTheFile) {
  const fs::path folder = fs::temp_directory_path() / ("mirrowen2-durability-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const std::string path = (folder / "Mirrowen2.ini").string();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t values[] = {kMin, kMin + 1, -1, 0, 1, 255, 65536, kMax - 1, kMax};
  for (std::int32_t value : values) {
    SCOPED_TRACE(value);
    {
      host::FileProfileStore file(path);
      host::UseProfileStore(&file);
      CSettings settings(app);
      settings.SetSpeed(value);
      settings.SetMinTime(value);
      settings.SetMaxTime(value);
      settings.SetClearScreen(value);
      settings.SetMaxColors(value);
      settings.SetUseShapes(value);
      settings.SetUseCurves(value);
      settings.SetAnimation(value);
      settings.SaveGeneral();
      settings.SaveAnimation();
    }
    host::FileProfileStore reopened(path);
    host::UseProfileStore(&reopened);
    const CSettings read(app);
    EXPECT_EQ(read.GetSpeed(), value);
    EXPECT_EQ(read.GetMinTime(), value);
    EXPECT_EQ(read.GetMaxTime(), value);
    EXPECT_EQ(read.GetClearScreen(), value);
    EXPECT_EQ(read.GetMaxColors(), value);
    EXPECT_EQ(read.GetUseShapes(), value);
    EXPECT_EQ(read.GetUseCurves(), value);
    EXPECT_EQ(read.GetAnimation(), value);
  }
  host::UseProfileStore(&store);
  fs::remove_all(folder);
}

TEST_F(SettingsDurabilityTest, TheFileIsReplacedWholeOrNotAtAll) {
  const fs::path folder = fs::temp_directory_path() / ("mirrowen2-durability-file-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "Mirrowen2.ini").string();
  const std::string original =
      "[Other]\nSpeed=99\n[Config]\nAnimation=7\nClearScreen=6\nInstallFolder=\"C:\\\\Mirrowen2\\\\\"\n"
      "MaxColors=7\nMaxTime=5\nMinTime=4\nSpeed=3\nUseAnimation=1\nUseCurves=9\nUseShapes=8\n";
  std::ofstream(path) << original;
  auto text = [&path] {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };

  struct Case {
    const char* name;
    bool blocked;     // the temporary file cannot be made: every write fails
    bool leftover;    // a temporary file half written by an earlier, interrupted save
  };
  for (const Case& c : {Case{"blocked", true, false}, Case{"interrupted earlier", false, true}}) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::trunc) << original;
    const fs::path temporary = path + ".tmp";
    fs::remove_all(temporary);
    if (c.blocked) fs::create_directories(temporary / "in-the-way");
    if (c.leftover) std::ofstream(temporary) << "[Config]\nSpeed=12";
    host::FileProfileStore file(path);
    host::UseProfileStore(&file);
    CSettings settings(app);
    EXPECT_EQ(settings.GetSpeed(), 3) << "a leftover temporary file is never read";
    PressOk(settings);
    if (c.blocked) {
      EXPECT_EQ(text(), original) << "a failed save leaves the file as it was, byte for byte";
      fs::remove_all(temporary);
      PressOk(settings);
    }
    host::FileProfileStore reopened(path);
    host::UseProfileStore(&reopened);
    const CSettings read(app);
    EXPECT_EQ(read.GetSpeed(), MovedValue("Speed"));
    EXPECT_EQ(read.GetMaxColors(), MovedValue("MaxColors"));
    EXPECT_EQ(read.GetAnimation(), MovedValue("Animation"));
    EXPECT_FALSE(read.GetUseAnimation());
    EXPECT_EQ(read.GetInstallFolder(), "C:\\Mirrowen2\\");
    EXPECT_NE(text().find("[Other]\nSpeed=99\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(temporary));
  }
  host::UseProfileStore(&store);
  fs::remove_all(folder);
}
}  // namespace
