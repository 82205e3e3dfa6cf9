// The drawings on further monitors: each one a process of this program of its
// own, started with the same arguments and told through its environment which
// monitor, and in full screen which window, is its own.
#pragma once

#include <sys/types.h>

#include <vector>

namespace platform::host {

// What the environment says this process draws: monitor 0 (and no window of
// its own) unless the first process started it for another one.
struct MonitorAssignment {
  int index = 0;
  unsigned long window = 0;
};
MonitorAssignment MonitorAssignmentFromEnvironment();

class MonitorRuns {
 public:
  MonitorRuns() = default;
  ~MonitorRuns();
  MonitorRuns(const MonitorRuns&) = delete;
  MonitorRuns& operator=(const MonitorRuns&) = delete;

  // Starts the program again for the monitor (and the window, or 0); false
  // when it could not be started.
  bool Start(int monitorIndex, unsigned long window);
  // Asks each to end, waits a little for them, then ends what is left.
  void Stop();

 private:
  std::vector<pid_t> pids;
};

}  // namespace platform::host
