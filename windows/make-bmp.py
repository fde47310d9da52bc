#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the installer's welcome picture: make-bmp.py OUT.bmp WIDTH HEIGHT PNG

The PNG (8-bit RGBA, as share/render-icons.sh renders the logo) is laid on
white in the upper part of a WIDTH x HEIGHT picture, written as the 24-bit BMP
NSIS wants. The standard library is enough.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "share"))
from pngfile import read_png  # noqa: E402


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make-bmp.py OUT.bmp WIDTH HEIGHT PNG")
    out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    logo_width, logo_height, channels, logo = read_png(sys.argv[4])
    left, top = (width - logo_width) // 2, (height // 2 - logo_height) // 2 + 8
    pixels = [[(255, 255, 255)] * width for _ in range(height)]
    for y in range(logo_height):
        for x in range(logo_width):
            if not (0 <= top + y < height and 0 <= left + x < width):
                continue
            r, g, b = logo[y][channels * x:channels * x + 3]
            a = logo[y][channels * x + 3] if channels == 4 else 255
            pixels[top + y][left + x] = tuple((c * a + 255 * (255 - a)) // 255 for c in (r, g, b))
    row_size = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):  # BMP rows run bottom up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        image += line + bytes(row_size - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(out, "wb") as f:
        f.write(header + info + image)


if __name__ == "__main__":
    main()
