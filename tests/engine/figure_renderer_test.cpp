#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "host_fixture.h"
#include "recording_dc.h"
#include "patterns/scribble.h"
#include "window/drawing_wnd.h"

namespace {
constexpr float kPi = 3.14159265358979f;

class FigureRendererTest : public HostTest {
 protected:
  static constexpr std::int32_t kCountdown = 1000000;

  void SetUp() override {
    HostTest::SetUp();
    app = std::make_unique<CSaverApp>();
    app->SetRegistryKey("Tolvane");
    app->settings = new CSettings(*app);
    app->random.Seed(7);
    window = std::make_unique<CDrawingWnd>(*app, false);
    window->colorCount = 236;
    window->cyclingColors = 236;
    window->width = 800;
    window->height = 600;
    window->patternCount = 1;
    window->dc = recorder = new RecordingDC;
    pattern = std::make_unique<CScribble>(*window);
    MakePlain();
    // A colour table and a long countdown make every cycling call a visible skip.
    window->colorTable = new PaletteEntry[236]{};
    window->colorTableSize = 236;
    window->animateColors = true;
    window->cycleCountdown = kCountdown;
  }
  void TearDown() override {
    pattern.reset();
    window.reset();
    app.reset();
    HostTest::TearDown();
  }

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

  std::unique_ptr<CSaverApp> app;
  std::unique_ptr<CDrawingWnd> window;
  RecordingDC* recorder = nullptr;  // owned by the window
  std::unique_ptr<CScribble> pattern;
  const CColor given = CColor::FromIndex(42);
};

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
    CDC* surface = window->dc;
    if (!c.surface) window->dc = nullptr;
    Draw(c.x1, 5.0f, 6.0f, 7.0f);
    window->dc = surface;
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
