// The pattern base: one picture in the endless sequence a drawing window shows.
// It owns its generator, its drawing time, the frame pacing, the stop flag and
// the screen-clearing transition.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/pattern_window.h"
#include "engine/random.h"
#include "platform/platform.h"

class CDescription;

class CPattern {
 public:
  explicit CPattern(CPatternWindow& window);
  virtual ~CPattern();
  CPattern(const CPattern&) = delete;
  CPattern& operator=(const CPattern&) = delete;

  // One paint's worth of drawing.
  virtual void Step();
  // The pattern's frame loop: frames until KeepRunning is false or IsFinished is true.
  virtual void RunFrames() = 0;
  virtual std::int32_t AfterFrames();
  // The kind's name and the members its constructors set, for --describe.
  virtual const char* KindName() const = 0;
  virtual void Describe(CDescription& out) const;

  bool IsFinished();
  // No message waits for the window and no stop is requested.
  bool KeepRunning();
  // Waits until the milliseconds (negative: frameDelay) have passed since the
  // previous wait ended, or a message arrives; then records the clock.
  void Wait(std::int32_t milliseconds = -1);
  void RequestStop(std::int32_t flag) { stopRequested = flag; }
  std::int32_t IsStopRequested() const { return stopRequested; }
  // The screen-clearing transition.
  void Clear();

  CPatternWindow& window;
  platform::WindowHandle windowHandle;
  CRandom random;
  std::int32_t seed;  // what random was seeded with
  std::int32_t lastFrameTime;
  std::int32_t frameDelay;
  std::int32_t startTime;
  std::int32_t stopRequested;
  std::uint32_t duration;
  bool cleared;

 private:
  // Polls KeepRunning up to count times within 2 ms; false when a stop was
  // requested meanwhile. A negative count is taken from the speed factor,
  // once it is known.
  bool PauseLine(std::int32_t& count);
  void ClearPaletteDevice(CColor background);
  void ClearDirectColor(CColor background);
};
