// Segment styles: how one segment of a figure is put on the surface.
#pragma once

#include <array>
#include <cstdint>

#include "framework/dc.h"

class CSegmentDrawer {
 public:
  virtual ~CSegmentDrawer() = default;
  // Draws the segment from (x1, y1) to (x2, y2) with control points (cx1, cy1)
  // and (cx2, cy2), with the surface's current pen. Returns the drawing
  // operation's success flag.
  virtual bool Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::int32_t cx1, std::int32_t cy1, std::int32_t cx2, std::int32_t cy2) = 0;
};

// A straight line; the control points are ignored.
class CLineDrawer : public CSegmentDrawer {
 public:
  bool Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
            std::int32_t cx1, std::int32_t cy1, std::int32_t cx2, std::int32_t cy2) override;
};

// A curve from one end point to the other, bent by the control points.
class CCurveDrawer : public CSegmentDrawer {
 public:
  bool Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
            std::int32_t cx1, std::int32_t cy1, std::int32_t cx2, std::int32_t cy2) override;

 protected:
  bool DrawThrough(CDC& surface, CPoint first, CPoint second, CPoint third, CPoint fourth);
  std::array<CPoint, 4> points{};
};

// A curve from one control point to the other, bent by the end points.
class CReverseCurveDrawer : public CCurveDrawer {
 public:
  bool Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
            std::int32_t cx1, std::int32_t cy1, std::int32_t cx2, std::int32_t cy2) override;
};
