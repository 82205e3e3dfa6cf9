#!/usr/bin/env python3
"""Writes a 32 by 32 cursor file whose every pixel is transparent, hot spot 0, 0."""
import struct
import sys

SIZE = 32
ROW_BYTES = SIZE // 8  # one bit a pixel; 32-pixel rows need no padding


def cursor_bytes() -> bytes:
    xor_mask = bytes(ROW_BYTES * SIZE)            # 0: no colour added
    and_mask = bytes([0xFF]) * (ROW_BYTES * SIZE)  # 1: the screen shows through
    colours = struct.pack("<II", 0x00000000, 0x00FFFFFF)
    # The bitmap's height counts both masks.
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image = info + colours + xor_mask + and_mask
    header = struct.pack("<HHH", 0, 2, 1)  # reserved, type 2 (cursor), one image
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 0, 0, len(image), 6 + 16)
    return header + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(cursor_bytes())
