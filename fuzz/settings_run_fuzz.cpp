// The settings record loaded from any profile contents (every key absent, of
// the wrong type, or any 32-bit value; InstallFolder of any length), then a
// drawing window made with it and a few hundred frames drawn on the software
// device at a small size, with a bound on how long a paint may hold the thread
// once a message waits. Then the run ends as the system would end it, the
// settings are saved back and help is asked for.
//
// The input: a flags byte, width, height, paint count, frames per paint, the
// generator's seed (4 bytes), then for each of the ten keys a type byte
// (0 absent, 1 number of 4 bytes, 2 text with a 2-byte length).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "settings/settings_table.h"
#include "engine/pattern.h"
#include "fuzz/fuzz_input.h"
#include "platform/host/test_control.h"
#include "support/trace_log.h"
#include "window/drawing_wnd.h"
#include "window/saver_wnd.h"

namespace host = platform::host;

namespace {
const platform::ProfileSection kConfig{"Tolvane", "Mirrowen2", "Config"};
constexpr platform::WindowHandle kPreviewHost = 0x7000;
constexpr std::uint32_t kWake = platform::msg::User + 1;
// Once a message waits, a paint gives the thread back within this many
// simulated milliseconds: the frame in progress and an unfinished clear, no more.
constexpr std::int32_t kPaintOverrunLimit = 20;
constexpr std::size_t kMaxTextLength = 65535;

enum Flags : std::uint8_t {
  kPaletteDisplay = 1,
  kSaverMode = 2,
  kTrace = 4,
  kWindows95 = 8,
  kNoDirectDraw = 16,
  kSettingsTestFails = 32,
  kPensFail = 64,
  kPalettesFail = 128,
};

struct Figures {
  std::uint64_t inputs = 0, paints = 0, patterns = 0;
  std::int32_t worstOverrun = 0;
  ~Figures() {
    if (inputs > 0) {
      std::fprintf(stderr, "settings_run: %llu inputs, %llu paints, worst overrun %d simulated ms\n",
                   static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(paints), worstOverrun);
    }
  }
};
Figures figures;

std::string ScratchFolder() {
  static const std::string& folder = *[] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirrowen2-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return new std::string(made);  // outlives the exit handler that empties it
  }();
  return folder;
}

std::size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  std::size_t n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

// Runs an action with the standard error stream shut, for the message boxes
// that the host prints.
template <class Action>
void Quietly(Action action) {
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* null = std::fopen("/dev/null", "w");
  if (null != nullptr) dup2(fileno(null), 2);
  action();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (null != nullptr) std::fclose(null);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const int width = in.Byte() % 49;
  const int height = in.Byte() % 49;
  const int paints = 100 + in.Byte() % 200;
  const int peeksPerPaint = 1 + in.Byte() % 4;
  const std::int32_t seed = static_cast<std::int32_t>(in.Word());

  host::ResetAll();
  host::RecordCalls(true);  // the checks below read what the program asked of the system
  host::MemoryProfileStore store;
  host::UseProfileStore(&store);
  std::map<std::string, host::ProfileStore::Value> stored;
  for (const SettingRow& row : SettingRows()) {
    const char* key = row.key;
    const std::uint8_t type = in.Byte() % 3;
    if (type == 0) continue;
    host::ProfileStore::Value value;
    if (type == 1) {
      value.number = in.Word();
    } else {
      value.isText = true;
      value.text = in.Text(kMaxTextLength);
    }
    store.Put(kConfig, key, value);
    stored[key] = value;
  }

  if (flags & kTrace) {
    setenv("PO", "1", 1);
    setenv("TOLVTEMP", ScratchFolder().c_str(), 1);
  } else {
    unsetenv("PO");
    unsetenv("TOLVTEMP");
  }
  ResetTraceLogForTests();
  host::UseFakeClock(0, 1);
  host::SetFakeCalendarSeconds(1);
  host::SetPlatformId(flags & kWindows95 ? 1 : 2);
  host::DisplayModes().directDrawPresent = !(flags & kNoDirectDraw);
  host::DisplayModes().testResult = flags & kSettingsTestFails ? -1 : 0;
  host::FailGdiCreation(flags & kPensFail, flags & kPalettesFail);
  const host::DisplayKind display = flags & kPaletteDisplay ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32;
  host::SetDisplay(display, width, height);
  host::UseShellOpener([](const std::string&) { return true; });
  ++figures.inputs;

  {
    CSaverApp app;
    app.random.Seed(seed);
    const bool saver = flags & kSaverMode;
    if (!saver) host::AddForeignWindow(kPreviewHost, {0, 0, width, height});
    app.SetArguments(saver ? std::vector<std::string>{"/s"} : std::vector<std::string>{"/p", "28672"});
    host::UseSimulatedClock(0, 1);
    FUZZ_CHECK(app.InitInstance());
    FUZZ_CHECK(app.drawingWindow != nullptr);
    CDrawingWnd& window = *app.drawingWindow;
    const platform::WindowHandle handle = window.m_hWnd;
    FUZZ_CHECK(handle != 0);

    // The frames: each paint ends when a message arrives, after a few peeks.
    bool armed = false;
    std::int32_t postedAt = 0;
    for (int paint = 0; paint < paints; ++paint) {
      if (!armed) {
        armed = true;
        host::DuringPeek(peeksPerPaint, [&] {
          armed = false;
          postedAt = host::FakeClockNow();
          platform::PostMessage(handle, kWake);
        });
      }
      const std::uint64_t paintsBefore = host::Stats().paints;
      while (host::Stats().paints == paintsBefore && host::PumpMessages(1) == 1) {
      }
      if (host::Stats().paints == paintsBefore) break;  // nothing more to paint
      ++figures.paints;
      if (!armed) {
        // Across the clock's wrap, as the program measures it.
        const std::int32_t overrun = static_cast<std::int32_t>(static_cast<std::uint32_t>(host::FakeClockNow()) -
                                                               static_cast<std::uint32_t>(postedAt));
        if (overrun > figures.worstOverrun) figures.worstOverrun = overrun;
        FUZZ_CHECK(overrun <= kPaintOverrunLimit);
      }
      FUZZ_CHECK(host::Stats().drawsOnReleasedDc == 0);
      FUZZ_CHECK(window.colorCount >= 1 && window.colorCount <= 256);
      FUZZ_CHECK(window.ColorTableSize() == window.colorCount);
      FUZZ_CHECK(currentPattern == nullptr || currentPattern->windowHandle == handle);
    }
    figures.patterns += window.patternCount;

    // The end of the run: a key on the full-screen window (no password library,
    // so it ends at once), or the host closing its preview area.
    if (saver) {
      platform::SendMessage(handle, platform::msg::KeyDown, 0x20, 0);
    } else {
      host::RemoveForeignWindows();
    }
    FUZZ_CHECK(app.Run() == 0);
    FUZZ_CHECK(window.m_hWnd == 0 && window.dc == nullptr && window.colorTable.empty());
    FUZZ_CHECK(host::Stats().drawsOnReleasedDc == 0);
    FUZZ_CHECK(currentPattern == nullptr || currentPattern->IsStopRequested());

    // A switched display is given back exactly once, and a DirectDraw object
    // made is released once.
    const auto& calls = host::DisplayModes().calls;
    const std::size_t switches = Count(calls, "ChangeDisplaySettings") + Count(calls, "SetDisplayMode 8");
    const std::size_t restores = Count(calls, "ChangeDisplaySettings restore") + Count(calls, "RestoreDisplayMode");
    FUZZ_CHECK(switches <= 1 && restores == switches);
    FUZZ_CHECK(Count(calls, "DirectDraw release") == (host::DisplayModes().directDrawPresent ? Count(calls, "DirectDrawCreate") : 0));
    FUZZ_CHECK(host::Display() == display);
    if (!saver) FUZZ_CHECK(calls.empty());

    // Saving writes the nine numbers whole and leaves the folder as it was.
    CSettings& settings = *app.settings;
    store.writes.clear();
    settings.SaveGeneral();
    settings.SaveAnimation();
    FUZZ_CHECK(store.writes.size() == 9);
    const CSettings reread(app);
    FUZZ_CHECK(reread.GetUseAnimation() == settings.GetUseAnimation());
    FUZZ_CHECK(reread.GetSpeed() == settings.GetSpeed());
    FUZZ_CHECK(reread.GetMinTime() == settings.GetMinTime());
    FUZZ_CHECK(reread.GetMaxTime() == settings.GetMaxTime() && settings.GetMaxTime() >= settings.GetMinTime());
    FUZZ_CHECK(reread.GetClearScreen() == settings.GetClearScreen());
    FUZZ_CHECK(reread.GetMaxColors() == settings.GetMaxColors());
    FUZZ_CHECK(reread.GetUseShapes() == settings.GetUseShapes());
    FUZZ_CHECK(reread.GetUseCurves() == settings.GetUseCurves());
    FUZZ_CHECK(reread.GetAnimation() == settings.GetAnimation());
    const auto* section = store.Section(kConfig);
    FUZZ_CHECK(section != nullptr);
    const auto folder = section->find("InstallFolder");
    const auto before = stored.find("InstallFolder");
    FUZZ_CHECK((folder == section->end()) == (before == stored.end()));
    if (folder != section->end()) {
      FUZZ_CHECK(folder->second.isText == before->second.isText && folder->second.number == before->second.number &&
                 folder->second.text == before->second.text);
    }
    FUZZ_CHECK(reread.GetInstallFolder() == settings.GetInstallFolder());

    Quietly([&] { app.LaunchHelp(); });
    FUZZ_CHECK(host::MessageBoxes().size() <= 1);
  }
  FUZZ_CHECK(currentPattern == nullptr);
  host::ResetAll();
  return 0;
}
