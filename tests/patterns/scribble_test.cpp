#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/description.h"
#include "patterns/scribble.h"
#include "patterns/spiral.h"
#include "patterns/spiro.h"
#include "support/trace_log.h"
#include "host_fixture.h"
#include "test_folder.h"

namespace {
namespace fs = std::filesystem;
namespace host = platform::host;
constexpr double kPi = 3.14159265358979323846;

// Records every segment the pattern draws, as its pixels, and can stop the
// pattern once enough have been drawn.
class RecordingDC : public CDC {
 public:
  bool MoveTo(std::int32_t x, std::int32_t y) override {
    start = P(x, y);
    return true;
  }
  bool LineTo(std::int32_t x, std::int32_t y) override {
    Add(start + " " + P(x, y));
    return true;
  }
  bool PolyBezier(const CPoint* points, int count) override {
    std::string segment;
    for (int i = 0; i < count; ++i) segment += (i ? " " : "") + P(points[i].x, points[i].y);
    Add(segment);
    return true;
  }
  bool SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color) override {
    Add(P(x, y) + " " + P(x, y));
    pixelColors.push_back(color);
    return true;
  }
  bool FillRect(const CRect&, const CBrush&) override {
    ++fills;
    return true;
  }
  static std::string P(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

  std::vector<std::string> segments;
  std::vector<std::uint32_t> pixelColors;
  int fills = 0;
  std::function<void()> afterSegment;

 private:
  void Add(const std::string& segment) {
    segments.push_back(segment);
    if (afterSegment) afterSegment();
  }
  std::string start;
};

class ScribbleTest : public WorldTest {
 protected:
  void PrepareWorld() override {
    app = &world->App();
    window = &world->DetachedOnPalette(800, 600, recorder = new RecordingDC);
    window->patternCount = 1;
  }
  void LeaveWorld() override { pattern.reset(); }

  CScribble& NewPattern(std::int32_t seed, std::uint32_t patternCount = 1) {
    pattern.reset();
    app->random.Seed(seed);
    window->patternCount = patternCount;
    pattern = std::make_unique<CScribble>(*window);
    return *pattern;
  }

  // A pattern that draws one unrepeated segment a frame, as fast as it can,
  // until the recorder has seen the given number of segments; the frame in
  // progress then completes.
  CScribble& RunnablePattern(int stopAfter) {
    CScribble& p = NewPattern(11);
    p.frameDelay = 0;
    p.duration = std::numeric_limits<std::uint32_t>::max();
    p.cleared = true;
    p.rotes = 1;
    p.reflect = p.joinNext = p.joinScaled = p.webMode = false;
    p.webCount = 1;
    p.tilesX = p.tilesY = 1;
    p.shapeMode = false;
    p.shapeSides = 1;
    p.colorStyle1 = p.colorStyle2 = 0;
    p.reflections = 0;
    p.polarP = p.polarQ = false;
    p.rangeLoX = p.rangeLoY = -1.0f;
    p.rangeHiX = p.rangeHiY = 1.0f;
    p.segmentDrawer = std::make_unique<CLineDrawer>();
    // Points that move visibly from frame to frame.
    p.freqX1 = p.freqY1 = p.freqX2 = p.freqY2 = 10.0f;
    p.stepX1 = p.stepY1 = p.stepX2 = p.stepY2 = 1.0f;
    p.lag = 0.0f;
    p.trailIndex = 0;
    p.trailFull = false;
    recorder->afterSegment = [this, stopAfter] {
      if (static_cast<int>(recorder->segments.size()) >= stopAfter) pattern->RequestStop(1);
    };
    return p;
  }

  CSaverApp* app = nullptr;
  CDrawingWnd* window = nullptr;
  RecordingDC* recorder = nullptr;  // owned by the window
  std::unique_ptr<CScribble> pattern;
};

// ---- Construction ----

TEST_F(ScribbleTest, ParametersKeepTheirRulesOverManySeeds) {
  int paired = 0, partRange = 0, webs = 0;
  for (std::uint32_t patternCount : {1u, 2u}) {
    for (std::int32_t seed = 0; seed < 400; ++seed) {
      window->animateColors = seed % 2 == 0;
      const CScribble& p = NewPattern(seed, patternCount);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", pattern " + std::to_string(patternCount));
      ASSERT_GE(p.rotes, 1);
      ASSERT_LE(p.rotes, 64);
      if (p.rotes % 2 != 0) {
        EXPECT_FALSE(p.reflect);
        EXPECT_FALSE(p.joinScaled);
      }
      if (p.shapeMode) {
        EXPECT_GE(p.shapeSides, 2);
        EXPECT_LE(p.shapeSides, 6);
        EXPECT_NE(dynamic_cast<const CLineDrawer*>(p.segmentDrawer.get()), nullptr);
      } else {
        EXPECT_EQ(p.shapeSides, 1);
      }
      const float angles[] = {0.0f, 0.0f, 1.5707964f, 1.5707964f, 0.7853982f, 1.5707964f, 0.0f};
      EXPECT_EQ(p.shapeAngle, angles[p.shapeSides]);
      EXPECT_EQ(p.webCount, p.webMode ? p.rotes : 1);
      if (p.webMode) {
        ++webs;
        EXPECT_TRUE(p.joinNext && !p.joinScaled && !p.shapeMode);
        EXPECT_GE(p.rotes, 4);
        EXPECT_LE(p.rotes, 12);
      }
      if (p.joinNext) { EXPECT_GT(p.rotes, 1); }
      for (std::int32_t tiles : {p.tilesX, p.tilesY}) EXPECT_TRUE(tiles == 1 || tiles == 2 || tiles == 4) << tiles;
      EXPECT_GE(p.trailLength, 1);
      EXPECT_LE(p.trailLength, 1000);
      EXPECT_EQ(p.trailIndex, 0);
      EXPECT_FALSE(p.trailFull);
      EXPECT_GE(p.trailMode, 0);
      EXPECT_LE(p.trailMode, 2);
      if (p.trailMode == 1) { EXPECT_EQ(p.colorStyle2, 0); }
      EXPECT_GE(p.colorStyle1, 0);
      EXPECT_LE(p.colorStyle1, 6);
      if (window->animateColors) {
        EXPECT_EQ(p.colorMode1, 0);
        EXPECT_EQ(p.colorMode2, 0);
      }
      EXPECT_GE(p.reflections, 0);
      EXPECT_LE(p.reflections, 64);
      for (float overlap : {p.tileOverlapX, p.tileOverlapY}) {
        EXPECT_GE(overlap, 0.0f);
        EXPECT_LE(overlap, 0.9f);
      }
      EXPECT_GE(p.shapeRadiusX, 4.0f / 800);
      EXPECT_GE(p.shapeRadiusY, 4.0f / 600);
      EXPECT_EQ(p.colorIndex, 118);
      EXPECT_EQ(p.halfWidth, 400.0f);
      EXPECT_EQ(p.halfHeight, 300.0f);
      EXPECT_EQ(p.timeX1 + p.timeY1 + p.timeX2 + p.timeY2, 0.0f);

      const bool fullRange = p.rangeLoX == -1.0f && p.rangeLoY == -1.0f && p.rangeHiX == 1.0f && p.rangeHiY == 1.0f;
      if (patternCount == 1 || p.rotes < 4) { EXPECT_TRUE(fullRange); }
      if (!fullRange) {
        ++partRange;
        EXPECT_LE(p.rangeLoX, p.rangeHiX);
        EXPECT_LE(p.rangeLoY, p.rangeHiY);
      }
      if (patternCount == 1) { EXPECT_EQ(p.lag, 0.0f); }
      if (p.lag != 0.0f) {
        ++paired;
        EXPECT_EQ(p.freqX2, p.freqX1);
        EXPECT_EQ(p.freqY2, p.freqY1);
        EXPECT_EQ(p.phaseX2, p.phaseX1);
        EXPECT_EQ(p.stepY2, p.stepY1);
        EXPECT_LE(p.lag, 1.0f);
      }
      for (float freq : {p.freqX1, p.freqY1, p.freqX2, p.freqY2}) {
        EXPECT_GE(freq, 1.0f);
        EXPECT_LT(freq, 11.0f);
      }
    }
  }
  // The later branches are reached at all.
  EXPECT_GT(paired, 0);
  EXPECT_GT(partRange, 0);
  EXPECT_GT(webs, 0);
}

TEST_F(ScribbleTest, ShapeAndCurveChancesFollowTheSettings) {
  struct Case {
    std::int32_t useShapes, useCurves;
    bool shapes, curves;
  };
  const Case cases[] = {{0, 0, false, false}, {0, 100, false, true}, {100, 0, true, false}, {100, 100, true, false}};
  for (const Case& c : cases) {
    app->settings->SetUseShapes(c.useShapes);
    app->settings->SetUseCurves(c.useCurves);
    int reversed = 0;
    for (std::int32_t seed = 0; seed < 100; ++seed) {
      const CScribble& p = NewPattern(seed);
      EXPECT_EQ(p.shapeMode, c.shapes) << c.useShapes << " " << c.useCurves << " seed " << seed;
      const bool curved = dynamic_cast<const CCurveDrawer*>(p.segmentDrawer.get()) != nullptr;
      EXPECT_EQ(curved, c.curves) << c.useShapes << " " << c.useCurves << " seed " << seed;
      reversed += dynamic_cast<const CReverseCurveDrawer*>(p.segmentDrawer.get()) != nullptr;
    }
    if (c.curves) {
      EXPECT_GT(reversed, 0);
      EXPECT_LT(reversed, 100);
    }
  }
}

TEST_F(ScribbleTest, SettingsOfAnyValueMakeAPattern) {
  const std::int32_t values[] = {INT32_MIN, -1, 101, INT32_MAX};
  for (std::int32_t value : values) {
    app->settings->SetUseShapes(value);
    app->settings->SetUseCurves(value);
    const CScribble& p = NewPattern(3);
    EXPECT_EQ(p.shapeMode, value > 0) << value;
    EXPECT_NE(p.segmentDrawer, nullptr);
  }
}

TEST_F(ScribbleTest, AWindowWithoutAreaMakesAPattern) {
  window->width = 0;
  window->height = 0;
  const CScribble& p = NewPattern(5);
  EXPECT_TRUE(std::isfinite(p.shapeRadiusX));
  EXPECT_TRUE(std::isfinite(p.shapeRadiusY));
  EXPECT_EQ(p.halfWidth, 0.0f);
}

// The draws, read back from a generator seeded as the pattern's was.
TEST_F(ScribbleTest, ParametersAreDrawnInTheirOrder) {
  for (std::int32_t seed = 20; seed < 60; ++seed) {
    window->animateColors = seed % 3 == 0;
    const CScribble& p = NewPattern(seed, 2);
    SCOPED_TRACE("seed " + std::to_string(seed));
    CRandom r(p.seed);
    r.Real();  // the base's drawing time
    ASSERT_EQ(p.rotes, r.Skewed(64, 3) + 1);
    ASSERT_EQ(p.shapeMode, 0.5 > r.Real());
    ASSERT_EQ(p.shapeSides, p.shapeMode ? r.Int(5) + 2 : 1);
    ASSERT_EQ(p.bendX1, static_cast<float>(r.SignedReal()));
    ASSERT_EQ(p.bendY1, static_cast<float>(r.SignedReal()));
    ASSERT_EQ(p.bendX2, static_cast<float>(r.SignedReal()));
    ASSERT_EQ(p.bendY2, static_cast<float>(r.SignedReal()));
    if (0.5 > r.Real() && p.shapeSides == 1) {
      const bool forward = r.Real() < 0.5;
      ASSERT_EQ(dynamic_cast<const CReverseCurveDrawer*>(p.segmentDrawer.get()) == nullptr, forward);
    }
    ASSERT_EQ(p.shapeSpin, static_cast<float>(r.Real()));
    ASSERT_EQ(p.tileOverlapX, r.Skewed(10, 4) / 10.0f);
    ASSERT_EQ(p.tileOverlapY, r.Skewed(10, 4) / 10.0f);
    const double first = r.ComplementReal();
    ASSERT_EQ(p.shapeRadiusX, static_cast<float>(first * 0.5 * r.ComplementReal()) + 4.0f / 800);
    ASSERT_EQ(p.reflections, r.Real() < 0.25 ? r.Int(65) : 0);
    if (p.rotes >= 4 && r.Coin() == 1) {
      ASSERT_EQ(p.rangeLoX, static_cast<float>(r.SignedReal()));
      ASSERT_EQ(p.rangeLoY, static_cast<float>(r.SignedReal()));
      // From the low end up to 1.
      ASSERT_NEAR(p.rangeHiX, r.Real() * (1.0 - p.rangeLoX) + p.rangeLoX, 1e-6);
      ASSERT_NEAR(p.rangeHiY, r.Real() * (1.0 - p.rangeLoY) + p.rangeLoY, 1e-6);
    }
    if (r.Coin() == 1) {
      ASSERT_EQ(p.freqX1, static_cast<float>(r.Real() * 10 + 1));
      ASSERT_EQ(p.freqY1, static_cast<float>(r.Real() * 10 + 1));
      ASSERT_EQ(p.phaseX1, static_cast<float>(r.Real() * kPi));
      ASSERT_EQ(p.phaseY1, static_cast<float>(r.Real() * kPi));
      ASSERT_EQ(p.stepX1, static_cast<float>(r.Real()));
      ASSERT_EQ(p.stepY1, static_cast<float>(r.Real()));
      ASSERT_EQ(p.lag, static_cast<float>(r.ComplementReal()));
      ASSERT_EQ(p.joinNext, r.Coin() == 1 && p.rotes > 1);
    } else {
      ASSERT_EQ(p.joinNext, r.Coin() == 1 && p.rotes > 1);
      ASSERT_EQ(p.freqX1, static_cast<float>(r.Real() * 10 + 1));
      ASSERT_EQ(p.freqX2, static_cast<float>(r.Real() * 10 + 1));
      ASSERT_EQ(p.freqY1, static_cast<float>(r.Real() * 10 + 1));
      ASSERT_EQ(p.freqY2, static_cast<float>(r.Real() * 10 + 1));
      for (float phase : {p.phaseX1, p.phaseY1, p.phaseX2, p.phaseY2}) {
        ASSERT_EQ(phase, static_cast<float>(r.Real() * kPi));
      }
      for (float step : {p.stepX1, p.stepY1, p.stepX2, p.stepY2}) ASSERT_EQ(step, static_cast<float>(r.Real()));
      ASSERT_EQ(p.lag, 0.0f);
    }
    ASSERT_EQ(p.trailLength, r.Int(1000) + 1);
    ASSERT_EQ(p.trailMode, r.Int(3));
    ASSERT_EQ(p.colorStyle1, r.Int(7));
    if (!window->animateColors) { ASSERT_EQ(p.colorMode1, r.Int(3)); }
    ASSERT_EQ(p.color1a, CColor::FromIndex(r.Int(236)));
    ASSERT_EQ(p.color1b, CColor::FromIndex(r.Int(236)));
    const std::int32_t style2 = r.Int(7);
    ASSERT_EQ(p.colorStyle2, p.trailMode == 1 ? 0 : style2);
    if (!window->animateColors) { ASSERT_EQ(p.colorMode2, r.Int(3)); }
    ASSERT_EQ(p.color2a, CColor::FromIndex(r.Int(236)));
    ASSERT_EQ(p.color2b, CColor::FromIndex(r.Int(236)));
    ASSERT_EQ(p.angleAbsX, r.Coin() == 1);
    ASSERT_EQ(p.angleAbsY, r.Coin() == 1);
    ASSERT_EQ(p.tilesY, 1 << r.Skewed(3, 2));
    if (!(r.Coin() == 1 && p.tilesY > 1)) { ASSERT_EQ(p.tilesX, 1 << r.Skewed(3, 2)); }
    ASSERT_EQ(p.polarP, r.Coin() == 1);
    ASSERT_EQ(p.polarQ, r.Coin() == 1);
    ASSERT_EQ(p.reflect, p.rotes % 2 == 0 && r.Coin() == 1);
    ASSERT_EQ(p.joinScaled, p.rotes % 2 == 0 && r.Coin() == 1);
    ASSERT_EQ(p.joinUnitFirst, r.Coin() == 1);
    ASSERT_EQ(p.joinZigzag, r.Coin() == 1);
    const bool webAllowed = !p.shapeMode && p.joinNext && !p.joinScaled && p.rotes >= 4 && p.rotes <= 12;
    ASSERT_EQ(p.webMode, webAllowed && r.Real() < 0.25);
  }
}

class ScribbleTraceTest : public ScribbleTest {
 protected:
  void PrepareWorld() override {
    ScribbleTest::PrepareWorld();
    ResetTraceLogForTests();
    folder = FreshTestFolder("scribble");
    setenv("TOLVTEMP", folder.c_str(), 1);
    host::UseFakeCounter(host::FakeCounter{10000000, 0});
  }
  void LeaveWorld() override {
    unsetenv("TOLVTEMP");
    ResetTraceLogForTests();
    fs::remove_all(folder);
    ScribbleTest::LeaveWorld();
  }
  // The messages of the trace file, without their stamps.
  std::vector<std::string> Messages() const {
    std::ifstream in(folder / "trace.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> out;
    const std::string all = text.str();
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find("\r\n", at);
      out.push_back(all.substr(at + 11, end - at - 11));
      at = end + 2;
    }
    return out;
  }
  fs::path folder;
};

TEST_F(ScribbleTraceTest, WritesThreeLinesWhenTracing) {
  app->traceEnabled = true;
  bool sawReflect = false;
  for (std::int32_t seed = 1; seed <= 12; ++seed) {
    ResetTraceLogForTests();
    const CScribble& p = NewPattern(seed);
    sawReflect = sawReflect || p.reflect;
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Scribble line 78 : rotes = " + std::to_string(p.rotes),
                              "Scribble line 117 : reflections = " + std::to_string(p.reflections),
                              std::string("Scribble line 253 : reflect = ") + (p.reflect ? "1" : "0"),
                          }))
        << seed;
  }
  EXPECT_TRUE(sawReflect);
}

TEST_F(ScribbleTraceTest, SpiralAndSpiroAddTheirLine) {
  app->traceEnabled = true;
  app->random.Seed(3);
  const CSpiral spiral(*window);
  std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[3], "Spiral line 36");
  ResetTraceLogForTests();
  const CSpiro spiro(*window);
  messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[3], "spiro line 58");
}

TEST_F(ScribbleTraceTest, WritesNothingWhenNotTracing) {
  app->traceEnabled = false;
  NewPattern(1);
  EXPECT_FALSE(fs::exists(folder / "trace.txt"));
}

// ---- Warp ----

TEST(PolarWarpTest, ReadsRadiusAndHalfTurns) {
  struct Case {
    float x, y, warpedX, warpedY;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.70710677f, 0.70710677f}, {0.0f, 0.3f, 0.0f, 0.0f},   {0.0f, -7.0f, 0.0f, 0.0f},
      {1.0f, 0.5f, -0.70710677f, 0.70710677f}, {2.0f, 1.0f, -1.4142135f, -1.4142135f},
      {-1.0f, 0.0f, -0.70710677f, -0.70710677f},
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    CScribble::PolarWarp(x, y);
    EXPECT_NEAR(x, c.warpedX, 1e-6f) << c.x << " " << c.y;
    EXPECT_NEAR(y, c.warpedY, 1e-6f) << c.x << " " << c.y;
  }
  float x = 1.0f, y = 0.0f;
  CScribble::PolarWarp(x, y);
  EXPECT_EQ(x, 0.70710677f);
  EXPECT_EQ(y, 0.70710677f);
}

// ---- The frame loop ----

// The colours of the frames' figures, drawn as dots: cN for palette entry N,
// bg for the background.
TEST_F(ScribbleTest, TrailErasesOrRecoloursOldFigures) {
  struct Case {
    const char* name;
    std::int32_t reflections, trailMode, trailLength, startIndex;
    int stopAfter;
    const char* colours;
  };
  const Case cases[] = {
      {"erase the frame before", 0, 1, 1, 0, 4, "c0 c1 bg c2 bg"},
      {"erase with the mirror copy", 64, 1, 1, 0, 7, "c0 c0 c1 c1 bg bg c2 c2 bg bg"},
      {"keep everything", 0, 0, 1, 0, 4, "c0 c1 c2 c3"},
      {"recolour two frames later", 0, 2, 2, 0, 5, "c0 c1 c2 c2 c3 c3"},
      {"colours wrap at the cycling end", 0, 0, 3, 233, 3, "c233 c234 c0"},
  };
  for (const Case& c : cases) {
    recorder->segments.clear();
    recorder->pixelColors.clear();
    window->cyclingColors = 235;  // the background entry stays out of the cycle
    CScribble& p = RunnablePattern(c.stopAfter);
    p.halfWidth = p.halfHeight = 0.0f;  // every segment a dot
    p.reflections = c.reflections;
    p.trailMode = c.trailMode;
    p.trailLength = c.trailLength;
    p.colorIndex = c.startIndex;
    p.RunFrames();
    std::string colours;
    for (std::uint32_t value : recorder->pixelColors) {
      if (!colours.empty()) colours += ' ';
      colours += value == CColor::FromIndex(235).Value() ? "bg" : "c" + std::to_string(value & 0xFFFF);
    }
    EXPECT_EQ(colours, c.colours) << c.name;
  }
}

TEST_F(ScribbleTest, NewFiguresTakeSchemeOneAndRedrawsSchemeTwo) {
  CScribble& p = RunnablePattern(5);
  p.halfWidth = p.halfHeight = 0.0f;  // every segment a dot
  p.trailMode = 2;
  p.trailLength = 1;
  p.colorIndex = 0;
  p.colorStyle2 = 7;  // no such style: black, unlike any palette entry given
  p.RunFrames();
  const std::uint32_t black = CColor().Value();
  // Frame 1 draws; frames 2 and 3 draw and then redraw the frame before.
  EXPECT_EQ(recorder->pixelColors, (std::vector<std::uint32_t>{CColor::FromIndex(0).Value(), CColor::FromIndex(1).Value(),
                                                                black, CColor::FromIndex(2).Value(), black}));
}

TEST_F(ScribbleTest, TrailOfOneMovesOneFigureOverAnEmptyScreen) {
  CScribble& p = RunnablePattern(6);
  p.trailMode = 1;
  p.trailLength = 1;
  p.RunFrames();
  const std::vector<std::string>& s = recorder->segments;
  ASSERT_EQ(s.size(), 7u);
  // Frame n draws its figure, then erases frame n - 1's.
  EXPECT_EQ(s[2], s[0]);
  EXPECT_EQ(s[4], s[1]);
  EXPECT_EQ(s[6], s[3]);
  EXPECT_NE(s[1], s[0]);
}

TEST_F(ScribbleTest, TrailModeZeroNeverFills) {
  CScribble& p = RunnablePattern(300);
  p.trailMode = 0;
  p.trailLength = 5;
  p.RunFrames();
  EXPECT_FALSE(p.trailFull);
  EXPECT_EQ(recorder->segments.size(), 300u);
}

TEST_F(ScribbleTest, MirrorCopiesDrawAndEraseTheSquaresSymmetries) {
  CScribble& p = RunnablePattern(9);
  p.reflections = 127;
  p.trailMode = 1;
  p.trailLength = 1;
  p.segmentDrawer = std::make_unique<CCurveDrawer>();
  // Frame 1's points are the sines of the phases: (0.5, 0.25) and (-0.75, 0.625).
  p.lag = 0.0f;
  p.timeX1 = p.timeY1 = p.timeX2 = p.timeY2 = 0.0f;
  p.phaseX1 = static_cast<float>(std::asin(0.5));
  p.phaseY1 = static_cast<float>(std::asin(0.25));
  p.phaseX2 = static_cast<float>(std::asin(-0.75));
  p.phaseY2 = static_cast<float>(std::asin(0.625));
  p.bendX1 = 0.125f;
  p.bendY1 = -0.375f;
  p.bendX2 = 0.875f;
  p.bendY2 = -0.625f;
  p.RunFrames();

  using Map = std::function<void(float&, float&)>;
  const Map maps[] = {
      [](float&, float&) {},                                  // the figure itself
      [](float&, float& y) { y = -y; },                       // top to bottom
      [](float& x, float&) { x = -x; },                       // left to right
      [](float& x, float& y) { x = -x, y = -y; },             // half turn
      [](float& x, float& y) { std::swap(x, y); },            // diagonal
      [](float& x, float& y) { std::swap(x, y), y = -y; },    // (y, -x)
      [](float& x, float& y) { std::swap(x, y), x = -x; },    // (-y, x)
      [](float& x, float& y) { std::swap(x, y), x = -x, y = -y; },  // other diagonal
  };
  auto px = [&p](float x, float y) { return RecordingDC::P(p.ToPixelX(x), p.ToPixelY(y)); };
  const std::vector<std::string>& s = recorder->segments;
  ASSERT_EQ(s.size(), 24u);
  for (std::size_t i = 0; i < 8; ++i) {
    float x1 = 0.5f, y1 = 0.25f, x2 = -0.75f, y2 = 0.625f;
    float bx1 = 0.125f, by1 = -0.375f, bx2 = 0.875f, by2 = -0.625f;
    maps[i](x1, y1);
    maps[i](x2, y2);
    maps[i](bx1, by1);
    maps[i](bx2, by2);
    EXPECT_EQ(s[i], px(x1, y1) + " " + px(bx1, by1) + " " + px(bx2, by2) + " " + px(x2, y2)) << i;
    // Frame 2 erases each copy of frame 1's figure after drawing its own.
    EXPECT_EQ(s[16 + i], s[i]) << i;
  }
}

TEST_F(ScribbleTest, FramesAtLaterTimesWanderInTheirRangeAndWarp) {
  struct Case {
    const char* name;
    bool polarP, polarQ;
    float loX, loY, hiX, hiY, lag;
  };
  const Case cases[] = {
      {"point 1 warped in a small range", true, false, -0.6f, -0.2f, 0.8f, 0.5f, 0.4f},
      {"point 2 warped in a shifted range", false, true, 0.1f, -0.9f, 0.7f, 0.3f, 1.7f},
      {"both warped, whole space", true, true, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f},
  };
  const float freq[4] = {3.5f, 7.25f, 2.75f, 9.5f}, phase[4] = {0.3f, 1.1f, 2.2f, 0.7f};
  const float start[4] = {37.5f, 120.25f, 411.0f, 5.75f}, step[4] = {0.75f, 0.5f, 1.25f, 0.3125f};
  constexpr double kHalf = 100000.0;  // pixels fine enough to read coordinates to 1e-5
  for (const Case& c : cases) {
    recorder->segments.clear();
    CScribble& p = RunnablePattern(3);
    p.trailMode = 0;
    p.freqX1 = freq[0], p.freqY1 = freq[1], p.freqX2 = freq[2], p.freqY2 = freq[3];
    p.phaseX1 = phase[0], p.phaseY1 = phase[1], p.phaseX2 = phase[2], p.phaseY2 = phase[3];
    p.timeX1 = start[0], p.timeY1 = start[1], p.timeX2 = start[2], p.timeY2 = start[3];
    p.stepX1 = step[0], p.stepY1 = step[1], p.stepX2 = step[2], p.stepY2 = step[3];
    p.lag = c.lag;
    p.rangeLoX = c.loX, p.rangeLoY = c.loY, p.rangeHiX = c.hiX, p.rangeHiY = c.hiY;
    p.polarP = c.polarP;
    p.polarQ = c.polarQ;
    p.halfWidth = p.halfHeight = static_cast<float>(kHalf);
    p.RunFrames();
    ASSERT_EQ(recorder->segments.size(), 3u) << c.name;
    for (int frame = 0; frame < 3; ++frame) {
      double v[4];
      for (int k = 0; k < 4; ++k) {
        const double t = start[k] + frame * double{step[k]};
        const double lag = k >= 2 ? c.lag : 0.0;
        const double lo = k % 2 == 0 ? c.loX : c.loY, hi = k % 2 == 0 ? c.hiX : c.hiY;
        v[k] = lo + (hi - lo) * (std::sin(freq[k] * t / 100 + phase[k] - lag) + 1) / 2;
      }
      auto warp = [](double& x, double& y) {
        const double a = y * kPi, r = x;
        x = r * std::cos(a + kPi / 4);
        y = r * std::sin(a + kPi / 4);
      };
      if (c.polarP) warp(v[0], v[1]);
      if (c.polarQ) warp(v[2], v[3]);
      int x1, y1, x2, y2;
      ASSERT_EQ(std::sscanf(recorder->segments[frame].c_str(), "%d,%d %d,%d", &x1, &y1, &x2, &y2), 4);
      EXPECT_NEAR(x1, (v[0] + 1) * kHalf, 3.0) << c.name << ", frame " << frame;
      EXPECT_NEAR(y1, (v[1] + 1) * kHalf, 3.0) << c.name << ", frame " << frame;
      EXPECT_NEAR(x2, (v[2] + 1) * kHalf, 3.0) << c.name << ", frame " << frame;
      EXPECT_NEAR(y2, (v[3] + 1) * kHalf, 3.0) << c.name << ", frame " << frame;
    }
  }
}

TEST_F(ScribbleTest, WanderArgumentsStartOverPastAMillion) {
  CScribble& p = RunnablePattern(1);
  p.trailMode = 0;
  p.timeX1 = 999999.5f;
  p.stepX1 = 0.5f;  // lands on a million exactly
  p.timeY1 = 999999.5f;
  p.stepY1 = 0.5625f;
  p.timeX2 = 1000000.0f;
  p.stepX2 = 0.0f;
  p.timeY2 = 1000000.0f;
  p.stepY2 = 0.0625f;  // the smallest step a float can take there
  p.RunFrames();
  EXPECT_EQ(p.timeX1, 1000000.0f);
  EXPECT_EQ(p.timeY1, 0.0f);
  EXPECT_EQ(p.timeX2, 1000000.0f);
  EXPECT_EQ(p.timeY2, 0.0f);
}

TEST_F(ScribbleTest, ALoneFigureStartsOnACleanScreen) {
  struct Case {
    std::int32_t rotes, tilesX, tilesY;
    std::uint32_t patternCount;
    bool alreadyCleared;
    int fills;
  };
  const Case cases[] = {
      {1, 1, 1, 2, false, 1}, {1, 1, 1, 1, false, 0}, {2, 1, 1, 2, false, 0},
      {1, 2, 1, 2, false, 0}, {1, 1, 4, 2, false, 0}, {1, 1, 1, 2, true, 0},
  };
  for (const Case& c : cases) {
    recorder->fills = 0;
    CScribble& p = RunnablePattern(1);
    window->patternCount = c.patternCount;
    p.rotes = c.rotes;
    p.tilesX = c.tilesX;
    p.tilesY = c.tilesY;
    p.cleared = c.alreadyCleared;
    p.RunFrames();
    EXPECT_EQ(recorder->fills, c.fills) << c.rotes << " " << c.tilesX << " " << c.tilesY << " " << c.patternCount;
  }
}

TEST_F(ScribbleTest, TrailMembersOutOfRangeStayInsideTheBuffers) {
  struct Case {
    std::int32_t trailLength, trailIndex, cyclingColors;
  };
  const Case cases[] = {{0, 0, 236},        {-5, 3, 236},  {5000, 4999, 236},
                        {INT32_MIN, INT32_MAX, 0}, {1000, -1, -7}};
  for (const Case& c : cases) {
    recorder->segments.clear();
    window->cyclingColors = c.cyclingColors;
    CScribble& p = RunnablePattern(40);
    p.trailMode = 2;
    p.trailLength = c.trailLength;
    p.trailIndex = c.trailIndex;
    p.RunFrames();
    EXPECT_GE(p.trailIndex, 0) << c.trailLength;
    EXPECT_LT(p.trailIndex, 1000) << c.trailLength;
    EXPECT_GE(recorder->segments.size(), 40u) << c.trailLength;
  }
}

// ---- Description ----

TEST_F(ScribbleTest, DescribesEveryMemberInOrder) {
  CScribble& p = NewPattern(8);
  struct Case {
    std::unique_ptr<CSegmentDrawer> style;
    const char* text;
  };
  Case cases[] = {{std::make_unique<CLineDrawer>(), "\"segmentDrawer\":\"line\""},
                  {std::make_unique<CCurveDrawer>(), "\"segmentDrawer\":\"curve\""},
                  {std::make_unique<CReverseCurveDrawer>(), "\"segmentDrawer\":\"reverseCurve\""}};
  for (Case& c : cases) {
    p.segmentDrawer = std::move(c.style);
    CDescription out;
    p.Describe(out);
    EXPECT_NE(out.Text().find(c.text), std::string::npos) << out.Text();
  }

  CDescription base, out;
  p.CPattern::Describe(base);
  p.Describe(out);
  const std::string text = out.Text();
  ASSERT_EQ(text.rfind(base.Text().substr(0, base.Text().size() - 1) + ",", 0), 0u);
  std::vector<std::string> names;
  const std::string own = text.substr(base.Text().size());
  const std::regex key("\"([A-Za-z0-9]+)\":");
  for (auto it = std::sregex_iterator(own.begin(), own.end(), key); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  const std::vector<std::string> expected = {
      "freqX1",      "freqY1",      "freqX2",      "freqY2",       "phaseX1",      "phaseY1",      "phaseX2",
      "phaseY2",     "timeX1",      "timeY1",      "timeX2",       "timeY2",       "stepX1",       "stepY1",
      "stepX2",      "stepY2",      "lag",         "shapeRadiusX", "shapeRadiusY", "colorIndex",   "halfWidth",
      "halfHeight",  "trailIndex",  "trailLength", "trailFull",    "rotes",        "webCount",     "webMode",
      "rangeLoX",    "rangeLoY",    "rangeHiX",    "rangeHiY",     "colorStyle1",  "colorMode1",   "color1a",
      "color1b",     "trailMode",   "colorStyle2", "colorMode2",   "color2a",      "color2b",      "angleAbsX",
      "angleAbsY",   "tilesY",      "tilesX",      "polarP",       "polarQ",       "joinNext",     "reflect",
      "joinScaled",  "joinUnitFirst", "joinZigzag", "reflections", "shapeSides",   "shapeSpin",    "shapeMode",
      "shapeAngle",  "tileOverlapX", "tileOverlapY", "segmentDrawer", "bendX1",    "bendY1",       "bendX2",
      "bendY2"};
  EXPECT_EQ(names, expected);
  EXPECT_NE(text.find("\"color1a\":" + std::to_string(p.color1a.Value())), std::string::npos);
}
}  // namespace
