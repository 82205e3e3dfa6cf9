// Starts a program and measures, from the moment it is started:
//   --screen          when the X screen (DISPLAY) first shows a pixel that is not black
//   --stdout          when the program first writes a line on its standard output
//   --cpu-after MS --cpu-for MS
//                     the processor time of one process over that window, as a
//                     share of one core, from the process's own accounting
//   --match TEXT      the process measured: the one in the program's session whose
//                     command line contains TEXT (a program run through a loader);
//                     without it, the started process itself
//   --also PID        a further process measured over the same window (an X server)
//   --timeout MS      how long to wait for the first frame
// then ends the program's process group. Prints key=value lines.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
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

bool ScreenShowsSomething(::Display* display) {
  Window root = DefaultRootWindow(display);
  int width = DisplayWidth(display, DefaultScreen(display)), height = DisplayHeight(display, DefaultScreen(display));
  XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < height && !lit; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    for (int x = 0; x < width; ++x) {
      if ((row[x] & 0xFFFFFF) != 0) {
        lit = true;
        break;
      }
    }
  }
  XDestroyImage(image);
  return lit;
}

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
    if (ScreenShowsSomething(display)) {
      std::fprintf(stderr, "bench_watch: the screen is not black before the start\n");
      return 1;
    }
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

  std::optional<double> firstMs;
  if (screen) {
    while (MsSince(start) < timeout && waitpid(child, nullptr, WNOHANG) == 0) {
      if (ScreenShowsSomething(display)) {
        firstMs = MsSince(start);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
  if (display != nullptr) XCloseDisplay(display);
  return 0;
}
