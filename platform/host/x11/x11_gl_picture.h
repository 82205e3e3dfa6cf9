// The GL presenter: the device's picture lives in a texture (a byte a pixel
// on a palette device, the colour words on a true-colour one) that is brought
// up to date only in the tiles drawn; the 256 slot colours are a second,
// 256×1 texture sent once for each palette state shown; a fragment shader
// looks every pixel up with integer fetches (no filtering, no dithering),
// and one quad and one buffer swap show each picture. A palette step so
// costs its 768 bytes, not a conversion and a copy of the whole frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/device/soft_device.h"
#include "platform/host/x11/x11_presenter.h"

namespace platform::host {

class X11GlPicture : public X11Presenter {
 public:
  explicit X11GlPicture(::Display* display);
  ~X11GlPicture() override;
  X11GlPicture(const X11GlPicture&) = delete;
  X11GlPicture& operator=(const X11GlPicture&) = delete;

  // Whether GLX can be used at all, and whether the renderer a window gets
  // would draw on a graphics processor (without the extension that tells,
  // a renderer whose name is not one of Mesa's software ones).
  bool Open(Window window) override;
  // Why the last Open failed, or why the presenter failed since.
  const std::string& Problem() const { return problem; }
  bool Accelerated() const { return accelerated; }
  // The last Open failed because GL cannot show this window as it should be
  // shown (its children over it, a visual GL has no configuration for), not
  // because GL does not work.
  bool Unsuitable() const { return unsuitable; }
  void Close() override;
  bool ColormapDisplay() const override { return false; }
  void SetOrigin(int x, int y) override {
    originX = x;
    originY = y;
  }
  // The window's size: GL counts rows from the bottom, the device from the top.
  void WindowResized(int width, int height) override {
    windowWidth = width;
    windowHeight = height;
  }
  void AfterPut(std::function<void()> handler) override { afterPut = std::move(handler); }
  bool Present(SoftDevice& device, bool everything) override;
  bool Failed() const override { return failed; }
  const char* Name() const override { return "GL"; }
  const PresenterCounts& Counts() const override { return counts; }

 private:
  struct Gl;
  bool Fail(const std::string& why);
  bool MakeContext(Window window);
  bool MakeProgram();
  bool FitTextures(const SoftDevice& device);
  void SendTiles(SoftDevice& device, bool everything);
  void SendPalette(const SoftDevice& device, bool everything);
  void DrawQuad(const SoftDevice& device);
  bool CheckHealth();

  ::Display* display;
  Gl* gl = nullptr;
  Window window = 0;
  int originX = 0, originY = 0;
  int windowWidth = 0, windowHeight = 0;
  std::function<void()> afterPut;
  std::string problem;
  bool accelerated = false;
  bool failed = false;
  bool unsuitable = false;
  // A test switch (MIRROWEN2_TEST_GL_FAIL): fail at the start, or as if the
  // context were lost after this many pictures; -1 for never.
  long failAfter = -1;
  std::vector<std::uint8_t> tiles;
  std::vector<std::uint8_t> paletteBytes;  // the slot colours the texture holds
  PresenterCounts counts;
};

}  // namespace platform::host
