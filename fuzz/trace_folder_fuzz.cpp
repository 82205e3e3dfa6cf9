// The trace log's variables of any length: PO, TOLVTEMP and TEMP each set or
// not, to any text. The switch and the file's path follow the variables
// verbatim; lines written into a folder that exists arrive whole and in order,
// the first of a run starting the file afresh; a folder that cannot hold the
// file loses the lines quietly.
//
// The input: a flags byte, the three values (2-byte lengths), then lines, each
// a form byte, a 2-byte pause in milliseconds, and a text or a module name and
// a 4-byte line number.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/saver_app.h"
#include "fuzz/fuzz_input.h"
#include "platform/host/test_control.h"
#include "support/trace_log.h"

namespace host = platform::host;
namespace fs = std::filesystem;

namespace {
enum Flags : std::uint8_t {
  kPoSet = 1,
  kTolvtempSet = 2,
  kTempSet = 4,
  kWriteLines = 8,    // folders under a scratch folder, and lines written into them
  kMakeFolder = 16,
  kNoCounter = 32,    // the machine has no high-resolution counter
};
constexpr std::size_t kMaxValueLength = 9000;  // past the longest path the system takes
constexpr int kMaxLines = 4;

const std::string& ScratchFolder() {
  static const std::string& folder = *[] {
    std::string pattern = (fs::temp_directory_path() / "mirrowen2-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    std::atexit([] { fs::remove_all(ScratchFolder()); });
    return new std::string(made);  // outlives the exit handler that empties it
  }();
  return folder;
}

std::string WithoutZeros(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// A folder under the scratch folder: the text as a relative path with every
// ".." step made harmless.
std::string Sandboxed(const std::string& text) {
  std::string relative;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = text.find('/', from);
    std::string part = text.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    relative += part == ".." ? "__" : part;
    if (slash == std::string::npos) break;
    relative += '/';
    from = slash + 1;
  }
  return ScratchFolder() + "/" + relative;
}

void SetOrUnset(const char* name, bool set, const std::string& value) {
  set ? setenv(name, value.c_str(), 1) : unsetenv(name);
}

void EmptyScratchFolder() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ScratchFolder(), error)) fs::remove_all(entry.path(), error);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made before any input sets TEMP, which names the temporary folder too.
  ScratchFolder();
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::string po = WithoutZeros(in.Text(kMaxValueLength));
  std::string tolvtemp = WithoutZeros(in.Text(kMaxValueLength));
  std::string temp = WithoutZeros(in.Text(kMaxValueLength));
  const bool writeLines = flags & kWriteLines;
  bool tolvtempSet = flags & kTolvtempSet;
  bool tempSet = flags & kTempSet;
  if (writeLines) {
    tolvtemp = Sandboxed(tolvtemp);
    temp = Sandboxed(temp);
    if (!tolvtempSet) tempSet = true;  // never the bare root folder
  }
  SetOrUnset("PO", flags & kPoSet, po);
  SetOrUnset("TOLVTEMP", tolvtempSet, tolvtemp);
  SetOrUnset("TEMP", tempSet, temp);

  host::ResetAll();
  host::MemoryProfileStore store;
  host::UseProfileStore(&store);
  host::UseFakeClock(0, 1);
  {
    CSaverApp app;
    FUZZ_CHECK(app.IsTraceEnabled() == ((flags & kPoSet) && tolvtempSet));
  }
  const std::string folder = tolvtempSet ? tolvtemp : tempSet ? temp : "";
  const std::string path = folder + "/trace.txt";
  FUZZ_CHECK(TraceFilePath() == path);

  if (writeLines) {
    std::error_code error;
    if (flags & kMakeFolder) fs::create_directories(folder, error);
    const bool folderExists = fs::is_directory(folder, error);

    ResetTraceLogForTests();
    host::UseFakeClock(0, 0);
    host::UseFakeCounter(host::FakeCounter{10000000, 0}, !(flags & kNoCounter));
    std::int64_t counter = 0;
    std::string expected;
    for (int line = 0; line < kMaxLines && !in.AtEnd(); ++line) {
      const std::uint8_t form = in.Byte();
      const std::uint16_t pause = in.Half();
      counter += std::int64_t{pause} * 10000;
      host::SetFakeCounterValue(counter);
      host::AdvanceFakeClock(pause);
      const int stamp = line == 0 ? 0 : pause;  // the timer starts with the first line
      if (form & 1) {
        const std::string module = in.Text(kMaxValueLength);
        const int number = static_cast<int>(in.Word());
        TraceLog(module.c_str(), number);
        expected += FormatTraceLine(stamp, std::string(module.c_str()) + " line " + std::to_string(number));
      } else {
        const std::string text = in.Text(kMaxValueLength);
        TraceLog(text);
        expected += FormatTraceLine(stamp, text);
      }
    }
    const bool fileExists = fs::exists(path, error);
    if (folderExists && path.size() < PATH_MAX && !expected.empty()) FUZZ_CHECK(fileExists);
    if (!folderExists) FUZZ_CHECK(!fileExists);
    if (fileExists) {
      std::ifstream file(path, std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      FUZZ_CHECK(text.str() == expected);
    }
    EmptyScratchFolder();
  }
  unsetenv("PO");
  unsetenv("TOLVTEMP");
  unsetenv("TEMP");
  ResetTraceLogForTests();
  host::ResetAll();
  return 0;
}
