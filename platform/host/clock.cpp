// Time on the host: real clocks, or fakes that tests drive.
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/host/test_control.h"
#include "platform/host/side_tasks.h"

namespace platform {
namespace {
struct FakeClock {
  bool active = false;
  std::int64_t nowMicroseconds = 0;
  std::int64_t stepMicroseconds = 0;
};
FakeClock fakeClock;
std::optional<std::int64_t> fakeCalendar;
bool fakeCounterActive = false;
bool fakeCounterAvailable = true;
host::FakeCounter fakeCounter;

std::chrono::steady_clock::time_point ProgramStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
}  // namespace

std::int32_t MilliClock() {
  if (fakeClock.active) {
    std::int64_t value = fakeClock.nowMicroseconds / 1000;
    fakeClock.nowMicroseconds += fakeClock.stepMicroseconds;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  auto elapsed = std::chrono::steady_clock::now() - ProgramStart();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::int64_t CalendarSeconds() {
  if (fakeCalendar) return *fakeCalendar;
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool QueryCounterFrequency(std::int64_t& ticksPerSecond) {
  if (fakeCounterActive) {
    ticksPerSecond = fakeCounter.frequency;
    return fakeCounterAvailable;
  }
  ticksPerSecond = 1000000000;  // nanoseconds of the steady clock
  return true;
}

std::int64_t QueryCounter() {
  if (fakeCounterActive) return fakeCounter.value;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace host {
void UseFakeClock(std::int32_t startMilliseconds, std::int32_t stepPerRead) {
  WaitForSideTasks();
  fakeClock = {true, std::int64_t{startMilliseconds} * 1000, std::int64_t{stepPerRead} * 1000};
}
void UseSimulatedClock(std::int32_t startMilliseconds, std::int32_t microsecondsPerRead) {
  WaitForSideTasks();
  fakeClock = {true, std::int64_t{startMilliseconds} * 1000, microsecondsPerRead};
}
bool IsClockFake() { return fakeClock.active; }
void AdvanceFakeClock(std::int32_t milliseconds) {
  if (milliseconds > 0) fakeClock.nowMicroseconds += std::int64_t{milliseconds} * 1000;
}
std::int32_t FakeClockNow() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(fakeClock.nowMicroseconds / 1000));
}
void UseRealClock() { fakeClock.active = false; }
void SetFakeCalendarSeconds(std::optional<std::int64_t> seconds) { fakeCalendar = seconds; }
std::int32_t ProcessSeed() {
  if (fakeCalendar) return static_cast<std::int32_t>(*fakeCalendar);
  std::uint64_t mix = static_cast<std::uint64_t>(std::time(nullptr));
  mix ^= static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull;
  mix ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
         0xC2B2AE3D27D4EB4Full;
  // Every input bit reaches every output bit.
  mix ^= mix >> 31;
  mix *= 0xBF58476D1CE4E5B9ull;
  mix ^= mix >> 27;
  mix *= 0x94D049BB133111EBull;
  mix ^= mix >> 31;
  // Not negative: the generator takes a seed's magnitude, so s and -s would draw alike.
  return static_cast<std::int32_t>(mix & 0x7FFFFFFFu);
}
void UseFakeCounter(std::optional<FakeCounter> counter, bool available) {
  fakeCounterActive = true;
  fakeCounterAvailable = available && counter.has_value();
  fakeCounter = counter.value_or(FakeCounter{});
}
void SetFakeCounterValue(std::int64_t value) { fakeCounter.value = value; }
void UseRealCounter() { fakeCounterActive = false; }
}  // namespace host
}  // namespace platform
