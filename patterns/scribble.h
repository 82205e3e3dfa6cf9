// The scribble: two points wander over figure space, each coordinate the sine
// of a slowly growing argument; every frame draws the segment between them with
// all its symmetric copies, and a trail erases or recolours old segments.
// It draws through DrawFigure and its frame loop, which the spiral and the
// spiro inherit, each giving only its own segment of a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/color.h"
#include "engine/pattern.h"
#include "engine/segment_drawer.h"

class CSettings;

class CScribble : public CPattern {
 public:
  // Draws every parameter from the pattern's generator.
  explicit CScribble(CPatternWindow& window);
  ~CScribble() override;

  void RunFrames() override;
  const char* KindName() const override { return "scribble"; }
  void Describe(CDescription& out) const override;

  // Reads x as a radius and y as an angle in half turns.
  static void PolarWarp(float& x, float& y);

  // Draws one figure with all its copies, then makes one CycleColors call.
  void DrawFigure(float x1, float y1, float x2, float y2, float bendX1, float bendY1, float bendX2, float bendY2,
                  const CColor& color, bool drawing);
  // The colour of one drawn segment by a colour scheme.
  CColor ChooseColor(std::int32_t style, std::int32_t mode, const CColor& colorA, const CColor& colorB, float x0,
                     float y0, float x1, float y1, float x2, float y2, const CColor& color) const;
  std::int32_t ToPixelX(float x) const;
  std::int32_t ToPixelY(float y) const;

  float freqX1, freqY1, freqX2, freqY2;
  float phaseX1, phaseY1, phaseX2, phaseY2;
  float timeX1, timeY1, timeX2, timeY2;
  float stepX1, stepY1, stepX2, stepY2;
  float lag;
  float shapeRadiusX, shapeRadiusY;
  std::int32_t colorIndex;
  float halfWidth, halfHeight;
  std::int32_t trailIndex;
  std::int32_t trailLength;
  bool trailFull;
  std::int32_t rotes;
  std::int32_t webCount;
  bool webMode;
  float rangeLoX, rangeLoY, rangeHiX, rangeHiY;
  std::int32_t colorStyle1, colorMode1;
  CColor color1a, color1b;
  std::int32_t trailMode;
  std::int32_t colorStyle2, colorMode2;
  CColor color2a, color2b;
  bool angleAbsX, angleAbsY;
  std::int32_t tilesY, tilesX;
  bool polarP, polarQ;
  bool joinNext;
  bool reflect;
  bool joinScaled, joinUnitFirst, joinZigzag;
  std::int32_t reflections;
  std::int32_t shapeSides;
  float shapeSpin;
  bool shapeMode;
  float shapeAngle;
  float tileOverlapX, tileOverlapY;
  std::unique_ptr<CSegmentDrawer> segmentDrawer;
  float bendX1, bendY1, bendX2, bendY2;

 protected:
  // One figure as the frame loops hand it to DrawFigure.
  struct Segment {
    float x1, y1, x2, y2, bendX1, bendY1, bendX2, bendY2;
  };
  // The frame loop of every kind: each frame the kind's next segment is drawn
  // in the current colour and handed to the trail, then the frame's wait;
  // mirrors adds the mirrored copies.
  void RunFrameLoop(bool mirrors);
  // The kind's figure for this frame, after which its points move on; false
  // when the frame draws nothing.
  virtual bool NextSegment(Segment& segment);
  // Draws the segment, and with mirrors also its copies for the bits of reflections.
  void DrawSegment(const Segment& segment, const CColor& color, bool drawing, bool mirrors);
  // The trail's part of a frame: once the trail is full the segment of
  // trailLength frames ago is redrawn, erased in the background or recoloured,
  // with this frame's bends and the same copies; this frame's segment then
  // takes its slot.
  void StepTrail(const Segment& segment, const CColor& color, const CColor& background, bool mirrors);
  // The next drawing colour, cycling through the entries that cycle.
  void NextColorIndex();
  // Keeps the trail's slots inside its buffers, whatever the members hold.
  void KeepTrailInBounds();
  CColor Background() const;

 private:
  // The constructor's steps, each drawing its parameters in turn.
  // The trail buffers, sized by the first scribble.
  static void SizeTrailBuffers();
  // The rotation copies, shape mode and its corners, the bends and the stroke.
  void ChooseCopiesAndStroke(const CSettings& settings, bool trace);
  // The polygon's start angle and spin, the tiles' overlaps and the polygon's radii.
  void ChooseShape();
  // The extra mirror copies of the frame loop.
  void ChooseReflections(bool trace);
  // The part of figure space the wander covers.
  void ChooseRange();
  // The two points' frequencies, phases and steps: one curve or two.
  void ChooseWander();
  // The drawing colour, the wander's start, the pixel mapping and the trail.
  void StartFrames();
  // The trail's mode and the two colour schemes.
  void ChooseColorSchemes();
  // Tile rows and columns.
  void ChooseTiles();
  // The polar warps, mirroring of every second copy, the joins and the web.
  void ChooseMirrorsAndJoins(bool trace);
};
