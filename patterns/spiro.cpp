#include "patterns/spiro.h"

#include <cmath>

#include "engine/description.h"
#include "support/trace_log.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kAngleStep = 0.015707964f;  // a four-hundredth of a turn
}  // namespace

CSpiro::CSpiro(CPatternWindow& drawingWindow) : CScribble(drawingWindow) {
  const std::int32_t n = random.Skewed(18, 4) + 3;
  gearRadii.assign(static_cast<std::size_t>(n), 0.0f);
  armOffsets.assign(2, 0.0f);
  gearRadii[0] = static_cast<float>(random.ComplementReal());
  const double spokes = random.Real();
  fromCentre = spokes < 0.2 && window.patternCount > 1;
  armOffsets[1] = static_cast<float>(random.Real() * kPi);
  radiusSum = 0.0f;
  for (std::int32_t i = 1; i < n; ++i) {
    // A radius of 0 would stop the gear below it.
    do {
      gearRadii[i] = static_cast<float>(random.SignedReal());
    } while (gearRadii[i] == 0.0f);
    radiusSum += i < n - 1 ? std::fabs(gearRadii[i - 1] - gearRadii[i]) : std::fabs(gearRadii[i]);
  }
  angle = 0.0f;
  joinNext = false;
  webMode = false;
  webCount = 1;
  if (window.context.IsTraceEnabled()) TraceLog("spiro", 58);
}

void CSpiro::PenPosition(int pen, float& x, float& y) const {
  const std::size_t n = gearRadii.size();
  const float offset = armOffsets[static_cast<std::size_t>(pen)];
  float theta = angle;
  x = 0.0f;
  y = 0.0f;
  for (std::size_t k = 0; k + 2 < n; ++k) {
    const float next = -theta * std::fabs(gearRadii[k] / gearRadii[k + 1]);
    const float arm = gearRadii[k] - gearRadii[k + 1];
    x += arm * static_cast<float>(std::cos(theta + offset));
    y += arm * static_cast<float>(std::sin(theta + offset));
    theta = next;
  }
  // The last arm alone enters y with its sign turned.
  x += gearRadii[n - 1] * static_cast<float>(std::cos(theta + offset));
  y -= gearRadii[n - 1] * static_cast<float>(std::sin(theta + offset));
  x /= radiusSum;
  y /= radiusSum;
}

void CSpiro::RunFrames() { RunFrameLoop(false); }

bool CSpiro::NextSegment(Segment& segment) {
  float x0, y0, x1 = 0.0f, y1 = 0.0f;
  PenPosition(0, x0, y0);
  if (!fromCentre) PenPosition(1, x1, y1);
  // Bend point 2 comes first: the spiro's strokes bend the other way round.
  segment = {x1, y1, x0, y0, bendX2, bendY2, bendX1, bendY1};
  angle += kAngleStep;
  return true;
}

void CSpiro::Describe(CDescription& out) const {
  CScribble::Describe(out);
  out.Add("gearRadii", gearRadii);
  out.Add("armOffsets", armOffsets);
  out.Add("angle", angle);
  out.Add("radiusSum", radiusSum);
  out.Add("fromCentre", fromCentre);
}
