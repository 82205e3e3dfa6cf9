#include "support/trace_timer.h"

#include "platform/platform.h"

TraceTimer::TraceTimer() {
  std::int64_t frequency = 0;
  // A counter slower than 1000 ticks a second cannot give milliseconds.
  hasCounter = platform::QueryCounterFrequency(frequency) && frequency >= 1000;
  if (hasCounter) {
    ticksPerMillisecond = frequency / 1000;
    lastReading = platform::QueryCounter();
  } else {
    lastClock = platform::MilliClock();
  }
}

std::int32_t TraceTimer::ElapsedAndRestart() {
  if (hasCounter) {
    std::int64_t reading = platform::QueryCounter();
    std::int64_t elapsed = (reading - lastReading) / ticksPerMillisecond;
    lastReading = reading;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed));
  }
  std::int32_t clock = platform::MilliClock();
  std::int32_t elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock) -
                                                   static_cast<std::uint32_t>(lastClock));
  lastClock = clock;
  return elapsed;
}
