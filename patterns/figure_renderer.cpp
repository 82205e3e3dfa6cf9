#include "patterns/figure_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/dc.h"
#include "patterns/scribble.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;

using Point = CFigureRenderer::Point;

// Truncates toward zero into the int32 range; NaN becomes 0. Casting an
// out-of-range float is undefined, and figures may come from any arithmetic.
std::int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// A copy turned by the angle whose cosine and sine are given.
Point Turn(Point p, float c, float s) { return {p.x * c - p.y * s, p.x * s + p.y * c}; }

Point Scale(Point p, float factor) { return {p.x * factor, p.y * factor}; }

// One axis of a tile: mirrored in odd tiles, squeezed into the tile's span,
// widened toward the mirror neighbour by the overlap.
struct TileAxis {
  bool mirror;
  bool single;
  float lo, hi;

  TileAxis(std::int32_t index, std::int32_t count, float overlap) : mirror(index % 2 != 0), single(count == 1) {
    lo = 2.0f * static_cast<float>(index) / static_cast<float>(count) - 1.0f;
    hi = 2.0f * static_cast<float>(index + 1) / static_cast<float>(count) - 1.0f;
    if (count > 1) {
      if (mirror) {
        lo = lo - (hi - lo) * overlap;
      } else {
        hi = hi + (hi - lo) * overlap;
      }
    }
  }
  float Map(float v) const {
    if (single) return v;  // one tile: the identity, kept exact
    if (mirror) v = -v;
    return lo + (hi - lo) * (v + 1.0f) / 2.0f;
  }
};

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// A colour component, wrapped to its low 8 bits.
int Wrap(double v) { return TruncateToInt32(v) & 0xFF; }
}  // namespace

std::int32_t CScribble::ToPixelX(float x) const { return TruncateToInt32((x + 1.0f) * halfWidth); }

std::int32_t CScribble::ToPixelY(float y) const { return TruncateToInt32((y + 1.0f) * halfHeight); }

CColor CScribble::ChooseColor(std::int32_t style, std::int32_t mode, const CColor& colorA, const CColor& colorB,
                              float x0, float y0, float x1, float y1, float x2, float y2,
                              const CColor& color) const {
  // The clamp serves the colour only; the segment is drawn unclamped.
  x0 = Clamp1(x0);
  y0 = Clamp1(y0);
  x1 = Clamp1(x1);
  y1 = Clamp1(y1);
  x2 = Clamp1(x2);
  y2 = Clamp1(y2);
  if (style == 0) return color;

  float t = 0.0f;
  switch (style) {
    case 1: {
      const float dx = x2 - x1, dy = y2 - y1;
      t = static_cast<float>(std::sqrt(dx * dx + dy * dy) / kSqrt2);
      break;
    }
    case 2: {
      float dx = x2 - x1;
      float dy = -(y2 - y1);  // upward positive
      if (angleAbsX) dx = std::fabs(dx);
      if (angleAbsY) dy = std::fabs(dy);
      // A dot has no direction; atan2 would call it "up".
      t = (dx == 0.0f && dy == 0.0f) ? 0.0f : static_cast<float>((std::atan2(dx, dy) / kPi + 1.0) / 2.0);
      break;
    }
    case 3:
      t = std::sqrt(x1 * x1 + y1 * y1);
      break;
    case 4:
      t = (x0 + 1.0f) / 2.0f;
      break;
    case 5:
      t = (y0 + 1.0f) / 2.0f;
      break;
    case 6: {
      const double u = (std::sin(kPi * freqX2 * x0) + 1.0) / 2.0;
      const double v = (std::sin(kPi * freqY2 * y0) + 1.0) / 2.0;
      t = static_cast<float>((u + v) / 2.0);
      break;
    }
    default:
      return CColor();
  }

  switch (mode) {
    case 0: {
      const std::int32_t count = window.colorCount;
      // An empty palette has no position to take; entry 0 is as good as any.
      if (count <= 0) return CColor::FromIndex(0);
      return CColor::FromIndex(TruncateToInt32(static_cast<float>(count) * t) % count);
    }
    case 1: {
      auto blend = [t](int a, int b) { return Wrap(static_cast<float>(a) + static_cast<float>(b - a) * t); };
      return CColor(blend(colorA.Red(), colorB.Red()), blend(colorA.Green(), colorB.Green()),
                    blend(colorA.Blue(), colorB.Blue()));
    }
    case 2: {
      auto shade = [t](int c) { return Wrap(static_cast<float>(c) * t); };
      return CColor(shade(color.Red()), shade(color.Green()), shade(color.Blue()));
    }
    default:
      return CColor();
  }
}

void CScribble::DrawFigure(float x1, float y1, float x2, float y2, float bendX1, float bendY1, float bendX2,
                           float bendY2, const CColor& color, bool drawing) {
  CFigureRenderer(*this, window.dc.get(), color, drawing).Draw({x1, y1}, {x2, y2}, {bendX1, bendY1}, {bendX2, bendY2});
  window.CycleColors();
}

CFigureRenderer::CFigureRenderer(const CScribble& scribble, CDC* surface, const CColor& drawColor, bool drawPass)
    : pattern(scribble), dc(surface), color(drawColor), drawing(drawPass) {}

void CFigureRenderer::Draw(Point point1, Point point2, Point figureBend1, Point figureBend2) {
  // Shape set-up: in shape mode point 1 is corner 0 of the polygon around point 2.
  centre = point2;
  bend1 = figureBend1;
  bend2 = figureBend2;
  a0 = static_cast<float>(point1.x * kPi * pattern.shapeSpin + pattern.shapeAngle);
  step = pattern.shapeSides > 0 ? static_cast<float>(2.0 * kPi / pattern.shapeSides) : 0.0f;
  turn = pattern.rotes > 0 ? 2.0 * kPi / pattern.rotes : 0.0;
  if (pattern.shapeMode) point1 = Corner(0);

  // Each edge ends where the next one starts.
  for (std::int32_t i = 0; i < pattern.shapeSides; ++i) {
    if (pattern.shapeMode) point2 = Corner((i + 1) % pattern.shapeSides);
    DrawEdge(point1, point2);
    point1 = point2;
  }
}

Point CFigureRenderer::Corner(std::int32_t v) const {
  const float angle = a0 + static_cast<float>(v) * step;
  return Point{centre.x + pattern.shapeRadiusX * static_cast<float>(std::cos(double{angle})),
               centre.y + pattern.shapeRadiusY * static_cast<float>(std::sin(double{angle}))};
}

float CFigureRenderer::CosOf(std::int32_t j) const { return static_cast<float>(std::cos(j * turn)); }

float CFigureRenderer::SinOf(std::int32_t j) const { return static_cast<float>(std::sin(j * turn)); }

void CFigureRenderer::DrawEdge(Point point1, Point point2) {
  // The scaled joins' factors, both taken from point 2.
  const float f = pattern.joinUnitFirst ? 1.0f : std::fabs(point2.x);
  const float g = std::fabs(point2.y);

  for (std::int32_t j = 0; j < pattern.rotes; ++j) {
    const bool mirrored = pattern.reflect && j % 2 != 0;
    auto mirror = [mirrored](Point p) { return mirrored ? Point{p.x, -p.y} : p; };
    const Point p1 = mirror(point1), p2 = mirror(point2), q1 = mirror(bend1), q2 = mirror(bend2);
    const Ends copy = CopyEnds(j, p1, p2, q1, q2, f, g);
    for (std::int32_t k = 0; k < pattern.webCount; ++k) DrawTiles(WebJoin(copy, j, k, p1, q1), point1);
  }
}

CFigureRenderer::Ends CFigureRenderer::CopyEnds(std::int32_t j, Point p1, Point p2, Point q1, Point q2, float f,
                                                float g) const {
  const std::int32_t next = (j + 1) % pattern.rotes;
  const float c = CosOf(j), s = SinOf(j);
  const float cn = CosOf(next), sn = SinOf(next);

  if (!pattern.joinNext) return {Turn(p1, c, s), Turn(p2, c, s), Turn(q1, c, s), Turn(q2, c, s)};
  if (!pattern.joinScaled) return {Turn(p1, c, s), Turn(p1, cn, sn), Turn(q1, c, s), Turn(q1, cn, sn)};
  if (pattern.joinZigzag) {
    // Both ends from point 1; the factors swap from copy to copy.
    const float first = j % 2 == 0 ? f : g;
    const float second = j % 2 == 0 ? g : f;
    return {Scale(Turn(p1, c, s), first), Scale(Turn(p1, cn, sn), second), Scale(Turn(q1, c, s), first),
            Scale(Turn(q1, cn, sn), second)};
  }
  if (j % 2 == 0) {
    return {Scale(Turn(p1, c, s), f), Scale(Turn(p2, cn, sn), g), Scale(Turn(q1, c, s), f),
            Scale(Turn(q2, cn, sn), g)};
  }
  // Odd copies start from point 2 and end at the next copy's point 1.
  return {Scale(Turn(p2, c, s), g), Scale(Turn(p1, cn, sn), f), Scale(Turn(q2, c, s), g),
          Scale(Turn(q1, cn, sn), f)};
}

CFigureRenderer::Ends CFigureRenderer::WebJoin(const Ends& copy, std::int32_t j, std::int32_t k, Point p1,
                                               Point q1) const {
  if (!pattern.webMode) return copy;
  const std::int32_t other = static_cast<std::int32_t>((std::int64_t{j} + k) % pattern.rotes);
  const float cw = CosOf(other), sw = SinOf(other);
  return {copy.e1, Turn(p1, cw, sw), copy.b1, Turn(q1, cw, sw)};
}

void CFigureRenderer::DrawTiles(const Ends& segment, Point point1) {
  if (dc == nullptr) return;  // no surface: nothing to draw on
  for (std::int32_t column = 0; column < pattern.tilesX; ++column) {
    const TileAxis tx(column, pattern.tilesX, pattern.tileOverlapX);
    for (std::int32_t row = 0; row < pattern.tilesY; ++row) {
      const TileAxis ty(row, pattern.tilesY, pattern.tileOverlapY);
      DrawSegment({{tx.Map(segment.e1.x), ty.Map(segment.e1.y)},
                   {tx.Map(segment.e2.x), ty.Map(segment.e2.y)},
                   {tx.Map(segment.b1.x), ty.Map(segment.b1.y)},
                   {tx.Map(segment.b2.x), ty.Map(segment.b2.y)}},
                  point1);
    }
  }
}

void CFigureRenderer::DrawSegment(const Ends& m, Point point1) {
  const CColor segmentColor =
      drawing ? pattern.ChooseColor(pattern.colorStyle1, pattern.colorMode1, pattern.color1a, pattern.color1b,
                                    point1.x, point1.y, m.e1.x, m.e1.y, m.e2.x, m.e2.y, color)
              : pattern.ChooseColor(pattern.colorStyle2, pattern.colorMode2, pattern.color2a, pattern.color2b,
                                    point1.x, point1.y, m.e1.x, m.e1.y, m.e2.x, m.e2.y, color);
  const std::int32_t px1 = pattern.ToPixelX(m.e1.x), py1 = pattern.ToPixelY(m.e1.y);
  const std::int32_t px2 = pattern.ToPixelX(m.e2.x), py2 = pattern.ToPixelY(m.e2.y);
  if (px1 == px2 && py1 == py2) {
    // A line to its own start draws nothing; a dot must still show.
    dc->SetPixel(px1, py1, segmentColor.Value());
    return;
  }
  if (pattern.segmentDrawer == nullptr) return;
  CPen pen(segmentColor.Value());
  const platform::GdiObject previous = dc->SelectPen(pen.Handle());
  pattern.segmentDrawer->Draw(*dc, px1, py1, px2, py2, pattern.ToPixelX(m.b1.x), pattern.ToPixelY(m.b1.y),
                              pattern.ToPixelX(m.b2.x), pattern.ToPixelY(m.b2.y));
  dc->SelectPen(previous);
}
