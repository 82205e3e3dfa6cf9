#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "patterns/scribble.h"
#include "recording_dc.h"
#include "host_fixture.h"

namespace {
constexpr float kPi = 3.14159265358979f;


// The renderer written out once more, straight from its description, for
// figures too big to work by hand. Each segment becomes "pen #colour", the
// stroke's calls and "restore", or, for a dot, "pixel x,y #colour".
struct Mixed {
  const char* name;
  std::int32_t rotes;
  bool reflect, joinNext, joinScaled, joinUnitFirst, joinZigzag, web;
  std::int32_t tilesX, tilesY;
  float overlapX, overlapY;
  std::int32_t sides;  // 1: a segment, 2 to 6: a polygon
  float spin, startAngle, radiusX, radiusY;
  int stroke;  // 0 line, 1 curve, 2 reverse curve
  std::int32_t style;
  bool absX, absY, drawing;
  float x1, y1, x2, y2, bx1, by1, bx2, by2;
};

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", v);
  return text;
}

struct Pt {
  float x, y;
};

std::vector<std::string> ReferenceCalls(const Mixed& m, std::uint32_t given) {
  const double pi = 3.14159265358979323846;
  const float halfW = 400.0f, halfH = 300.0f;
  const std::int32_t count = 236;
  auto turn = [&](Pt p, std::int32_t j) {
    const double a = j * 2.0 * pi / m.rotes;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return Pt{p.x * c - p.y * s, p.x * s + p.y * c};
  };
  auto scale = [](Pt p, float k) { return Pt{p.x * k, p.y * k}; };
  auto tile = [](float v, std::int32_t i, std::int32_t n, float overlap) {
    if (n == 1) return v;
    float lo = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
    float hi = 2.0f * static_cast<float>(i + 1) / static_cast<float>(n) - 1.0f;
    if (i % 2 == 0) {
      hi += (hi - lo) * overlap;
    } else {
      lo -= (hi - lo) * overlap;
      v = -v;
    }
    return lo + (hi - lo) * (v + 1.0f) / 2.0f;
  };
  auto px = [&](Pt p) {
    return std::to_string(static_cast<std::int32_t>((p.x + 1.0f) * halfW)) + "," +
           std::to_string(static_cast<std::int32_t>((p.y + 1.0f) * halfH));
  };
  auto clamp = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  auto colour = [&](Pt p0, Pt e1, Pt e2) -> std::uint32_t {
    if (m.style == 0) return given;
    p0 = {clamp(p0.x), clamp(p0.y)};
    e1 = {clamp(e1.x), clamp(e1.y)};
    e2 = {clamp(e2.x), clamp(e2.y)};
    float t = 0.0f;
    if (m.style == 1) t = static_cast<float>(std::hypot(e2.x - e1.x, e2.y - e1.y) / std::sqrt(2.0));
    if (m.style == 2) {
      float dx = e2.x - e1.x, dy = e1.y - e2.y;
      if (m.absX) dx = std::fabs(dx);
      if (m.absY) dy = std::fabs(dy);
      t = dx == 0.0f && dy == 0.0f ? 0.0f : static_cast<float>((std::atan2(dx, dy) / pi + 1.0) / 2.0);
    }
    if (m.style == 3) t = std::sqrt(e1.x * e1.x + e1.y * e1.y);
    if (m.style == 4) t = (p0.x + 1.0f) / 2.0f;
    if (m.style == 5) t = (p0.y + 1.0f) / 2.0f;
    return CColor::FromIndex(static_cast<std::int32_t>(static_cast<float>(count) * t) % count).Value();
  };

  const bool shape = m.sides > 1;
  const float a0 = static_cast<float>(m.x1 * pi * m.spin + m.startAngle);
  const float step = static_cast<float>(2.0 * pi / m.sides);
  auto corner = [&](std::int32_t v) {
    const float a = a0 + static_cast<float>(v) * step;
    return Pt{m.x2 + m.radiusX * static_cast<float>(std::cos(a)), m.y2 + m.radiusY * static_cast<float>(std::sin(a))};
  };
  Pt p1{m.x1, m.y1}, p2{m.x2, m.y2};
  const Pt q1{m.bx1, m.by1}, q2{m.bx2, m.by2};
  if (shape) p1 = corner(0);
  std::vector<std::string> calls;
  for (std::int32_t i = 0; i < m.sides; ++i) {
    if (shape) p2 = corner((i + 1) % m.sides);
    const float f = m.joinUnitFirst ? 1.0f : std::fabs(p2.x), g = std::fabs(p2.y);
    for (std::int32_t j = 0; j < m.rotes; ++j) {
      const bool odd = j % 2 == 1;
      auto mir = [&](Pt p) { return m.reflect && odd ? Pt{p.x, -p.y} : p; };
      const Pt P1 = mir(p1), P2 = mir(p2), Q1 = mir(q1), Q2 = mir(q2);
      const std::int32_t next = (j + 1) % m.rotes;
      Pt e1 = turn(P1, j), e2 = turn(P2, j), b1 = turn(Q1, j), b2 = turn(Q2, j);
      if (m.joinNext && !m.joinScaled) {
        e2 = turn(P1, next);
        b2 = turn(Q1, next);
      } else if (m.joinNext && m.joinZigzag) {
        const float first = odd ? g : f, second = odd ? f : g;
        e1 = scale(turn(P1, j), first);
        e2 = scale(turn(P1, next), second);
        b1 = scale(turn(Q1, j), first);
        b2 = scale(turn(Q1, next), second);
      } else if (m.joinNext && !odd) {
        e1 = scale(turn(P1, j), f);
        e2 = scale(turn(P2, next), g);
        b1 = scale(turn(Q1, j), f);
        b2 = scale(turn(Q2, next), g);
      } else if (m.joinNext) {
        e1 = scale(turn(P2, j), g);
        e2 = scale(turn(P1, next), f);
        b1 = scale(turn(Q2, j), g);
        b2 = scale(turn(Q1, next), f);
      }
      const std::int32_t webs = m.web ? m.rotes : 1;
      for (std::int32_t k = 0; k < webs; ++k) {
        Pt end = e2, bend = b2;
        if (m.web) {
          end = turn(P1, (j + k) % m.rotes);
          bend = turn(Q1, (j + k) % m.rotes);
        }
        for (std::int32_t c = 0; c < m.tilesX; ++c) {
          for (std::int32_t r = 0; r < m.tilesY; ++r) {
            auto map = [&](Pt p) {
              return Pt{tile(p.x, c, m.tilesX, m.overlapX), tile(p.y, r, m.tilesY, m.overlapY)};
            };
            const Pt s1 = map(e1), s2 = map(end), c1 = map(b1), c2 = map(bend);
            const std::string hex = Hex(colour(p1, s1, s2));
            if (px(s1) == px(s2)) {
              calls.push_back("pixel " + px(s1) + " " + hex);
              continue;
            }
            calls.push_back("pen " + hex);
            if (m.stroke == 0) {
              calls.push_back("move " + px(s1));
              calls.push_back("line " + px(s2));
            } else if (m.stroke == 1) {
              calls.push_back("bezier " + px(s1) + " " + px(c1) + " " + px(c2) + " " + px(s2));
            } else {
              calls.push_back("bezier " + px(c1) + " " + px(s1) + " " + px(s2) + " " + px(c2));
            }
            calls.push_back("restore");
          }
        }
      }
    }
    p1 = p2;
  }
  return calls;
}

class FigureRendererTest : public WorldTest {
 protected:
  static constexpr std::int32_t kCountdown = 1000000;

  void PrepareWorld() override {
    app = &world->App();
    app->random.Seed(7);
    window = &world->DetachedOnPalette(800, 600, recorder = new RecordingDC);
    window->patternCount = 1;
    pattern = std::make_unique<CScribble>(*window);
    MakePlain();
    // A colour table and a long countdown make every cycling call a visible skip.
    window->colorTable.assign(236, PaletteEntry{});
    window->animateColors = true;
    window->cycleCountdown = kCountdown;
  }
  void LeaveWorld() override { pattern.reset(); }

  // One unmirrored, untiled straight segment in the given colour.
  void MakePlain() {
    CScribble& p = *pattern;
    p.rotes = 1;
    p.reflect = false;
    p.joinNext = p.joinScaled = p.joinUnitFirst = p.joinZigzag = false;
    p.webMode = false;
    p.webCount = 1;
    p.tilesX = p.tilesY = 1;
    p.tileOverlapX = p.tileOverlapY = 0.0f;
    p.shapeMode = false;
    p.shapeSides = 1;
    p.shapeSpin = 0.0f;
    p.shapeAngle = 0.0f;
    p.colorStyle1 = p.colorStyle2 = 0;
    p.segmentDrawer = std::make_unique<CLineDrawer>();
  }

  void Draw(float x1, float y1, float x2, float y2, bool drawing = true) {
    pattern->DrawFigure(x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f, given, drawing);
  }
  std::int32_t CycleCalls() const { return kCountdown - window->cycleCountdown; }
  std::string Px(float x, float y) const { return RecordingDC::P(pattern->ToPixelX(x), pattern->ToPixelY(y)); }

  CSaverApp* app = nullptr;
  CDrawingWnd* window = nullptr;
  RecordingDC* recorder = nullptr;  // owned by the window
  std::unique_ptr<CScribble> pattern;
  const CColor given = CColor::FromIndex(42);
};

TEST_F(FigureRendererTest, MixedConfigurationsMatchTheReferenceCallByCall) {
  // Figures with odd coordinates, so that no end falls on a pixel boundary.
  const Mixed cases[] = {
      // name, rotes, reflect, join, scaled, unit first, zigzag, web, tiles x y, overlap x y,
      // sides, spin, start angle, radii, stroke, style, abs x y, drawing, x1 y1 x2 y2, bends
      {"three turned copies by direction", 3, false, false, false, false, false, false, 1, 1, 0, 0,
       1, 0, 0, 0, 0, 0, 2, false, false, true, 0.4137f, -0.2113f, -0.1371f, 0.6173f, 0.1113f, 0.2131f, -0.3313f, 0.0131f},
      {"mirrored curves over two overlapping columns", 4, true, false, false, false, false, false, 2, 1, 0.3f, 0,
       1, 0, 0, 0, 0, 1, 4, false, false, true, 0.3117f, 0.1931f, 0.7113f, -0.4173f, -0.2713f, 0.5131f, 0.2171f, -0.1331f},
      {"mirrored joins, reverse curves, two rows", 6, true, true, false, false, false, false, 1, 2, 0, 0.2f,
       1, 0, 0, 0, 0, 2, 1, false, false, true, 0.5131f, 0.2317f, -0.3171f, -0.1713f, 0.3113f, -0.6131f, -0.2173f, 0.4117f},
      {"scaled zigzag joins in a 2x2 grid", 4, false, true, true, false, true, false, 2, 2, 0.4f, 0.1f,
       1, 0, 0, 0, 0, 0, 3, false, false, true, 0.6131f, 0.3317f, 0.5173f, -0.3131f, 0.1f, 0.1f, 0.1f, 0.1f},
      {"scaled alternating joins, mirrored, redrawn", 6, true, true, true, true, false, false, 1, 1, 0, 0,
       1, 0, 0, 0, 0, 1, 2, true, false, false, 0.5713f, -0.2617f, 0.7131f, 0.4371f, -0.1171f, 0.3113f, 0.4131f, -0.5171f},
      {"mirrored web of six", 6, true, true, false, false, false, true, 1, 1, 0, 0,
       1, 0, 0, 0, 0, 0, 2, false, true, true, 0.4313f, 0.2171f, -0.3f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f},
      {"web of five in two columns", 5, false, true, false, false, false, true, 2, 1, 0.2f, 0,
       1, 0, 0, 0, 0, 1, 4, false, false, true, 0.5117f, 0.1013f, -0.3f, 0.2f, -0.2131f, 0.3171f, 0.1317f, -0.4113f},
      {"mirrored triangles in a 4x4 grid", 2, true, false, false, false, false, false, 4, 4, 0.5f, 0.3f,
       3, 0.6f, 1.5707964f, 0.3131f, 0.2717f, 0, 4, false, false, true, 0.3713f, 99.0f, 0.1171f, -0.2131f, 0, 0, 0, 0},
      {"spun pentagons in four columns", 3, false, false, false, false, false, false, 4, 1, 0.1f, 0,
       5, 0.7f, 1.5707964f, 0.4113f, 0.3171f, 0, 5, false, false, true, -0.6131f, 0, 0.0717f, 0.1313f, 0, 0, 0, 0},
      {"hexagon in two columns by direction", 1, false, false, false, false, false, false, 2, 1, 0.3f, 0,
       6, 0.2f, 0, 0.5131f, 0.4171f, 0, 2, false, false, true, 0.2713f, 0, -0.1131f, 0.0313f, 0, 0, 0, 0},
      {"mirrored squares in the given colour", 8, true, false, false, false, false, false, 1, 1, 0, 0,
       4, 0.3f, 0.7853982f, 0.2113f, 0.3317f, 0, 0, false, false, true, 0.4171f, 0, 0.3131f, -0.2171f, 0, 0, 0, 0},
      {"squares with joins by length", 4, false, true, false, false, false, false, 2, 2, 0.2f, 0.4f,
       4, 0.5f, 0.7853982f, 0.3113f, 0.2131f, 0, 1, false, false, true, 0.3131f, 0, -0.1171f, 0.2113f, 0, 0, 0, 0},
  };
  for (const Mixed& m : cases) {
    CScribble& p = *pattern;
    p.rotes = m.rotes;
    p.reflect = m.reflect;
    p.joinNext = m.joinNext;
    p.joinScaled = m.joinScaled;
    p.joinUnitFirst = m.joinUnitFirst;
    p.joinZigzag = m.joinZigzag;
    p.webMode = m.web;
    p.webCount = m.web ? m.rotes : 1;
    p.tilesX = m.tilesX;
    p.tilesY = m.tilesY;
    p.tileOverlapX = m.overlapX;
    p.tileOverlapY = m.overlapY;
    p.shapeMode = m.sides > 1;
    p.shapeSides = m.sides;
    p.shapeSpin = m.spin;
    p.shapeAngle = m.startAngle;
    p.shapeRadiusX = m.radiusX;
    p.shapeRadiusY = m.radiusY;
    if (m.stroke == 0) p.segmentDrawer = std::make_unique<CLineDrawer>();
    if (m.stroke == 1) p.segmentDrawer = std::make_unique<CCurveDrawer>();
    if (m.stroke == 2) p.segmentDrawer = std::make_unique<CReverseCurveDrawer>();
    // The scheme not asked for would paint everything in the given colour.
    p.colorStyle1 = m.drawing ? m.style : 0;
    p.colorStyle2 = m.drawing ? 0 : m.style;
    p.colorMode1 = p.colorMode2 = 0;
    p.angleAbsX = m.absX;
    p.angleAbsY = m.absY;
    recorder->calls.clear();
    recorder->pixelColors.clear();
    recorder->penColors.clear();
    p.DrawFigure(m.x1, m.y1, m.x2, m.y2, m.bx1, m.by1, m.bx2, m.by2, given, m.drawing);

    std::vector<std::string> drawn;
    std::size_t pen = 0, pixel = 0;
    for (const std::string& call : recorder->calls) {
      if (call == "pen") {
        drawn.push_back("pen " + Hex(recorder->penColors.at(pen++)));
      } else if (call.rfind("pixel", 0) == 0) {
        drawn.push_back(call + " " + Hex(recorder->pixelColors.at(pixel++)));
      } else {
        drawn.push_back(call);
      }
    }
    const std::vector<std::string> expected = ReferenceCalls(m, given.Value());
    ASSERT_EQ(drawn.size(), expected.size()) << m.name;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(drawn[i], expected[i]) << m.name << ", call " << i;
  }
}

TEST_F(FigureRendererTest, PixelMappingTruncatesAndStaysDefined) {
  struct Case {
    float v;
    std::int32_t x, y;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {-1.0f, 0, 0},     {0.0f, 400, 300},   {1.0f, 800, 600},     {0.999f, 799, 599},
      {-0.999f, 0, 0},   {-1.5f, -200, -150}, {nan, 0, 0},
      {1e30f, INT32_MAX, INT32_MAX},          {-1e30f, INT32_MIN, INT32_MIN},
      {inf, INT32_MAX, INT32_MAX},            {-inf, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern->ToPixelX(c.v), c.x) << c.v;
    EXPECT_EQ(pattern->ToPixelY(c.v), c.y) << c.v;
  }
}

TEST_F(FigureRendererTest, OneCopyDrawsOneSegmentWithItsOwnPen) {
  Draw(-0.5f, 0.25f, 0.999f, -0.999f);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pen", "move 200,375", "line 799,0", "restore"}));
  EXPECT_EQ(CycleCalls(), 1);
}

TEST_F(FigureRendererTest, ADotSetsOnePixelWhateverTheStyle) {
  struct Case {
    const char* name;
    std::unique_ptr<CSegmentDrawer> style;
  };
  Case cases[] = {{"line", std::make_unique<CLineDrawer>()},
                  {"curve", std::make_unique<CCurveDrawer>()},
                  {"reverse curve", std::make_unique<CReverseCurveDrawer>()}};
  for (Case& c : cases) {
    recorder->calls.clear();
    recorder->pixelColors.clear();
    pattern->segmentDrawer = std::move(c.style);
    pattern->DrawFigure(0.001f, 0.001f, 0.002f, 0.002f, -1.0f, 1.0f, 1.0f, -1.0f, given, true);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pixel 400,300"})) << c.name;
    EXPECT_EQ(recorder->pixelColors, (std::vector<std::uint32_t>{given.Value()})) << c.name;
  }
}

TEST_F(FigureRendererTest, ReflectMirrorsTheOddCopiesBeforeTheTurn) {
  pattern->rotes = 4;
  pattern->reflect = true;
  Draw(0.50125f, 0.25125f, -0.25125f, 0.50125f);
  // Copy 0 as given, 1 mirrored and turned 90 degrees, 2 turned 180, 3 mirrored and turned 270.
  EXPECT_EQ(recorder->Segments(), (std::vector<std::string>{"line 299,450", "line 600,224", "line 500,149",
                                                            "line 199,375"}));
  const std::vector<std::string> starts = {"move 600,375", "move 500,450", "move 199,224", "move 299,149"};
  for (std::size_t j = 0; j < starts.size(); ++j) EXPECT_EQ(recorder->calls[j * 4 + 1], starts[j]) << j;
}

TEST_F(FigureRendererTest, BendsTurnWithTheirCopy) {
  pattern->rotes = 2;
  pattern->segmentDrawer = std::make_unique<CCurveDrawer>();
  pattern->DrawFigure(0.50125f, 0.25125f, -0.25125f, 0.50125f, 0.10125f, -0.30125f, -0.70125f, 0.60125f, given,
                      true);
  EXPECT_EQ(recorder->Segments(),
            (std::vector<std::string>{"bezier 600,375 440,209 119,480 299,450",
                                      "bezier 199,224 359,390 680,119 500,149"}));
}

TEST_F(FigureRendererTest, JoinsRunFromCopyToCopy) {
  // Point 1 (0.6131, 0.3317), point 2 (0.5, -0.3131); two copies, the second turned half round.
  const float p1x = 0.6131f, p1y = 0.3317f;
  const float f = 0.5f, g = 0.3131f;
  struct Case {
    const char* name;
    bool scaled, zigzag, unitFirst;
    std::vector<std::string> segments;  // expected, as start and end in figure space
  };
  auto seg = [this](float ax, float ay, float bx, float by) { return Px(ax, ay) + " " + Px(bx, by); };
  const Case cases[] = {
      {"plain join", false, false, false, {seg(p1x, p1y, -p1x, -p1y), seg(-p1x, -p1y, p1x, p1y)}},
      {"scaled zigzag", true, true, false,
       {seg(f * p1x, f * p1y, -g * p1x, -g * p1y), seg(-g * p1x, -g * p1y, f * p1x, f * p1y)}},
      {"scaled zigzag, unit first", true, true, true,
       {seg(p1x, p1y, -g * p1x, -g * p1y), seg(-g * p1x, -g * p1y, p1x, p1y)}},
      {"scaled alternating", true, false, false,
       {seg(f * p1x, f * p1y, -g * 0.5f, g * 0.3131f), seg(-g * 0.5f, g * 0.3131f, f * p1x, f * p1y)}},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    pattern->rotes = 2;
    pattern->joinNext = true;
    pattern->joinScaled = c.scaled;
    pattern->joinZigzag = c.zigzag;
    pattern->joinUnitFirst = c.unitFirst;
    Draw(p1x, p1y, 0.5f, -0.3131f);
    std::vector<std::string> drawn;
    for (std::size_t i = 0; i + 2 < recorder->calls.size(); i += 4) {
      drawn.push_back(recorder->calls[i + 1].substr(5) + " " + recorder->calls[i + 2].substr(5));
    }
    EXPECT_EQ(drawn, c.segments) << c.name;
  }
}

TEST_F(FigureRendererTest, WebJoinsEveryCopyToEveryCopy) {
  pattern->rotes = 5;
  pattern->joinNext = true;
  pattern->webMode = true;
  pattern->webCount = 5;
  Draw(0.50125f, 0.10125f, -0.3f, 0.2f);
  const std::vector<std::string> segments = recorder->Segments();
  ASSERT_EQ(segments.size(), 25u);
  for (int j = 0; j < 5; ++j) {
    // The first join of a copy ends where it starts.
    const std::string& dot = segments[j * 5];
    ASSERT_EQ(dot.rfind("pixel ", 0), 0u) << j;
    for (int k = 1; k < 5; ++k) {
      const std::string& joined = segments[j * 5 + k];
      const std::string& target = segments[((j + k) % 5) * 5];
      EXPECT_EQ(joined.substr(5), target.substr(6)) << "copy " << j << " join " << k;
    }
  }
}

TEST_F(FigureRendererTest, TilesMirrorAndWidenTowardTheirNeighbour) {
  struct Case {
    bool columns;
    std::vector<std::string> segments;
  };
  // A segment across the whole figure space, at 0.00125 on the other axis.
  const Case cases[] = {
      {true, {"move 0,300", "line 600,300", "move 800,300", "line 200,300"}},
      {false, {"move 400,0", "line 400,450", "move 400,600", "line 400,150"}},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    pattern->tilesX = c.columns ? 2 : 1;
    pattern->tilesY = c.columns ? 1 : 2;
    pattern->tileOverlapX = pattern->tileOverlapY = 0.5f;
    if (c.columns) {
      Draw(-1.0f, 0.00125f, 1.0f, 0.00125f);
    } else {
      Draw(0.00125f, -1.0f, 0.00125f, 1.0f);
    }
    std::vector<std::string> drawn;
    for (const std::string& call : recorder->calls) {
      if (call != "pen" && call != "restore") drawn.push_back(call);
    }
    EXPECT_EQ(drawn, c.segments) << (c.columns ? "columns" : "rows");
  }
}

TEST_F(FigureRendererTest, ShapeModeDrawsThePolygonAroundPointTwo) {
  pattern->shapeMode = true;
  pattern->shapeSides = 4;
  pattern->shapeRadiusX = pattern->shapeRadiusY = 0.5f;
  struct Case {
    const char* name;
    float spinArgument, shapeSpin;
    std::vector<std::string> edges;
  };
  const std::string c0 = "600,300", c1 = "400,450", c2 = "200,300", c3 = "400,150";
  const Case cases[] = {
      {"no spin", 0.7f, 0.0f, {c0 + " " + c1, c1 + " " + c2, c2 + " " + c3, c3 + " " + c0}},
      {"a quarter turn of spin", 1.0f, 0.5f, {c1 + " " + c2, c2 + " " + c3, c3 + " " + c0, c0 + " " + c1}},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    pattern->shapeSpin = c.shapeSpin;
    // Point 1's y is not used; point 2 is the centre.
    Draw(c.spinArgument, 123.0f, 0.00125f, 0.00125f);
    std::vector<std::string> edges;
    for (std::size_t i = 0; i + 2 < recorder->calls.size(); i += 4) {
      edges.push_back(recorder->calls[i + 1].substr(5) + " " + recorder->calls[i + 2].substr(5));
    }
    EXPECT_EQ(edges, c.edges) << c.name;
  }
}

TEST_F(FigureRendererTest, SegmentCountIsTheProductOfTheRepeats) {
  struct Case {
    bool shape;
    std::int32_t sides, rotes, web, tilesX, tilesY;
  };
  const Case cases[] = {
      {false, 1, 1, 1, 1, 1}, {false, 1, 7, 1, 4, 2}, {true, 5, 3, 1, 2, 1},
      {false, 1, 6, 6, 1, 4}, {true, 4, 4, 1, 1, 1}, {true, 6, 64, 1, 4, 4},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    window->cycleCountdown = kCountdown;
    pattern->shapeMode = c.shape;
    pattern->shapeSides = c.sides;
    pattern->shapeRadiusX = pattern->shapeRadiusY = 0.3f;
    pattern->rotes = c.rotes;
    pattern->joinNext = pattern->webMode = c.web > 1;
    pattern->webCount = c.web;
    pattern->tilesX = c.tilesX;
    pattern->tilesY = c.tilesY;
    Draw(0.3f, 0.2f, -0.4f, 0.6f);
    const std::size_t expected = static_cast<std::size_t>(c.sides * c.rotes * c.web * c.tilesX * c.tilesY);
    EXPECT_EQ(recorder->Segments().size(), expected) << c.sides << " " << c.rotes << " " << c.web;
    EXPECT_EQ(CycleCalls(), 1);
  }
}

TEST_F(FigureRendererTest, EveryCallCyclesOnceEvenWithNothingToDraw) {
  struct Case {
    const char* name;
    std::int32_t rotes, sides, tiles;
    bool surface;
    float x1;
    bool drawsSomething;
  };
  // Counts outside their ranges draw nothing rather than misbehave.
  const Case cases[] = {{"off screen", 1, 1, 1, true, 5.0f, true},    {"no surface", 3, 1, 2, false, 0.3f, false},
                        {"no copies", 0, 1, 1, true, 0.3f, false},    {"negative copies", -5, 1, 1, true, 0.3f, false},
                        {"no sides", 1, 0, 1, true, 0.3f, false},     {"no tiles", 1, 1, 0, true, 0.3f, false}};
  for (const Case& c : cases) {
    recorder->calls.clear();
    window->cycleCountdown = kCountdown;
    pattern->rotes = c.rotes;
    pattern->shapeSides = c.sides;
    pattern->tilesX = pattern->tilesY = c.tiles;
    std::unique_ptr<CDC> surface;
    if (!c.surface) surface = std::move(window->dc);
    Draw(c.x1, 5.0f, 6.0f, 7.0f);
    if (!c.surface) window->dc = std::move(surface);
    EXPECT_EQ(CycleCalls(), 1) << c.name;
    EXPECT_EQ(recorder->calls.empty(), !c.drawsSomething) << c.name;
  }
}

TEST_F(FigureRendererTest, DrawingPicksSchemeOneAndRedrawingSchemeTwo) {
  pattern->colorStyle1 = 0;
  pattern->colorStyle2 = 4;  // palette position by point 1's x
  pattern->colorMode2 = 0;
  Draw(0.0f, 0.0f, 0.001f, 0.001f, true);
  Draw(0.0f, 0.0f, 0.001f, 0.001f, false);
  EXPECT_EQ(recorder->pixelColors, (std::vector<std::uint32_t>{given.Value(), CColor::FromIndex(118).Value()}));
}

TEST_F(FigureRendererTest, ColourByPaletteParameter) {
  struct Case {
    const char* name;
    std::int32_t style;
    bool absX, absY;
    float x0, y0, x1, y1, x2, y2;
    int index;
  };
  const Case cases[] = {
      {"length", 1, false, false, 0, 0, -1, 0, 0, 0, 166},
      {"longest length", 1, false, false, 0, 0, -1, -1, 1, 1, 0},
      {"direction up", 2, false, false, 0, 0, 0, 0.5f, 0, -0.5f, 118},
      {"direction right", 2, false, false, 0, 0, 0, 0, 0.5f, 0, 177},
      {"direction left", 2, false, false, 0, 0, 0.5f, 0, 0, 0, 59},
      {"direction down", 2, false, false, 0, 0, 0, -0.5f, 0, 0.5f, 0},
      {"left with absolute x", 2, true, false, 0, 0, 0.5f, 0, 0, 0, 177},
      {"down with absolute y", 2, false, true, 0, 0, 0, -0.5f, 0, 0.5f, 118},
      {"zero length", 2, false, false, 0, 0, 0.3f, 0.3f, 0.3f, 0.3f, 0},
      {"length clamped at the far end", 1, false, false, 0, 0, 0, 0, 3.0f, 0, 166},
      {"distance", 3, false, false, 0, 0, 0.3f, 0, 0, 0, 70},
      {"distance clamped", 3, false, false, 0, 0, 9.0f, 0, 0, 0, 0},
      {"x of point 1 at the centre", 4, false, false, 0, 0, 0, 0, 0, 0, 118},
      {"x of point 1 at the right", 4, false, false, 1, 0, 0, 0, 0, 0, 0},
      {"x of point 1 past the right", 4, false, false, 7, 0, 0, 0, 0, 0, 0},
      {"x of point 1 at the left", 4, false, false, -1, 0, 0, 0, 0, 0, 0},
      {"x of point 1 a quarter in", 4, false, false, -0.5f, 0, 0, 0, 0, 0, 59},
      {"y of point 1", 5, false, false, 0, 0.5f, 0, 0, 0, 0, 177},
      {"waves of point 1", 6, false, false, 0.5f, 0, 0, 0, 0, 0, 177},
  };
  pattern->freqX2 = pattern->freqY2 = 1.0f;
  for (const Case& c : cases) {
    pattern->angleAbsX = c.absX;
    pattern->angleAbsY = c.absY;
    const CColor chosen = pattern->ChooseColor(c.style, 0, CColor(), CColor(), c.x0, c.y0, c.x1, c.y1, c.x2, c.y2,
                                               given);
    EXPECT_EQ(chosen.Value(), CColor::FromIndex(c.index).Value()) << c.name;
  }
}

TEST_F(FigureRendererTest, ColourBlendsAndShadesWrapTheirComponents) {
  struct Case {
    const char* name;
    std::int32_t mode;
    CColor a, b, color;
    float x0;       // style 4: t = (x0 + 1) / 2
    bool longest;   // style 1 on the diagonal instead: t = 2
    CColor expected;
  };
  const Case cases[] = {
      {"blend halfway", 1, CColor(10, 20, 30), CColor(210, 120, 30), CColor(), 0.0f, false, CColor(110, 70, 30)},
      {"blend past both ends", 1, CColor(0, 1, 0), CColor(153, 0, 0), CColor(), 0.0f, true, CColor(50, 255, 0)},
      {"shade halfway", 2, CColor(), CColor(), CColor(200, 100, 50), 0.0f, false, CColor(100, 50, 25)},
      {"shade doubled", 2, CColor(), CColor(), CColor(153, 100, 255), 0.0f, true, CColor(50, 200, 254)},
  };
  for (const Case& c : cases) {
    const CColor chosen = c.longest ? pattern->ChooseColor(1, c.mode, c.a, c.b, 0, 0, -1, -1, 1, 1, c.color)
                                    : pattern->ChooseColor(4, c.mode, c.a, c.b, c.x0, 0, 0, 0, 0, 0, c.color);
    EXPECT_EQ(chosen.Value(), c.expected.Value()) << c.name;
  }
}

TEST_F(FigureRendererTest, ColourOutsideTheSchemesIsBlack) {
  struct Case {
    std::int32_t style, mode;
    CColor expected;
  };
  const Case cases[] = {
      {0, 0, CColor::FromIndex(42)}, {0, 99, CColor::FromIndex(42)},  // style 0 passes the colour through
      {7, 0, CColor()},  {-1, 0, CColor()}, {INT32_MIN, 1, CColor()},
      {4, 3, CColor()},  {4, -1, CColor()}, {2, INT32_MAX, CColor()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern->ChooseColor(c.style, c.mode, CColor(1, 2, 3), CColor(4, 5, 6), 0, 0, 0, 0, 0.5f, 0.5f, given)
                  .Value(),
              c.expected.Value())
        << c.style << " " << c.mode;
  }
}

TEST_F(FigureRendererTest, ColourStaysDefinedForAnyInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  pattern->freqX2 = inf;
  pattern->freqY2 = 1e38f;
  const std::int32_t counts[] = {236, 0, -3, INT32_MAX, INT32_MIN};
  for (std::int32_t count : counts) {
    window->colorCount = count;
    for (std::int32_t style = 1; style <= 6; ++style) {
      for (std::int32_t mode = 0; mode <= 2; ++mode) {
        const CColor chosen =
            pattern->ChooseColor(style, mode, CColor(1, 2, 3), CColor(200, 5, 6), nan, inf, -inf, nan, nan, 1e30f,
                                 given);
        if (mode == 0 && count <= 0) {
          EXPECT_EQ(chosen.Value(), CColor::FromIndex(0).Value()) << count;
        }
      }
    }
  }
}

TEST_F(FigureRendererTest, HugeAndNanFiguresReachTheDeviceClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x1, y1, x2, y2;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1e30f, -1e30f, -1e30f, 1e30f, {"pen", "move 2147483647,-2147483648", "line -2147483648,2147483647", "restore"}},
      {nan, nan, 0.5f, 0.5f, {"pen", "move 0,0", "line 600,450", "restore"}},
  };
  for (const Case& c : cases) {
    recorder->calls.clear();
    Draw(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(recorder->calls, c.calls) << c.x1;
  }
}
}  // namespace
