#include "patterns/scribble.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "settings/settings.h"
#include "engine/description.h"
#include "support/trace_log.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr std::int32_t kTrailSlots = 1000;
constexpr float kArgumentLimit = 1000000.0f;

// The segments of the last trailLength frames, shared by every scribble: only
// one pattern exists at a time, and a new one writes a slot before reading it.
std::vector<float> trailX1, trailY1, trailX2, trailY2;

void TraceValue(int line, const char* label, std::int32_t value) {
  char text[1024];
  std::snprintf(text, sizeof text, "Scribble line %d%s%d", line, label, static_cast<int>(value));
  TraceLog(text);
}

// A chance in percent, as the settings give it.
bool Chance(std::int32_t percent, CRandom& random) { return percent / 100.0 > random.Real(); }

// The segment under one of the square's symmetries other than the identity,
// by the bit of reflections that asks for it.
template <class Segment>
Segment MirrorCopy(const Segment& s, int bit) {
  auto map = [bit](float x, float y, float& outX, float& outY) {
    switch (bit) {
      case 0: outX = x, outY = -y; break;   // top to bottom
      case 1: outX = -x, outY = y; break;   // left to right
      case 2: outX = -x, outY = -y; break;  // half turn
      case 3: outX = y, outY = x; break;    // the diagonal
      case 4: outX = y, outY = -x; break;   // quarter turn
      case 5: outX = -y, outY = x; break;   // quarter turn the other way
      default: outX = -y, outY = -x; break; // the other diagonal
    }
  };
  Segment out;
  map(s.x1, s.y1, out.x1, out.y1);
  map(s.x2, s.y2, out.x2, out.y2);
  map(s.bendX1, s.bendY1, out.bendX1, out.bendY1);
  map(s.bendX2, s.bendY2, out.bendX2, out.bendY2);
  return out;
}

// The wander argument of one coordinate after a frame; it starts over long
// before a float loses the step.
void Advance(float& argument, float step) {
  argument += step;
  if (argument > kArgumentLimit) argument = 0.0f;
}

float Wander(float freq, float time, float phase) {
  return static_cast<float>(std::sin(freq * time / 100.0f + phase));
}
}  // namespace

CScribble::CScribble(CPatternWindow& drawingWindow) : CPattern(drawingWindow) {
  const CSettings& settings = window.context.Settings();
  const bool trace = window.context.IsTraceEnabled();
  // Every step draws from the pattern's generator in turn: their order is the
  // order of the draws, and with it every pattern a seed makes.
  SizeTrailBuffers();
  ChooseCopiesAndStroke(settings, trace);
  ChooseShape();
  ChooseReflections(trace);
  ChooseRange();
  ChooseWander();
  StartFrames();
  ChooseColorSchemes();
  ChooseTiles();
  ChooseMirrorsAndJoins(trace);
}

void CScribble::SizeTrailBuffers() {
  if (trailX1.empty()) {
    trailX1.resize(kTrailSlots);
    trailY1.resize(kTrailSlots);
    trailX2.resize(kTrailSlots);
    trailY2.resize(kTrailSlots);
  }
}

void CScribble::ChooseCopiesAndStroke(const CSettings& settings, bool trace) {
  rotes = random.Skewed(64, 3) + 1;
  shapeMode = Chance(settings.GetUseShapes(), random);
  shapeSides = shapeMode ? random.Int(5) + 2 : 1;
  bendX1 = static_cast<float>(random.SignedReal());
  bendY1 = static_cast<float>(random.SignedReal());
  bendX2 = static_cast<float>(random.SignedReal());
  bendY2 = static_cast<float>(random.SignedReal());
  // Shapes are always straight: the chance is drawn, but only a plain segment may curve.
  if (Chance(settings.GetUseCurves(), random) && shapeSides == 1) {
    if (random.Real() < 0.5) {
      segmentDrawer = std::make_unique<CCurveDrawer>();
    } else {
      segmentDrawer = std::make_unique<CReverseCurveDrawer>();
    }
  } else {
    segmentDrawer = std::make_unique<CLineDrawer>();
  }
  if (trace) TraceValue(78, " : rotes = ", rotes);
}

void CScribble::ChooseShape() {
  // Start angles that square the polygons to the axes: a corner straight down
  // for 2, 3 and 5 corners, level sides for 4 and 6.
  switch (shapeSides) {
    case 2:
    case 3:
    case 5:
      shapeAngle = static_cast<float>(kPi / 2);
      break;
    case 4:
      shapeAngle = static_cast<float>(kPi / 4);
      break;
    default:
      shapeAngle = 0.0f;
      break;
  }
  shapeSpin = static_cast<float>(random.Real());
  tileOverlapX = static_cast<float>(random.Skewed(10, 4)) / 10.0f;
  tileOverlapY = static_cast<float>(random.Skewed(10, 4)) / 10.0f;
  {
    const double first = random.ComplementReal();
    shapeRadiusX = shapeRadiusY = static_cast<float>(first * 0.5 * random.ComplementReal());
  }
  // At least two pixels across; a window without area gets nothing added.
  if (window.width > 0) shapeRadiusX += 4.0f / static_cast<float>(window.width);
  if (window.height > 0) shapeRadiusY += 4.0f / static_cast<float>(window.height);
}

void CScribble::ChooseReflections(bool trace) {
  reflections = random.Real() < 0.25 ? random.Int(65) : 0;
  if (trace) TraceValue(117, " : reflections = ", reflections);
}

void CScribble::ChooseRange() {
  if (rotes >= 4 && random.Coin() == 1 && window.patternCount > 1) {
    rangeLoX = static_cast<float>(random.SignedReal());
    rangeLoY = static_cast<float>(random.SignedReal());
    rangeHiX = static_cast<float>(random.Real() * (1.0f - rangeLoX) + rangeLoX);
    rangeHiY = static_cast<float>(random.Real() * (1.0f - rangeLoY) + rangeLoY);
  } else {
    rangeLoX = rangeLoY = -1.0f;
    rangeHiX = rangeHiY = 1.0f;
  }
}

void CScribble::ChooseWander() {
  if (random.Coin() == 1 && window.patternCount > 1) {
    // One curve for both points; only the lag sets point 2 apart.
    freqX1 = static_cast<float>(random.Real() * 10 + 1);
    freqY1 = static_cast<float>(random.Real() * 10 + 1);
    freqX2 = freqX1;
    freqY2 = freqY1;
    phaseX1 = static_cast<float>(random.Real() * kPi);
    phaseY1 = static_cast<float>(random.Real() * kPi);
    phaseX2 = phaseX1;
    phaseY2 = phaseY1;
    stepX1 = static_cast<float>(random.Real());
    stepY1 = static_cast<float>(random.Real());
    stepX2 = stepX1;
    stepY2 = stepY1;
    lag = static_cast<float>(random.ComplementReal());
    joinNext = random.Coin() == 1 && rotes > 1;
  } else {
    joinNext = random.Coin() == 1 && rotes > 1;
    freqX1 = static_cast<float>(random.Real() * 10 + 1);
    freqX2 = static_cast<float>(random.Real() * 10 + 1);
    freqY1 = static_cast<float>(random.Real() * 10 + 1);
    freqY2 = static_cast<float>(random.Real() * 10 + 1);
    phaseX1 = static_cast<float>(random.Real() * kPi);
    phaseY1 = static_cast<float>(random.Real() * kPi);
    phaseX2 = static_cast<float>(random.Real() * kPi);
    phaseY2 = static_cast<float>(random.Real() * kPi);
    stepX1 = static_cast<float>(random.Real());
    stepY1 = static_cast<float>(random.Real());
    stepX2 = static_cast<float>(random.Real());
    stepY2 = static_cast<float>(random.Real());
    lag = 0.0f;
  }
}

void CScribble::StartFrames() {
  colorIndex = window.colorCount / 2;
  timeX1 = timeY1 = timeX2 = timeY2 = 0.0f;
  halfWidth = static_cast<float>(window.width) / 2.0f;
  halfHeight = static_cast<float>(window.height) / 2.0f;

  trailLength = random.Int(kTrailSlots) + 1;
  trailIndex = 0;
  trailFull = false;
}

void CScribble::ChooseColorSchemes() {
  trailMode = random.Int(3);
  colorStyle1 = random.Int(7);
  colorMode1 = window.animateColors ? 0 : random.Int(3);
  color1a = CColor::FromIndex(random.Int(window.colorCount));
  color1b = CColor::FromIndex(random.Int(window.colorCount));
  colorStyle2 = random.Int(7);
  colorMode2 = window.animateColors ? 0 : random.Int(3);
  if (trailMode == 1) colorStyle2 = 0;  // erasing takes the background as it is
  color2a = CColor::FromIndex(random.Int(window.colorCount));
  color2b = CColor::FromIndex(random.Int(window.colorCount));
  angleAbsX = random.Coin() != 0;
  angleAbsY = random.Coin() != 0;
}

void CScribble::ChooseTiles() {
  tilesY = 1 << random.Skewed(3, 2);
  if (random.Coin() == 1 && tilesY > 1) {
    tilesX = tilesY;
  } else {
    tilesX = 1 << random.Skewed(3, 2);
  }
}

void CScribble::ChooseMirrorsAndJoins(bool trace) {
  polarP = random.Coin() != 0;
  polarQ = random.Coin() != 0;
  // Mirroring every second copy only closes up with an even number of copies.
  reflect = rotes % 2 == 0 && random.Coin() == 1;
  if (trace) TraceValue(253, " : reflect = ", reflect ? 1 : 0);
  joinScaled = rotes % 2 == 0 && random.Coin() == 1;
  joinUnitFirst = random.Coin() != 0;
  joinZigzag = random.Coin() != 0;
  webMode = !shapeMode && joinNext && !joinScaled && rotes >= 4 && rotes <= 12 && random.Real() < 0.25;
  webCount = webMode ? rotes : 1;
}

CScribble::~CScribble() = default;

void CScribble::PolarWarp(float& x, float& y) {
  const double a = y * kPi;
  const double c = std::cos(a), s = std::sin(a);
  const float radius = x;
  x = static_cast<float>(radius * (c - s) / kSqrt2);
  y = static_cast<float>(radius * (s + c) / kSqrt2);
}

void CScribble::DrawSegment(const Segment& s, const CColor& color, bool drawing, bool mirrors) {
  DrawFigure(s.x1, s.y1, s.x2, s.y2, s.bendX1, s.bendY1, s.bendX2, s.bendY2, color, drawing);
  if (!mirrors) return;
  for (int bit = 0; bit < 7; ++bit) {
    if ((static_cast<std::uint32_t>(reflections) >> bit & 1u) == 0) continue;
    const Segment m = MirrorCopy(s, bit);
    DrawFigure(m.x1, m.y1, m.x2, m.y2, m.bendX1, m.bendY1, m.bendX2, m.bendY2, color, drawing);
  }
}

void CScribble::StepTrail(const Segment& segment, const CColor& color, const CColor& background, bool mirrors) {
  if (trailFull) {
    const Segment old{trailX1[trailIndex], trailY1[trailIndex], trailX2[trailIndex], trailY2[trailIndex],
                      segment.bendX1,      segment.bendY1,      segment.bendX2,      segment.bendY2};
    DrawSegment(old, trailMode == 1 ? background : color, false, mirrors);
  }
  trailX1[trailIndex] = segment.x1;
  trailY1[trailIndex] = segment.y1;
  trailX2[trailIndex] = segment.x2;
  trailY2[trailIndex] = segment.y2;
  if (trailMode != 0 && trailIndex == trailLength - 1) trailFull = true;
  trailIndex = (trailIndex + 1) % trailLength;
}

void CScribble::NextColorIndex() {
  const std::int32_t cycling = window.cyclingColors;
  colorIndex = cycling > 0 ? static_cast<std::int32_t>((std::int64_t{colorIndex} + 1) % cycling) : 0;
}

void CScribble::KeepTrailInBounds() {
  if (trailLength < 1 || trailLength > kTrailSlots) trailLength = trailLength < 1 ? 1 : kTrailSlots;
  if (trailIndex < 0 || trailIndex >= trailLength) trailIndex = 0;
}

CColor CScribble::Background() const {
  return CColor::FromIndex(static_cast<int>(std::int64_t{window.colorCount} - 1));
}

void CScribble::RunFrames() {
  // A lone, unrepeated figure starts on a clean screen.
  if (!cleared && rotes == 1 && tilesY == 1 && tilesX == 1 && window.patternCount > 1) Clear();
  RunFrameLoop(true);
}

void CScribble::RunFrameLoop(bool mirrors) {
  const CColor background = Background();
  KeepTrailInBounds();
  while (KeepRunning() && !IsFinished()) {
    Segment segment{};
    if (NextSegment(segment)) {
      const CColor color = CColor::FromIndex(colorIndex);
      DrawSegment(segment, color, true, mirrors);
      NextColorIndex();
      StepTrail(segment, color, background, mirrors);
    }
    Wait(-1);
  }
}

bool CScribble::NextSegment(Segment& segment) {
  float x1 = Wander(freqX1, timeX1, phaseX1);
  float y1 = Wander(freqY1, timeY1, phaseY1);
  float x2 = Wander(freqX2, timeX2, phaseX2 - lag);
  float y2 = Wander(freqY2, timeY2, phaseY2 - lag);
  x1 = rangeLoX + (rangeHiX - rangeLoX) * (x1 + 1.0f) / 2.0f;
  x2 = rangeLoX + (rangeHiX - rangeLoX) * (x2 + 1.0f) / 2.0f;
  y1 = rangeLoY + (rangeHiY - rangeLoY) * (y1 + 1.0f) / 2.0f;
  y2 = rangeLoY + (rangeHiY - rangeLoY) * (y2 + 1.0f) / 2.0f;
  if (polarP) PolarWarp(x1, y1);
  if (polarQ) PolarWarp(x2, y2);

  segment = {x1, y1, x2, y2, bendX1, bendY1, bendX2, bendY2};
  Advance(timeX1, stepX1);
  Advance(timeY1, stepY1);
  Advance(timeX2, stepX2);
  Advance(timeY2, stepY2);
  return true;
}

void CScribble::Describe(CDescription& out) const {
  CPattern::Describe(out);
  out.Add("freqX1", freqX1);
  out.Add("freqY1", freqY1);
  out.Add("freqX2", freqX2);
  out.Add("freqY2", freqY2);
  out.Add("phaseX1", phaseX1);
  out.Add("phaseY1", phaseY1);
  out.Add("phaseX2", phaseX2);
  out.Add("phaseY2", phaseY2);
  out.Add("timeX1", timeX1);
  out.Add("timeY1", timeY1);
  out.Add("timeX2", timeX2);
  out.Add("timeY2", timeY2);
  out.Add("stepX1", stepX1);
  out.Add("stepY1", stepY1);
  out.Add("stepX2", stepX2);
  out.Add("stepY2", stepY2);
  out.Add("lag", lag);
  out.Add("shapeRadiusX", shapeRadiusX);
  out.Add("shapeRadiusY", shapeRadiusY);
  out.Add("colorIndex", colorIndex);
  out.Add("halfWidth", halfWidth);
  out.Add("halfHeight", halfHeight);
  out.Add("trailIndex", trailIndex);
  out.Add("trailLength", trailLength);
  out.Add("trailFull", trailFull);
  out.Add("rotes", rotes);
  out.Add("webCount", webCount);
  out.Add("webMode", webMode);
  out.Add("rangeLoX", rangeLoX);
  out.Add("rangeLoY", rangeLoY);
  out.Add("rangeHiX", rangeHiX);
  out.Add("rangeHiY", rangeHiY);
  out.Add("colorStyle1", colorStyle1);
  out.Add("colorMode1", colorMode1);
  out.Add("color1a", color1a);
  out.Add("color1b", color1b);
  out.Add("trailMode", trailMode);
  out.Add("colorStyle2", colorStyle2);
  out.Add("colorMode2", colorMode2);
  out.Add("color2a", color2a);
  out.Add("color2b", color2b);
  out.Add("angleAbsX", angleAbsX);
  out.Add("angleAbsY", angleAbsY);
  out.Add("tilesY", tilesY);
  out.Add("tilesX", tilesX);
  out.Add("polarP", polarP);
  out.Add("polarQ", polarQ);
  out.Add("joinNext", joinNext);
  out.Add("reflect", reflect);
  out.Add("joinScaled", joinScaled);
  out.Add("joinUnitFirst", joinUnitFirst);
  out.Add("joinZigzag", joinZigzag);
  out.Add("reflections", reflections);
  out.Add("shapeSides", shapeSides);
  out.Add("shapeSpin", shapeSpin);
  out.Add("shapeMode", shapeMode);
  out.Add("shapeAngle", shapeAngle);
  out.Add("tileOverlapX", tileOverlapX);
  out.Add("tileOverlapY", tileOverlapY);
  const char* stroke = "line";
  if (dynamic_cast<const CReverseCurveDrawer*>(segmentDrawer.get()) != nullptr) {
    stroke = "reverseCurve";
  } else if (dynamic_cast<const CCurveDrawer*>(segmentDrawer.get()) != nullptr) {
    stroke = "curve";
  }
  out.Add("segmentDrawer", stroke);
  out.Add("bendX1", bendX1);
  out.Add("bendY1", bendY1);
  out.Add("bendX2", bendX2);
  out.Add("bendY2", bendY2);
}
