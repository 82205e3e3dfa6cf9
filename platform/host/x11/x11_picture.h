// The shared-memory presenter: what an X window shows of a software device
// through the visual's pixel format, the image sent to the server, and on an
// 8-bit colormap display the X colormap cells that the device's palette slots
// live in. The pixels are converted on the processor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Before Xlib, whose macros (None, Status) would clash with the platform's names.
#include "platform/host/device/screen_convert.h"
#include "platform/host/device/soft_device.h"
#include "platform/host/x11/x11_presenter.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform::host {

class X11Picture : public X11Presenter {
 public:
  // The largest side drawn: a larger window is drawn in its top-left corner.
  static constexpr int kMaxSide = 16384;
  static int DrawnSide(int side) { return side < 0 ? 0 : (side > kMaxSide ? kMaxSide : side); }

  explicit X11Picture(::Display* display);
  ~X11Picture() override;
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  // Takes the window the pictures go to; says on standard error and returns
  // false when nothing can be shown in it (a window for input only, a visual
  // without colours).
  bool Open(Window window) override;
  void Close() override;
  bool ColormapDisplay() const override { return colormapDisplay; }
  std::optional<unsigned long> SlotPixel(int slot) const override {
    if (!colormapDisplay || slot < 0 || slot >= static_cast<int>(cells.size())) return std::nullopt;
    return cells[static_cast<std::size_t>(slot)];
  }
  void SetOrigin(int x, int y) override {
    originX = x;
    originY = y;
  }
  void AfterPut(std::function<void()> handler) override { afterPut = std::move(handler); }
  bool Present(SoftDevice& device, bool everything) override;
  void BlackBackground(bool black) override { blackBackground = black; }
  const char* Name() const override { return "shared memory"; }
  const PresenterCounts& Counts() const override { return counts; }

 private:
  bool ReadVisual(const XWindowAttributes& attributes);
  bool SetUpCells();
  bool SetUpDirectColormap();
  // Whether any cell changed.
  bool StoreCells(const SoftDevice& device, bool all);
  bool MakeImage(int width, int height);
  void FreeImage();
  void Put(const Rect& area, int firstRow);
  // The steps of a picture: an image of the band's size, the colormap cells
  // (true when every tile must go), the tiles to send, and sending them.
  bool FitImage(int width, int height);
  bool FollowCells(const SoftDevice& device, bool paletteChanged);
  void MakeCube();
  void MarkRecoloured(const SoftDevice& device);
  void UnmarkBlackTiles(const SoftDevice& device);
  bool SendTiles(const SoftDevice& device);
  static constexpr int kBandRows = 128;

  ::Display* display;
  Window window = 0;
  int originX = 0, originY = 0;
  std::function<void()> afterPut;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  bool ownColormap = false;
  GC gc = nullptr;
  ScreenFormat format;
  bool colormapDisplay = false;
  // Colormap display: the cell of each slot, whether we may write it, and what it holds.
  std::array<std::uint32_t, 256> cells{};
  std::array<bool, 256> writable{};
  std::array<SoftDevice::Rgb, 256> stored{};
  std::vector<unsigned long> allocated;  // cells to give back at the end
  bool cellsStored = false;
  bool cubeMade = false;  // cube and format follow the cells as last stored
  // The 3-3-2 colour cube of a true-colour device on a colormap display.
  std::array<std::uint32_t, 256> cube{};

  XImage* image = nullptr;
  std::vector<std::uint8_t> memory;  // the image's bytes when it is not shared
  bool shared = false;
  XShmSegmentInfo segment{};

  std::vector<std::uint8_t> tiles;  // the device's tiles to send
  std::array<SoftDevice::Rgb, 256> shown{};  // the slot colours the screen shows
  PresenterCounts counts;
  bool blackBackground = false;
  // Tiles sent since Open (1) or not yet (0), which show the background.
  std::vector<std::uint8_t> everSent;
  int everSentAcross = 0;
};

}  // namespace platform::host
