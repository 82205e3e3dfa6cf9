#!/usr/bin/env python3
"""Checks the icon that Windows shows for a program file.

    icon_check.py FILE.res [SIZE ...]

FILE.res is the file's resources as `windres -O res` writes them. The first
icon group (the one Explorer and the uninstall entry show) must hold an image
of each SIZE, and its 32-pixel image must look like the saver: transparent
corners, a body of mostly black opaque pixels and lines in several colours.
Prints one line of what it found; exits 1 with the reason otherwise.
"""
import colorsys
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def read_id(data, pos):
    """A type or name of a .res entry: a number after 0xFFFF, or a UTF-16 string."""
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def resources(data):
    pos, found = 0, {}
    while pos + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, pos)
        kind, at = read_id(data, pos + 8)
        name, _ = read_id(data, at)
        body = pos + header
        found.setdefault(kind, {})[name] = data[body:body + size]
        pos = (body + size + 3) & ~3
    return found


def image_pixels(image):
    """The 32-bit bitmap of an icon image as rows of (r, g, b, a), top row first."""
    if image[:8] == b"\x89PNG\r\n\x1a\n":
        return None
    _, width, height2, _, bits = struct.unpack_from("<IiiHH", image, 0)
    if bits != 32:
        fail(f"the {width}-pixel image has {bits} bits a pixel, not 32")
    start = 40
    rows = []
    for y in range(height2 // 2):
        row = image[start + y * width * 4:start + (y + 1) * width * 4]
        rows.append([(row[i + 2], row[i + 1], row[i], row[i + 3]) for i in range(0, len(row), 4)])
    return list(reversed(rows))


def main():
    data = open(sys.argv[1], "rb").read()
    wanted = sorted(int(s) for s in sys.argv[2:])
    found = resources(data)
    groups = found.get(RT_GROUP_ICON)
    if not groups:
        fail("no icon group")
    group = groups[sorted(groups, key=lambda n: (isinstance(n, int), n))[0]]
    count = struct.unpack_from("<H", group, 4)[0]
    images = {}
    for i in range(count):
        width, _, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        images[width or 256] = (bits, found[RT_ICON][ident])
    if sorted(images) != wanted:
        fail(f"the icon holds sizes {sorted(images)}, not {wanted}")
    rows = image_pixels(images[32][1])
    corners = [rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1]]
    if any(a for _, _, _, a in corners):
        fail("the corners are not transparent")
    opaque = [p for row in rows for p in row if p[3] == 255]
    black = [p for p in opaque if max(p[:3]) < 40]
    hues = {round(colorsys.rgb_to_hsv(*(c / 255 for c in p[:3]))[0] * 6) % 6
            for p in opaque if max(p[:3]) > 150}
    if len(opaque) < 0.9 * 32 * 32 or len(black) < 0.4 * len(opaque):
        fail(f"of 1024 pixels {len(opaque)} are opaque and {len(black)} black: not a black tile")
    if len(hues) < 3:
        fail(f"the lines show {len(hues)} colours of six hue bands, not 3 or more")
    print(f"sizes {sorted(images)}; at 32: {len(opaque)} opaque pixels, {len(black)} black, {len(hues)} hue bands")


if __name__ == "__main__":
    main()
