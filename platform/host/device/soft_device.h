// A display in memory for the host backend: a pixel surface that draws the way
// the Windows display drivers do where the pictures depend on it (which pixels a
// line covers, how colours map onto a 256-colour system palette, palette
// animation recolouring pixels already drawn).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/host/device/zeroed_pixels.h"
#include "platform/platform.h"

namespace platform::host {

class SoftDevice {
 public:
  // An 8-bit display with a system palette, or a true-colour one.
  enum class Kind { Palette8, Direct32 };

  static constexpr int kStaticCount = 20;
  static constexpr int kSystemSlots = 256;
  static constexpr int kFirstFreeSlot = kStaticCount / 2;
  static constexpr int kFreeSlots = kSystemSlots - kStaticCount;

  struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
  };

  // A width or height of 0 or less makes an empty surface that ignores drawing.
  SoftDevice(int width, int height, Kind kind);

  // Keeps the pixels both sizes share; the new area is black.
  void Resize(int width, int height);
  int Width() const { return width; }
  int Height() const { return height; }
  Kind GetKind() const { return kind; }
  // Nothing drawn since the surface was made: every pixel is black. Its pixels
  // are then the system's zeroed pages, which reading would map in only for
  // the first drawing to copy each one again.
  bool Blank() const { return blank; }

  // What the device reports as its capabilities.
  bool HasPaletteCaps() const { return kind == Kind::Palette8; }
  int BitsPerPixel() const { return kind == Kind::Palette8 ? 8 : 32; }
  int NumReserved() const { return kind == Kind::Palette8 ? kStaticCount : 0; }

  // Logical palettes, owned by the device. Ids are above 0; id 0 is the default
  // palette of the 20 static colours. CreatePalette returns 0 for a count
  // outside 1..256.
  int CreatePalette(const PaletteEntry* entries, int count);
  // Deleting the selected palette selects the default palette again.
  void DeletePalette(int id);
  // Returns the previously selected id, or -1 (selecting nothing) for an unknown id.
  int SelectPalette(int id);
  int SelectedPalette() const { return selectedId; }
  // Maps the selected palette onto the system palette and returns how many of
  // its entries took a free slot of their own. A true-colour device has no
  // system palette, so nothing is mapped there.
  int RealizePalette();
  // Forgets the palette's mapping so that its colours resolve as if it had never
  // been realised; false for an unknown id.
  bool UnrealizeObject(int id);
  // Replaces entries of a palette (the range clipped to the palette). Entries
  // created with kPaletteReserved of the realised palette also change their
  // system slot, so their pixels recolour. False only for an unknown id.
  bool AnimatePalette(int id, int start, int count, const PaletteEntry* entries);
  // The palette's entries, or null for an unknown id; count may be null.
  const PaletteEntry* PaletteEntries(int id, int* count) const;

  // Drawing in a COLORREF colour, clipped to the surface.
  void SetPixel(int x, int y, std::uint32_t colorref);
  // The LineTo rule: from (x1, y1) up to but not including (x2, y2).
  void Line(int x1, int y1, int x2, int y2, std::uint32_t colorref);
  // A cubic curve from points[0] to points[3] with controls points[1] and
  // points[2], drawn as a polyline of lines; its end pixel is excluded too.
  void Bezier(const Point points[4], std::uint32_t colorref);
  // Left and top inclusive, right and bottom exclusive.
  void FillRect(const Rect& rect, std::uint32_t colorref);

  // What the screen shows now.
  Rgb PixelColor(int x, int y) const;  // black outside the surface
  // The system-palette slot a pixel holds; -1 on a true-colour device or outside.
  int PixelIndex(int x, int y) const;
  // width * height * 3 bytes, red green blue, rows from the top.
  std::vector<std::uint8_t> ToRgb() const;
  // Grows whenever what is shown may have changed (pixels or slot colours).
  std::uint64_t ChangeCount() const { return changes; }
  // Grows with every palette call that changed the colour of a slot.
  std::uint64_t PaletteSteps() const { return paletteSteps; }

  // Raw access for presenting the surface. Width() * Height() values, rows
  // from the top: on a palette device a system-palette slot a byte (Words is
  // empty), on a true-colour one a 0x00RRGGBB word (Slots is empty).
  const std::uint8_t* Slots() const { return slots.data(); }
  const std::uint32_t* Words() const { return words.data(); }
  // The colours the 256 system-palette slots show now.
  const std::array<Rgb, kSystemSlots>& SlotColors() const { return systemPalette; }
  // The bounding box of the pixels written since the previous call (right and
  // bottom exclusive), or an empty rectangle when none were; creating or
  // resizing the surface counts as writing every pixel. Then starts a new record.
  Rect TakeChangedArea();
  // The same, and which tiles of kTileWidth by kTileHeight pixels (row by row,
  // TilesAcross() a row) were written: a figure's copies spread over the
  // surface, so their bounding box is most of it while they cover little.
  static constexpr int kTileWidth = 64, kTileHeight = 16;
  int TilesAcross() const { return (width + kTileWidth - 1) / kTileWidth; }
  int TilesDown() const { return (height + kTileHeight - 1) / kTileHeight; }
  Rect TakeChangedArea(std::vector<std::uint8_t>& tiles);
  // Called after every palette step, so that a screen can show each as it comes.
  void OnPaletteStep(std::function<void()> handler) { onPaletteStep = std::move(handler); }
  bool HasPaletteStepHandler() const { return static_cast<bool>(onPaletteStep); }
  // Whether any slot colour changed since the previous call, which recolours
  // pixels anywhere on the surface. Then starts a new record.
  bool TakePaletteChanged();

 private:
  struct LogicalPalette {
    // The device's copy, which realising maps onto the slots and through which
    // palette-index colours resolve, as a display driver's does.
    std::vector<PaletteEntry> entries;
    std::vector<std::uint8_t> slots;  // the slot of each entry; empty until realised
  };
  // A line in 64 bits, so that coordinates near the ends of the 32-bit range
  // cannot overflow.
  struct Segment {
    std::int64_t x1, y1, x2, y2;
  };

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool Inside(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // What a pixel stores for a colour: a slot number or a packed RGB.
  std::uint32_t PixelValue(std::uint32_t colorref);
  std::uint32_t SlotFor(std::uint32_t colorref) const;
  std::uint32_t DirectFor(std::uint32_t colorref) const;
  Rgb Shown(std::uint32_t pixel) const;
  const LogicalPalette* Find(int id) const;
  LogicalPalette* Find(int id);
  // The selected palette while it has a mapping, else null.
  const LogicalPalette* MappedSelection() const;
  int NearestSlot(Rgb color) const;
  bool WriteSlot(int slot, Rgb color);
  bool DrawSegment(const Segment& segment, std::uint32_t pixel);
  void DrawInside(int x1, int y1, int x2, int y2, std::uint32_t pixel);
  // Widens the changed area by the rectangle of pixels, given inclusive.
  void MarkChanged(int left, int top, int right, int bottom) {
    blank = false;
    changedLeft = std::min(changedLeft, left);
    changedTop = std::min(changedTop, top);
    changedRight = std::max(changedRight, right + 1);
    changedBottom = std::max(changedBottom, bottom + 1);
    const int across = TilesAcross();
    for (int ty = top / kTileHeight; ty <= bottom / kTileHeight; ++ty) {
      std::uint8_t* row = changedTiles.data() + static_cast<std::ptrdiff_t>(ty) * across;
      for (int tx = left / kTileWidth; tx <= right / kTileWidth; ++tx) row[tx] = 1;
    }
  }
  void PaletteStepped() {
    ++changes;
    ++paletteSteps;
    if (onPaletteStep) onPaletteStep();
  }
  // Whatever a colour resolves to may have changed: forget the remembered one.
  void ForgetResolvedColor() { resolvedValid = false; }

  int width = 0;
  int height = 0;
  Kind kind;
  bool blank = true;
  // One of the two holds the pixels: slots need a byte, and the screen
  // conversion of a palette device is bound by the bytes it reads.
  ZeroedPixels<std::uint8_t> slots;
  ZeroedPixels<std::uint32_t> words;
  bool Empty() const { return width == 0 || height == 0; }
  std::uint32_t At(std::size_t i) const { return kind == Kind::Palette8 ? slots[i] : words[i]; }
  // What the slots show: a step recolours pixels already drawn through them.
  std::array<Rgb, kSystemSlots> systemPalette{};
  std::map<int, LogicalPalette> palettes;
  int nextId = 1;
  int selectedId = 0;
  int realizedId = 0;  // the palette whose colours the free slots hold, 0 for none
  std::uint64_t changes = 0;
  std::uint64_t paletteSteps = 0;
  // The changed area; nothing while left >= right.
  static constexpr int kNoChange = std::numeric_limits<int>::max();
  int changedLeft = kNoChange, changedTop = kNoChange, changedRight = 0, changedBottom = 0;
  bool paletteChanged = false;
  std::vector<std::uint8_t> changedTiles;  // 1 for a tile written since the last take
  std::function<void()> onPaletteStep;
  // The last colour resolved and its pixel value: figures draw many segments
  // in one colour, and resolving may search the whole system palette.
  bool resolvedValid = false;
  std::uint32_t resolvedColorref = 0, resolvedPixel = 0;
};

}  // namespace platform::host
