// What an X window shows of a software device, read back from a real X
// server. Needs a display: tests/x11/test_depth.sh runs these on Xvfb at each
// depth; without DISPLAY they are skipped.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None) would clash with.
#include "platform/host/x11/x11_picture.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
using platform::PaletteEntry;
using platform::host::SoftDevice;
using platform::host::X11Picture;
using Kind = SoftDevice::Kind;

constexpr int kWidth = 37, kHeight = 23;
constexpr std::uint32_t PaletteIndex(int index) { return 0x01000000u | static_cast<std::uint32_t>(index); }

// Random pixels in plain colours and in entries of a realised palette.
int Paint(SoftDevice& device) {
  std::vector<PaletteEntry> entries(236);
  for (int i = 0; i < 236; ++i) {
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7),
                  platform::kPaletteReserved};
  }
  const int id = device.CreatePalette(entries.data(), 236);
  device.SelectPalette(id);
  device.RealizePalette();
  std::mt19937 random(11);
  for (int y = 0; y < device.Height(); ++y) {
    for (int x = 0; x < device.Width(); ++x) {
      const std::uint32_t value = random();
      device.SetPixel(x, y, value % 3 == 0 ? PaletteIndex(static_cast<int>(value % 236)) : value & 0xFFFFFF);
    }
  }
  return id;
}

// A channel of n bits shows 8-bit value v as the nearest of its 2^n levels.
unsigned Level(unsigned v, unsigned top) { return (v * top + 127) / 255; }

class X11PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X display";
    screen = DefaultScreen(display);
  }
  void TearDown() override {
    if (display == nullptr) return;
    for (Window w : windows) XDestroyWindow(display, w);
    XCloseDisplay(display);
  }

  // A mapped window of the visual, with a colormap of its own (AllocNone).
  Window MakeWindow(const XVisualInfo& info) {
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone);
    Window w = XCreateWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, info.depth, InputOutput,
                             info.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    windows.push_back(w);
    XMapWindow(display, w);
    XSync(display, False);
    return w;
  }

  // The colour the screen shows at a pixel, each channel as a level of the
  // visual's channel width (8 bits on a colormap visual).
  struct Shown {
    unsigned red, green, blue;
  };
  std::vector<Shown> ReadBack(Window w, const XVisualInfo& info) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, w, &attributes);
    XImage* image = XGetImage(display, w, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    std::vector<Shown> shown;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        if (info.c_class == TrueColor) {
          auto channel = [pixel](unsigned long mask) {
            return static_cast<unsigned>((pixel & mask) >> std::countr_zero(mask));
          };
          shown.push_back({channel(info.red_mask), channel(info.green_mask), channel(info.blue_mask)});
          continue;
        }
        XColor color{};
        color.pixel = pixel;
        XQueryColors(display, attributes.colormap, &color, 1);
        auto level = [](unsigned short value, unsigned long mask) {
          const unsigned top = info_top(mask);
          return (static_cast<unsigned>(value) * top + 32767) / 65535;
        };
        const bool direct = info.c_class == DirectColor;
        shown.push_back({level(color.red, direct ? info.red_mask : 0xFF), level(color.green, direct ? info.green_mask : 0xFF),
                         level(color.blue, direct ? info.blue_mask : 0xFF)});
      }
    }
    XDestroyImage(image);
    return shown;
  }
  static unsigned info_top(unsigned long mask) { return static_cast<unsigned>(mask >> std::countr_zero(mask)); }

  void ExpectShows(const SoftDevice& device, Window w, const XVisualInfo& info) {
    const bool colormap = info.c_class == PseudoColor;
    const unsigned rt = colormap ? 255 : info_top(info.red_mask), gt = colormap ? 255 : info_top(info.green_mask),
                   bt = colormap ? 255 : info_top(info.blue_mask);
    const std::vector<Shown> shown = ReadBack(w, info);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const SoftDevice::Rgb want = device.PixelColor(x, y);
        const Shown& got = shown[static_cast<std::size_t>(y) * kWidth + x];
        ASSERT_EQ(got.red, Level(want.red, rt)) << "red at " << x << ", " << y;
        ASSERT_EQ(got.green, Level(want.green, gt)) << "green at " << x << ", " << y;
        ASSERT_EQ(got.blue, Level(want.blue, bt)) << "blue at " << x << ", " << y;
      }
    }
  }

  // The visuals of the screen's default depth the picture must work on.
  std::vector<XVisualInfo> UsableVisuals() {
    std::vector<XVisualInfo> found;
    const int depth = DefaultDepth(display, screen);
    for (int visualClass : {TrueColor, DirectColor, PseudoColor}) {
      XVisualInfo info;
      if (XMatchVisualInfo(display, screen, depth, visualClass, &info)) found.push_back(info);
    }
    return found;
  }

  ::Display* display = nullptr;
  int screen = 0;
  std::vector<Window> windows;
};

TEST_F(X11PictureTest, ShowsTheDevicesColoursOnEveryVisual) {
  const std::vector<XVisualInfo> visuals = UsableVisuals();
  ASSERT_FALSE(visuals.empty()) << "the display offers no visual to draw on";
  for (const XVisualInfo& info : visuals) {
    for (Kind kind : {Kind::Palette8, Kind::Direct32}) {
      // A colormap display shows palette devices; the runner makes every device one there.
      if (info.c_class == PseudoColor && kind == Kind::Direct32) continue;
      SCOPED_TRACE("visual class " + std::to_string(info.c_class) + ", depth " + std::to_string(info.depth) +
                   (kind == Kind::Palette8 ? ", palette device" : ", true-colour device"));
      SoftDevice device(kWidth, kHeight, kind);
      Paint(device);
      const Window w = MakeWindow(info);
      X11Picture picture(display);
      ASSERT_TRUE(picture.Open(w));
      EXPECT_EQ(picture.ColormapDisplay(), info.c_class == PseudoColor);
      picture.Present(device, true);
      ExpectShows(device, w, info);
    }
  }
}

TEST_F(X11PictureTest, PaletteAnimationReachesTheScreenAtOnce) {
  for (const XVisualInfo& info : UsableVisuals()) {
    SCOPED_TRACE("visual class " + std::to_string(info.c_class));
    SoftDevice device(kWidth, kHeight, Kind::Palette8);
    const int id = Paint(device);
    const Window w = MakeWindow(info);
    X11Picture picture(display);
    ASSERT_TRUE(picture.Open(w));
    picture.Present(device, true);
    XImage* before = XGetImage(display, w, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    // Two steps, the way colour cycling makes them, each presented as it comes.
    for (int step = 1; step <= 2; ++step) {
      std::vector<PaletteEntry> turned(236);
      for (int i = 0; i < 236; ++i) {
        turned[i] = {static_cast<std::uint8_t>(i + 40 * step), static_cast<std::uint8_t>(i * 3),
                     static_cast<std::uint8_t>(200 - i), platform::kPaletteReserved};
      }
      device.AnimatePalette(id, 0, 236, turned.data());
      picture.Present(device, false);
      ExpectShows(device, w, info);
    }
    // The whole picture, then one picture for each step.
    EXPECT_EQ(picture.Counts().pictures, 3u);
    if (info.c_class == PseudoColor) {
      // The server recolours: the pixels themselves stay what they were.
      XImage* after = XGetImage(display, w, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(XGetPixel(after, x, y), XGetPixel(before, x, y));
      }
      XDestroyImage(after);
    }
    XDestroyImage(before);
  }
}

TEST_F(X11PictureTest, ANewBlackWindowIsSentOnlyWhatIsNotBlack) {
  XVisualInfo info;
  if (!XMatchVisualInfo(display, screen, DefaultDepth(display, screen), TrueColor, &info)) GTEST_SKIP();
  for (Kind kind : {Kind::Palette8, Kind::Direct32}) {
    SCOPED_TRACE(kind == Kind::Palette8 ? "palette device" : "true-colour device");
    {
      // Nothing drawn yet: a new black window is sent nothing.
      SoftDevice blank(kWidth, kHeight, kind);
      const Window w = MakeWindow(info);
      X11Picture picture(display);
      picture.BlackBackground(true);
      ASSERT_TRUE(picture.Open(w));
      picture.Present(blank, true);
      EXPECT_EQ(picture.Counts().pixelsConverted, 0u);
      ExpectShows(blank, w, info);
    }
    // Tiles of 64 by 16: the window is two tiles, rows 0-15 and 16-22.
    SoftDevice device(kWidth, kHeight, kind);
    device.SetPixel(5, 5, 0xFFFFFF);
    const Window w = MakeWindow(info);  // black where it is exposed
    X11Picture picture(display);
    picture.BlackBackground(true);
    ASSERT_TRUE(picture.Open(w));
    picture.Present(device, true);
    EXPECT_EQ(picture.Counts().pixelsConverted, std::uint64_t{kWidth} * 16);
    ExpectShows(device, w, info);
    // Drawn black over what was sent: that tile goes again; the other never
    // held anything but black, which the screen shows already.
    device.FillRect(platform::Rect{0, 0, kWidth, kHeight}, 0);
    picture.Present(device, true);
    EXPECT_EQ(picture.Counts().pixelsConverted, std::uint64_t{kWidth} * 16 * 2);
    ExpectShows(device, w, info);
    // Drawing in the tile never sent: it goes, and stays counted as sent.
    device.SetPixel(3, 20, 0x123456);
    picture.Present(device, true);
    ExpectShows(device, w, info);
    // A new, blank surface where a picture shows (the display kind switched):
    // what was sent goes black again.
    SoftDevice fresh(kWidth, kHeight, kind);
    picture.Present(fresh, true);
    ExpectShows(fresh, w, info);
    picture.Present(device, true);
    ExpectShows(device, w, info);
    device.FillRect(platform::Rect{0, 0, kWidth, kHeight}, 0);
    picture.Present(device, true);
    ExpectShows(device, w, info);
  }
}

TEST_F(X11PictureTest, RefusesWindowsThatCannotShowColours) {
  XSetWindowAttributes attributes{};
  Window inputOnly = XCreateWindow(display, RootWindow(display, screen), 0, 0, 10, 10, 0, 0, InputOnly,
                                   CopyFromParent, 0, &attributes);
  windows.push_back(inputOnly);
  X11Picture picture(display);
  EXPECT_FALSE(picture.Open(inputOnly));
  XVisualInfo gray;
  if (XMatchVisualInfo(display, screen, DefaultDepth(display, screen), StaticGray, &gray)) {
    EXPECT_FALSE(picture.Open(MakeWindow(gray)));
  }
}

}  // namespace
