// A device context for tests: records what the drawing code asks of it, one
// entry a call ("move x,y", "line x,y", "bezier x,y ...", "pixel x,y", "pen",
// "restore" when the original pen is put back). The colour of each new pen is
// kept in penColors: host pens carry their colour in the low 32 bits of the handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dc.h"

class RecordingDC : public CDC {
 public:
  static constexpr platform::GdiObject kOriginalPen = 0x7777;

  platform::GdiObject SelectPen(platform::GdiObject pen) override {
    calls.push_back(pen == kOriginalPen ? "restore" : "pen");
    if (pen != kOriginalPen) penColors.push_back(static_cast<std::uint32_t>(pen & 0xFFFFFFFFu));
    platform::GdiObject previous = current;
    current = pen;
    return previous;
  }
  bool MoveTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("move " + P(x, y));
    return true;
  }
  bool LineTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("line " + P(x, y));
    return true;
  }
  bool PolyBezier(const CPoint* points, int count) override {
    std::string call = "bezier";
    for (int i = 0; i < count; ++i) call += " " + P(points[i].x, points[i].y);
    calls.push_back(call);
    return true;
  }
  bool SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color) override {
    calls.push_back("pixel " + P(x, y));
    pixelColors.push_back(color);
    return true;
  }

  // The segments drawn: a pixel, a line's end point or a curve, in order.
  std::vector<std::string> Segments() const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
      if (call.rfind("pixel", 0) == 0 || call.rfind("line", 0) == 0 || call.rfind("bezier", 0) == 0) {
        out.push_back(call);
      }
    }
    return out;
  }
  static std::string P(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

  std::vector<std::string> calls;
  std::vector<std::uint32_t> pixelColors;
  std::vector<std::uint32_t> penColors;
  platform::GdiObject current = kOriginalPen;
};

