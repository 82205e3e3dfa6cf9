// The host program's entry point: the usage text or the version when asked,
// the headless renderer when its options are given, otherwise the saver on
// the X display.
#include <cstdio>

#include "app/saver_app.h"
#include "framework/win_app.h"
#include "platform/host/host_control.h"
#include "linux/headless_runner.h"
#include "linux/usage.h"
#include "linux/x11_runner.h"

namespace {
bool Asks(const std::vector<std::string>& arguments, std::initializer_list<const char*> names) {
  for (const std::string& argument : arguments) {
    for (const char* name : names) {
      if (argument == name) return true;
    }
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (Asks(arguments, {"--help", "-help", "-h"})) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (Asks(arguments, {"--version", "-version"})) {
    std::printf("%s\n", VersionText().c_str());
    return 0;
  }
  platform::host::SetArguments(arguments);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  if (WantsHeadless(arguments)) {
    std::string error;
    auto options = ParseHeadlessOptions(arguments, error);
    if (!options) {
      std::fprintf(stderr, "mirrowen2: %s\n", error.c_str());
      return 2;
    }
    return RunHeadless(SaverApp(), *options);
  }
  std::string error;
  auto options = ParseX11Options(arguments, platform::GetEnv("XSCREENSAVER_WINDOW"), error);
  if (!options) {
    std::fprintf(stderr, "mirrowen2: %s\n", error.c_str());
    return 2;
  }
  return RunOnX11(SaverApp(), *options);
}
