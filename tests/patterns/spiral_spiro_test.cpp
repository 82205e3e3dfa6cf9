#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/description.h"
#include "patterns/spiral.h"
#include "patterns/spiro.h"
#include "host_fixture.h"

namespace {
namespace host = platform::host;

// Keeps the end points of every segment drawn; stops the pattern after a number of them.
class EndPointDC : public CDC {
 public:
  bool MoveTo(std::int32_t x, std::int32_t y) override {
    from = {x, y};
    return true;
  }
  bool LineTo(std::int32_t x, std::int32_t y) override { return Add({from, {x, y}}); }
  bool PolyBezier(const CPoint* points, int count) override {
    return Add(std::vector<CPoint>(points, points + count));
  }
  bool SetPixel(std::int32_t x, std::int32_t y, std::uint32_t) override { return Add({{x, y}, {x, y}}); }
  bool Add(std::vector<CPoint> points) {
    segments.push_back(std::move(points));
    if (pattern != nullptr && static_cast<int>(segments.size()) >= stopAfter) pattern->RequestStop(1);
    return true;
  }
  CPoint from;
  std::vector<std::vector<CPoint>> segments;
  CPattern* pattern = nullptr;
  int stopAfter = 1 << 30;
};

// A window without a device: its colour state is set by hand, drawing goes to the recorder->
class PatternFamilyTest : public WorldTest {
 protected:
  void PrepareWorld() override {
    recorder = new EndPointDC;
    app = &world->App();
    window = &world->DetachedOnPalette(200, 100, recorder);
  }
  // One copy, one tile, straight strokes: each frame is exactly one segment.
  template <class Pattern>
  void MakePlain(Pattern& p) {
    p.rotes = 1;
    p.tilesX = p.tilesY = 1;
    p.shapeMode = false;
    p.shapeSides = 1;
    p.reflect = false;
    p.trailMode = 0;
    p.segmentDrawer = std::make_unique<CLineDrawer>();
    recorder->pattern = &p;
  }
  CSaverApp* app = nullptr;
  CDrawingWnd* window = nullptr;
  EndPointDC* recorder = nullptr;  // owned by the window
};

// A pen of the gear chain as the description states it, in double precision.
void ReferencePen(const std::vector<double>& r, double offset, double angle, double& x, double& y) {
  const std::size_t n = r.size();
  double sum = 0;
  for (std::size_t i = 1; i + 1 < n; ++i) sum += std::fabs(r[i - 1] - r[i]);
  sum += std::fabs(r[n - 1]);
  double theta = angle;
  x = y = 0;
  for (std::size_t k = 0; k + 2 < n; ++k) {
    const double next = -theta * std::fabs(r[k] / r[k + 1]);
    x += (r[k] - r[k + 1]) * std::cos(theta + offset);
    y += (r[k] - r[k + 1]) * std::sin(theta + offset);
    theta = next;
  }
  x += r[n - 1] * std::cos(theta + offset);
  y -= r[n - 1] * std::sin(theta + offset);
  x /= sum;
  y /= sum;
}

// Pixels fine enough to read figure coordinates to about 1e-5.
constexpr float kFineHalf = 100000.0f;
void ExpectAt(const CPoint& pixel, double x, double y, const char* what) {
  EXPECT_NEAR(pixel.x, (x + 1) * kFineHalf, 2.0) << what;
  EXPECT_NEAR(pixel.y, (y + 1) * kFineHalf, 2.0) << what;
}

TEST_F(PatternFamilyTest, SpiroPensFollowLongGearChainsFrameByFrame) {
  struct Case {
    std::vector<double> radii;
    double offset, angle;
    bool fromCentre;
  };
  const Case cases[] = {
      {{0.9, -0.35, 0.6, 0.2}, 1.3, 0.7, false},
      {{0.45, 0.8, -0.25, -0.65, 0.3}, 2.9, -4.1, false},
      {{0.7, 0.15, -0.9, 0.55, -0.1, 0.35}, 0.4, 12.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radii.size());
    recorder->segments.clear();
    app->random.Seed(5);
    window->patternCount = 2;
    CSpiro spiro(*window);
    MakePlain(spiro);
    spiro.gearRadii.assign(c.radii.begin(), c.radii.end());
    spiro.armOffsets = {0.0f, static_cast<float>(c.offset)};
    double sum = 0;
    for (std::size_t i = 1; i + 1 < c.radii.size(); ++i) sum += std::fabs(c.radii[i - 1] - c.radii[i]);
    spiro.radiusSum = static_cast<float>(sum + std::fabs(c.radii.back()));
    spiro.angle = static_cast<float>(c.angle);
    spiro.fromCentre = c.fromCentre;
    spiro.reflections = 127;  // never drawn by a spiro
    spiro.trailMode = 2;
    spiro.trailLength = 1;
    spiro.segmentDrawer = std::make_unique<CCurveDrawer>();
    spiro.bendX1 = -0.25f, spiro.bendY1 = 0.125f;
    spiro.bendX2 = 0.375f, spiro.bendY2 = -0.5f;
    spiro.halfWidth = spiro.halfHeight = kFineHalf;
    spiro.frameDelay = 0;
    recorder->stopAfter = 5;
    spiro.RunFrames();
    // Frame 1 draws A; frame 2 draws B and redraws A; frame 3 draws C and redraws B.
    ASSERT_EQ(recorder->segments.size(), 5u);
    const int frameOf[] = {0, 1, 0, 2, 1};
    for (int s = 0; s < 5; ++s) {
      const double angle = static_cast<float>(c.angle) + frameOf[s] * 0.015707964;
      double x0, y0, x1 = 0, y1 = 0;
      ReferencePen(c.radii, 0.0, angle, x0, y0);
      if (!c.fromCentre) ReferencePen(c.radii, static_cast<float>(c.offset), angle, x1, y1);
      const auto& curve = recorder->segments[s];
      ASSERT_EQ(curve.size(), 4u);
      ExpectAt(curve[0], x1, y1, "first end: pen 1, or the centre");
      ExpectAt(curve[3], x0, y0, "second end: pen 0");
      // Drawn and redrawn alike: bend 2 first, bend 1 second.
      ExpectAt(curve[1], 0.375, -0.5, "first control point");
      ExpectAt(curve[2], -0.25, 0.125, "second control point");
    }
  }
}

TEST_F(PatternFamilyTest, SpiroSumsItsArmsForTheScale) {
  for (std::int32_t seed = 0; seed < 50; ++seed) {
    app->random.Seed(seed);
    CSpiro spiro(*window);
    const std::vector<float>& r = spiro.gearRadii;
    double sum = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) sum += std::fabs(double{r[i - 1]} - r[i]);
    sum += std::fabs(r.back());
    EXPECT_NEAR(spiro.radiusSum, sum, 1e-5) << seed;
  }
}

TEST_F(PatternFamilyTest, SpiralDrawsOuterPointFirstAndKeepsTheEdgeItself) {
  struct Case {
    const char* name;
    float start, step;              // the radius before the frame, and its step per point
    float offset0, offset1;         // the arms; the angle is 0
    double x0, y0, x1, y1;          // where the points lie in frame 1
  };
  // Steps of 0.5 put one point at radius 0.5 and the other exactly on an edge
  // of figure space; a shrinking spiral puts point 0 there instead.
  constexpr float kHalfTurn = 3.14159265f, kQuarterTurn = 1.57079633f;
  const Case cases[] = {
      {"point 1 on the right edge", 0.0f, 0.5f, 0.0f, 0.0f, 0.5, 0.0, 1.0, 0.0},
      {"point 1 on the left edge", 0.0f, 0.5f, 0.0f, kHalfTurn, 0.5, 0.0, -1.0, 0.0},
      {"point 1 on the top edge", 0.0f, 0.5f, 0.0f, kQuarterTurn, 0.5, 0.0, 0.0, 1.0},
      {"point 1 on the bottom edge", 0.0f, 0.5f, 0.0f, -kQuarterTurn, 0.5, 0.0, 0.0, -1.0},
      {"point 0 on the right edge", 1.5f, -0.5f, 0.0f, 0.0f, 1.0, 0.0, 0.5, 0.0},
      {"point 0 on the top edge", 1.5f, -0.5f, kQuarterTurn, 0.0f, 0.0, 1.0, 0.5, 0.0},
  };
  for (const Case& c : cases) {
    recorder->segments.clear();
    app->random.Seed(4);
    CSpiral spiral(*window);
    MakePlain(spiral);
    spiral.reflections = 127;  // never drawn by a spiral
    spiral.radius = c.start;
    spiral.radiusStep = c.step;
    spiral.angleStep = 0.0f;
    spiral.angle = 0.0f;
    spiral.armOffsets = {c.offset0, c.offset1};
    spiral.halfWidth = spiral.halfHeight = kFineHalf;
    spiral.frameDelay = 0;
    recorder->stopAfter = 1;
    spiral.RunFrames();
    ASSERT_EQ(recorder->segments.size(), 1u) << c.name << ": no restart at the edge itself";
    ExpectAt(recorder->segments[0][0], c.x1, c.y1, c.name);
    ExpectAt(recorder->segments[0][1], c.x0, c.y0, c.name);
  }
}

TEST_F(PatternFamilyTest, SpiralPointsRideTheGrowingSpiral) {
  app->random.Seed(6);
  CSpiral spiral(*window);
  MakePlain(spiral);
  const double radiusStep = 0.0125, angleStep = 0.05, start = 0.3, offset = 1.1;
  spiral.radiusStep = static_cast<float>(radiusStep);
  spiral.angleStep = static_cast<float>(angleStep);
  spiral.angle = static_cast<float>(start);
  spiral.armOffsets = {0.0f, static_cast<float>(offset)};
  spiral.halfWidth = spiral.halfHeight = kFineHalf;
  spiral.frameDelay = 0;
  recorder->stopAfter = 3;
  spiral.RunFrames();
  ASSERT_EQ(recorder->segments.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    // Point 0 one step out, point 1 a second step out and turned by its offset.
    const double r0 = (2 * frame + 1) * radiusStep, a0 = start + (2 * frame + 1) * angleStep;
    const double r1 = r0 + radiusStep, a1 = a0 + angleStep + offset;
    const auto& segment = recorder->segments[frame];
    ExpectAt(segment[0], r1 * std::cos(a1), r1 * std::sin(a1), "point 1 first");
    ExpectAt(segment[1], r0 * std::cos(a0), r0 * std::sin(a0), "point 0 second");
  }
}

// The draws after the scribble's own, read back from the generator as a plain
// scribble made from the same seed leaves it.
TEST_F(PatternFamilyTest, SpiralAndSpiroDrawTheirOwnParametersInOrder) {
  bool sawSpokes = false, sawLongChain = false;
  for (std::int32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    window->patternCount = 2;
    app->random.Seed(seed);
    CRandom r = CScribble(*window).random;
    app->random.Seed(seed);
    const CSpiral spiral(*window);
    const double first = r.ComplementReal();
    EXPECT_EQ(spiral.radiusStep, static_cast<float>(first * 0.05 * r.ComplementReal()));
    EXPECT_EQ(spiral.angleStep, static_cast<float>(r.ComplementReal() * 0.06283185307179587));
    EXPECT_EQ(spiral.armOffsets, (std::vector<float>{0.0f, static_cast<float>(r.Real() * 3.14159265358979)}));
    EXPECT_EQ(spiral.angle, static_cast<float>(r.SignedReal() * 3.14159265358979));

    app->random.Seed(seed);
    r = CScribble(*window).random;
    app->random.Seed(seed);
    const CSpiro spiro(*window);
    const std::size_t n = static_cast<std::size_t>(r.Skewed(18, 4) + 3);
    ASSERT_EQ(spiro.gearRadii.size(), n);
    EXPECT_EQ(spiro.gearRadii[0], static_cast<float>(r.ComplementReal()));
    EXPECT_EQ(spiro.fromCentre, r.Real() < 0.2);
    EXPECT_EQ(spiro.armOffsets, (std::vector<float>{0.0f, static_cast<float>(r.Real() * 3.14159265358979)}));
    for (std::size_t i = 1; i < n; ++i) {
      float g;
      do {
        g = static_cast<float>(r.SignedReal());
      } while (g == 0.0f);
      EXPECT_EQ(spiro.gearRadii[i], g) << i;
    }
    sawSpokes = sawSpokes || spiro.fromCentre;
    sawLongChain = sawLongChain || n > 3;
  }
  EXPECT_TRUE(sawSpokes);
  EXPECT_TRUE(sawLongChain);
}

TEST_F(PatternFamilyTest, SpiralAndSpiroDescribeTheirOwnMembers) {
  app->random.Seed(2);
  CSpiral spiral(*window);
  CDescription a;
  spiral.Describe(a);
  EXPECT_NE(a.Text().find("\"bendY2\":"), std::string::npos);  // the scribble's members first
  for (const char* name : {"radiusStep", "angleStep", "armOffsets", "radius", "angle"}) {
    EXPECT_NE(a.Text().find("\"" + std::string(name) + "\":"), std::string::npos) << name;
  }
  CSpiro spiro(*window);
  CDescription b;
  spiro.Describe(b);
  EXPECT_NE(b.Text().find("\"bendY2\":"), std::string::npos);  // the scribble's members first
  for (const char* name : {"gearRadii", "armOffsets", "angle", "radiusSum", "fromCentre"}) {
    EXPECT_NE(b.Text().find("\"" + std::string(name) + "\":"), std::string::npos) << name;
  }
}

TEST_F(PatternFamilyTest, SpiroPenOfTheWorkedExample) {
  app->random.Seed(1);
  CSpiro spiro(*window);
  spiro.gearRadii = {1.0f, 0.5f, 0.25f};
  spiro.armOffsets = {0.0f, 1.0f};
  spiro.radiusSum = 0.75f;
  spiro.angle = 0.0f;
  float x = 0, y = 0;
  spiro.PenPosition(0, x, y);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(PatternFamilyTest, SpiroConstructionHoldsItsRules) {
  for (std::int32_t seed = 0; seed < 400; ++seed) {
    app->random.Seed(seed);
    window->patternCount = seed % 3;  // 0 and 1: a window's first pattern
    CSpiro spiro(*window);
    const std::size_t n = spiro.gearRadii.size();
    ASSERT_GE(n, 3u);
    ASSERT_LE(n, 20u);
    EXPECT_GT(spiro.gearRadii[0], 0.0f);
    EXPECT_LE(spiro.gearRadii[0], 1.0f);
    float sum = 0;
    for (std::size_t i = 1; i < n; ++i) {
      EXPECT_NE(spiro.gearRadii[i], 0.0f);
      EXPECT_GE(spiro.gearRadii[i], -1.0f);
      sum += i + 1 < n ? std::fabs(spiro.gearRadii[i - 1] - spiro.gearRadii[i]) : std::fabs(spiro.gearRadii[i]);
    }
    EXPECT_FLOAT_EQ(spiro.radiusSum, sum);
    EXPECT_EQ(spiro.armOffsets.size(), 2u);
    EXPECT_EQ(spiro.armOffsets[0], 0.0f);
    if (window->patternCount <= 1) EXPECT_FALSE(spiro.fromCentre) << seed;
    EXPECT_FALSE(spiro.joinNext);
    EXPECT_FALSE(spiro.webMode);
    EXPECT_EQ(spiro.webCount, 1);
    // However the gears turn, the pens stay inside figure space.
    for (int step = 0; step < 50; ++step) {
      spiro.angle = step * 0.37f;
      for (int pen : {0, 1}) {
        float x = 0, y = 0;
        spiro.PenPosition(pen, x, y);
        ASSERT_LE(std::fabs(x), 1.0001f) << seed;
        ASSERT_LE(std::fabs(y), 1.0001f) << seed;
      }
    }
  }
}

TEST_F(PatternFamilyTest, SpiroSpokesStartAtTheCentre) {
  app->random.Seed(2);
  window->patternCount = 2;
  CSpiro spiro(*window);
  MakePlain(spiro);
  spiro.fromCentre = true;
  recorder->stopAfter = 20;
  spiro.RunFrames();
  ASSERT_EQ(recorder->segments.size(), 20u);
  for (const auto& segment : recorder->segments) {
    EXPECT_EQ(segment.front().x, 100);
    EXPECT_EQ(segment.front().y, 50);
  }
}

TEST_F(PatternFamilyTest, SpiroBendsTheOtherWayRound) {
  app->random.Seed(3);
  CSpiro spiro(*window);
  MakePlain(spiro);
  spiro.segmentDrawer = std::make_unique<CCurveDrawer>();
  spiro.bendX1 = -0.5f, spiro.bendY1 = -0.5f;
  spiro.bendX2 = 0.5f, spiro.bendY2 = 0.5f;
  recorder->stopAfter = 1;
  spiro.RunFrames();
  ASSERT_EQ(recorder->segments.size(), 1u);
  const auto& curve = recorder->segments[0];
  ASSERT_EQ(curve.size(), 4u);
  // The first control point is bend 2, the second bend 1.
  EXPECT_EQ(curve[1].x, spiro.ToPixelX(0.5f));
  EXPECT_EQ(curve[1].y, spiro.ToPixelY(0.5f));
  EXPECT_EQ(curve[2].x, spiro.ToPixelX(-0.5f));
  EXPECT_EQ(curve[2].y, spiro.ToPixelY(-0.5f));
}

TEST_F(PatternFamilyTest, SpiralRestartsAtTheEdgeWithoutDrawing) {
  PutInt("Speed", 10);
  ResetWorld();
  app->random.Seed(4);
  CSpiral spiral(*window);
  MakePlain(spiral);
  spiral.radiusStep = 0.3f;  // the third point is past the edge
  spiral.angleStep = 0.0f;
  spiral.angle = 0.0f;
  spiral.colorIndex = 17;
  spiral.trailIndex = 3;
  spiral.trailLength = 10;
  host::UseSimulatedClock(5000, 0);
  spiral.lastFrameTime = 5000;
  // Frame 1 draws the points at 0.3 and 0.6; frame 2 reaches 1.2 and restarts;
  // frame 3 draws again, and its segment stops the loop.
  recorder->stopAfter = 2;
  // The restart's new direction: anywhere on the whole turn, from the pattern's generator.
  CRandom generator = spiral.random;
  const float direction = static_cast<float>(generator.SignedReal() * 3.14159265358979);
  spiral.RunFrames();
  EXPECT_EQ(recorder->segments.size(), 2u);
  EXPECT_FLOAT_EQ(spiral.angle, direction);
  EXPECT_EQ(spiral.colorIndex, 19) << "the restart frame keeps the colour";
  EXPECT_EQ(spiral.trailIndex, 5) << "and the trail";
  EXPECT_FLOAT_EQ(spiral.radius, 0.6f);
  EXPECT_EQ(spiral.lastFrameTime, 5100) << "the restart frame still waits";
}

TEST_F(PatternFamilyTest, SpiralNeverJoinsAndStaysInside) {
  for (std::int32_t seed = 0; seed < 200; ++seed) {
    app->random.Seed(seed);
    window->patternCount = 2;
    CSpiral spiral(*window);
    EXPECT_FALSE(spiral.joinNext);
    EXPECT_FALSE(spiral.webMode);
    EXPECT_EQ(spiral.webCount, 1);
    EXPECT_GT(spiral.radiusStep, 0.0f);
    EXPECT_LE(spiral.radiusStep, 0.05f);
    EXPECT_GT(spiral.angleStep, 0.0f);
    EXPECT_LE(spiral.angleStep, 0.0628318531f);
    EXPECT_EQ(spiral.radius, 0.0f);
  }
  app->random.Seed(9);
  CSpiral spiral(*window);
  MakePlain(spiral);
  recorder->stopAfter = 2000;
  spiral.RunFrames();
  for (const auto& segment : recorder->segments) {
    for (const CPoint& p : segment) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 200);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, 100);
    }
  }
}

TEST_F(PatternFamilyTest, SelectionSharesAndTheFirstScribble) {
  for (std::uint32_t count : {0u, 1u}) {
    window->patternCount = count;
    for (int i = 0; i < 50; ++i) {
      std::unique_ptr<CPattern> p(window->CreatePattern());
      EXPECT_STREQ(p->KindName(), "scribble");
    }
  }
  window->patternCount = 2;
  std::map<std::string, int> kinds;
  const int made = 3000;
  app->random.Seed(77);
  for (int i = 0; i < made; ++i) {
    std::unique_ptr<CPattern> p(window->CreatePattern());
    ++kinds[p->KindName()];
  }
  EXPECT_NEAR(kinds["scribble"] / double(made), 0.7, 0.03);
  EXPECT_NEAR(kinds["spiral"] / double(made), 0.1, 0.02);
  EXPECT_NEAR(kinds["spiro"] / double(made), 0.2, 0.03);
}
}  // namespace
