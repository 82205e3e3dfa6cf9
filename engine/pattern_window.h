// What a pattern uses of the window it draws in: the device context and its
// size, the colour state, the palette operations, and the run it belongs to.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/color.h"
#include "engine/run_context.h"
#include "framework/dc.h"
#include "platform/platform.h"

class CPatternWindow : public CColorContext {
 public:
  explicit CPatternWindow(CRunContext& runContext) : context(runContext) {}
  virtual ~CPatternWindow() = default;

  virtual platform::WindowHandle Handle() const = 0;
  // Writes one entry of colorTable and, when animate, shows it at once.
  virtual void SetPaletteEntry(std::int32_t index, CColor color, bool animate) = 0;
  // Writes back and shows every entry as last built.
  virtual void RestorePalette() = 0;
  // Holds the last n entries out of the cycling.
  virtual void SetFixedColors(std::int32_t n) = 0;
  // One colour-cycling call: a step or a skip.
  virtual void CycleColors() = 0;
  // Whether a message waits that must end the pattern's step.
  virtual bool FrameMessageWaiting(platform::WindowHandle handle) = 0;
  // The wait between two frames, ended early by a message.
  virtual void FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) = 0;
  // One frame of the pattern has been drawn (the frame-rate figure counts them).
  virtual void FrameDrawn() {}

  CRunContext& context;
  std::unique_ptr<CDC> dc;  // the device context of the client area, from creation to destruction
  std::int32_t colorCount = 0;
  std::uint32_t patternCount = 0;
  std::int32_t rampCount = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool paletteDevice = false;
  bool animateColors = false;
  std::int32_t cyclingColors = 0;
};
