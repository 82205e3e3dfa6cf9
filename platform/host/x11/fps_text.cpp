#include "platform/host/x11/fps_text.h"

#include <X11/Xft/Xft.h>

#include <algorithm>

namespace platform::host {
namespace {
// The face and size of the stock hacks' figure; fontconfig picks the font.
constexpr const char* kXftFace = "monospace:bold:size=18";
// Without Xft: a bold core font of xfonts-base, else the server's "fixed".
constexpr const char* kCoreFont = "-misc-fixed-bold-r-normal--18-*-*-*-c-*-iso8859-1";
constexpr int kPadding = 10;
}  // namespace

// One of the two, with what drawing in it needs.
struct FpsText::Face {
  XftFont* xft = nullptr;
  XftDraw* draw = nullptr;
  XftColor white{};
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
    if (face->xft != nullptr) {
      XftColorFree(display, face->visual, face->colormap, &face->white);
      XftFontClose(display, face->xft);
    }
    if (face->core != nullptr) XFreeFont(display, face->core);
  }
  if (gc != nullptr) XFreeGC(display, gc);
}

bool FpsText::Open(Window window) {
  if (tried) return face != nullptr;
  tried = true;
  face = std::make_unique<Face>();
  XWindowAttributes attributes{};
  const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
  face->screen = known ? XScreenNumberOfScreen(attributes.screen) : DefaultScreen(display);
  if (known) face->xft = XftFontOpenName(display, face->screen, kXftFace);
  if (face->xft != nullptr) {
    face->visual = attributes.visual;
    face->colormap = attributes.colormap;
    const XRenderColor white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    if (!XftColorAllocValue(display, face->visual, face->colormap, &white, &face->white)) {
      XftFontClose(display, face->xft);
      face->xft = nullptr;
    }
  }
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
    XSetForeground(display, gc, WhitePixel(display, face->screen));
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

void FpsText::Draw(Window window, int left, int top, int height, const std::vector<std::string>& lines) {
  if (window == 0 || lines.empty() || !Open(window)) return;
  const int count = static_cast<int>(lines.size());
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Width(line));
  boxWidth = std::max(boxWidth, widest + 2 * kPadding);
  boxHeight = std::max(boxHeight, (count - 1) * face->lineHeight + face->ascent + face->descent + 2 * kPadding);
  const int boxTop = top + std::max(0, height - boxHeight);
  XSetForeground(display, gc, BlackPixel(display, face->screen));
  XFillRectangle(display, window, gc, left, boxTop, static_cast<unsigned>(boxWidth), static_cast<unsigned>(boxHeight));
  int baseline = boxTop + boxHeight - kPadding - face->descent - (count - 1) * face->lineHeight;
  for (const std::string& line : lines) {
    DrawLine(window, left + kPadding, baseline, line);
    baseline += face->lineHeight;
  }
}

}  // namespace platform::host
