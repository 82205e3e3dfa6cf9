#include "engine/pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/settings.h"
#include "engine/description.h"
#include "framework/dc.h"

namespace {
std::int32_t Now() { return platform::MilliClock(); }

// Milliseconds between two clock readings, across the clock's wrap.
std::int64_t Since(std::int32_t earlier) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Now()) - static_cast<std::uint32_t>(earlier));
}

// Whole seconds between the two time settings, in milliseconds. Settings far
// outside the pages' ranges wrap as 32-bit arithmetic would, without undefined
// conversions.
std::uint32_t DrawingTime(double r, std::int32_t minTime, std::int32_t maxTime) {
  double seconds = std::trunc(r * (static_cast<double>(maxTime) - minTime) + minTime);
  std::int64_t whole = static_cast<std::int64_t>(seconds);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) * 1000u);
}

std::int32_t FrameDelay(std::int32_t speed) {
  std::int64_t delay = std::int64_t{speed} * 5;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(delay, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

CPattern::CPattern(CPatternWindow& drawingWindow)
    : window(drawingWindow),
      windowHandle(drawingWindow.Handle()),
      random(0),
      seed(drawingWindow.context.Random().Next()),
      stopRequested(0),
      cleared(false) {
  random.Seed(seed);
  lastFrameTime = startTime = Now();
  const CSettings& settings = window.context.Settings();
  duration = DrawingTime(random.Real(), settings.GetMinTime(), settings.GetMaxTime());
  frameDelay = FrameDelay(settings.GetSpeed());
}

CPattern::~CPattern() = default;

void CPattern::Step() {
  if (stopRequested == 0) RunFrames();
  if (stopRequested == 0) AfterFrames();
}

std::int32_t CPattern::AfterFrames() { return stopRequested; }

bool CPattern::IsFinished() {
  if (stopRequested != 0) return true;
  std::uint32_t elapsed = static_cast<std::uint32_t>(Now()) - static_cast<std::uint32_t>(startTime);
  return elapsed > duration;
}

bool CPattern::KeepRunning() { return !window.FrameMessageWaiting(windowHandle) && stopRequested == 0; }

void CPattern::Wait(std::int32_t milliseconds) {
  if (milliseconds < 0) {
    // The wait after a frame.
    window.FrameDrawn();
    milliseconds = frameDelay;
  }
  // Blocks in the system until a message arrives or the frame's time is up,
  // instead of burning a processor core on polling.
  while (KeepRunning()) {
    std::int64_t left = std::int64_t{milliseconds} - Since(lastFrameTime);
    if (left <= 0) break;
    window.FrameWait(windowHandle, static_cast<std::int32_t>(std::min<std::int64_t>(left, 1 << 30)));
  }
  lastFrameTime = Now();
}

bool CPattern::PauseLine(std::int32_t& count) {
  if (count < 0) {
    // The count comes from the machine's speed, which may still be measured
    // when the first wipe runs: wait for it, unless a message waits anyway.
    const CRunContext& run = window.context;
    while (!run.SpeedFactorKnown()) {
      if (!KeepRunning()) return stopRequested == 0;
      window.FrameWait(windowHandle, 1);
    }
    count = static_cast<std::int32_t>(run.SpeedFactor() * 50.0f);
  }
  // Bounded to 2 ms a line: the poll count was calibrated on clock reads, and a
  // message peek costs far more than one.
  const std::int32_t start = Now();
  for (std::int32_t i = 0; i < count; ++i) {
    if (!KeepRunning()) return stopRequested == 0;
    if (Since(start) >= 2) break;
  }
  return true;
}

void CPattern::ClearPaletteDevice(CColor background) {
  const std::int32_t n = window.colorCount;
  bool changed = false;
  if (window.patternCount > 1) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (!KeepRunning()) {
        if (stopRequested != 0) return;
        break;
      }
      window.SetPaletteEntry(i, background, true);
      if (i % 20 == 0) {
        Wait(1);
        if (stopRequested != 0) return;
      }
    }
    changed = true;
  }
  CBrush brush(background.Value());
  window.dc->FillRect(CRect{0, 0, window.width, window.height}, brush);
  if (changed) window.RestorePalette();
}

void CPattern::ClearDirectColor(CColor background) {
  const std::int32_t w = window.width;
  const std::int32_t h = window.height;
  std::int32_t polls = -1;  // known at the first pause
  if (random.Real() < 0.1) background = background.Complement();

  // The colour of scan line y, by the kind of wipe.
  auto drawLine = [&](std::int32_t y, CColor color) {
    CPen pen(color.Value());
    platform::GdiObject previous = window.dc->SelectPen(pen.Handle());
    window.dc->MoveTo(0, y);
    window.dc->LineTo(w, y);
    window.dc->SelectPen(previous);
  };
  if (random.Coin() == 1) {
    const bool dark = random.Real() < 0.5;
    for (std::int32_t y = 0; y < h; ++y) {
      CColor color = background;
      if (dark) {
        color = CColor(static_cast<int>(std::int64_t{background.Red()} * y / h),
                       static_cast<int>(std::int64_t{background.Green()} * y / h),
                       static_cast<int>(std::int64_t{background.Blue()} * y / h));
      }
      drawLine(y, color);
      if (!PauseLine(polls)) return;
    }
  } else {
    const CColor target = CColor::FromIndex(random.Int(window.colorCount));
    auto blend = [&](int from, int to, std::int32_t y) {
      return static_cast<int>(from + std::int64_t{to - from} * y / h);
    };
    for (std::int32_t y = 0; y < h; ++y) {
      drawLine(y, CColor(blend(background.Red(), target.Red(), y), blend(background.Green(), target.Green(), y),
                         blend(background.Blue(), target.Blue(), y)));
      if (!PauseLine(polls)) return;
    }
  }
}

void CPattern::Clear() {
  if (window.dc == nullptr) return;
  window.SetFixedColors(0);
  CColor background = CColor::FromIndex(window.colorCount - 1);
  if (window.paletteDevice) {
    ClearPaletteDevice(background);
  } else if (window.directColor) {
    ClearDirectColor(background);
  } else {
    CBrush brush(background.Value());
    window.dc->FillRect(CRect{0, 0, window.width, window.height}, brush);
    window.RestorePalette();
  }
  if (stopRequested != 0) return;
  window.SetFixedColors(window.patternCount > 1 ? random.Int(2) : 0);
  cleared = true;
}

void CPattern::Describe(CDescription& out) const {
  out.Add("lastFrameTime", lastFrameTime);
  out.Add("frameDelay", frameDelay);
  out.Add("startTime", startTime);
  out.Add("stopRequested", stopRequested);
  out.Add("duration", duration);
  out.Add("cleared", cleared);
}
