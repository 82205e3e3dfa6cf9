// Device contexts, pens, brushes and palettes on the host, drawing on the
// software device that shows each window.
#include <map>
#include <vector>

#include "platform/host/test_control.h"
#include "platform/host/device/soft_device.h"

namespace platform {
namespace {
struct HostDc {
  WindowHandle window = 0;
  Point position;
  GdiObject pen = 0;
  GdiObject palette = 0;
};
struct HostPalette {
  // The palette object's own entries, as the system keeps them: a window's
  // device takes them when the palette is first selected there.
  std::vector<PaletteEntry> entries;
  std::map<WindowHandle, int> deviceIds;  // the palette's id on each window's device
};

// Never destroyed: objects of the program may give their handles back while
// the process ends.
auto& dcs = *new std::map<DcHandle, HostDc>;
auto& palettes = *new std::map<GdiObject, HostPalette>;
std::uintptr_t nextObject = 0x5000000;
std::vector<host::AnimateCall> animateCalls;
bool failPens = false;
bool failPalettes = false;

// Pens and brushes carry their colour in the handle itself, so that the one
// pen of every drawn segment costs no allocation. Where handles have 32 bits
// (WebAssembly) the two top bits tag them: a colour needs 26 (a tag byte of 0
// to 2 above 24 bits of red, green and blue).
constexpr bool kWideHandles = sizeof(GdiObject) >= 8;
constexpr int kTagShift = kWideHandles ? 40 : 30;
constexpr GdiObject kPenTag = GdiObject{1} << kTagShift;
constexpr GdiObject kBrushTag = GdiObject{2} << kTagShift;
constexpr GdiObject kTagMask = GdiObject{kWideHandles ? 0xFFu : 0x3u} << kTagShift;
constexpr std::uint32_t kColorMask = kWideHandles ? 0xFFFFFFFFu : 0x3FFFFFFFu;
bool IsPen(GdiObject object) { return (object & kTagMask) == kPenTag; }
bool IsBrush(GdiObject object) { return (object & kTagMask) == kBrushTag; }
std::uint32_t ColorOf(GdiObject object) { return static_cast<std::uint32_t>(object & kColorMask); }

HostDc* FindDc(DcHandle dc) {
  auto found = dcs.find(dc);
  if (found == dcs.end()) {
    if (dc != 0) ++host::Stats().drawsOnReleasedDc;
    return nullptr;
  }
  return &found->second;
}

host::SoftDevice* DeviceOf(DcHandle dc) {
  HostDc* d = FindDc(dc);
  return d ? host::WindowDevice(d->window) : nullptr;
}

std::uint32_t PenColor(const HostDc& d) {
  return IsPen(d.pen) ? ColorOf(d.pen) : 0;  // the default pen is black
}

// The palette's id on the device of a window, made on first use.
int DeviceId(HostPalette& palette, WindowHandle window, host::SoftDevice& device) {
  auto found = palette.deviceIds.find(window);
  if (found != palette.deviceIds.end()) return found->second;
  int id = device.CreatePalette(palette.entries.data(), static_cast<int>(palette.entries.size()));
  palette.deviceIds[window] = id;
  return id;
}
}  // namespace

DcHandle GetClientDC(WindowHandle window) {
  if (host::WindowDevice(window) == nullptr) return 0;
  DcHandle handle = nextObject++;
  dcs[handle] = HostDc{window, {}, 0, 0};
  return handle;
}

void ReleaseDC(WindowHandle, DcHandle dc) { dcs.erase(dc); }

std::int32_t GetDeviceCaps(DcHandle dc, DeviceCap cap) {
  host::SoftDevice* device = DeviceOf(dc);
  if (device == nullptr) return 0;
  switch (cap) {
    case DeviceCap::RasterCaps: return device->HasPaletteCaps() ? kRasterCapsPalette : 0;
    case DeviceCap::NumReserved: return device->NumReserved();
    case DeviceCap::BitsPixel: return device->BitsPerPixel();
  }
  return 0;
}

GdiObject CreatePen(std::uint32_t color) {
  if (failPens) return 0;
  return kPenTag | (color & kColorMask);
}

GdiObject CreateSolidBrush(std::uint32_t color) {
  return kBrushTag | (color & kColorMask);
}

bool DeleteObject(GdiObject object) {
  if (IsPen(object) || IsBrush(object)) return true;
  auto found = palettes.find(object);
  if (found == palettes.end()) return false;
  for (const auto& [window, id] : found->second.deviceIds) {
    if (host::SoftDevice* device = host::WindowDevice(window)) device->DeletePalette(id);
  }
  palettes.erase(found);
  return true;
}

GdiObject SelectPen(DcHandle dc, GdiObject pen) {
  HostDc* d = FindDc(dc);
  if (d == nullptr) return 0;
  GdiObject previous = d->pen;
  d->pen = pen;
  return previous;
}

bool MoveTo(DcHandle dc, std::int32_t x, std::int32_t y) {
  HostDc* d = FindDc(dc);
  if (d == nullptr) return false;
  d->position = {x, y};
  return true;
}

bool LineTo(DcHandle dc, std::int32_t x, std::int32_t y) {
  HostDc* d = FindDc(dc);
  host::SoftDevice* device = DeviceOf(dc);
  if (d == nullptr || device == nullptr) return false;
  device->Line(d->position.x, d->position.y, x, y, PenColor(*d));
  d->position = {x, y};
  return true;
}

bool PolyBezier(DcHandle dc, const Point* points, int count) {
  HostDc* d = FindDc(dc);
  host::SoftDevice* device = DeviceOf(dc);
  if (d == nullptr || device == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return false;
  for (int i = 0; i + 3 < count; i += 3) device->Bezier(points + i, PenColor(*d));
  return true;
}

bool SetPixel(DcHandle dc, std::int32_t x, std::int32_t y, std::uint32_t color) {
  host::SoftDevice* device = DeviceOf(dc);
  if (device == nullptr) return false;
  device->SetPixel(x, y, color);
  return true;
}

bool FillRect(DcHandle dc, const Rect& rect, GdiObject brush) {
  host::SoftDevice* device = DeviceOf(dc);
  if (device == nullptr || !IsBrush(brush)) return false;
  device->FillRect(rect, ColorOf(brush));
  return true;
}

GdiObject CreatePalette(const PaletteEntry* entries, int count) {
  if (failPalettes) return 0;
  if (entries == nullptr || count < 1 || count > 256) return 0;
  GdiObject handle = nextObject++;
  palettes[handle].entries.assign(entries, entries + count);
  return handle;
}

GdiObject SelectPalette(DcHandle dc, GdiObject palette, bool) {
  HostDc* d = FindDc(dc);
  host::SoftDevice* device = DeviceOf(dc);
  auto found = palettes.find(palette);
  if (d == nullptr || device == nullptr || found == palettes.end()) return 0;
  device->SelectPalette(DeviceId(found->second, d->window, *device));
  GdiObject previous = d->palette;
  d->palette = palette;
  return previous;
}

int RealizePalette(DcHandle dc) {
  host::SoftDevice* device = DeviceOf(dc);
  return device ? device->RealizePalette() : 0;
}

bool UnrealizeObject(GdiObject palette) {
  auto found = palettes.find(palette);
  if (found == palettes.end()) return false;
  for (const auto& [window, id] : found->second.deviceIds) {
    if (host::SoftDevice* device = host::WindowDevice(window)) device->UnrealizeObject(id);
  }
  return true;
}

bool AnimatePalette(GdiObject palette, int start, int count, const PaletteEntry* entries) {
  auto found = palettes.find(palette);
  if (found == palettes.end() || entries == nullptr) return false;
  if (host::IsRecordingCalls()) animateCalls.push_back({palette, start, count});
  HostPalette& p = found->second;
  const int size = static_cast<int>(p.entries.size());
  for (int i = 0; i < count; ++i) {
    if (start + i >= 0 && start + i < size) p.entries[start + i] = entries[i];
  }
  for (const auto& [window, id] : p.deviceIds) {
    if (host::SoftDevice* device = host::WindowDevice(window)) device->AnimatePalette(id, start, count, entries);
  }
  return true;
}

namespace host {
std::vector<AnimateCall>& AnimatePaletteCalls() { return animateCalls; }
void FailGdiCreation(bool pens, bool palettes) {
  failPens = pens;
  failPalettes = palettes;
}
}  // namespace host
}  // namespace platform
