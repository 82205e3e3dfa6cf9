// Any bytes as the per-user settings file, through the real file reader:
// reading never changes the file; a save changes or adds only its own line,
// keeps every other byte, and reads back; a file past the size bound is never
// written, nor made larger than the bound by a save.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "fuzz/fuzz_input.h"
#include "platform/host/test_control.h"
#include "settings/settings_table.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;
const platform::ProfileSection kConfig{"Tolvane", "Mirrowen2", "Config"};
// The keys a save writes as numbers: every setting but the text one.
const std::vector<std::string>& NumberKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const SettingRow& row : kSettingRows) {
      if (row.kind != SettingKind::Text) k.emplace_back(row.key);
    }
    return k;
  }();
  return keys;
}

// A scratch folder of this process, removed when it ends; never destroyed
// itself, so the removal at exit can still name it.
const std::string& Folder() {
  static const std::string& folder = *[] {
    std::string pattern = (fs::temp_directory_path() / "mirrowen2-profile-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* made = new std::string(pattern);
    std::atexit([] { std::error_code error; fs::remove_all(Folder(), error); });
    return made;
  }();
  return folder;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SameName(const std::string& a, const std::string& b) { return !host::NoCaseLess{}(a, b) && !host::NoCaseLess{}(b, a); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::string key = NumberKeys()[in.Byte() % NumberKeys().size()];
  const std::uint32_t number = in.Word();
  const std::string contents = in.Rest();
  const std::string path = Folder() + "/Mirrowen2.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;

  host::FileProfileStore store(path);
  const host::ProfileStore::Values before = store.Read(kConfig);
  store.Open(kConfig);
  FUZZ_CHECK(ReadAll(path) == contents);

  const long bound = host::FileProfileStore::kMaxBytes;
  const bool usable = static_cast<long>(contents.size()) <= bound;
  if (!usable) FUZZ_CHECK(before.empty());
  const bool wrote = store.Write(kConfig, key, {false, number, {}});
  const std::string after = ReadAll(path);
  FUZZ_CHECK(!fs::exists(path + ".tmp"));
  if (!wrote) {
    // Refused only for a file past the bound, or one a save would take past
    // it (a heading and a line of at most 40 bytes): left as it was.
    FUZZ_CHECK(after == contents);
    FUZZ_CHECK(!usable || static_cast<long>(contents.size()) + 40 > bound);
    return 0;
  }
  FUZZ_CHECK(usable && static_cast<long>(after.size()) <= bound);

  // What was saved reads back, and every other key as it was.
  const host::ProfileStore::Values now = store.Read(kConfig);
  auto found = now.find(key);
  FUZZ_CHECK(found != now.end() && !found->second.isText && found->second.number == number);
  FUZZ_CHECK(now.size() == before.size() + (before.count(key) ? 0 : 1));
  for (const auto& [name, value] : before) {
    if (SameName(name, key)) continue;
    auto same = now.find(name);
    FUZZ_CHECK(same != now.end() && same->second.isText == value.isText && same->second.number == value.number &&
               same->second.text == value.text);
  }

  if (after == contents) {
    // Only a line that already says exactly this may stay as it was.
    FUZZ_CHECK(before.count(key) && !before.at(key).isText && before.at(key).number == number);
    return 0;
  }

  // The old and the new file differ in one stretch: what went is part of a
  // single line, never a line break, and the line there is now the key's own.
  std::size_t prefix = 0;
  while (prefix < contents.size() && prefix < after.size() && contents[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < contents.size() - prefix && suffix < after.size() - prefix &&
         contents[contents.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string removed = contents.substr(prefix, contents.size() - prefix - suffix);
  FUZZ_CHECK(removed.find('\n') == std::string::npos);
  const std::string line = std::to_string(static_cast<std::int32_t>(number));
  const std::string expected = key + "=" + line;
  // The changed or added line: the last line that starts at or before the
  // difference and holds the new value.
  std::size_t lineStart = after.rfind('\n', prefix == 0 ? 0 : prefix - 1);
  lineStart = (lineStart == std::string::npos || prefix == 0) ? 0 : lineStart + 1;
  bool seen = false;
  for (std::size_t at = lineStart; at <= prefix + (after.size() - prefix - suffix) && at < after.size();) {
    std::size_t end = after.find('\n', at);
    if (end == std::string::npos) end = after.size();
    std::string text = after.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    seen = seen || text == expected;
    at = end + 1;
  }
  FUZZ_CHECK(seen);
  return 0;
}
