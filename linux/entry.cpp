// The host program's entry point: the headless renderer when its options are
// given, otherwise the saver on the X display.
#include <cstdio>

#include "app/saver_app.h"
#include "framework/win_app.h"
#include "platform/host/host_control.h"
#include "linux/headless_runner.h"
#include "linux/x11_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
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
