// The symmetric figure renderer: one figure becomes rotation copies, web joins
// and mirrored tiles, each segment coloured by a colour scheme and drawn with
// the pattern's segment style.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/dc.h"
#include "patterns/scribble.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;

struct Point {
  float x, y;
};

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
  CDC* dc = window.dc.get();
  const Point centre{x2, y2};
  const Point bend1{bendX1, bendY1};
  const Point bend2{bendX2, bendY2};
  const float a0 = static_cast<float>(x1 * kPi * shapeSpin + shapeAngle);
  const float step = shapeSides > 0 ? static_cast<float>(2.0 * kPi / shapeSides) : 0.0f;
  auto corner = [&](std::int32_t v) {
    const float angle = a0 + static_cast<float>(v) * step;
    return Point{centre.x + shapeRadiusX * static_cast<float>(std::cos(double{angle})),
                 centre.y + shapeRadiusY * static_cast<float>(std::sin(double{angle}))};
  };

  Point point1{x1, y1};
  Point point2{x2, y2};
  if (shapeMode) point1 = corner(0);

  const double turn = rotes > 0 ? 2.0 * kPi / rotes : 0.0;
  auto cosOf = [&](std::int32_t j) { return static_cast<float>(std::cos(j * turn)); };
  auto sinOf = [&](std::int32_t j) { return static_cast<float>(std::sin(j * turn)); };

  for (std::int32_t i = 0; i < shapeSides; ++i) {
    if (shapeMode) point2 = corner((i + 1) % shapeSides);
    const float f = joinUnitFirst ? 1.0f : std::fabs(point2.x);
    const float g = std::fabs(point2.y);

    for (std::int32_t j = 0; j < rotes; ++j) {
      const bool mirrored = reflect && j % 2 != 0;
      auto mirror = [mirrored](Point p) { return mirrored ? Point{p.x, -p.y} : p; };
      const Point p1 = mirror(point1), p2 = mirror(point2), q1 = mirror(bend1), q2 = mirror(bend2);
      const std::int32_t next = (j + 1) % rotes;
      const float c = cosOf(j), s = sinOf(j);
      const float cn = cosOf(next), sn = sinOf(next);

      Point e1, e2, b1, b2;
      if (!joinNext) {
        e1 = Turn(p1, c, s);
        e2 = Turn(p2, c, s);
        b1 = Turn(q1, c, s);
        b2 = Turn(q2, c, s);
      } else if (!joinScaled) {
        e1 = Turn(p1, c, s);
        e2 = Turn(p1, cn, sn);
        b1 = Turn(q1, c, s);
        b2 = Turn(q1, cn, sn);
      } else if (joinZigzag) {
        // Both ends from point 1; the factors swap from copy to copy.
        const float first = j % 2 == 0 ? f : g;
        const float second = j % 2 == 0 ? g : f;
        e1 = Scale(Turn(p1, c, s), first);
        e2 = Scale(Turn(p1, cn, sn), second);
        b1 = Scale(Turn(q1, c, s), first);
        b2 = Scale(Turn(q1, cn, sn), second);
      } else if (j % 2 == 0) {
        e1 = Scale(Turn(p1, c, s), f);
        e2 = Scale(Turn(p2, cn, sn), g);
        b1 = Scale(Turn(q1, c, s), f);
        b2 = Scale(Turn(q2, cn, sn), g);
      } else {
        // Odd copies start from point 2 and end at the next copy's point 1.
        e1 = Scale(Turn(p2, c, s), g);
        e2 = Scale(Turn(p1, cn, sn), f);
        b1 = Scale(Turn(q2, c, s), g);
        b2 = Scale(Turn(q1, cn, sn), f);
      }

      for (std::int32_t k = 0; k < webCount; ++k) {
        Point end2 = e2, control2 = b2;
        if (webMode) {
          const std::int32_t other = static_cast<std::int32_t>((std::int64_t{j} + k) % rotes);
          const float cw = cosOf(other), sw = sinOf(other);
          end2 = Turn(p1, cw, sw);
          control2 = Turn(q1, cw, sw);
        }
        for (std::int32_t column = 0; column < tilesX; ++column) {
          const TileAxis tx(column, tilesX, tileOverlapX);
          for (std::int32_t row = 0; row < tilesY; ++row) {
            const TileAxis ty(row, tilesY, tileOverlapY);
            const Point m1{tx.Map(e1.x), ty.Map(e1.y)};
            const Point m2{tx.Map(end2.x), ty.Map(end2.y)};
            const Point n1{tx.Map(b1.x), ty.Map(b1.y)};
            const Point n2{tx.Map(control2.x), ty.Map(control2.y)};

            if (dc == nullptr) continue;  // no surface: nothing to draw on
            const CColor segmentColor =
                drawing ? ChooseColor(colorStyle1, colorMode1, color1a, color1b, point1.x, point1.y, m1.x, m1.y,
                                      m2.x, m2.y, color)
                        : ChooseColor(colorStyle2, colorMode2, color2a, color2b, point1.x, point1.y, m1.x, m1.y,
                                      m2.x, m2.y, color);
            const std::int32_t px1 = ToPixelX(m1.x), py1 = ToPixelY(m1.y);
            const std::int32_t px2 = ToPixelX(m2.x), py2 = ToPixelY(m2.y);
            if (px1 == px2 && py1 == py2) {
              // A line to its own start draws nothing; a dot must still show.
              dc->SetPixel(px1, py1, segmentColor.Value());
              continue;
            }
            if (segmentDrawer == nullptr) continue;
            CPen pen(segmentColor.Value());
            const platform::GdiObject previous = dc->SelectPen(pen.Handle());
            segmentDrawer->Draw(*dc, px1, py1, px2, py2, ToPixelX(n1.x), ToPixelY(n1.y), ToPixelX(n2.x),
                                ToPixelY(n2.y));
            dc->SelectPen(previous);
          }
        }
      }
    }
    point1 = point2;
  }
  window.CycleColors();
}
