// The GL presenter against the shared-memory one, read back from a real X
// server: two devices given the same drawing and palette calls, one shown by
// each presenter in a window of its own, must show the same bytes after every
// picture. Needs a display with GLX: tests/x11/test_gl.sh runs these on Xvfb
// with Mesa's software renderer; without DISPLAY they are skipped.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None) would clash with.
#include "platform/host/x11/x11_gl_picture.h"
#include "platform/host/x11/x11_picture.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
using platform::PaletteEntry;
using platform::Rect;
using platform::host::SoftDevice;
using platform::host::X11GlPicture;
using platform::host::X11Picture;
using Kind = SoftDevice::Kind;

constexpr std::uint32_t PaletteIndex(int index) { return 0x01000000u | static_cast<std::uint32_t>(index); }
constexpr int kColours = 236;

// A palette of ramps as the builder makes them, realised on the device.
std::vector<PaletteEntry> Ramps(int shift) {
  std::vector<PaletteEntry> entries(kColours);
  for (int i = 0; i < kColours; ++i) {
    const int k = (i + shift) % kColours;
    entries[i] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k * 7),
                  platform::kPaletteReserved};
  }
  return entries;
}

class X11GlPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X display";
    gl = std::make_unique<X11GlPicture>(display);
    // Windows made by another client, as a window given by its id is.
    other = XOpenDisplay(nullptr);
    screen = DefaultScreen(display);
  }
  void TearDown() override {
    unsetenv("MIRROWEN2_TEST_GL_FAIL");
    if (display == nullptr) return;
    shm.reset();
    gl.reset();
    for (Window w : windows) XDestroyWindow(other, w);
    XSync(other, False);
    XCloseDisplay(display);
    XCloseDisplay(other);
  }

  // Side by side, never overlapping: a covered window reads back as what covers it.
  Window MakeWindow(int width, int height) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(other, screen);
    Window w = XCreateWindow(other, RootWindow(other, screen), static_cast<int>(windows.size() % 2) * 320, 0,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel, &attributes);
    windows.push_back(w);
    XMapWindow(other, w);
    XSync(other, False);
    return w;
  }

  // The window's pixels as the screen shows them: the bits of the visual's
  // channels (the rest of a 32-bit word is no part of a 24-bit screen).
  std::vector<std::uint32_t> Pixels(Window w, int width, int height) {
    XSync(display, False);
    XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (image == nullptr) return pixels;
    const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & mask));
    }
    XDestroyImage(image);
    return pixels;
  }

  // Opens both presenters on windows of the size; false (and a skip) when
  // this display has no GL for them.
  bool OpenBoth(int width, int height) {
    if (display == nullptr) return false;
    shm = std::make_unique<X11Picture>(display);
    gl = std::make_unique<X11GlPicture>(display);
    windowWidth = width;
    windowHeight = height;
    shmWindow = MakeWindow(width, height);
    glWindow = MakeWindow(width, height);
    if (!shm->Open(shmWindow)) return false;
    return gl->Open(glWindow);
  }

  // Runs the same calls on both devices, shows each through its presenter
  // and compares the windows byte for byte.
  void Both(const std::function<void(SoftDevice&)>& calls, bool everything, const std::string& what) {
    calls(shmDevice);
    calls(glDevice);
    shm->Present(shmDevice, everything);
    ASSERT_TRUE(gl->Present(glDevice, everything) || !gl->Failed()) << what << ": " << gl->Problem();
    ASSERT_FALSE(gl->Failed()) << gl->Problem();
    const std::vector<std::uint32_t> a = Pixels(shmWindow, windowWidth, windowHeight);
    const std::vector<std::uint32_t> b = Pixels(glWindow, windowWidth, windowHeight);
    ASSERT_EQ(a.size(), b.size()) << what;
    ASSERT_FALSE(a.empty()) << what;
    std::size_t differ = 0, first = a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      ++differ;
      if (first == a.size()) first = i;
    }
    ASSERT_EQ(differ, 0u) << what << ": " << differ << " pixels differ, the first at (" << first % windowWidth << ", "
                          << first / windowWidth << "): " << std::hex << a[first] << " shown by shared memory, "
                          << b[first] << " by GL";
  }

  void Recreate(int width, int height, Kind kind) {
    shmDevice = SoftDevice(width, height, kind);
    glDevice = SoftDevice(width, height, kind);
  }

  ::Display* display = nullptr;
  ::Display* other = nullptr;
  int screen = 0;
  std::vector<Window> windows;
  Window shmWindow = 0, glWindow = 0;
  int windowWidth = 0, windowHeight = 0;
  SoftDevice shmDevice{0, 0, Kind::Palette8}, glDevice{0, 0, Kind::Palette8};
  std::unique_ptr<X11Picture> shm;
  std::unique_ptr<X11GlPicture> gl;
};

// Both presenters on windows of the size, or a skip where this display has no
// GL for them.
#define OPEN_OR_SKIP(width, height) \
  if (!OpenBoth(width, height)) GTEST_SKIP() << "no GL for the window here: " << gl->Problem()

// A realised palette, random pixels of both kinds of colour, some lines.
void Paint(SoftDevice& device, int seed) {
  const std::vector<PaletteEntry> entries = Ramps(0);
  const int id = device.CreatePalette(entries.data(), kColours);
  device.SelectPalette(id);
  device.RealizePalette();
  std::mt19937 random(static_cast<unsigned>(seed));
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t value = random();
    const int x = static_cast<int>(random() % static_cast<unsigned>(device.Width()));
    const int y = static_cast<int>(random() % static_cast<unsigned>(device.Height()));
    device.SetPixel(x, y, value % 3 == 0 ? value & 0xFFFFFF : PaletteIndex(static_cast<int>(value % kColours)));
  }
  for (int i = 0; i < 40; ++i) {
    device.Line(static_cast<int>(random() % 300), static_cast<int>(random() % 200), static_cast<int>(random() % 300),
                static_cast<int>(random() % 200), PaletteIndex(i * 5));
  }
}

TEST_F(X11GlPictureTest, ShowsTheSameBytesAsSharedMemoryThroughEveryPaletteEffect) {
  OPEN_OR_SKIP(300, 200);
  for (Kind kind : {Kind::Palette8, Kind::Direct32}) {
    SCOPED_TRACE(kind == Kind::Palette8 ? "256-colour device" : "true-colour device");
    Recreate(300, 200, kind);
    Both([](SoftDevice& d) { Paint(d, 5); }, true, "the first picture");
    // Colour cycling: the palette turned one entry at a time, each step shown.
    for (int step = 1; step <= 3; ++step) {
      Both(
          [step](SoftDevice& d) {
            const std::vector<PaletteEntry> turned = Ramps(step);
            d.AnimatePalette(d.SelectedPalette(), 0, kColours, turned.data());
          },
          false, "cycling step " + std::to_string(step));
    }
    // The fade at a clearing: entry by entry to the background colour, then the fill.
    for (int i = 0; i < kColours; i += 40) {
      Both(
          [i](SoftDevice& d) {
            const PaletteEntry black{0, 0, 0, platform::kPaletteReserved};
            for (int k = i; k < std::min(kColours, i + 40); ++k) d.AnimatePalette(d.SelectedPalette(), k, 1, &black);
          },
          false, "fade from entry " + std::to_string(i));
    }
    Both([](SoftDevice& d) { d.FillRect(Rect{0, 0, d.Width(), d.Height()}, PaletteIndex(kColours - 1)); }, false,
         "the clearing's fill");
    // The morph into the next palette, ten entries a picture.
    Both([](SoftDevice& d) { Paint(d, 9); }, false, "a new drawing");
    for (int i = 0; i < kColours; i += 10) {
      Both(
          [i](SoftDevice& d) {
            const std::vector<PaletteEntry> next = Ramps(100);
            d.AnimatePalette(d.SelectedPalette(), i, 10, next.data() + i);
          },
          false, "morph at entry " + std::to_string(i));
    }
    // A wipe in direct colour: scan lines from the top, a few a picture.
    for (int y = 0; y < 200; y += 7) {
      Both(
          [y](SoftDevice& d) {
            for (int k = y; k < std::min(200, y + 7); ++k) {
              d.Line(0, k, d.Width(), k, static_cast<std::uint32_t>((k * 3) | (255 - k) << 8 | (k / 2) << 16));
            }
          },
          false, "wipe at row " + std::to_string(y));
    }
  }
}

TEST_F(X11GlPictureTest, FollowsAResizedWindowAndDrawsAtAnOrigin) {
  OPEN_OR_SKIP(200, 120);
  Recreate(200, 120, Kind::Palette8);
  Both([](SoftDevice& d) { Paint(d, 3); }, true, "before the resize");
  for (const auto& size : {std::pair{317, 211}, std::pair{90, 60}}) {
    const int w = size.first, h = size.second;
    XResizeWindow(other, shmWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XResizeWindow(other, glWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(other, False);
    windowWidth = w;
    windowHeight = h;
    gl->WindowResized(w, h);
    Both(
        [w, h](SoftDevice& d) {
          d.Resize(w, h);
          Paint(d, w);
        },
        true, "resized to " + std::to_string(w) + "x" + std::to_string(h));
  }
  // A device shown at a place of a larger window, as a monitor's part of the root.
  XResizeWindow(other, shmWindow, 160, 100);
  XResizeWindow(other, glWindow, 160, 100);
  XSync(other, False);
  windowWidth = 160;
  windowHeight = 100;
  gl->WindowResized(160, 100);
  shm->SetOrigin(30, 20);
  gl->SetOrigin(30, 20);
  // Outside the device neither presenter draws: start both black there.
  XClearWindow(other, shmWindow);
  XClearWindow(other, glWindow);
  XSync(other, False);
  Both(
      [](SoftDevice& d) {
        d.Resize(90, 60);
        Paint(d, 1);
      },
      true, "at an origin");
}

TEST_F(X11GlPictureTest, SendsOnlyThePaletteForAStepAndOnlyTheTilesDrawn) {
  OPEN_OR_SKIP(320, 160);
  Recreate(320, 160, Kind::Palette8);
  Both([](SoftDevice& d) { Paint(d, 7); }, true, "the first picture");
  const auto before = gl->Counts();
  EXPECT_EQ(before.pixelBytes, 320u * 160u);  // a byte a pixel, once
  EXPECT_EQ(before.paletteBytes, 768u);       // 256 colours of 3 bytes
  Both(
      [](SoftDevice& d) {
        const std::vector<PaletteEntry> turned = Ramps(1);
        d.AnimatePalette(d.SelectedPalette(), 0, kColours, turned.data());
      },
      false, "a step");
  const auto step = gl->Counts();
  EXPECT_EQ(step.paletteBytes - before.paletteBytes, 768u);
  EXPECT_EQ(step.pixelBytes, before.pixelBytes);
  EXPECT_EQ(step.pixelsConverted, 0u);
  // A short line inside one tile of 64 by 16 pixels: that tile alone.
  Both([](SoftDevice& d) { d.Line(70, 20, 80, 22, PaletteIndex(3)); }, false, "a short line");
  EXPECT_EQ(gl->Counts().pixelBytes - step.pixelBytes, 64u * 16u);
  EXPECT_EQ(gl->Counts().paletteBytes, step.paletteBytes);
  // The shared-memory presenter converted and sent the recoloured picture.
  EXPECT_GT(shm->Counts().pixelsConverted, 320u * 160u);
  EXPECT_EQ(shm->Counts().pixelBytes, shm->Counts().pixelsConverted * 4);
}

TEST_F(X11GlPictureTest, LeavesToSharedMemoryWhatItCannotShowAsItShouldBe) {
  if (display == nullptr) GTEST_SKIP();
  {
    // GL would draw beneath the children, where a saver draws over them.
    const Window parent = MakeWindow(60, 40);
    const Window child = XCreateSimpleWindow(other, parent, 5, 5, 20, 10, 0, 0, 0);
    XMapWindow(other, child);
    XSync(other, False);
    X11GlPicture covered(display);
    EXPECT_FALSE(covered.Open(parent));
    EXPECT_TRUE(covered.Unsuitable()) << covered.Problem();
  }
  X11GlPicture wide(display);
  if (!wide.Open(MakeWindow(40, 30))) GTEST_SKIP() << "no GL for the window here: " << wide.Problem();
  EXPECT_FALSE(wide.Unsuitable());
  // Wider than any GL texture, though not taller.
  SoftDevice device(40000, 1, Kind::Palette8);
  EXPECT_FALSE(wide.Present(device, true));
  EXPECT_TRUE(wide.Failed());
  EXPECT_NE(wide.Problem().find("largest GL texture"), std::string::npos) << wide.Problem();
}

TEST_F(X11GlPictureTest, TheTestSwitchMakesItFailAtTheStartOrAfterPictures) {
  if (display == nullptr) GTEST_SKIP();
  setenv("MIRROWEN2_TEST_GL_FAIL", "start", 1);
  {
    X11GlPicture failing(display);
    EXPECT_FALSE(failing.Open(MakeWindow(40, 30)));
    EXPECT_TRUE(failing.Failed());
    EXPECT_NE(failing.Problem().find("MIRROWEN2_TEST_GL_FAIL"), std::string::npos);
  }
  setenv("MIRROWEN2_TEST_GL_FAIL", "2", 1);
  X11GlPicture later(display);
  if (!later.Open(MakeWindow(40, 30))) GTEST_SKIP() << "no GL for the window here: " << later.Problem();
  SoftDevice device(40, 30, Kind::Direct32);
  device.SetPixel(1, 1, 0xFFFFFF);
  EXPECT_TRUE(later.Present(device, true));
  device.SetPixel(2, 2, 0xFFFFFF);
  EXPECT_TRUE(later.Present(device, false));
  EXPECT_FALSE(later.Failed());
  device.SetPixel(3, 3, 0xFFFFFF);
  EXPECT_FALSE(later.Present(device, false));
  EXPECT_TRUE(later.Failed());
}

}  // namespace
