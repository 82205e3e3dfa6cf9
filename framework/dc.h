// The device context: the drawing operations the program uses, in pixels with
// the origin at the top-left corner and y growing downward.
#pragma once

#include <cstdint>

struct CPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class CDC {
 public:
  virtual ~CDC() = default;

  // Sets the current position.
  virtual bool MoveTo(std::int32_t x, std::int32_t y) = 0;
  // Draws with the current pen to (x, y), the end pixel excluded, and moves there.
  virtual bool LineTo(std::int32_t x, std::int32_t y) = 0;
  // Cubic Bezier curves: a start point and three points per curve. The current
  // position is neither used nor changed.
  virtual bool PolyBezier(const CPoint* points, int count) = 0;
};
