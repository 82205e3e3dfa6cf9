// The drawing window: owns the device context and runs the frame loop.
#pragma once

#include <cstdint>

#include "framework/wnd.h"

// Window styles the drawing windows are created with (the platform's values).
constexpr std::uint32_t kStyleChild = 0x40000000;
constexpr std::uint32_t kStyleVisible = 0x10000000;

class CDrawingWnd : public CWnd {
 public:
  explicit CDrawingWnd(bool autoDelete);
  ~CDrawingWnd() override;

  // Creates the window; false when it could not be created.
  virtual bool CreateDrawingWindow(std::uint32_t extendedStyle, std::uint32_t style,
                                   const platform::Rect& rect, CWnd* parent);

  bool autoDelete;
};
