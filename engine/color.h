// A colour in the platform's COLORREF encoding: explicit RGB (tag 0), palette
// index (tag 1, index in the low 16 bits) or palette-relative RGB (tag 2).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// One palette entry as the palette builder computes it: red, green, blue, flags.
using PaletteEntry = platform::PaletteEntry;

// The facts of the drawing window that colour conversions depend on. The
// drawing window is one; while none exists, colours behave as on a palette
// display with an empty table.
struct CColorContext {
  bool directColor = false;              // the display has more than 8 bits per pixel
  // The palette builder's entries; empty for none. The program's own table on
  // every platform: colours read their components here, and the platform's
  // palette is made from it and sent its changes.
  std::vector<PaletteEntry> colorTable;

  std::int32_t ColorTableSize() const { return static_cast<std::int32_t>(colorTable.size()); }
};

class CColor {
 public:
  static constexpr std::uint32_t kPaletteIndexTag = 0x01000000;
  static constexpr std::uint32_t kPaletteRgbTag = 0x02000000;

  // The context that every conversion reads; null for none.
  static void SetContext(const CColorContext* context);
  static const CColorContext* CurrentContext();
  // Stops reading a context that is about to go.
  static void ForgetContext(const CColorContext* context);

  CColor() : CColor(0, 0, 0) {}
  CColor(int red, int green, int blue);
  static CColor FromIndex(int index);
  static CColor FromValue(std::uint32_t value) { return CColor(Raw{value}); }

  int Red() const { return Component(0); }
  int Green() const { return Component(8); }
  int Blue() const { return Component(16); }
  CColor Complement() const;

  std::uint32_t Value() const { return value; }
  bool operator==(const CColor& other) const { return value == other.value; }

 private:
  struct Raw { std::uint32_t value; };
  explicit CColor(Raw raw) : value(raw.value) {}
  int Component(int shift) const;

  std::uint32_t value;
};
