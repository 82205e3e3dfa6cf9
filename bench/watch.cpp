// Starts a program and measures, from the moment it is started:
//   --screen          when the X screen (DISPLAY) first shows a window (a pixel other
//                     than before the start) and a drawn pixel (other, and not black)
//   --stdout          when the program first writes a line on its standard output
//   --cpu-after MS --cpu-for MS
//                     the processor time of one process over that window, as a
//                     share of one core, from the process's own accounting
//   --match TEXT      the process measured: the one in the program's session whose
//                     command line contains TEXT (a program run through a loader);
//                     without it, the started process itself
//   --also PID        a further process measured over the same window (an X server)
//                     (with --cpu-for, the measured process's resident memory at
//                     the end of the window is reported as well)
//   --timeout MS      how long to wait for the first frame
// then ends the program's process group. Prints key=value lines.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Stat {
  long long ticks = -1;  // utime + stime
  int session = -1;
};

Stat ReadStat(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Stat stat;
  // The command name may hold spaces; the fields follow its closing parenthesis.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return stat;
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> f;
  for (std::string field; fields >> field;) f.push_back(field);
  // Fields from the state (3rd in proc(5)) on: session is the 6th, utime the 14th, stime the 15th.
  if (f.size() < 13) return stat;
  stat.session = std::atoi(f[3].c_str());
  stat.ticks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
  return stat;
}

// A field of /proc/PID/status in kB ("VmRSS"), or -1.
long long StatusKb(int pid, const std::string& field) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1);
  }
  return -1;
}

std::string CommandLine(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// The process of the session whose command line holds the text.
std::optional<int> FindInSession(int session, const std::string& text) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return std::nullopt;
  std::optional<int> found;
  while (dirent* entry = readdir(proc)) {
    int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    if (ReadStat(pid).session != session) continue;
    if (CommandLine(pid).find(text) != std::string::npos) {
      found = pid;
      break;
    }
  }
  closedir(proc);
  return found;
}

// Grabs of the whole screen, through shared memory where the server offers
// it: a grab then costs the server a copy, not a transfer over the socket, so
// watching disturbs the program watched less.
class ScreenGrab {
 public:
  explicit ScreenGrab(::Display* display) : display(display) {
    const int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    if (!XShmQueryExtension(display)) return;
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, nullptr,
                            &info, width, height);
    if (image == nullptr) return;
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (info.shmid < 0) {
      Drop();
      return;
    }
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    const bool attached = XShmAttach(display, &info);
    XSync(display, False);
    shmctl(info.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (!attached) Drop();
  }
  ~ScreenGrab() { Drop(); }

  struct Seen {
    bool window = false;  // some pixel differs from the first grab: a window shows
    bool drawn = false;   // some pixel differs from it and is not black
  };
  // The first call takes the picture that later ones are compared with.
  Seen Look() {
    XImage* grabbed = image;
    if (image != nullptr) {
      if (!XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes)) return {};
    } else {
      grabbed = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
      if (grabbed == nullptr) return {};
    }
    const bool first = baseline.empty();
    if (first) baseline.resize(static_cast<std::size_t>(width) * height);
    Seen seen;
    for (int y = 0; y < height && !seen.drawn; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(grabbed->data +
                                                               static_cast<std::ptrdiff_t>(y) * grabbed->bytes_per_line);
      std::uint32_t* before = baseline.data() + static_cast<std::ptrdiff_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x] & 0xFFFFFF;
        if (first) {
          before[x] = pixel;
          continue;
        }
        if (pixel == before[x]) continue;
        seen.window = true;
        if (pixel != 0) {
          seen.drawn = true;
          break;
        }
      }
    }
    if (grabbed != image) XDestroyImage(grabbed);
    return seen;
  }

 private:
  void Drop() {
    if (image == nullptr) return;
    if (info.shmaddr != nullptr) {
      XShmDetach(display, &info);
      shmdt(info.shmaddr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
  }

  ::Display* display;
  int width = 0, height = 0;
  XImage* image = nullptr;
  XShmSegmentInfo info{};
  std::vector<std::uint32_t> baseline;
};

void EndGroup(int pid) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
}  // namespace

int main(int argc, char** argv) {
  bool screen = false, firstLine = false;
  double cpuAfter = 0, cpuFor = 0, timeout = 20000;
  std::string match;
  std::vector<int> also;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--screen") screen = true;
    else if (a == "--stdout") firstLine = true;
    else if (a == "--cpu-after" && i + 1 < argc) cpuAfter = std::atof(argv[++i]);
    else if (a == "--cpu-for" && i + 1 < argc) cpuFor = std::atof(argv[++i]);
    else if (a == "--match" && i + 1 < argc) match = argv[++i];
    else if (a == "--also" && i + 1 < argc) also.push_back(std::atoi(argv[++i]));
    else if (a == "--timeout" && i + 1 < argc) timeout = std::atof(argv[++i]);
    else {
      std::fprintf(stderr, "bench_watch: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: bench_watch [options] -- program arguments...\n");
    return 2;
  }

  ::Display* display = nullptr;
  if (screen) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fprintf(stderr, "bench_watch: no X display\n");
      return 1;
    }
  }
  // A root of a colour of its own tells the program's black window from an
  // empty screen; whatever else shows already is left out by the first grab.
  std::optional<ScreenGrab> grab;
  if (display != nullptr) {
    Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, 0x204060);
    XClearWindow(display, root);
    XSync(display, False);
    grab.emplace(display);
    grab->Look();
  }
  int out[2] = {-1, -1};
  if (firstLine && pipe(out) != 0) return 1;

  const Clock::time_point start = Clock::now();
  const int child = fork();
  if (child == 0) {
    setsid();  // its own session and process group, so that it can be found and ended whole
    if (firstLine) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
    }
    execvp(argv[i], argv + i);
    std::perror("bench_watch: exec");
    _exit(127);
  }
  if (child < 0) return 1;
  if (firstLine) close(out[1]);

  std::optional<double> firstMs, windowMs;
  if (screen) {
    while (MsSince(start) < timeout && waitpid(child, nullptr, WNOHANG) == 0) {
      ScreenGrab::Seen seen = grab->Look();
      if (seen.window && !windowMs) windowMs = MsSince(start);
      if (seen.drawn) {
        firstMs = MsSince(start);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (windowMs) std::printf("window_ms=%.1f\n", *windowMs);
    else std::printf("window_ms=none\n");
  } else if (firstLine) {
    char c;
    pollfd descriptor{out[0], POLLIN, 0};
    while (MsSince(start) < timeout && poll(&descriptor, 1, static_cast<int>(timeout)) > 0) {
      if (read(out[0], &c, 1) != 1) break;
      if (c == '\n') {
        firstMs = MsSince(start);
        break;
      }
    }
  }
  if (screen || firstLine) {
    if (firstMs) std::printf("first_frame_ms=%.1f\n", *firstMs);
    else std::printf("first_frame_ms=none\n");
  }

  if (cpuFor > 0) {
    double wait = cpuAfter - MsSince(start);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    int pid = child;
    if (!match.empty()) {
      std::optional<int> found = FindInSession(child, match);  // the session id is the child's pid
      if (!found) {
        std::printf("cpu_share=none\n");
        EndGroup(child);
        return 1;
      }
      pid = *found;
    }
    std::vector<int> pids{pid};
    pids.insert(pids.end(), also.begin(), also.end());
    std::vector<long long> before;
    for (int p : pids) before.push_back(ReadStat(p).ticks);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(cpuFor));
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (std::size_t k = 0; k < pids.size(); ++k) {
      long long after = ReadStat(pids[k]).ticks;
      const char* name = k == 0 ? "cpu_share" : "also_cpu_share";
      if (before[k] < 0 || after < 0) std::printf("%s=none\n", name);
      else std::printf("%s=%.4f\n", name, (after - before[k]) / tick / seconds);
    }
    std::printf("rss_kb=%lld\nrss_peak_kb=%lld\n", StatusKb(pid, "VmRSS"), StatusKb(pid, "VmHWM"));
    std::printf("cpu_pid=%d\ncpu_command=%s\n", pid, CommandLine(pid).c_str());
  }

  if (firstLine) {
    // Let it finish writing, then report how long the whole run took.
    char buffer[4096];
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("total_ms=%.1f\n", MsSince(start));
    return 0;
  }
  EndGroup(child);
  grab.reset();
  if (display != nullptr) XCloseDisplay(display);
  return 0;
}
