// The host program's entry point: runs the application object.
#include "framework/win_app.h"
#include "platform/host/host_control.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  platform::host::SetArguments(arguments);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  return AfxWinMain(*app, platform::CommandLineArguments());
}
