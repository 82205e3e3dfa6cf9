#include "platform/host/x11/x11_picture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>

namespace platform::host {
namespace {
// Set by the error handler the screen installs; a refused shared-memory
// attach shows here. Xlib reports errors through one global hook.
int errorsSeen = 0;
int (*previousHandler)(::Display*, XErrorEvent*) = nullptr;
int CountErrors(::Display* display, XErrorEvent* event) {
  ++errorsSeen;
  return previousHandler != nullptr ? previousHandler(display, event) : 0;
}

const char* ClassName(int visualClass) {
  switch (visualClass) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
  }
}

int BitsPerPixel(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

XColor ColorOf(unsigned long pixel, SoftDevice::Rgb rgb) {
  XColor color{};
  color.pixel = pixel;
  color.red = static_cast<unsigned short>(rgb.red * 257);
  color.green = static_cast<unsigned short>(rgb.green * 257);
  color.blue = static_cast<unsigned short>(rgb.blue * 257);
  color.flags = DoRed | DoGreen | DoBlue;
  return color;
}

int DistanceSquared(SoftDevice::Rgb a, SoftDevice::Rgb b) {
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}
}  // namespace

X11Picture::X11Picture(::Display* display) : display(display) {}

X11Picture::~X11Picture() { Close(); }

bool X11Picture::Open(Window target) {
  Close();
  XWindowAttributes attributes;
  if (display == nullptr || !XGetWindowAttributes(display, target, &attributes)) return false;
  if (attributes.c_class == InputOnly) {
    std::fprintf(stderr, "mirrowen2: window 0x%lx takes input only: there is nothing to draw in\n", target);
    return false;
  }
  window = target;
  if (!ReadVisual(attributes)) {
    window = 0;
    return false;
  }
  gc = XCreateGC(display, window, 0, nullptr);
  everSent.clear();
  // Draw over whatever children the window has, as a saver should.
  XSetSubwindowMode(display, gc, IncludeInferiors);
  return true;
}

bool X11Picture::ReadVisual(const XWindowAttributes& attributes) {
  visual = attributes.visual;
  depth = attributes.depth;
  colormap = attributes.colormap;
  const int visualClass = visual->c_class;
  const int bits = BitsPerPixel(display, depth);
  const bool packable = bits == 8 || bits == 16 || bits == 24 || bits == 32;
  bool usable = false;
  if (packable && (visualClass == TrueColor || visualClass == DirectColor)) {
    format = PackedFormat(static_cast<std::uint32_t>(visual->red_mask), static_cast<std::uint32_t>(visual->green_mask),
                          static_cast<std::uint32_t>(visual->blue_mask), bits / 8);
    usable = visualClass == TrueColor || SetUpDirectColormap();
  } else if (packable && visualClass == PseudoColor && depth == 8 && visual->map_entries >= 256) {
    format = PackedFormat(0, 0, 0, bits / 8);
    colormapDisplay = SetUpCells();
    usable = colormapDisplay;
  }
  if (!usable) {
    std::fprintf(stderr,
                 "mirrowen2: window 0x%lx has a visual that cannot show the picture's colours (%s, depth %d); "
                 "TrueColor, DirectColor or 8-bit PseudoColor is needed\n",
                 window, ClassName(visualClass), depth);
  }
  return usable;
}

// A direct-colour visual looks each channel up in the colormap. When the
// window's colormap holds straight ramps it draws as true colour; otherwise
// the window gets a colormap of its own with straight ramps.
bool X11Picture::SetUpDirectColormap() {
  const auto channelSize = [](unsigned long mask) { return mask == 0 ? 0 : (mask >> std::countr_zero(mask)) + 1; };
  const unsigned long size =
      std::max({channelSize(visual->red_mask), channelSize(visual->green_mask), channelSize(visual->blue_mask)});
  const auto at = [](unsigned long i, unsigned long mask) {
    if (mask == 0) return 0ul;
    const unsigned long top = mask >> std::countr_zero(mask);
    return (std::min(i, top) << std::countr_zero(mask)) & mask;
  };
  const auto level = [](unsigned long i, unsigned long mask) {
    if (mask == 0) return 0ul;
    const unsigned long top = mask >> std::countr_zero(mask);
    return std::min(i, top) * 65535 / std::max(top, 1ul);
  };
  std::vector<XColor> ramp(size);
  for (unsigned long i = 0; i < size; ++i) {
    ramp[i].pixel = at(i, visual->red_mask) | at(i, visual->green_mask) | at(i, visual->blue_mask);
  }
  XQueryColors(display, colormap, ramp.data(), static_cast<int>(size));
  bool straight = true;
  for (unsigned long i = 0; i < size && straight; ++i) {
    const auto near = [](unsigned short value, unsigned long wanted) {
      return std::abs(static_cast<long>(value) - static_cast<long>(wanted)) <= 257;
    };
    straight = near(ramp[i].red, level(i, visual->red_mask)) && near(ramp[i].green, level(i, visual->green_mask)) &&
               near(ramp[i].blue, level(i, visual->blue_mask));
  }
  if (straight) return true;
  colormap = XCreateColormap(display, window, visual, AllocAll);
  ownColormap = true;
  for (unsigned long i = 0; i < size; ++i) {
    ramp[i].red = static_cast<unsigned short>(level(i, visual->red_mask));
    ramp[i].green = static_cast<unsigned short>(level(i, visual->green_mask));
    ramp[i].blue = static_cast<unsigned short>(level(i, visual->blue_mask));
    ramp[i].flags = DoRed | DoGreen | DoBlue;
  }
  XStoreColors(display, colormap, ramp.data(), static_cast<int>(size));
  XSetWindowColormap(display, window, colormap);
  // Without a window manager nobody else installs it; a saver may.
  XInstallColormap(display, colormap);
  return true;
}

// The device's 256 slots in the X colormap: the static colours shared with
// other programs, the free slots in cells of our own that palette animation
// rewrites. When the window's colormap has no room, a colormap of its own.
bool X11Picture::SetUpCells() {
  const SoftDevice defaults(0, 0, SoftDevice::Kind::Palette8);
  const auto& slots = defaults.SlotColors();
  bool room = true;
  for (int slot = 0; slot < SoftDevice::kSystemSlots && room; ++slot) {
    if (slot == SoftDevice::kFirstFreeSlot) {
      std::array<unsigned long, SoftDevice::kFreeSlots> free{};
      room = XAllocColorCells(display, colormap, False, nullptr, 0, free.data(), SoftDevice::kFreeSlots) != 0;
      if (!room) break;
      for (int i = 0; i < SoftDevice::kFreeSlots; ++i) {
        cells[slot + i] = static_cast<std::uint32_t>(free[i]);
        writable[slot + i] = true;
        allocated.push_back(free[i]);
      }
      slot += SoftDevice::kFreeSlots - 1;
      continue;
    }
    XColor color = ColorOf(0, slots[slot]);
    room = XAllocColor(display, colormap, &color) != 0;
    if (room) {
      cells[slot] = static_cast<std::uint32_t>(color.pixel);
      writable[slot] = false;
      stored[slot] = slots[slot];
      allocated.push_back(color.pixel);
    }
  }
  if (!room) {
    if (!allocated.empty()) XFreeColors(display, colormap, allocated.data(), static_cast<int>(allocated.size()), 0);
    allocated.clear();
    colormap = XCreateColormap(display, window, visual, AllocAll);
    ownColormap = true;
    for (int slot = 0; slot < SoftDevice::kSystemSlots; ++slot) {
      cells[slot] = static_cast<std::uint32_t>(slot);
      writable[slot] = true;
    }
    XSetWindowColormap(display, window, colormap);
    XInstallColormap(display, colormap);
  }
  cellsStored = false;
  cubeMade = false;
  return true;
}

// Writes the slot colours that differ from what the cells hold: the palette
// animation itself, done by the server's colormap.
bool X11Picture::StoreCells(const SoftDevice& device, bool all) {
  const auto& slots = device.SlotColors();
  std::vector<XColor> changes;
  for (int slot = 0; slot < SoftDevice::kSystemSlots; ++slot) {
    if (!writable[slot] || (!all && stored[slot] == slots[slot])) continue;
    changes.push_back(ColorOf(cells[slot], slots[slot]));
    stored[slot] = slots[slot];
  }
  if (!changes.empty()) XStoreColors(display, colormap, changes.data(), static_cast<int>(changes.size()));
  // Each cell goes to the server as a colour item of 12 bytes.
  counts.paletteBytes += changes.size() * 12;
  cellsStored = true;
  return !changes.empty();
}

void X11Picture::Close() {
  FreeImage();
  if (display == nullptr) return;
  if (gc != nullptr) XFreeGC(display, gc);
  gc = nullptr;
  if (window != 0 && !allocated.empty()) {
    XFreeColors(display, colormap, allocated.data(), static_cast<int>(allocated.size()), 0);
  }
  allocated.clear();
  if (ownColormap) XFreeColormap(display, colormap);
  ownColormap = false;
  colormap = 0;
  colormapDisplay = false;
  cellsStored = false;
  cubeMade = false;
  window = 0;
}

void X11Picture::FreeImage() {
  if (image == nullptr) return;
  if (shared) {
    XShmDetach(display, &segment);
    XSync(display, False);
    shmdt(segment.shmaddr);
  }
  image->data = nullptr;  // never Xlib's to free
  XDestroyImage(image);
  image = nullptr;
  shared = false;
  memory.clear();
  memory.shrink_to_fit();
}

// An image of the device's size: in shared memory where the server offers it,
// else in our own memory sent with each put.
bool X11Picture::MakeImage(int w, int h) {
  FreeImage();
  const auto width = static_cast<unsigned>(w), height = static_cast<unsigned>(h);
  if (XShmQueryExtension(display)) {
    XImage* made = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment, width,
                                   height);
    if (made != nullptr) {
      segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(made->bytes_per_line) * height, IPC_CREAT | 0600);
      if (segment.shmid >= 0) {
        segment.shmaddr = made->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        previousHandler = XSetErrorHandler(CountErrors);
        const int before = errorsSeen;
        const bool attached = made->data != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment);
        XSync(display, False);
        XSetErrorHandler(previousHandler);
        shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        if (attached && errorsSeen == before) {
          image = made;
          shared = true;
          return true;
        }
        if (made->data != reinterpret_cast<char*>(-1)) shmdt(made->data);
      }
      made->data = nullptr;
      XDestroyImage(made);
    }
  }
  image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, width, height, 32, 0);
  if (image == nullptr) throw std::bad_alloc();  // the runner says so and ends
  // Our own memory is written in this machine's order; Xlib reorders it on the way.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  memory.assign(static_cast<std::size_t>(image->bytes_per_line) * height, 0);
  image->data = reinterpret_cast<char*>(memory.data());
  return true;
}

void X11Picture::Put(const Rect& area, int firstRow) {
  const int x = area.left, y = area.top;
  const auto w = static_cast<unsigned>(area.right - area.left), h = static_cast<unsigned>(area.bottom - area.top);
  if (shared) {
    XShmPutImage(display, window, gc, image, x, y - firstRow, x + originX, y + originY, w, h, False);
  } else {
    XPutImage(display, window, gc, image, x, y - firstRow, x + originX, y + originY, w, h);
  }
}

// Marks the tiles holding a pixel of a slot whose colour changed since the
// screen last showed it: after a step of colour cycling, the pixels drawn in
// the cycling part of the palette, and the background only when it cycles too.
void X11Picture::MarkRecoloured(const SoftDevice& device) {
  const auto& slots = device.SlotColors();
  int low = SoftDevice::kSystemSlots, high = -1;
  for (int slot = 0; slot < SoftDevice::kSystemSlots; ++slot) {
    if (slots[slot] == shown[slot]) continue;
    low = std::min(low, slot);
    high = slot;
  }
  shown = slots;
  if (high < 0) return;
  // The changed slots as one range: cycling moves a run of them, and a range
  // test runs on many bytes at once.
  const auto first = static_cast<std::uint8_t>(low), span = static_cast<std::uint8_t>(high - low);
  const int w = device.Width(), h = device.Height(), across = device.TilesAcross();
  const std::uint8_t* pixels = device.Slots();
  for (int ty = 0; ty < device.TilesDown(); ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      std::uint8_t& tile = tiles[static_cast<std::size_t>(ty) * across + tx];
      if (tile != 0) continue;
      const int left = tx * SoftDevice::kTileWidth, right = std::min(w, left + SoftDevice::kTileWidth);
      const int top = ty * SoftDevice::kTileHeight, bottom = std::min(h, top + SoftDevice::kTileHeight);
      bool hit = false;
      for (int y = top; y < bottom && !hit; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * w;
        std::uint8_t any = 0;
        for (int x = left; x < right; ++x) any |= static_cast<std::uint8_t>(row[x] - first) <= span;
        hit = any != 0;
      }
      tile = hit ? 1 : 0;
    }
  }
}

// The band's image, made again when the device's width or the band changed
// (and then every tile goes, into the new image).
bool X11Picture::FitImage(int w, int bandRows) {
  if (image != nullptr && image->width == w && image->height == bandRows) return true;
  return MakeImage(w, bandRows);
}

// A true-colour device on a colormap display shows through a 3-3-2 cube of
// the nearest cells.
void X11Picture::MakeCube() {
  for (std::uint32_t i = 0; i < 256; ++i) {
    const SoftDevice::Rgb want{static_cast<std::uint8_t>((i >> 5) * 255 / 7),
                               static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7),
                               static_cast<std::uint8_t>((i & 3) * 255 / 3)};
    int best = 0;
    for (int slot = 1; slot < SoftDevice::kSystemSlots; ++slot) {
      if (DistanceSquared(stored[slot], want) < DistanceSquared(stored[best], want)) best = slot;
    }
    cube[i] = cells[best];
  }
  for (std::uint32_t v = 0; v < 256; ++v) {
    format.red[v] = (v >> 5) << 5;
    format.green[v] = (v >> 5) << 2;
    format.blue[v] = v >> 6;
  }
  format.cells = cube;
  cubeMade = true;
}

// On a colormap display the server recolours every pixel itself: only drawing
// needs sending, except for a true-colour device whose colours moved.
bool X11Picture::FollowCells(const SoftDevice& device, bool paletteChanged) {
  const bool cellsChanged = StoreCells(device, !cellsStored);
  if (device.GetKind() == SoftDevice::Kind::Palette8) {
    format.cells = cells;
    cubeMade = false;
    return false;
  }
  // Worked out again only when the cells change.
  if (cellsChanged || !cubeMade) MakeCube();
  return paletteChanged;
}

// A black tile never sent shows what the window's black background shows
// (an exposure clears to it too): the first picture of a new window, mostly
// such tiles, goes out at once, even on a monitor of 8K. A tile once sent may
// still show other colours, and is sent whatever it holds.
void X11Picture::UnmarkBlackTiles(const SoftDevice& device) {
  const bool slots = device.GetKind() == SoftDevice::Kind::Palette8;
  if (slots && !(device.SlotColors()[0] == SoftDevice::Rgb{})) return;
  // Black everywhere, and best not read (see Blank).
  if (device.Blank()) {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      if (everSent[i] == 0) tiles[i] = 0;
    }
    return;
  }
  const int w = device.Width(), h = device.Height(), across = device.TilesAcross();
  for (int ty = 0; ty < device.TilesDown(); ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      if (everSent[static_cast<std::size_t>(ty) * across + tx] != 0) continue;
      const int left = tx * SoftDevice::kTileWidth, right = std::min(w, left + SoftDevice::kTileWidth);
      const int top = ty * SoftDevice::kTileHeight, bottom = std::min(h, top + SoftDevice::kTileHeight);
      std::uint32_t any = 0;
      for (int y = top; y < bottom && any == 0; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * w;
        if (slots) {
          for (int x = left; x < right; ++x) any |= device.Slots()[row + x];
        } else {
          for (int x = left; x < right; ++x) any |= device.Words()[row + x];
        }
      }
      if (any == 0) tiles[static_cast<std::size_t>(ty) * across + tx] = 0;
    }
  }
}

// Band by band: the marked tiles converted into the band's image, then each
// run of them along a row of tiles sent as one piece.
bool X11Picture::SendTiles(const SoftDevice& device) {
  const int w = device.Width(), h = device.Height();
  const int bandRows = image->height;
  const int across = device.TilesAcross(), down = device.TilesDown();
  auto* dest = reinterpret_cast<std::uint8_t*>(image->data);
  bool sent = false;
  for (int bandTop = 0; bandTop < h; bandTop += bandRows) {
    bool inBand = false;
    for (int ty = bandTop / SoftDevice::kTileHeight; ty < down && ty * SoftDevice::kTileHeight < bandTop + bandRows;
         ++ty) {
      const std::uint8_t* row = tiles.data() + static_cast<std::ptrdiff_t>(ty) * across;
      for (int tx = 0; tx < across;) {
        if (row[tx] == 0) {
          ++tx;
          continue;
        }
        int end = tx;
        while (end < across && row[end] != 0) ++end;
        const Rect run{tx * SoftDevice::kTileWidth, ty * SoftDevice::kTileHeight,
                       std::min(w, end * SoftDevice::kTileWidth), std::min(h, (ty + 1) * SoftDevice::kTileHeight)};
        ConvertToScreen(device, run, format, dest, image->bytes_per_line, bandTop);
        Put(run, bandTop);
        const auto pixels = static_cast<std::uint64_t>(run.right - run.left) * (run.bottom - run.top);
        counts.pixelsConverted += pixels;
        counts.pixelBytes += pixels * static_cast<std::uint64_t>(format.bytesPerPixel);
        inBand = true;
        tx = end;
      }
    }
    // The next band must not be written into the image while the server reads it.
    if (inBand && shared) XSync(display, False);
    sent = sent || inBand;
  }
  return sent;
}

bool X11Picture::Present(SoftDevice& device, bool everything) {
  if (gc == nullptr) return false;
  const int w = device.Width(), h = device.Height();
  if (w <= 0 || h <= 0) return false;
  // The picture goes to the server a band of rows at a time, through one
  // image of that band: a whole frame's image would double the memory.
  const bool imageKept = image != nullptr && image->width == w && image->height == std::min(h, kBandRows);
  if (!FitImage(w, std::min(h, kBandRows))) return false;
  everything = everything || !imageKept;
  format.swapBytes = image->byte_order != (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);

  const bool paletteDevice = device.GetKind() == SoftDevice::Kind::Palette8;
  device.TakeChangedArea(tiles);
  // A new window has shown nothing of ours; after a change of the tiles'
  // grid every tile counts as sent.
  if (everSent.size() != tiles.size() || everSentAcross != device.TilesAcross()) {
    everSent.assign(tiles.size(), everSent.empty() ? 0 : 1);
    everSentAcross = device.TilesAcross();
  }
  const bool paletteChanged = device.TakePaletteChanged();
  const std::uint64_t paletteBytesBefore = counts.paletteBytes;
  if (colormapDisplay) {
    everything = FollowCells(device, paletteChanged) || everything;
  } else if (paletteDevice && !everything) {
    MarkRecoloured(device);
  }
  if (everything) {
    std::fill(tiles.begin(), tiles.end(), 1);
    if (paletteDevice) shown = device.SlotColors();
    if (blackBackground && !colormapDisplay) UnmarkBlackTiles(device);
  }
  const bool sent = SendTiles(device);
  for (std::size_t i = 0; i < tiles.size(); ++i) everSent[i] |= tiles[i];
  if (!shared || (colormapDisplay && !sent)) XFlush(display);
  // Every slot whose colour changed was in a tile sent (or in a cell stored):
  // the latest palette state is on the screen.
  if (sent || counts.paletteBytes != paletteBytesBefore) ++counts.pictures;
  if (sent && afterPut) afterPut();
  return sent;
}

}  // namespace platform::host
