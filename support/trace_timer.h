// Milliseconds between trace lines, from the high-resolution counter where
// there is one, else from the millisecond clock.
#pragma once

#include <cstdint>

class TraceTimer {
 public:
  TraceTimer();
  virtual ~TraceTimer() = default;

  // Whole milliseconds since construction or the previous call; restarts.
  std::int32_t ElapsedAndRestart();

 private:
  std::int64_t ticksPerMillisecond = 0;
  std::int64_t lastReading = 0;
  bool hasCounter = false;
  std::int32_t lastClock = 0;
};
