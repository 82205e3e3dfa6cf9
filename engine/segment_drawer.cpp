#include "engine/segment_drawer.h"

bool CLineDrawer::Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  surface.MoveTo(x1, y1);
  return surface.LineTo(x2, y2);
}

bool CCurveDrawer::DrawThrough(CDC& surface, CPoint first, CPoint second, CPoint third, CPoint fourth) {
  points = {first, second, third, fourth};
  return surface.PolyBezier(points.data(), static_cast<int>(points.size()));
}

bool CCurveDrawer::Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t cx1, std::int32_t cy1, std::int32_t cx2, std::int32_t cy2) {
  return DrawThrough(surface, {x1, y1}, {cx1, cy1}, {cx2, cy2}, {x2, y2});
}

bool CReverseCurveDrawer::Draw(CDC& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, std::int32_t cx1, std::int32_t cy1, std::int32_t cx2,
                               std::int32_t cy2) {
  return DrawThrough(surface, {cx1, cy1}, {x1, y1}, {x2, y2}, {cx2, cy2});
}
