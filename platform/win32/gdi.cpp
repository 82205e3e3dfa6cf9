// Device contexts, pens, brushes and palettes on Windows.
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
HDC ToHdc(DcHandle dc) { return reinterpret_cast<HDC>(dc); }
HGDIOBJ ToObject(GdiObject object) { return reinterpret_cast<HGDIOBJ>(object); }
GdiObject FromObject(HGDIOBJ object) { return reinterpret_cast<GdiObject>(object); }
static_assert(sizeof(PaletteEntry) == sizeof(PALETTEENTRY), "palette entries share the system's layout");
static_assert(sizeof(Point) == sizeof(POINT), "points share the system's layout");
}  // namespace

DcHandle GetClientDC(WindowHandle window) { return reinterpret_cast<DcHandle>(GetDC(ToHwnd(window))); }

void ReleaseDC(WindowHandle window, DcHandle dc) { ::ReleaseDC(ToHwnd(window), ToHdc(dc)); }

std::int32_t GetDeviceCaps(DcHandle dc, DeviceCap cap) {
  switch (cap) {
    case DeviceCap::RasterCaps: return ::GetDeviceCaps(ToHdc(dc), RASTERCAPS);
    case DeviceCap::NumReserved: return ::GetDeviceCaps(ToHdc(dc), NUMRESERVED);
    case DeviceCap::BitsPixel: return ::GetDeviceCaps(ToHdc(dc), BITSPIXEL);
  }
  return 0;
}

GdiObject CreatePen(std::uint32_t color) { return FromObject(::CreatePen(PS_SOLID, 1, color)); }

GdiObject CreateSolidBrush(std::uint32_t color) { return FromObject(::CreateSolidBrush(color)); }

bool DeleteObject(GdiObject object) { return ::DeleteObject(ToObject(object)) != FALSE; }

GdiObject SelectPen(DcHandle dc, GdiObject pen) { return FromObject(SelectObject(ToHdc(dc), ToObject(pen))); }

bool MoveTo(DcHandle dc, std::int32_t x, std::int32_t y) { return MoveToEx(ToHdc(dc), x, y, nullptr) != FALSE; }

bool LineTo(DcHandle dc, std::int32_t x, std::int32_t y) { return ::LineTo(ToHdc(dc), x, y) != FALSE; }

bool PolyBezier(DcHandle dc, const Point* points, int count) {
  return ::PolyBezier(ToHdc(dc), reinterpret_cast<const POINT*>(points), static_cast<DWORD>(count)) != FALSE;
}

bool SetPixel(DcHandle dc, std::int32_t x, std::int32_t y, std::uint32_t color) {
  return ::SetPixel(ToHdc(dc), x, y, color) != static_cast<COLORREF>(-1);
}

bool FillRect(DcHandle dc, const Rect& rect, GdiObject brush) {
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  return ::FillRect(ToHdc(dc), &r, static_cast<HBRUSH>(ToObject(brush))) != 0;
}

GdiObject CreatePalette(const PaletteEntry* entries, int count) {
  if (entries == nullptr || count < 1) return 0;
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(count);
  std::memcpy(logical->palPalEntry, entries, sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
  return FromObject(::CreatePalette(logical));
}

GdiObject SelectPalette(DcHandle dc, GdiObject palette, bool forceBackground) {
  return FromObject(::SelectPalette(ToHdc(dc), static_cast<HPALETTE>(ToObject(palette)), forceBackground));
}

int RealizePalette(DcHandle dc) { return static_cast<int>(::RealizePalette(ToHdc(dc))); }

bool UnrealizeObject(GdiObject palette) { return ::UnrealizeObject(ToObject(palette)) != FALSE; }

bool AnimatePalette(GdiObject palette, int start, int count, const PaletteEntry* entries) {
  return ::AnimatePalette(static_cast<HPALETTE>(ToObject(palette)), static_cast<UINT>(start),
                          static_cast<UINT>(count), reinterpret_cast<const PALETTEENTRY*>(entries)) != FALSE;
}

}  // namespace platform
