// The host's display in memory: pixels, the system palette and the line rule.
#include "platform/host/device/soft_device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace platform::host {
namespace {
using Rgb = SoftDevice::Rgb;

// The colours Windows keeps in the first ten and the last ten slots of a
// 256-colour system palette, in slot order; also the default logical palette.
constexpr PaletteEntry kStatics[SoftDevice::kStaticCount] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

constexpr std::uint32_t kTagPaletteIndex = 1;
constexpr std::uint32_t kTagPaletteRgb = 2;

int StaticSlot(int staticIndex) {
  return staticIndex < SoftDevice::kFirstFreeSlot ? staticIndex : staticIndex + SoftDevice::kFreeSlots;
}

Rgb ColorOf(const PaletteEntry& entry) { return {entry.red, entry.green, entry.blue}; }
Rgb ColorOf(std::uint32_t colorref) {
  return {static_cast<std::uint8_t>(colorref), static_cast<std::uint8_t>(colorref >> 8),
          static_cast<std::uint8_t>(colorref >> 16)};
}
// A true-colour pixel holds the word the screen takes, so that presenting it
// is a copy.
std::uint32_t ScreenWord(Rgb color) {
  return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}
Rgb FromScreenWord(std::uint32_t word) {
  return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word)};
}

int DistanceSquared(Rgb a, Rgb b) {
  int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The index of the colour closest to the target; the lowest index wins a tie.
template <class ColorAt>
int Nearest(int count, Rgb target, ColorAt colorAt) {
  int best = 0;
  int bestDistance = DistanceSquared(colorAt(0), target);
  for (int i = 1; i < count && bestDistance > 0; ++i) {
    int distance = DistanceSquared(colorAt(i), target);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// 128 bits for the products of two line lengths, which need up to 66.
using Wide = __int128;

std::int64_t FloorDiv(Wide numerator, std::int64_t denominator) {  // numerator >= 0
  return static_cast<std::int64_t>(numerator / denominator);
}
std::int64_t CeilDiv(Wide numerator, std::int64_t denominator) {  // numerator >= 0
  return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

// The steps k at which coordinate start + sign * k lies in [low, high].
void StepsInside(std::int64_t start, int sign, std::int64_t low, std::int64_t high, std::int64_t& first,
                 std::int64_t& last) {
  first = sign > 0 ? low - start : start - high;
  last = sign > 0 ? high - start : start - low;
}

// The Bresenham walk of the Windows display drivers. It takes n = |major delta|
// steps from the start, one pixel each, so the end point is never drawn. The
// minor offset after k steps has the closed form
//   floor((n - 1 + bias + 2 m k) / (2 n)),  m = |minor delta|,
// which is what the usual error term produces; it lets a clipped line start at
// its first visible step with the same pixels as the whole line. The bias breaks
// exact half-pixel ties the way Windows does, by direction.
class Walk {
 public:
  Walk(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    std::int64_t dx = x2 - x1, dy = y2 - y1;
    xMajor = std::abs(dx) > std::abs(dy);
    bias = TakesBias(dx, dy) ? 1 : 0;
    majorStart = xMajor ? x1 : y1;
    minorStart = xMajor ? y1 : x1;
    majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    n = std::abs(xMajor ? dx : dy);
    m = std::abs(xMajor ? dy : dx);
  }

  std::int64_t Length() const { return n; }
  bool XMajor() const { return xMajor; }
  int MajorSign() const { return majorSign; }
  int MinorSign() const { return minorSign; }
  int Bias() const { return bias; }
  std::int64_t MajorAt(std::int64_t k) const { return majorStart + majorSign * k; }
  std::int64_t MinorAt(std::int64_t k) const { return minorStart + minorSign * MinorOffset(k); }
  // The error term before step k; the walk steps sideways when error + bias > 0.
  std::int64_t ErrorAt(std::int64_t k) const {
    return static_cast<std::int64_t>(Wide{2} * m * (k + 1) - n - Wide{2} * n * MinorOffset(k));
  }
  std::int64_t StraightErrorStep() const { return 2 * m; }
  std::int64_t SidewaysErrorStep() const { return 2 * m - 2 * n; }

  // Narrows [first, last] to the steps whose pixels lie inside the limits of the
  // major and minor axes.
  void Clip(std::int64_t majorLimit, std::int64_t minorLimit, std::int64_t& first, std::int64_t& last) const {
    std::int64_t majorFirst, majorLast;
    StepsInside(majorStart, majorSign, 0, majorLimit - 1, majorFirst, majorLast);
    std::int64_t lowOffset, highOffset;
    StepsInside(minorStart, minorSign, 0, minorLimit - 1, lowOffset, highOffset);
    lowOffset = std::max<std::int64_t>(lowOffset, 0);
    highOffset = std::min(highOffset, m);
    if (lowOffset > highOffset) {
      last = first - 1;
      return;
    }
    first = std::max({first, majorFirst, FirstStepReaching(lowOffset)});
    last = std::min({last, majorLast, LastStepWithin(highOffset)});
  }

  // Octants as Windows numbers them, clockwise from +x with y growing downwards;
  // octants 3, 5, 6 and 8 take the bias.
  // Bitwise rather than short-circuit operators: a line's direction is as
  // good as random, and branches on it would mostly be mispredicted.
  static bool TakesBias(std::int64_t dx, std::int64_t dy) {
    const bool down = dy > 0;
    return (down & (dx <= 0) & (-dx <= dy))  // 3
           | (!down & (dx < 0))              // 5 and 6
           | (!down & (dx > -dy));           // 8
  }

 private:
  std::int64_t MinorOffset(std::int64_t k) const {
    return FloorDiv(Wide{n} - 1 + bias + Wide{2} * m * k, 2 * n);
  }
  // The first step whose minor offset is at least the given one (0 <= offset <= m).
  std::int64_t FirstStepReaching(std::int64_t offset) const {
    if (offset <= 0) return 0;
    return CeilDiv(Wide{2} * n * offset - n + 1 - bias, 2 * m);
  }
  // The last step whose minor offset is at most the given one (0 <= offset <= m).
  std::int64_t LastStepWithin(std::int64_t offset) const {
    if (offset >= m) return n - 1;
    return FloorDiv(Wide{2} * n * (offset + 1) - n - bias, 2 * m);
  }

  bool xMajor;
  int bias;
  std::int64_t majorStart, minorStart;
  int majorSign, minorSign;
  std::int64_t n, m;
};

// Enough pieces that the polyline stays within half a pixel of the curve: a
// cubic strays from its chord by at most 3/4 of its largest second difference,
// and each piece of N has 1/N^2 of it. Huge curves are capped.
constexpr int kMaxCurvePieces = 4096;
int CurvePieces(const double x[4], const double y[4]) {
  double a = std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]);
  double b = std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]);
  double pieces = std::ceil(std::sqrt(1.5 * std::max(a, b)));
  return static_cast<int>(std::clamp(pieces, 1.0, double{kMaxCurvePieces}));
}

double CubicAt(const double p[4], double t) {
  double s = 1 - t;
  return s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
}

std::int64_t RoundToPixel(double value) { return static_cast<std::int64_t>(std::floor(value + 0.5)); }

// The inner loop of every line: the pixels of the walk from the buffer
// position at, unchecked, since the caller clipped the walk. The error term
// carries the bias already, so the walk steps sideways while it is above 0.
// Branches, not conditional moves: the next store's address would otherwise
// wait for the error term, while predicted branches let stores run ahead.
// Error terms of a line on the surface fit in an int, which is a little faster.
template <class Pixel, class Error>
inline void Step(Pixel* out, std::ptrdiff_t at, std::ptrdiff_t majorStride, std::ptrdiff_t minorStride,
                 Error error, Error straight, Error sideways, std::int64_t steps, std::uint32_t value) {
  Pixel* p = out + at;
  const auto pixel = static_cast<Pixel>(value);
  for (; steps > 0; --steps) {
    *p = pixel;
    if (error > 0) {
      p += minorStride;
      error += sideways;
    } else {
      error += straight;
    }
    p += majorStride;
  }
}
}  // namespace

SoftDevice::SoftDevice(int width, int height, Kind kind) : kind(kind) {
  for (int i = 0; i < kStaticCount; ++i) systemPalette[StaticSlot(i)] = ColorOf(kStatics[i]);
  Resize(width, height);
}

void SoftDevice::Resize(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  // Slot 0 and packed RGB 0 are both black: the new pixels start so, and a
  // blank surface has nothing to keep.
  const bool wasBlank = blank;
  auto resize = [&](auto& pixels) {
    std::remove_reference_t<decltype(pixels)> resized(static_cast<std::size_t>(newWidth) * newHeight);
    int keptWidth = std::min(width, newWidth), keptHeight = wasBlank ? 0 : std::min(height, newHeight);
    for (int y = 0; y < keptHeight; ++y) {
      auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
      std::copy(from, from + keptWidth, resized.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
    }
    pixels.swap(resized);
  };
  if (kind == Kind::Palette8) {
    resize(slots);
  } else {
    resize(words);
  }
  width = newWidth;
  height = newHeight;
  changedLeft = changedTop = kNoChange;
  changedRight = changedBottom = 0;
  changedTiles.assign(static_cast<std::size_t>(TilesAcross()) * TilesDown(), 0);
  if (!Empty()) MarkChanged(0, 0, width - 1, height - 1);
  blank = wasBlank;
  ++changes;
}

Rect SoftDevice::TakeChangedArea(std::vector<std::uint8_t>& tiles) {
  tiles.assign(changedTiles.size(), 0);
  tiles.swap(changedTiles);
  return TakeChangedArea();
}

Rect SoftDevice::TakeChangedArea() {
  Rect area;
  if (changedLeft < changedRight && changedTop < changedBottom) {
    area = {changedLeft, changedTop, changedRight, changedBottom};
  }
  changedLeft = changedTop = kNoChange;
  changedRight = changedBottom = 0;
  return area;
}

bool SoftDevice::TakePaletteChanged() {
  bool changed = paletteChanged;
  paletteChanged = false;
  return changed;
}

// ---- Palettes ----

int SoftDevice::CreatePalette(const PaletteEntry* entries, int count) {
  if (entries == nullptr || count < 1 || count > kSystemSlots) return 0;
  palettes[nextId].entries.assign(entries, entries + count);
  return nextId++;
}

void SoftDevice::DeletePalette(int id) {
  if (palettes.erase(id) == 0) return;
  ForgetResolvedColor();
  if (selectedId == id) selectedId = 0;
  if (realizedId == id) realizedId = 0;
}

int SoftDevice::SelectPalette(int id) {
  if (id != 0 && Find(id) == nullptr) return -1;
  int previous = selectedId;
  selectedId = id;
  ForgetResolvedColor();
  return previous;
}

int SoftDevice::RealizePalette() {
  LogicalPalette* palette = Find(selectedId);
  if (kind != Kind::Palette8 || palette == nullptr) return 0;
  ForgetResolvedColor();
  int count = static_cast<int>(palette->entries.size());
  int own = std::min(count, kFreeSlots);
  palette->slots.resize(count);
  bool changed = false;
  for (int i = 0; i < own; ++i) {
    palette->slots[i] = static_cast<std::uint8_t>(kFirstFreeSlot + i);
    changed |= WriteSlot(kFirstFreeSlot + i, ColorOf(palette->entries[i]));
  }
  for (int i = own; i < count; ++i) palette->slots[i] = NearestSlot(ColorOf(palette->entries[i]));
  realizedId = selectedId;
  if (changed) PaletteStepped();
  return own;
}

bool SoftDevice::UnrealizeObject(int id) {
  if (id == 0) return true;
  LogicalPalette* palette = Find(id);
  if (palette == nullptr) return false;
  ForgetResolvedColor();
  palette->slots.clear();
  if (realizedId == id) realizedId = 0;
  return true;
}

bool SoftDevice::AnimatePalette(int id, int start, int count, const PaletteEntry* entries) {
  LogicalPalette* palette = Find(id);
  if (palette == nullptr) return false;
  if (entries == nullptr) return true;
  ForgetResolvedColor();
  std::int64_t first = std::max(start, 0);
  std::int64_t last = std::min<std::int64_t>(std::int64_t{start} + count, palette->entries.size());
  bool onScreen = id == realizedId;
  bool changed = false;
  for (std::int64_t i = first; i < last; ++i) {
    PaletteEntry& entry = palette->entries[i];
    const PaletteEntry& source = entries[i - start];
    entry.red = source.red;
    entry.green = source.green;
    entry.blue = source.blue;
    // Only a reserved entry has a slot of its own to recolour.
    if (onScreen && (entry.flags & kPaletteReserved) != 0 && i < kFreeSlots)
      changed |= WriteSlot(palette->slots[i], ColorOf(entry));
  }
  if (changed) PaletteStepped();
  return true;
}

const PaletteEntry* SoftDevice::PaletteEntries(int id, int* count) const {
  const PaletteEntry* entries = nullptr;
  int size = 0;
  if (id == 0) {
    entries = kStatics;
    size = kStaticCount;
  } else if (const LogicalPalette* palette = Find(id)) {
    entries = palette->entries.data();
    size = static_cast<int>(palette->entries.size());
  }
  if (count != nullptr) *count = size;
  return entries;
}

const SoftDevice::LogicalPalette* SoftDevice::Find(int id) const {
  auto found = palettes.find(id);
  return found == palettes.end() ? nullptr : &found->second;
}

SoftDevice::LogicalPalette* SoftDevice::Find(int id) {
  auto found = palettes.find(id);
  return found == palettes.end() ? nullptr : &found->second;
}

const SoftDevice::LogicalPalette* SoftDevice::MappedSelection() const {
  const LogicalPalette* palette = Find(selectedId);
  return palette != nullptr && !palette->slots.empty() ? palette : nullptr;
}

int SoftDevice::NearestSlot(Rgb color) const {
  return Nearest(kSystemSlots, color, [this](int slot) { return systemPalette[slot]; });
}

bool SoftDevice::WriteSlot(int slot, Rgb color) {
  if (systemPalette[slot] == color) return false;
  systemPalette[slot] = color;
  paletteChanged = true;
  return true;
}

// ---- Colours ----

std::uint32_t SoftDevice::PixelValue(std::uint32_t colorref) {
  if (resolvedValid && resolvedColorref == colorref) return resolvedPixel;
  resolvedPixel = kind == Kind::Palette8 ? SlotFor(colorref) : DirectFor(colorref);
  resolvedColorref = colorref;
  resolvedValid = true;
  return resolvedPixel;
}

std::uint32_t SoftDevice::DirectFor(std::uint32_t colorref) const {
  if (colorref >> 24 != kTagPaletteIndex) return ScreenWord(ColorOf(colorref));
  const LogicalPalette* palette = Find(selectedId);
  if (palette == nullptr) return 0;
  std::size_t index = colorref & 0xFFFF;
  return ScreenWord(ColorOf(palette->entries[index < palette->entries.size() ? index : 0]));
}

std::uint32_t SoftDevice::SlotFor(std::uint32_t colorref) const {
  std::uint32_t tag = colorref >> 24;
  if (tag != kTagPaletteIndex && tag != kTagPaletteRgb) return NearestSlot(ColorOf(colorref));
  // Until the selected palette is realised, palette colours come from the statics.
  const LogicalPalette* mapped = MappedSelection();
  int size = mapped != nullptr ? static_cast<int>(mapped->entries.size()) : kStaticCount;
  auto entryAt = [mapped](int i) { return ColorOf(mapped != nullptr ? mapped->entries[i] : kStatics[i]); };
  int entry = 0;
  if (tag == kTagPaletteIndex) {
    int index = static_cast<int>(colorref & 0xFFFF);
    entry = index < size ? index : 0;
  } else {
    entry = Nearest(size, ColorOf(colorref), entryAt);
  }
  return mapped != nullptr ? mapped->slots[entry] : StaticSlot(entry);
}

SoftDevice::Rgb SoftDevice::Shown(std::uint32_t pixel) const {
  return kind == Kind::Palette8 ? systemPalette[pixel] : FromScreenWord(pixel);
}

// ---- Drawing ----

void SoftDevice::SetPixel(int x, int y, std::uint32_t colorref) {
  if (!Contains(x, y)) return;
  const std::size_t at = static_cast<std::size_t>(y) * width + x;
  if (kind == Kind::Palette8) {
    slots[at] = static_cast<std::uint8_t>(PixelValue(colorref));
  } else {
    words[at] = PixelValue(colorref);
  }
  MarkChanged(x, y, x, y);
  ++changes;
}

void SoftDevice::Line(int x1, int y1, int x2, int y2, std::uint32_t colorref) {
  const std::uint32_t pixel = PixelValue(colorref);
  if (Contains(x1, y1) && Contains(x2, y2)) {  // the usual case, without the general checks
    if (x1 == x2 && y1 == y2) return;
    DrawInside(x1, y1, x2, y2, pixel);
    ++changes;
    return;
  }
  if (DrawSegment({x1, y1, x2, y2}, pixel)) ++changes;
}

void SoftDevice::Bezier(const Point points[4], std::uint32_t colorref) {
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = points[i].x;
    y[i] = points[i].y;
  }
  std::uint32_t pixel = PixelValue(colorref);
  int pieces = CurvePieces(x, y);
  // The curve and its rounded vertices stay inside the box of its four points:
  // when that box is on the surface, no piece needs clipping.
  bool inside = !Empty();
  for (int i = 0; i < 4; ++i) inside = inside && Inside(points[i].x, points[i].y);
  std::int64_t lastX = points[0].x, lastY = points[0].y;
  bool drawn = false;
  for (int i = 1; i <= pieces; ++i) {
    double t = static_cast<double>(i) / pieces;
    std::int64_t nextX = i == pieces ? points[3].x : RoundToPixel(CubicAt(x, t));
    std::int64_t nextY = i == pieces ? points[3].y : RoundToPixel(CubicAt(y, t));
    if (nextX == lastX && nextY == lastY) continue;
    if (inside) {
      DrawInside(static_cast<int>(lastX), static_cast<int>(lastY), static_cast<int>(nextX), static_cast<int>(nextY),
                 pixel);
      drawn = true;
    } else {
      drawn |= DrawSegment({lastX, lastY, nextX, nextY}, pixel);
    }
    lastX = nextX;
    lastY = nextY;
  }
  if (drawn) ++changes;
}

void SoftDevice::FillRect(const Rect& rect, std::uint32_t colorref) {
  int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  int right = std::min(rect.right, width), bottom = std::min(rect.bottom, height);
  if (left >= right || top >= bottom) return;
  std::uint32_t pixel = PixelValue(colorref);
  auto fill = [&](auto& pixels) {
    for (int y = top; y < bottom; ++y) {
      auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
      std::fill(row + left, row + right, static_cast<typename std::remove_reference_t<decltype(pixels)>::value_type>(pixel));
    }
  };
  if (kind == Kind::Palette8) {
    fill(slots);
  } else {
    fill(words);
  }
  MarkChanged(left, top, right - 1, bottom - 1);
  ++changes;
}

// Both ends on the surface: every pixel of the walk lies between them, so
// there is nothing to clip and the walk starts at its first step. The ends
// differ.
void SoftDevice::DrawInside(int x1, int y1, int x2, int y2, std::uint32_t pixel) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx > ady;
  const int n = xMajor ? adx : ady, m = xMajor ? ady : adx;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -std::ptrdiff_t{width} : width;
  const int bias = Walk::TakesBias(dx, dy) ? 1 : 0;
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y1) * width + x1;
  if (kind == Kind::Palette8) {
    Step(slots.data(), at, xMajor ? stepX : stepY, xMajor ? stepY : stepX, 2 * m - n + bias, 2 * m, 2 * m - 2 * n, n,
         pixel);
  } else {
    Step(words.data(), at, xMajor ? stepX : stepY, xMajor ? stepY : stepX, 2 * m - n + bias, 2 * m, 2 * m - 2 * n, n,
         pixel);
  }
  // The minor offset of the last step, floor((n - 1 + bias + 2 m (n - 1)) / 2n),
  // is m less one exactly when n - 1 + bias < 2m.
  const int lastMajor = n - 1, lastMinor = m - (n - 1 + bias < 2 * m ? 1 : 0);
  const int lastX = x1 + (dx < 0 ? -1 : 1) * (xMajor ? lastMajor : lastMinor);
  const int lastY = y1 + (dy < 0 ? -1 : 1) * (xMajor ? lastMinor : lastMajor);
  MarkChanged(std::min(x1, lastX), std::min(y1, lastY), std::max(x1, lastX), std::max(y1, lastY));
}

// Clips the walk once to the surface, then steps through the buffer unchecked.
bool SoftDevice::DrawSegment(const Segment& segment, std::uint32_t pixel) {
  const std::int64_t x1 = segment.x1, y1 = segment.y1, x2 = segment.x2, y2 = segment.y2;
  if ((x1 == x2 && y1 == y2) || Empty()) return false;
  if (Inside(x1, y1) && Inside(x2, y2)) {
    DrawInside(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), pixel);
    return true;
  }

  Walk walk(x1, y1, x2, y2);
  std::int64_t first = 0, last = walk.Length() - 1;
  walk.Clip(walk.XMajor() ? width : height, walk.XMajor() ? height : width, first, last);
  if (first > last) return false;

  const std::int64_t firstMajor = walk.MajorAt(first), firstMinor = walk.MinorAt(first);
  const std::int64_t lastMajor = walk.MajorAt(last), lastMinor = walk.MinorAt(last);
  const std::int64_t x = walk.XMajor() ? firstMajor : firstMinor, y = walk.XMajor() ? firstMinor : firstMajor;
  const std::int64_t lastX = walk.XMajor() ? lastMajor : lastMinor, lastY = walk.XMajor() ? lastMinor : lastMajor;
  const std::ptrdiff_t majorStride =
      walk.XMajor() ? walk.MajorSign() : std::ptrdiff_t{walk.MajorSign()} * width;
  const std::ptrdiff_t minorStride =
      walk.XMajor() ? std::ptrdiff_t{walk.MinorSign()} * width : walk.MinorSign();
  const auto at = static_cast<std::ptrdiff_t>(y * width + x);
  if (kind == Kind::Palette8) {
    Step(slots.data(), at, majorStride, minorStride, walk.ErrorAt(first) + walk.Bias(), walk.StraightErrorStep(),
         walk.SidewaysErrorStep(), last - first + 1, pixel);
  } else {
    Step(words.data(), at, majorStride, minorStride, walk.ErrorAt(first) + walk.Bias(), walk.StraightErrorStep(),
         walk.SidewaysErrorStep(), last - first + 1, pixel);
  }
  MarkChanged(static_cast<int>(std::min(x, lastX)), static_cast<int>(std::min(y, lastY)),
              static_cast<int>(std::max(x, lastX)), static_cast<int>(std::max(y, lastY)));
  return true;
}

// ---- Reading ----

SoftDevice::Rgb SoftDevice::PixelColor(int x, int y) const {
  if (!Contains(x, y)) return {};
  return Shown(At(static_cast<std::size_t>(y) * width + x));
}

int SoftDevice::PixelIndex(int x, int y) const {
  if (kind != Kind::Palette8 || !Contains(x, y)) return -1;
  return static_cast<int>(slots[static_cast<std::size_t>(y) * width + x]);
}

std::vector<std::uint8_t> SoftDevice::ToRgb() const {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rgb(count * 3);
  auto out = rgb.begin();
  for (std::size_t i = 0; i < count; ++i) {
    Rgb color = Shown(At(i));
    *out++ = color.red;
    *out++ = color.green;
    *out++ = color.blue;
  }
  return rgb;
}

}  // namespace platform::host
