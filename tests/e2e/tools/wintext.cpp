// Test tool, run under Wine beside the program: finds a top-level window by its
// title, optionally selects a property-sheet page, and prints every child
// window as "id<TAB>class<TAB>text", one a line.
//   wintext.exe "<title>" [page-index]
//   wintext.exe --saver-running     prints 1 or 0: whether a screen saver says it runs
//   wintext.exe --state "<title>" [page-index]
//       every child as "id<TAB>class<TAB>text<TAB>visible<TAB>enabled<TAB>direct",
//       direct 1 for a child of the window itself rather than of a page
//   wintext.exe --click "<title>" page-index id
//       selects the page and clicks the button of that id on it, without waiting
//   wintext.exe --box "<title>"
//       waits for the window, then prints "owner<TAB>title of its owner", a line
//       "icon<TAB>left top right bottom" for an icon on it, and its children as above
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

BOOL CALLBACK PrintChildState(HWND child, LPARAM top) {
  char className[128] = "";
  char text[1024] = "";
  GetClassNameA(child, className, sizeof className);
  SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  std::printf("%d\t%s\t%s\t%d\t%d\t%d\n", GetDlgCtrlID(child), className, text, IsWindowVisible(child) ? 1 : 0,
              IsWindowEnabled(child) ? 1 : 0, GetParent(child) == reinterpret_cast<HWND>(top) ? 1 : 0);
  return TRUE;
}

// Waits for a top-level window by its title, and for it to be shown: it exists
// before its controls are made, and a loaded machine may take a while.
HWND FindTitled(const char* title) {
  HWND window = nullptr;
  for (int tries = 0; tries < 300 && (window == nullptr || !IsWindowVisible(window)); ++tries) {
    window = FindWindowA(nullptr, title);
    if (window == nullptr || !IsWindowVisible(window)) Sleep(100);
  }
  if (window == nullptr) std::fprintf(stderr, "wintext: no window titled \"%s\"\n", title);
  return window;
}

void SelectPage(HWND sheet, const char* page) {
  SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(std::atoi(page)), 0);
  Sleep(300);
}

BOOL CALLBACK PrintIcon(HWND child, LPARAM) {
  char className[128] = "";
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    RECT r;
    GetWindowRect(child, &r);
    std::printf("icon\t%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  }
  return TRUE;
}

int Tool(int argc, char** argv) {
  const std::string mode = argv[1];
  if (mode == "--state" && argc >= 3) {
    HWND window = FindTitled(argv[2]);
    if (window == nullptr) return 1;
    if (argc >= 4) SelectPage(window, argv[3]);
    EnumChildWindows(window, PrintChildState, reinterpret_cast<LPARAM>(window));
    return 0;
  }
  if (mode == "--click" && argc >= 5) {
    HWND window = FindTitled(argv[2]);
    if (window == nullptr) return 1;
    SelectPage(window, argv[3]);
    HWND page = reinterpret_cast<HWND>(SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND button = page ? GetDlgItem(page, std::atoi(argv[4])) : nullptr;
    if (button == nullptr) {
      std::fprintf(stderr, "wintext: no control %s on page %s\n", argv[4], argv[3]);
      return 1;
    }
    // Posted: the click may open a modal box, which a sent message would wait for.
    PostMessageA(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (mode == "--box" && argc >= 3) {
    HWND box = FindTitled(argv[2]);
    if (box == nullptr) return 1;
    Sleep(300);  // let it finish showing
    char owner[256] = "";
    HWND ownerWindow = GetWindow(box, GW_OWNER);
    if (ownerWindow != nullptr) GetWindowTextA(ownerWindow, owner, sizeof owner);
    std::printf("owner\t%s\n", ownerWindow ? owner : "(none)");
    EnumChildWindows(box, PrintIcon, 0);
    EnumChildWindows(box, PrintChildState, reinterpret_cast<LPARAM>(box));
    return 0;
  }
  std::fprintf(stderr, "wintext: bad arguments for %s\n", argv[1]);
  return 2;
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
  if (argv[1][0] == '-' && argv[1][1] == '-') return Tool(argc, argv);
  HWND window = FindTitled(argv[1]);
  if (window == nullptr) return 1;
  if (argc >= 3) SelectPage(window, argv[2]);
  EnumChildWindows(window, PrintChild, 0);
  return 0;
}
