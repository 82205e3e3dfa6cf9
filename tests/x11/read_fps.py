#!/usr/bin/env python3
"""Reads the white text lines in a part of the root window of $DISPLAY, for the
frame-rate tests: the glyphs of a fixed-width font are drawn here, by this
program, and each character cell of the screen is matched against them.

usage: read_fps.py FONT WIDTHxHEIGHT+X+Y
FONT is an Xft face ("monospace:bold:size=18"), or a core font when it is an
XLFD name (starting with "-") or "fixed". Smoothed glyphs differ at their edges
with what stands beside them, so a cell is taken as the glyph it is nearest to,
and only when it is near. Prints each line found (those beginning with "FPS:"
or "Load:"), top to bottom; exits 1 when there is none, 2 when the font or
display is missing.
"""
import ctypes
import ctypes.util
import re
import sys

CHARS = " 0123456789.:%-FPSLoad"
LABELS = ("FPS:", "Load:")
# A cell matches a glyph when their grey levels differ by at most this share of
# the glyph's own ink: smoothing leaves a little at the edges, another glyph
# differs by far more.
NEAR = 0.2


class XCharStruct(ctypes.Structure):
    _fields_ = [("lbearing", ctypes.c_short), ("rbearing", ctypes.c_short), ("width", ctypes.c_short),
                ("ascent", ctypes.c_short), ("descent", ctypes.c_short), ("attributes", ctypes.c_ushort)]


class XFontStruct(ctypes.Structure):
    _fields_ = [("ext_data", ctypes.c_void_p), ("fid", ctypes.c_ulong), ("direction", ctypes.c_uint),
                ("min_char_or_byte2", ctypes.c_uint), ("max_char_or_byte2", ctypes.c_uint),
                ("min_byte1", ctypes.c_uint), ("max_byte1", ctypes.c_uint), ("all_chars_exist", ctypes.c_int),
                ("default_char", ctypes.c_uint), ("n_properties", ctypes.c_int), ("properties", ctypes.c_void_p),
                ("min_bounds", XCharStruct), ("max_bounds", XCharStruct), ("per_char", ctypes.c_void_p),
                ("ascent", ctypes.c_int), ("descent", ctypes.c_int)]


class XftFont(ctypes.Structure):
    _fields_ = [("ascent", ctypes.c_int), ("descent", ctypes.c_int), ("height", ctypes.c_int),
                ("max_advance_width", ctypes.c_int), ("charset", ctypes.c_void_p), ("pattern", ctypes.c_void_p)]


class XGlyphInfo(ctypes.Structure):
    _fields_ = [("width", ctypes.c_ushort), ("height", ctypes.c_ushort), ("x", ctypes.c_short),
                ("y", ctypes.c_short), ("xOff", ctypes.c_short), ("yOff", ctypes.c_short)]


class XRenderColor(ctypes.Structure):
    _fields_ = [("red", ctypes.c_ushort), ("green", ctypes.c_ushort), ("blue", ctypes.c_ushort),
                ("alpha", ctypes.c_ushort)]


class XftColor(ctypes.Structure):
    _fields_ = [("pixel", ctypes.c_ulong), ("color", XRenderColor)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultVisual.restype = ctypes.c_void_p
x.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDefaultColormap.restype = ctypes.c_ulong
x.XDefaultColormap.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XLoadQueryFont.restype = ctypes.POINTER(XFontStruct)
x.XLoadQueryFont.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
x.XCreatePixmap.restype = ctypes.c_ulong
x.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCreateGC.restype = ctypes.c_void_p
x.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x.XSetFont.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x.XWhitePixel.restype = ctypes.c_ulong
x.XWhitePixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XBlackPixel.restype = ctypes.c_ulong
x.XBlackPixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint]
x.XDrawString.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                          ctypes.c_char_p, ctypes.c_int]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
ZPIXMAP = 2


def green_mask(display, root):
    """The screen's green channel, as the root window's pixels hold it (an
    image of a pixmap carries no channel masks)."""
    image = x.XGetImage(display, root, 0, 0, 1, 1, 0xFFFFFFFF, ZPIXMAP)
    return image.contents.green_mask if image else 0


def grey_levels(display, drawable, left, top, width, height, mask):
    """The grey level (the green channel, 0 to 255) of each pixel of a part of
    a drawable, as a list of rows; the figure's pixels are greys."""
    image = x.XGetImage(display, drawable, left, top, width, height, 0xFFFFFFFF, ZPIXMAP)
    if not image:
        return None
    im = image.contents
    step = im.bits_per_pixel // 8
    if step not in (2, 4) or mask == 0:
        return None
    shift = (mask & -mask).bit_length() - 1
    top_value = mask >> shift
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    rows = []
    for y in range(im.height):
        row = y * im.bytes_per_line
        rows.append([((int.from_bytes(data[row + c * step:row + (c + 1) * step], "little") & mask) >> shift) * 255
                     // top_value for c in range(im.width)])
    return rows


def draw_glyphs(display, root, font_name):
    """Each character drawn alone in a cell of its own, white on black: the
    cells' grey levels, the advance, the ascent and the cell height."""
    depth = x.XDefaultDepth(display, 0)
    if font_name.startswith("-") or font_name == "fixed":
        font_p = x.XLoadQueryFont(display, font_name.encode())
        if not font_p:
            return None
        font = font_p.contents
        advance, ascent, cell_h = font.max_bounds.width, font.ascent, font.ascent + font.descent
        pixmap = x.XCreatePixmap(display, root, advance * len(CHARS), cell_h, depth)
        gc = x.XCreateGC(display, pixmap, 0, None)
        x.XSetFont(display, gc, font.fid)
        x.XSetForeground(display, gc, x.XBlackPixel(display, 0))
        x.XFillRectangle(display, pixmap, gc, 0, 0, advance * len(CHARS), cell_h)
        x.XSetForeground(display, gc, x.XWhitePixel(display, 0))
        for i, c in enumerate(CHARS):
            x.XDrawString(display, pixmap, gc, i * advance, ascent, c.encode(), 1)
    else:
        xft = ctypes.CDLL(ctypes.util.find_library("Xft"))
        xft.XftFontOpenName.restype = ctypes.POINTER(XftFont)
        xft.XftFontOpenName.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p]
        xft.XftDrawCreate.restype = ctypes.c_void_p
        xft.XftDrawCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_ulong]
        xft.XftColorAllocValue.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XRenderColor), ctypes.POINTER(XftColor)]
        xft.XftTextExtentsUtf8.argtypes = [ctypes.c_void_p, ctypes.POINTER(XftFont), ctypes.c_char_p, ctypes.c_int,
                                           ctypes.POINTER(XGlyphInfo)]
        xft.XftDrawStringUtf8.argtypes = [ctypes.c_void_p, ctypes.POINTER(XftColor), ctypes.POINTER(XftFont),
                                          ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        font_p = xft.XftFontOpenName(display, 0, font_name.encode())
        if not font_p:
            return None
        font = font_p.contents
        extents = XGlyphInfo()
        xft.XftTextExtentsUtf8(display, font_p, b"0", 1, ctypes.byref(extents))
        advance, ascent, cell_h = extents.xOff, font.ascent, font.ascent + font.descent
        pixmap = x.XCreatePixmap(display, root, advance * len(CHARS), cell_h, depth)
        gc = x.XCreateGC(display, pixmap, 0, None)
        x.XSetForeground(display, gc, x.XBlackPixel(display, 0))
        x.XFillRectangle(display, pixmap, gc, 0, 0, advance * len(CHARS), cell_h)
        draw = xft.XftDrawCreate(display, pixmap, x.XDefaultVisual(display, 0), x.XDefaultColormap(display, 0))
        white = XftColor()
        xft.XftColorAllocValue(display, x.XDefaultVisual(display, 0), x.XDefaultColormap(display, 0),
                               ctypes.byref(XRenderColor(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF)), ctypes.byref(white))
        for i, c in enumerate(CHARS):
            xft.XftDrawStringUtf8(draw, ctypes.byref(white), font_p, i * advance, ascent, c.encode(), 1)
    drawn = grey_levels(display, pixmap, 0, 0, advance * len(CHARS), cell_h, green_mask(display, root))
    if drawn is None:
        return None
    glyphs = {c: [row[i * advance:(i + 1) * advance] for row in drawn] for i, c in enumerate(CHARS)}
    return glyphs, advance, ascent, cell_h


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    m = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[2])
    width, height, left, top = map(int, m.groups())
    display = x.XOpenDisplay(None)
    if not display:
        return 2
    root = x.XDefaultRootWindow(display)
    drawn = draw_glyphs(display, root, sys.argv[1])
    if drawn is None:
        print("no font " + sys.argv[1], file=sys.stderr)
        return 2
    glyphs, advance, ascent, cell_h = drawn
    ink = {c: sum(map(sum, g)) for c, g in glyphs.items()}
    screen = grey_levels(display, root, left, top, width, height, green_mask(display, root))
    if screen is None:
        return 2

    def nearest(cx, cy):
        """The character the cell at (cx, cy) shows, or None."""
        cell = [row[cx:cx + advance] for row in screen[cy:cy + cell_h]]
        best, best_diff = None, None
        for c, g in glyphs.items():
            diff = sum(abs(a - b) for cell_row, glyph_row in zip(cell, g) for a, b in zip(cell_row, glyph_row))
            if best_diff is None or diff < best_diff:
                best, best_diff = c, diff
        # A blank cell must be black; any other within NEAR of its glyph's ink.
        allowed = NEAR * ink[best] if ink[best] > 0 else NEAR * 255 * 4
        return best if best_diff <= allowed else None

    def read_from(cx, cy):
        text = ""
        while cx + advance <= width:
            found = nearest(cx, cy)
            if found is None:
                break
            text += found
            cx += advance
        return text.rstrip()

    # Where a label's first glyph is brightest at its top left, in the screen.
    lines = {}
    for label in LABELS:
        first = glyphs[label[0]]
        peak = max(map(max, first))
        ay, ax = min((y, xx) for y, row in enumerate(first) for xx, v in enumerate(row) if v == peak)
        for py in range(height):
            for px in range(width):
                if screen[py][px] != peak:
                    continue
                cx, cy = px - ax, py - ay
                if cx < 0 or cy < 0 or cy + cell_h > height or cx + advance * len(label) > width:
                    continue
                if any(nearest(cx + i * advance, cy) != ch for i, ch in enumerate(label)):
                    continue
                text = read_from(cx, cy)
                if text.startswith(label):
                    lines[cy] = text
                    break
            if any(text.startswith(label) for text in lines.values()):
                break
    for cy in sorted(lines):
        print(lines[cy])
    return 0 if lines else 1


if __name__ == "__main__":
    sys.exit(main())
