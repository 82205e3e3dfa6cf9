// Test tool, run under Wine: plays the display settings' preview area. It makes
// a window, starts the program with "/p <its handle>", reports the child window
// the program made, destroys its window and reports how the program ended.
//   preview_host.exe PATH-TO-SCR
// Prints "child <visible 0|1> <width>x<height>", then "exit <code>" or "exit timeout".
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
HWND foundChild = nullptr;

BOOL CALLBACK FirstChild(HWND child, LPARAM) {
  foundChild = child;
  return FALSE;
}

void PumpFor(DWORD milliseconds) {
  DWORD end = GetTickCount() + milliseconds;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "PreviewHost";
  RegisterClassA(&windowClass);
  HWND host = CreateWindowExA(0, "PreviewHost", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 160,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
  RECT client;
  GetClientRect(host, &client);

  std::string command = "\"" + std::string(argv[1]) + "\" /p " + std::to_string(reinterpret_cast<UINT_PTR>(host));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("could not start %s\n", command.c_str());
    return 1;
  }
  for (int i = 0; i < 200 && foundChild == nullptr; ++i) {
    PumpFor(100);
    EnumChildWindows(host, FirstChild, 0);
  }
  // A child found while its creation message still runs is shown only when
  // that returns: on a loaded machine, give it a few seconds.
  for (int i = 0; i < 50 && foundChild != nullptr && !IsWindowVisible(foundChild); ++i) PumpFor(100);
  if (foundChild == nullptr) {
    std::printf("child none\n");
  } else {
    // The child is found as soon as it exists, possibly still inside its
    // creation: wait, bounded, for it to be shown at its full size.
    RECT childRect;
    GetClientRect(foundChild, &childRect);
    for (int i = 0; i < 200; ++i) {
      if (IsWindowVisible(foundChild) && childRect.right == client.right && childRect.bottom == client.bottom) break;
      PumpFor(100);
      GetClientRect(foundChild, &childRect);
    }
    std::printf("child %d %ldx%ld host %ldx%ld\n", IsWindowVisible(foundChild) ? 1 : 0, childRect.right,
                childRect.bottom, client.right, client.bottom);
  }
  PumpFor(500);
  DestroyWindow(host);
  DWORD waited = WaitForSingleObject(process.hProcess, 10000);
  if (waited == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit %lu\n", code);
  } else {
    std::printf("exit timeout\n");
    TerminateProcess(process.hProcess, 9);
  }
  std::fflush(stdout);
  return 0;
}
