// The spiro: a chain of gear radii rolling inside one another traces a looping
// curve, and two pens a fixed angle apart on the mechanism give the ends of the
// segment drawn every frame; in some spiros the segment runs from the centre.
#pragma once

#include <vector>

#include "patterns/scribble.h"

class CSpiro : public CScribble {
 public:
  explicit CSpiro(CPatternWindow& window);

  void RunFrames() override;
  const char* KindName() const override { return "spiro"; }
  void Describe(CDescription& out) const override;

  // Where pen p (0 or 1) of the mechanism is, in figure space.
  void PenPosition(int pen, float& x, float& y) const;

  std::vector<float> gearRadii;
  std::vector<float> armOffsets;
  float angle;
  float radiusSum;
  bool fromCentre;

 protected:
  bool NextSegment(Segment& segment) override;
};
