// What shows a software device in an X window: the shared-memory presenter
// (X11Picture), which converts the device's pixels on the processor, or the
// GL presenter (X11GlPicture), which keeps the picture in textures and looks
// the palette up on the graphics processor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Before Xlib, whose macros (None, Status) would clash with the platform's names.
#include "platform/host/device/soft_device.h"

#include <X11/Xlib.h>

namespace platform::host {

// What the presenters sent to the display, summed over the pictures shown.
struct PresenterCounts {
  std::uint64_t pictures = 0;         // pictures shown
  std::uint64_t paletteBytes = 0;     // palette colours sent (a texture, or colormap cells)
  std::uint64_t pixelBytes = 0;       // picture bytes sent (tiles of an image or a texture)
  std::uint64_t pixelsConverted = 0;  // pixels turned into screen words on the processor
};

class X11Presenter {
 public:
  virtual ~X11Presenter() = default;

  // Takes the window the pictures go to; false when nothing can be shown in it.
  virtual bool Open(Window window) = 0;
  // Lets go of everything held for the window (when it has gone, or at the end).
  virtual void Close() = 0;
  // The window's colours come from an 8-bit colormap of our own cells, so the
  // device should be a palette device whose slots those cells follow.
  virtual bool ColormapDisplay() const = 0;
  // On a colormap display, the X pixel that shows a palette slot of the
  // device (its fixed black is slot 0, its white slot 255); none elsewhere.
  virtual std::optional<unsigned long> SlotPixel(int /*slot*/) const { return std::nullopt; }
  // Where in the window the device's top-left corner is shown (a monitor's part of the root).
  virtual void SetOrigin(int x, int y) = 0;
  // The window's size changed (the presenter may count its rows from the bottom).
  virtual void WindowResized(int /*width*/, int /*height*/) {}
  // The window is cleared to black wherever it is exposed (its background),
  // so black parts of the picture need not be sent when all of it is.
  virtual void BlackBackground(bool /*black*/) {}
  // Called after each picture shown: to draw over it.
  virtual void AfterPut(std::function<void()> handler) = 0;
  // Brings the window up to date with the device: what changed, or everything.
  // True when anything was sent.
  virtual bool Present(SoftDevice& device, bool everything) = 0;
  // The presenter can show nothing more (a lost GL context): another must take over.
  virtual bool Failed() const { return false; }
  virtual const char* Name() const = 0;
  virtual const PresenterCounts& Counts() const = 0;
};

}  // namespace platform::host
