// A clean host machine for each test: memory profile, fast fake clock, no
// fakes left over; WorldTest gives it the shared test world (test_world.h).
#pragma once

#include <gtest/gtest.h>

#include "engine/random.h"
#include "platform/host/test_control.h"
#include "test_world.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::host::ResetAll();
    platform::host::RecordCalls(true);
    platform::host::UseProfileStore(&profile);
    // One millisecond a read: the speed measurement ends after 251 reads.
    platform::host::UseFakeClock(0, 1);
  }
  void TearDown() override { platform::host::ResetAll(); }

  static platform::ProfileSection Config() { return {"Tolvane", "Mirrowen2", "Config"}; }
  void PutInt(const std::string& key, std::uint32_t value) {
    profile.Put(Config(), key, {false, value, {}});
  }
  void PutText(const std::string& key, const std::string& text) {
    profile.Put(Config(), key, {true, 0, text});
  }
  // The stored number of a key, or nothing when it is missing or text.
  std::optional<std::int32_t> StoredInt(const std::string& key) const {
    const auto* section = profile.Section(Config());
    if (section == nullptr) return std::nullopt;
    auto found = section->find(key);
    if (found == section->end() || found->second.isText) return std::nullopt;
    return static_cast<std::int32_t>(found->second.number);
  }

  platform::host::MemoryProfileStore profile;
};

// A test in its own world; ResetWorld gives a table's next case a fresh one,
// with the stored settings kept.
class WorldTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    world.emplace(profile);
    PrepareWorld();
  }
  void TearDown() override {
    LeaveWorld();
    world.reset();
    HostTest::TearDown();
  }
  void ResetWorld() {
    LeaveWorld();
    world.reset();
    world.emplace(profile);
    PrepareWorld();
  }
  // What a fixture adds to each new world, and takes away before it goes.
  virtual void PrepareWorld() {}
  virtual void LeaveWorld() {}

  std::optional<TestWorld> world;
};

// How many draws of the generator lie between the two states, or -1.
inline int DrawsBetween(const CRandom& before, const CRandom& after) {
  for (int k = 0; k <= 8; ++k) {
    CRandom a = before;
    CRandom b = after;
    for (int i = 0; i < k; ++i) a.Next();
    bool same = true;
    for (int i = 0; i < 4; ++i) same = same && a.Next() == b.Next();
    if (same) return k;
  }
  return -1;
}
