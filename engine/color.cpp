#include "engine/color.h"

namespace {
const CColorContext* currentContext = nullptr;
const CColorContext noContext;

const CColorContext& Context() { return currentContext ? *currentContext : noContext; }

// The table entry for an index, or null when the index is outside the table.
const PaletteEntry* Entry(std::uint32_t index) {
  const CColorContext& context = Context();
  if (index >= context.colorTable.size()) return nullptr;
  return &context.colorTable[index];
}
}  // namespace

void CColor::SetContext(const CColorContext* context) { currentContext = context; }
const CColorContext* CColor::CurrentContext() { return currentContext; }

void CColor::ForgetContext(const CColorContext* context) {
  if (currentContext == context) currentContext = nullptr;
}

CColor::CColor(int red, int green, int blue)
    : value((static_cast<std::uint32_t>(red) & 0xFF) | ((static_cast<std::uint32_t>(green) & 0xFF) << 8) |
            ((static_cast<std::uint32_t>(blue) & 0xFF) << 16)) {
  if (!Context().directColor) value |= kPaletteRgbTag;
}

CColor CColor::FromIndex(int index) {
  if (!Context().directColor) {
    return CColor(Raw{kPaletteIndexTag | (static_cast<std::uint32_t>(index) & 0xFFFF)});
  }
  const PaletteEntry* entry = Entry(static_cast<std::uint32_t>(index));
  if (entry == nullptr) return CColor(Raw{0});
  return CColor(Raw{entry->red | (std::uint32_t{entry->green} << 8) | (std::uint32_t{entry->blue} << 16)});
}

int CColor::Component(int shift) const {
  if ((value >> 24) == 1) {
    const PaletteEntry* entry = Entry(value & 0xFF);
    if (entry == nullptr) return 0;
    return shift == 0 ? entry->red : shift == 8 ? entry->green : entry->blue;
  }
  return static_cast<int>((value >> shift) & 0xFF);
}

CColor CColor::Complement() const { return CColor(255 - Red(), 255 - Green(), 255 - Blue()); }
