// Device contexts and the drawing objects that go with them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

using CPoint = platform::Point;
using CRect = platform::Rect;

// A solid pen one pixel wide; deleted with the object.
class CPen {
 public:
  explicit CPen(std::uint32_t color) : handle(platform::CreatePen(color)) {}
  ~CPen() {
    if (handle != 0) platform::DeleteObject(handle);
  }
  CPen(const CPen&) = delete;
  CPen& operator=(const CPen&) = delete;
  platform::GdiObject Handle() const { return handle; }

 private:
  platform::GdiObject handle;
};

class CBrush {
 public:
  explicit CBrush(std::uint32_t color) : handle(platform::CreateSolidBrush(color)) {}
  ~CBrush() {
    if (handle != 0) platform::DeleteObject(handle);
  }
  CBrush(const CBrush&) = delete;
  CBrush& operator=(const CBrush&) = delete;
  platform::GdiObject Handle() const { return handle; }

 private:
  platform::GdiObject handle;
};

// A logical palette; empty until created.
class CPalette {
 public:
  CPalette() = default;
  ~CPalette() { DeleteObject(); }
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;

  bool CreatePalette(const platform::PaletteEntry* entries, int count) {
    DeleteObject();
    handle = platform::CreatePalette(entries, count);
    return handle != 0;
  }
  bool AnimatePalette(int start, int count, const platform::PaletteEntry* entries) {
    return handle != 0 && platform::AnimatePalette(handle, start, count, entries);
  }
  bool UnrealizeObject() { return handle != 0 && platform::UnrealizeObject(handle); }
  void DeleteObject() {
    if (handle != 0) platform::DeleteObject(handle);
    handle = 0;
  }
  platform::GdiObject Handle() const { return handle; }

 private:
  platform::GdiObject handle = 0;
};

// Drawing on a device. The drawing calls are virtual so that tests can watch them.
class CDC {
 public:
  explicit CDC(platform::DcHandle dc = 0) : handle(dc) {}
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  platform::DcHandle Handle() const { return handle; }
  std::int32_t GetDeviceCaps(platform::DeviceCap cap) const { return platform::GetDeviceCaps(handle, cap); }

  // Selects a pen; returns the previous one.
  virtual platform::GdiObject SelectPen(platform::GdiObject pen) { return platform::SelectPen(handle, pen); }
  // Sets the current position.
  virtual bool MoveTo(std::int32_t x, std::int32_t y) { return platform::MoveTo(handle, x, y); }
  // Draws with the current pen to (x, y), the end pixel excluded, and moves there.
  virtual bool LineTo(std::int32_t x, std::int32_t y) { return platform::LineTo(handle, x, y); }
  // Cubic Bezier curves: a start point and three points per curve. The current
  // position is neither used nor changed.
  virtual bool PolyBezier(const CPoint* points, int count) { return platform::PolyBezier(handle, points, count); }
  virtual bool SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color) {
    return platform::SetPixel(handle, x, y, color);
  }
  virtual bool FillRect(const CRect& rect, const CBrush& brush) {
    return platform::FillRect(handle, rect, brush.Handle());
  }

  // Selects a palette as foreground palette (never forced to the background);
  // returns the previous one.
  platform::GdiObject SelectPalette(platform::GdiObject palette) {
    return platform::SelectPalette(handle, palette, false);
  }
  int RealizePalette() { return platform::RealizePalette(handle); }

 protected:
  platform::DcHandle handle;
};

// The device context of a window's client area, released with the object.
class CClientDC : public CDC {
 public:
  explicit CClientDC(platform::WindowHandle window) : CDC(platform::GetClientDC(window)), window(window) {}
  ~CClientDC() override {
    if (handle != 0) platform::ReleaseDC(window, handle);
  }

 private:
  platform::WindowHandle window;
};
