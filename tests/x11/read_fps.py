#!/usr/bin/env python3
"""Reads the white text lines in a part of the root window of $DISPLAY, for the
frame-rate tests: the glyphs of a fixed-width core font are drawn here, by this
program, and each character cell of the screen is matched against them.

usage: read_fps.py FONT WIDTHxHEIGHT+X+Y
Prints each line found (those beginning with "FPS:" or "Load:"), top to
bottom; exits 1 when there is none, 2 when the font or display is missing.
"""
import ctypes
import ctypes.util
import re
import sys

CHARS = " 0123456789.:%-FPSLoad"
LABELS = ("FPS:", "Load:")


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


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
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


def white_mask(display, drawable, left, top, width, height, white):
    """The white pixels of a part of a drawable, as a set of (x, y)."""
    image = x.XGetImage(display, drawable, left, top, width, height, 0xFFFFFFFF, ZPIXMAP)
    if not image:
        return None
    im = image.contents
    step = im.bits_per_pixel // 8
    if step not in (1, 2, 4):
        return None
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    mask = set()
    for y in range(im.height):
        row = y * im.bytes_per_line
        for col in range(im.width):
            at = row + col * step
            if int.from_bytes(data[at:at + step], "little") == white:
                mask.add((col, y))
    return mask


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
    font_p = x.XLoadQueryFont(display, sys.argv[1].encode())
    if not font_p:
        print("no font " + sys.argv[1], file=sys.stderr)
        return 2
    font = font_p.contents
    advance, ascent, cell_h = font.max_bounds.width, font.ascent, font.ascent + font.descent
    white = x.XWhitePixel(display, 0)

    # Each character's pixels in its cell, drawn by this program.
    depth = x.XDefaultDepth(display, 0)
    pixmap = x.XCreatePixmap(display, root, advance * len(CHARS), cell_h, depth)
    gc = x.XCreateGC(display, pixmap, 0, None)
    x.XSetFont(display, gc, font.fid)
    x.XSetForeground(display, gc, x.XBlackPixel(display, 0))
    x.XFillRectangle(display, pixmap, gc, 0, 0, advance * len(CHARS), cell_h)
    x.XSetForeground(display, gc, white)
    for i, c in enumerate(CHARS):
        x.XDrawString(display, pixmap, gc, i * advance, ascent, c.encode(), 1)
    drawn = white_mask(display, pixmap, 0, 0, advance * len(CHARS), cell_h, white)
    glyphs = {}
    for i, c in enumerate(CHARS):
        glyphs[c] = frozenset((px - i * advance, py) for px, py in drawn if i * advance <= px < (i + 1) * advance)

    screen = white_mask(display, root, left, top, width, height, white)
    if screen is None:
        return 2

    def cell(cx, cy):
        return frozenset((px - cx, py - cy) for px in range(cx, cx + advance) for py in range(cy, cy + cell_h)
                         if (px, py) in screen)

    def read_from(cx, cy):
        text = ""
        while cx + advance <= width:
            pixels = cell(cx, cy)
            found = [c for c, g in glyphs.items() if g == pixels]
            if not found:
                break
            text += found[0]
            cx += advance
        return text.rstrip()

    lines = {}
    for label in LABELS:
        first = glyphs[label[0]]
        anchor = min(first, key=lambda p: (p[1], p[0]))
        for px, py in sorted(screen, key=lambda p: (p[1], p[0])):
            cx, cy = px - anchor[0], py - anchor[1]
            if cx < 0 or cy < 0 or cy + cell_h > height:
                continue
            text = read_from(cx, cy)
            if text.startswith(label):
                lines[cy] = text
                break
    for cy in sorted(lines):
        print(lines[cy])
    return 0 if lines else 1


if __name__ == "__main__":
    sys.exit(main())
