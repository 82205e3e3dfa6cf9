#include "platform/host/x11/fps_text.h"

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::host {
namespace {
// The face and size of the stock hacks' figure; fontconfig picks the font.
constexpr const char* kXftFace = "monospace:bold:size=18";
// Without Xft: a bold core font of xfonts-base, else the server's "fixed".
constexpr const char* kCoreFont = "-misc-fixed-bold-r-normal--18-*-*-*-c-*-iso8859-1";
constexpr int kPadding = 10;

// A grey (0 black, 0xFFFF white) in a colormap: a shared cell, or the screen's
// own black or white where the colormap has no room for one.
unsigned long GreyPixel(::Display* display, int screen, Colormap colormap, unsigned short level, bool& owned) {
  XColor wanted{};
  wanted.red = wanted.green = wanted.blue = level;
  wanted.flags = DoRed | DoGreen | DoBlue;
  owned = XAllocColor(display, colormap, &wanted) != 0;
  if (owned) return wanted.pixel;
  return level == 0 ? BlackPixel(display, screen) : WhitePixel(display, screen);
}
}  // namespace

// One of the two, with what drawing in it needs.
struct FpsText::Face {
  XftFont* xft = nullptr;
  XftDraw* draw = nullptr;
  XftColor white{};
  unsigned long whitePixel = 0, blackPixel = 0;
  std::vector<unsigned long> owned;  // the cells allocated for the two
  Visual* visual = nullptr;
  Colormap colormap = 0;
  Window window = 0;
  int screen = 0;
  XFontStruct* core = nullptr;
  int ascent = 0, descent = 0, lineHeight = 0;
};

FpsText::FpsText(::Display* display) : display(display) {}

FpsText::~FpsText() {
  if (face != nullptr) {
    if (face->draw != nullptr) XftDrawDestroy(face->draw);
    if (face->xft != nullptr) XftFontClose(display, face->xft);
    if (face->core != nullptr) XFreeFont(display, face->core);
    if (!face->owned.empty()) {
      XFreeColors(display, face->colormap, face->owned.data(), static_cast<int>(face->owned.size()), 0);
    }
  }
  if (gc != nullptr) XFreeGC(display, gc);
}

bool FpsText::Open(Window window, const std::optional<Greys>& cells) {
  if (tried) return face != nullptr;
  tried = true;
  face = std::make_unique<Face>();
  XWindowAttributes attributes{};
  const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
  if (!known) {
    face.reset();
    return false;
  }
  face->screen = XScreenNumberOfScreen(attributes.screen);
  face->visual = attributes.visual;
  face->colormap = attributes.colormap;
  if (cells) {
    // The program's own cells: its fixed black and white, whatever the colours
    // the other cells cycle through.
    face->blackPixel = cells->black;
    face->whitePixel = cells->white;
  } else {
    for (const auto& [level, pixel] : {std::pair{0, &face->blackPixel}, std::pair{0xFFFF, &face->whitePixel}}) {
      bool owned = false;
      *pixel = GreyPixel(display, face->screen, face->colormap, static_cast<unsigned short>(level), owned);
      if (owned) face->owned.push_back(*pixel);
    }
  }
  face->white.pixel = face->whitePixel;
  face->white.color = XRenderColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // Smoothing blends through the server's idea of the colormap, which is not
  // what the program's own cells show: there the core font draws in them.
  if (!cells) face->xft = XftFontOpenName(display, face->screen, kXftFace);
  if (face->xft != nullptr) {
    face->ascent = face->xft->ascent;
    face->descent = face->xft->descent;
    face->lineHeight = face->xft->height;
  } else {
    face->core = XLoadQueryFont(display, kCoreFont);
    if (face->core == nullptr) face->core = XLoadQueryFont(display, "fixed");
    if (face->core == nullptr) {
      face.reset();
      return false;
    }
    face->ascent = face->core->ascent;
    face->descent = face->core->descent;
    face->lineHeight = face->core->ascent + face->core->descent + 4;
  }
  gc = XCreateGC(display, window, 0, nullptr);
  if (face->core != nullptr) XSetFont(display, gc, face->core->fid);
  return true;
}

int FpsText::Width(const std::string& line) const {
  if (face->core != nullptr) return XTextWidth(face->core, line.c_str(), static_cast<int>(line.size()));
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display, face->xft, reinterpret_cast<const FcChar8*>(line.c_str()), static_cast<int>(line.size()),
                     &extents);
  return extents.xOff;
}

void FpsText::DrawLine(Window window, int x, int baseline, const std::string& line) {
  if (face->core != nullptr) {
    XSetForeground(display, gc, face->whitePixel);
    XDrawString(display, window, gc, x, baseline, line.c_str(), static_cast<int>(line.size()));
    return;
  }
  // The window the figure goes to may change (a new one after a resize).
  if (face->draw == nullptr || face->window != window) {
    if (face->draw != nullptr) XftDrawDestroy(face->draw);
    face->draw = XftDrawCreate(display, window, face->visual, face->colormap);
    face->window = window;
  }
  if (face->draw == nullptr) return;
  XftDrawStringUtf8(face->draw, &face->white, face->xft, x, baseline, reinterpret_cast<const FcChar8*>(line.c_str()),
                    static_cast<int>(line.size()));
}

void FpsText::Draw(Window window, int left, int top, int height, const std::vector<std::string>& lines,
                   const std::optional<Greys>& cells) {
  if (window == 0 || lines.empty() || !Open(window, cells)) return;
  const int count = static_cast<int>(lines.size());
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Width(line));
  boxWidth = std::max(boxWidth, widest + 2 * kPadding);
  boxHeight = std::max(boxHeight, (count - 1) * face->lineHeight + face->ascent + face->descent + 2 * kPadding);
  const int boxTop = top + std::max(0, height - boxHeight);
  XSetForeground(display, gc, face->blackPixel);
  XFillRectangle(display, window, gc, left, boxTop, static_cast<unsigned>(boxWidth), static_cast<unsigned>(boxHeight));
  int baseline = boxTop + boxHeight - kPadding - face->descent - (count - 1) * face->lineHeight;
  for (const std::string& line : lines) {
    DrawLine(window, left + kPadding, baseline, line);
    baseline += face->lineHeight;
  }
}

}  // namespace platform::host
