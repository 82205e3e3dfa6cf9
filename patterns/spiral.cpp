#include "patterns/spiral.h"

#include <cmath>

#include "engine/description.h"
#include "support/trace_log.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kLargestAngleStep = 0.06283185307179587;  // a hundredth of a turn
}  // namespace

CSpiral::CSpiral(CPatternWindow& drawingWindow) : CScribble(drawingWindow) {
  const double first = random.ComplementReal();
  radiusStep = static_cast<float>(first * 0.05 * random.ComplementReal());
  angleStep = static_cast<float>(random.ComplementReal() * kLargestAngleStep);
  armOffsets = {0.0f, static_cast<float>(random.Real() * kPi)};
  radius = 0.0f;
  angle = static_cast<float>(random.SignedReal() * kPi);
  joinNext = false;
  webMode = false;
  webCount = 1;
  if (window.context.IsTraceEnabled()) TraceLog("Spiral", 36);
}

void CSpiral::RunFrames() { RunFrameLoop(false); }

bool CSpiral::NextSegment(Segment& segment) {
  float x[2], y[3];
  for (int i = 0; i < 2; ++i) {
    radius += radiusStep;
    angle += angleStep;
    x[i] = static_cast<float>(std::cos(angle + armOffsets[i]) * radius);
    y[i] = static_cast<float>(std::sin(angle + armOffsets[i]) * radius);
  }
  if (std::fabs(x[0]) > 1 || std::fabs(y[0]) > 1 || std::fabs(x[1]) > 1 || std::fabs(y[1]) > 1) {
    // Past the edge: start again at the centre, drawing nothing this frame.
    radius = 0.0f;
    angle = static_cast<float>(random.SignedReal() * kPi);
    return false;
  }
  segment = {x[1], y[1], x[0], y[0], bendX1, bendY1, bendX2, bendY2};
  return true;
}

void CSpiral::Describe(CDescription& out) const {
  CScribble::Describe(out);
  out.Add("radiusStep", radiusStep);
  out.Add("angleStep", angleStep);
  out.Add("armOffsets", armOffsets);
  out.Add("radius", radius);
  out.Add("angle", angle);
}
