// The spiral: two points ride a spiral that winds outward from the centre, a
// fixed angle apart; at the edge of figure space it starts again at the centre
// in a new direction.
#pragma once

#include <vector>

#include "patterns/scribble.h"

class CSpiral : public CScribble {
 public:
  explicit CSpiral(CPatternWindow& window);

  void RunFrames() override;
  const char* KindName() const override { return "spiral"; }
  void Describe(CDescription& out) const override;

  std::vector<float> armOffsets;
  float radiusStep;
  float angleStep;
  float radius;
  float angle;

 protected:
  bool NextSegment(Segment& segment) override;
};
