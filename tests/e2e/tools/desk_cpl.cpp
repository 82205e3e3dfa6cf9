// Test stand-in for the display control panel (desk.cpl), which Wine lacks:
// its InstallScreenSaver entry, which rundll32 calls, only notes the screen
// saver it was given, one line in desk_calls.txt beside this file.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
HMODULE self;

void Note(const char* entry, const char* argument) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(self, path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return;
  lstrcpyA(slash + 1, "desk_calls.txt");
  if (FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "%s %s\n", entry, argument);
    std::fclose(out);
  }
}
}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

__declspec(dllexport) void CALLBACK InstallScreenSaverW(HWND, HINSTANCE, LPWSTR argument, int) {
  char text[1024] = "";
  WideCharToMultiByte(CP_ACP, 0, argument, -1, text, sizeof text, nullptr, nullptr);
  Note("InstallScreenSaverW", text);
}

__declspec(dllexport) void CALLBACK InstallScreenSaver(HWND, HINSTANCE, LPSTR argument, int) {
  Note("InstallScreenSaver", argument);
}
}
