// What an X window shows of a software device: the visual's pixel format, the
// image sent to the server, and on an 8-bit colormap display the X colormap
// cells that the device's palette slots live in.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Before Xlib, whose macros (None, Status) would clash with the platform's names.
#include "platform/host/device/screen_convert.h"
#include "platform/host/device/soft_device.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform::host {

class X11Picture {
 public:
  // The largest side drawn: a larger window is drawn in its top-left corner.
  static constexpr int kMaxSide = 16384;
  static int DrawnSide(int side) { return side < 0 ? 0 : (side > kMaxSide ? kMaxSide : side); }

  explicit X11Picture(::Display* display);
  ~X11Picture();
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  // Takes the window the pictures go to; says on standard error and returns
  // false when nothing can be shown in it (a window for input only, a visual
  // without colours).
  bool Open(Window window);
  // Lets go of everything held for the window (when it has gone, or at the end).
  void Close();
  // The window's colours come from an 8-bit colormap of our own cells, so the
  // device should be a palette device whose slots those cells follow.
  bool ColormapDisplay() const { return colormapDisplay; }

  // Where in the window the device's top-left corner is shown (a monitor's part of the root).
  void SetOrigin(int x, int y) {
    originX = x;
    originY = y;
  }
  // Called after each picture sent, whatever made it: to draw over it.
  void AfterPut(std::function<void()> handler) { afterPut = std::move(handler); }
  // Brings the window up to date with the device: what changed, or everything.
  // True when anything was sent.
  bool Present(SoftDevice& device, bool everything);

  // Palette steps the device made, and how many of them the window showed.
  std::uint64_t StepsMade() const { return stepsMade; }
  std::uint64_t StepsShown() const { return stepsShown; }

 private:
  using Clock = std::chrono::steady_clock;
  bool ReadVisual(const XWindowAttributes& attributes);
  bool SetUpCells();
  bool SetUpDirectColormap();
  // Whether any cell changed.
  bool StoreCells(const SoftDevice& device, bool all);
  bool MakeImage(int width, int height);
  void FreeImage();
  void Put(const Rect& area, int firstRow);
  void MarkRecoloured(const SoftDevice& device);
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
  SoftDevice* hooked = nullptr;              // the device whose palette steps come here
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::uint64_t presentedChanges = ~std::uint64_t{0};
  std::uint64_t presentedSteps = 0;
  std::uint64_t stepsMade = 0, stepsShown = 0;
  bool unshownSteps = false;
  Clock::time_point lastPresent{};
};

}  // namespace platform::host
