#include "platform/host/x11/fps_overlay.h"

#include <cstdio>

namespace platform::host {
namespace {
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kAdvance = 6, kPadding = 3;

// Rows of five pixels, the leftmost in the highest of the five bits.
struct Glyph {
  char c;
  std::uint8_t rows[kGlyphHeight];
};
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kFont) {
    if (g.c == c) return &g;
  }
  return nullptr;
}
}  // namespace

bool FpsFigure::CountPicture(Clock::time_point now) {
  if (!started) {
    started = true;
    windowStart = now;
    pictures = 0;
    return false;
  }
  ++pictures;
  const double seconds = std::chrono::duration<double>(now - windowStart).count();
  if (seconds < 1.0) return false;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "FPS: %.1f", pictures / seconds);
  windowStart = now;
  pictures = 0;
  const bool changed = text != buffer;
  text = buffer;
  return changed;
}

std::vector<FpsFigure::Cell> FpsFigure::Layout(const std::string& text, int scale) {
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = Find(text[i]);
    if (g == nullptr) continue;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (((g->rows[row] >> (kGlyphWidth - 1 - col)) & 1) == 0) continue;
        cells.push_back({(kPadding + static_cast<int>(i) * kAdvance + col) * scale, (kPadding + row) * scale, scale,
                         scale});
      }
    }
  }
  return cells;
}

int FpsFigure::BoxWidth(const std::string& text, int scale) {
  return (2 * kPadding + static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

int FpsFigure::BoxHeight(int scale) { return (2 * kPadding + kGlyphHeight) * scale; }

}  // namespace platform::host
