// The symmetric figure renderer: turns the one figure a pattern hands to
// DrawFigure into the whole picture. The figure is repeated as rotation copies
// about the window's centre (every second one mirrored where the pattern asks),
// the copies may be joined to the next copy or to every copy, and the whole is
// repeated over a grid of mirrored tiles; every segment gets its colour from one
// of the pattern's two colour schemes and is drawn with its segment style.
// It keeps nothing between calls: everything that shapes a figure is a member
// of the pattern, chosen when it was made.
#pragma once

#include <cstdint>

#include "engine/color.h"

class CDC;
class CScribble;

class CFigureRenderer {
 public:
  struct Point {
    float x, y;
  };

  // One DrawFigure call of the pattern, drawing on dc (nothing when it is
  // null) with the pattern's colour and colour scheme 1 (drawing) or 2.
  CFigureRenderer(const CScribble& pattern, CDC* dc, const CColor& color, bool drawing);

  // Draws every segment of the figure, edge by edge: point 1 to point 2 with
  // their bends, or in shape mode the polygon whose spin is point1.x and whose
  // centre is point2.
  void Draw(Point point1, Point point2, Point bend1, Point bend2);

 private:
  // The two ends and two bends of one segment.
  struct Ends {
    Point e1, e2, b1, b2;
  };

  // Corner v of the polygon.
  Point Corner(std::int32_t v) const;
  // One edge of the figure (the whole figure outside shape mode): its
  // rotation copies, web joins and tiles.
  void DrawEdge(Point point1, Point point2);
  // The ends and bends of rotation copy j, by the join the pattern uses.
  Ends CopyEnds(std::int32_t j, Point p1, Point p2, Point q1, Point q2, float f, float g) const;
  // The segment of copy j's web join k: its second end and bend moved to
  // point 1 of copy j + k.
  Ends WebJoin(const Ends& copy, std::int32_t j, std::int32_t k, Point p1, Point q1) const;
  // The segment over every tile, column by column and row by row.
  void DrawTiles(const Ends& segment, Point point1);
  // One segment in figure space: its colour, then its pixels.
  void DrawSegment(const Ends& mapped, Point point1);

  float CosOf(std::int32_t j) const;
  float SinOf(std::int32_t j) const;

  const CScribble& pattern;
  CDC* const dc;
  const CColor& color;
  const bool drawing;
  Point centre{};      // the polygon's centre in shape mode
  Point bend1{}, bend2{};
  float a0 = 0.0f;     // the polygon's first corner angle
  float step = 0.0f;   // the angle between two corners
  double turn = 0.0;   // the angle between two rotation copies
};
