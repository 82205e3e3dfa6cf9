#!/usr/bin/env python3
"""Writes the program's icon: a small kaleidoscope of coloured lines on black.

A few line segments in one wedge are mirrored and turned six times about the
centre, in colours from a smooth ramp, as the saver draws its pictures. Each
size is drawn on its own (lines about a pixel wide at 16, thicker above), so
the small sizes stay sharp. Sizes 16, 24, 32 and 48 are 32-bit bitmaps with
their transparency mask, which every Windows reads; 256 is a PNG image, which
Windows Vista and later show and older systems pass over.

    make_icon.py OUT.ico [--png SIZE OUT.png]
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
TURNS = 6  # copies about the centre; each is mirrored, so twelve in all

# Segments of one wedge (0 to 30 degrees) in polar form: (radius, degrees) at
# each end, and the place on the colour ramp. The small sizes draw the first
# two only.
SEGMENTS = (
    ((0.18, 0.0), (0.92, 22.0), 0.00),
    ((0.92, 22.0), (0.50, 30.0), 0.30),
    ((0.52, 4.0), (0.30, 30.0), 0.62),
    ((0.66, 10.0), (0.78, 30.0), 0.82),
)
# A smooth ramp through magenta, blue, cyan, green and yellow, back to magenta.
RAMP = ((255, 40, 200), (60, 80, 255), (0, 220, 255), (40, 255, 90), (255, 225, 0))


def ramp(t):
    t = (t % 1.0) * len(RAMP)
    i = int(t)
    f = t - i
    a, b = RAMP[i % len(RAMP)], RAMP[(i + 1) % len(RAMP)]
    return tuple(a[k] + (b[k] - a[k]) * f for k in range(3))


def figure_lines(size):
    """Every drawn segment as (x0, y0, x1, y1, colour) in pixels."""
    count = 2 if size < 32 else len(SEGMENTS)
    half = size / 2.0
    lines = []
    for turn in range(TURNS):
        for mirror in (1, -1):
            for (r0, a0), (r1, a1), place in SEGMENTS[:count]:
                ends = []
                for r, a in ((r0, a0), (r1, a1)):
                    angle = math.radians(mirror * a + turn * 360.0 / TURNS - 90.0)
                    ends += [half + r * half * 0.94 * math.cos(angle), half + r * half * 0.94 * math.sin(angle)]
                lines.append((*ends, ramp(place + turn / TURNS)))
    return lines


def draw(size):
    """The picture as rows of (r, g, b, a) tuples, top row first."""
    width = max(1.0, size / 44.0)
    rgb = [[0.0, 0.0, 0.0] for _ in range(size * size)]
    for x0, y0, x1, y1, colour in figure_lines(size):
        reach = width / 2.0 + 1.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(max(0, int(min(y0, y1) - reach)), min(size, int(max(y0, y1) + reach) + 1)):
            for x in range(max(0, int(min(x0, x1) - reach)), min(size, int(max(x0, x1) + reach) + 1)):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                d = math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))
                cover = max(0.0, min(1.0, width / 2.0 + 0.5 - d))
                if cover:
                    cell = rgb[y * size + x]
                    for k in range(3):
                        cell[k] += (colour[k] - cell[k]) * cover
    # A black tile with rounded corners; outside them the desktop shows.
    radius = size * 0.14
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cx = min(max(x + 0.5, radius), size - radius)
            cy = min(max(y + 0.5, radius), size - radius)
            alpha = max(0.0, min(1.0, radius + 0.5 - math.hypot(x + 0.5 - cx, y + 0.5 - cy)))
            r, g, b = (int(round(v)) for v in rgb[y * size + x])
            row.append((r, g, b, int(round(alpha * 255))))
        rows.append(row)
    return rows


def bitmap_image(size, rows):
    """A 32-bit bitmap as icons hold it: rows bottom up, then a one-bit mask."""
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row_bytes = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info + pixels + bytes(mask)


def png_image(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon_bytes():
    images = []
    for size in SIZES:
        rows = draw(size)
        images.append((size, png_image(size, rows) if size >= 256 else bitmap_image(size, rows)))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(data for _, data in images)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
    if len(sys.argv) == 5 and sys.argv[2] == "--png":
        size = int(sys.argv[3])
        with open(sys.argv[4], "wb") as out:
            out.write(png_image(size, draw(size)))
