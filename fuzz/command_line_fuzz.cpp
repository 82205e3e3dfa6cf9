// The command line, any argument vector: the run mode it decides, what that
// mode starts, and how the run then ends. The input is the arguments,
// separated by zero bytes.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/saver_app.h"
#include "fuzz/fuzz_input.h"
#include "platform/host/test_control.h"
#include "window/drawing_wnd.h"
#include "window/saver_wnd.h"

namespace host = platform::host;

namespace {
constexpr platform::WindowHandle kPreviewHost = 1234;  // the one window a handle argument can name
constexpr platform::WindowHandle kForeground = 0x4242;
constexpr std::size_t kMaxArguments = 8;

// The rules read a second way, to hold the program's reading against.
bool NamesLetter(const std::string& argument, char letter) {
  std::size_t from = !argument.empty() && (argument[0] == '-' || argument[0] == '/') ? 1 : 0;
  if (argument.size() != from + 1) return false;
  const char c = argument[from];
  return c == letter || c == letter - 'a' + 'A';
}

std::int32_t AtolClamped(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

std::int32_t ExpectedMode(const std::vector<std::string>& args) {
  if (args.empty() || NamesLetter(args[0], 'c')) return ModeConfigure;
  if (NamesLetter(args[0], 'a')) return ModeChangePassword;
  if (NamesLetter(args[0], 'p')) return ModePreview;
  if (NamesLetter(args[0], 's')) return ModeSaver;
  return ModeConfigure;
}

platform::WindowHandle ExpectedHandle(const std::vector<std::string>& args) {
  if (args.size() < 2) return 0;
  return static_cast<platform::WindowHandle>(static_cast<std::uint32_t>(AtolClamped(args[1])));
}

std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size == 0) return args;
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  while (args.size() < kMaxArguments) {
    const std::size_t zero = all.find('\0', from);
    args.push_back(all.substr(from, zero == std::string::npos ? std::string::npos : zero - from));
    if (zero == std::string::npos) break;
    from = zero + 1;
  }
  return args;
}

std::size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  std::size_t n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = Arguments(data, size);

  for (const std::string& argument : args) {
    for (char letter : {'a', 'c', 'p', 's'}) {
      const char name[2] = {letter, '\0'};
      FUZZ_CHECK(MatchSwitch(argument, name) == NamesLetter(argument, letter));
    }
    FUZZ_CHECK(ReadDecimal(argument) == AtolClamped(argument));
  }

  host::ResetAll();
  host::RecordCalls(true);  // the checks below read what the program asked of the system
  host::MemoryProfileStore store;
  host::UseProfileStore(&store);
  host::UseFakeClock(0, 1);  // the speed measurement ends after 251 reads
  host::SetFakeCalendarSeconds(1);
  host::SetDisplay(host::DisplayKind::Direct32, 16, 12);
  host::AddForeignWindow(kPreviewHost, {0, 0, 20, 15});
  host::SetForegroundWindow(kForeground);
  host::InstallFakePasswordChange();

  const std::int32_t expectedMode = ExpectedMode(args);
  const platform::WindowHandle handle = ExpectedHandle(args);
  int exitCode = -1;
  {
    CSaverApp app;
    app.SetArguments(args);
    const bool runs = app.InitInstance();
    FUZZ_CHECK(app.mode == expectedMode);
    FUZZ_CHECK(runs == (expectedMode == ModePreview || expectedMode == ModeSaver));

    FUZZ_CHECK(host::PropertySheets().size() == (expectedMode == ModeConfigure ? 1u : 0u));
    if (expectedMode == ModeConfigure) FUZZ_CHECK(host::PropertySheets()[0].owner == kForeground);
    FUZZ_CHECK(host::PasswordChangeCalls().size() == (expectedMode == ModeChangePassword ? 1u : 0u));
    if (expectedMode == ModeChangePassword) {
      FUZZ_CHECK(host::PasswordChangeCalls()[0].provider == "SCRSAVE");
      FUZZ_CHECK(host::PasswordChangeCalls()[0].owner == handle);
      FUZZ_CHECK(host::PasswordChangeCalls()[0].reserved1 == 0 && host::PasswordChangeCalls()[0].reserved2 == 0);
    }
    const bool windowMade = app.drawingWindow != nullptr && app.drawingWindow->m_hWnd != 0;
    if (expectedMode == ModePreview) FUZZ_CHECK(windowMade == (handle == kPreviewHost));
    if (expectedMode == ModeSaver) FUZZ_CHECK(windowMade && app.saverWindow == app.drawingWindow);
    FUZZ_CHECK(host::ScreenSaverNotices() == (expectedMode == ModeSaver ? std::vector<bool>{true} : std::vector<bool>{}));

    if (runs) {
      // End the run as the system would: a key on the full-screen window, the
      // host closing its preview area.
      if (expectedMode == ModeSaver) platform::SendMessage(app.saverWindow->m_hWnd, platform::msg::KeyDown, 0x20, 0);
      if (expectedMode == ModePreview) host::RemoveForeignWindows();
      exitCode = app.Run();
      FUZZ_CHECK(exitCode == (windowMade ? 0 : 1));
      FUZZ_CHECK(app.drawingWindow == nullptr || app.drawingWindow->m_hWnd == 0);
    } else {
      exitCode = app.ExitInstance();
    }
    FUZZ_CHECK(host::ScreenSaverNotices() ==
               (expectedMode == ModeSaver ? std::vector<bool>{true, false} : std::vector<bool>{}));
  }
  FUZZ_CHECK(host::Stats().drawsOnReleasedDc == 0);
  // A display switched for the saver is given back exactly once.
  const auto& calls = host::DisplayModes().calls;
  const std::size_t switches = Count(calls, "ChangeDisplaySettings");
  FUZZ_CHECK(Count(calls, "ChangeDisplaySettings restore") == switches);
  FUZZ_CHECK(host::Display() == host::DisplayKind::Direct32);
  FUZZ_CHECK(currentPattern == nullptr);
  host::ResetAll();
  return 0;
}
