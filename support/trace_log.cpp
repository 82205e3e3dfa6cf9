#include "support/trace_log.h"

#include <cstdio>
#include <memory>

#include "platform/platform.h"
#include "support/trace_timer.h"

namespace {
bool firstLinePending = true;
std::unique_ptr<TraceTimer>& Timer() {
  static std::unique_ptr<TraceTimer> timer;  // lives until the process ends
  return timer;
}
}  // namespace

std::string FormatTraceLine(int elapsedMilliseconds, const std::string& text) {
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%10d ", elapsedMilliseconds);
  return stamp + text + "\r\n";
}

std::string TraceFilePath() {
  std::optional<std::string> folder = platform::GetEnv("TOLVTEMP");
  if (!folder) folder = platform::GetEnv("TEMP");
  return folder.value_or("") + platform::PathSeparator() + "trace.txt";
}

void TraceLog(const std::string& text) {
  const std::string path = TraceFilePath();
  platform::AppendFile file;
  if (firstLinePending) {
    firstLinePending = false;
    file.Create(path);
  } else if (!file.OpenExisting(path)) {
    file.Create(path);
  }
  if (!Timer()) Timer() = std::make_unique<TraceTimer>();
  const std::string line = FormatTraceLine(Timer()->ElapsedAndRestart(), text);
  // A file that can be neither opened nor created loses the line quietly.
  if (file.IsOpen()) file.Write(line);
}

void TraceLog(const char* module, int line) {
  TraceLog(std::string(module) + " line " + std::to_string(line));
}

void ResetTraceLogForTests() {
  firstLinePending = true;
  Timer().reset();
}
