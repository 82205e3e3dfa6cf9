// Test tool, run under Wine beside the program: finds a top-level window by its
// title, optionally selects a property-sheet page, and prints every child
// window as "id<TAB>class<TAB>text", one a line.
//   wintext.exe "<title>" [page-index]
//   wintext.exe --saver-running     prints 1 or 0: whether a screen saver says it runs
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  char className[128] = "";
  char text[1024] = "";
  GetClassNameA(child, className, sizeof className);
  // WM_GETTEXT reaches controls of another process; GetWindowText would not.
  SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  std::printf("%d\t%s\t%s\n", GetDlgCtrlID(child), className, text);
  return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wintext.exe TITLE [PAGE]\n");
    return 2;
  }
  if (std::string(argv[1]) == "--saver-running") {
    BOOL running = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    std::printf("%d\n", running ? 1 : 0);
    return 0;
  }
  HWND window = nullptr;
  // A loaded machine may take a while to show the window.
  for (int tries = 0; tries < 300 && window == nullptr; ++tries) {
    window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) Sleep(100);
  }
  if (window == nullptr) {
    std::fprintf(stderr, "wintext: no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  if (argc >= 3) {
    SendMessageA(window, PSM_SETCURSEL, static_cast<WPARAM>(std::atoi(argv[2])), 0);
    Sleep(300);
  }
  EnumChildWindows(window, PrintChild, 0);
  return 0;
}
