// The Windows entry point: runs the application object.
#include <windows.h>

#include "framework/win_app.h"
#include "platform/platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  return AfxWinMain(*app, platform::CommandLineArguments());
}
