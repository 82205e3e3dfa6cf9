// Test tool, run under Wine beside the program: sends a window the messages
// that the system or the user would, and reports whether the window is still
// there once it has handled them.
//   winmsg.exe --wait-class CLASS
//       waits for a visible top-level window of that class; prints its handle
//   winmsg.exe HANDLE post|send MESSAGE WPARAM LPARAM
//       posts or sends one message (numbers in decimal or 0x hex), then waits
//       until the window has handled everything queued before a marker posted
//       after it; prints the result of a sent message, then "alive" or "gone"
//   winmsg.exe --press TITLE ID TEXT
//       waits until the button of that id on the top-level window of that
//       title reads TEXT and is enabled, then clicks it
//   winmsg.exe --checked TITLE TEXT
//       waits for a control of that text anywhere in the window; prints 1 or 0:
//       whether it is ticked
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
unsigned long Number(const char* text) { return std::strtoul(text, nullptr, 0); }

HWND WaitForWindow(const char* className, const char* title) {
  for (int tries = 0; tries < 600; ++tries) {
    HWND window = FindWindowA(className, title);
    if (window != nullptr && IsWindowVisible(window)) return window;
    Sleep(100);
  }
  std::fprintf(stderr, "winmsg: no window %s\n", className ? className : title);
  return nullptr;
}

bool Visible(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The marker: WM_SETREDRAW's default processing clears and sets the window's
// visible style bit without hiding it. Once the bit has changed, everything
// posted before the marker has been handled; a window that was told to close
// is gone before that.
const char* AfterQueue(HWND window) {
  for (BOOL redraw : {FALSE, TRUE}) {
    if (!PostMessageA(window, WM_SETREDRAW, redraw, 0)) return "gone";
    for (int tries = 0; Visible(window) != (redraw != FALSE); ++tries) {
      if (!IsWindow(window)) return "gone";
      if (tries > 2000) return "timeout";
      Sleep(10);
    }
  }
  return IsWindow(window) ? "alive" : "gone";
}

std::string Text(HWND control) {
  char text[256] = "";
  // WM_GETTEXT reaches controls of another process; GetWindowText would not.
  SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  return text;
}

struct Search {
  const char* text;
  HWND found;
};

BOOL CALLBACK FindByText(HWND child, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  if (IsWindowVisible(child) && Text(child) == search->text) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

// Waits for a control to read a text: pages change under their buttons.
HWND WaitForControl(const char* title, const char* id, const char* text) {
  for (int tries = 0; tries < 600; ++tries) {
    HWND top = FindWindowA(nullptr, title);
    if (top != nullptr && id != nullptr) {
      HWND control = GetDlgItem(top, static_cast<int>(Number(id)));
      if (control != nullptr && IsWindowEnabled(control) && Text(control) == text) return control;
    } else if (top != nullptr) {
      Search search{text, nullptr};
      EnumChildWindows(top, FindByText, reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) return search.found;
    }
    Sleep(100);
  }
  std::fprintf(stderr, "winmsg: no control reading \"%s\" on \"%s\"\n", text, title);
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--wait-class") {
    HWND window = WaitForWindow(argv[2], nullptr);
    if (window == nullptr) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--press") {
    HWND button = WaitForControl(argv[2], argv[3], argv[4]);
    if (button == nullptr) return 1;
    PostMessageA(button, BM_CLICK, 0, 0);  // posted: the click may start a modal loop
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--checked") {
    HWND box = WaitForControl(argv[2], nullptr, argv[3]);
    if (box == nullptr) return 1;
    std::printf("%d\n", SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return 0;
  }
  if (argc == 6) {
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(Number(argv[1])));
    const UINT message = static_cast<UINT>(Number(argv[3]));
    const WPARAM wParam = Number(argv[4]);
    const LPARAM lParam = static_cast<LPARAM>(Number(argv[5]));
    if (std::string(argv[2]) == "post") {
      if (!PostMessageA(window, message, wParam, lParam)) {
        std::printf("gone\n");
        return 0;
      }
    } else {
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 10000, &result)) {
        std::printf("-\t%s\n", IsWindow(window) ? "timeout" : "gone");
        return 0;
      }
      std::printf("%lu\t", static_cast<unsigned long>(result));
    }
    std::printf("%s\n", AfterQueue(window));
    return 0;
  }
  std::fprintf(stderr, "usage: winmsg.exe HANDLE post|send MESSAGE WPARAM LPARAM\n");
  return 2;
}
