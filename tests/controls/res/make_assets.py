#!/usr/bin/env python3
"""Writes the icons and cursors of the controls' test resource script.

Each icon is one opaque square of a single colour (so a test can find it pixel by pixel);
the cursors are small arrows. Run from this folder; the outputs are committed.
"""
import struct


def dib(width, height, pixel):
    """A 32-bit icon image: header (double height), bottom-up BGRA rows, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b""
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for y in range(height - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(width):
            if pixel(x, y)[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + rows + mask


def write(path, kind, width, height, pixel, hot=(0, 0)):
    image = dib(width, height, pixel)
    if kind == 1:
        planes, bits = 1, 32
    else:
        planes, bits = hot
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, planes, bits, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, kind, 1) + entry + image)


def solid(r, g, b):
    return lambda x, y: (r, g, b, 255)


def arrow(r, g, b):
    return lambda x, y: (r, g, b, 255) if x <= y and y < 20 else (0, 0, 0, 0)


write("red40.ico", 1, 40, 40, solid(255, 0, 0))
write("green40.ico", 1, 40, 40, solid(0, 255, 0))
write("blue40.ico", 1, 40, 40, solid(0, 0, 255))
write("yellow64.ico", 1, 64, 64, solid(255, 255, 0))
write("magenta41.ico", 1, 41, 41, solid(255, 0, 255))
write("hand.cur", 2, 32, 32, arrow(0, 0, 0), hot=(5, 0))
write("cross.cur", 2, 32, 32, arrow(255, 255, 255), hot=(0, 0))
