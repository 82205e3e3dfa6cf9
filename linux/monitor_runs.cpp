#include "linux/monitor_runs.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"

extern char** environ;

namespace platform::host {
namespace {
constexpr const char* kMonitorVariable = "MIRROWEN2_MONITOR";
constexpr const char* kWindowVariable = "MIRROWEN2_MONITOR_WINDOW";
constexpr int kMostMonitors = 64;

// A whole number in decimal or hex "0x…" with nothing after it, else nothing.
bool ReadNumber(const std::string& text, unsigned long& value) {
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  errno = 0;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  return errno == 0 && end == text.c_str() + text.size();
}
}  // namespace

MonitorAssignment MonitorAssignmentFromEnvironment() {
  MonitorAssignment assigned;
  unsigned long index = 0, window = 0;
  if (auto text = GetEnv(kMonitorVariable); text && ReadNumber(*text, index) && index < kMostMonitors) {
    assigned.index = static_cast<int>(index);
  }
  if (auto text = GetEnv(kWindowVariable); text && ReadNumber(*text, window)) assigned.window = window;
  return assigned;
}

bool MonitorRuns::Start(int monitorIndex, unsigned long window) {
  // Everything the new process needs is made before the fork: between fork and
  // exec only calls that are safe in a copy of a process with threads.
  std::vector<std::string> arguments{"mirrowen2"};
  for (const std::string& a : CommandLineArguments()) arguments.push_back(a);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "MIRROWEN2_MONITOR", std::strlen("MIRROWEN2_MONITOR")) == 0) continue;
    environment.emplace_back(*e);
  }
  environment.push_back(std::string(kMonitorVariable) + "=" + std::to_string(monitorIndex));
  if (window != 0) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    environment.push_back(std::string(kWindowVariable) + "=" + id);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Ends with us, however we end.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(0);
    execve("/proc/self/exe", argv.data(), envp.data());
    _exit(127);
  }
  pids.push_back(pid);
  return true;
}

void MonitorRuns::Stop() {
  for (pid_t pid : pids) kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (pid_t pid : pids) {
    for (;;) {
      const pid_t done = waitpid(pid, nullptr, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  pids.clear();
}

MonitorRuns::~MonitorRuns() { Stop(); }

}  // namespace platform::host
