#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the pictures the program shows before its main window's first
paint as the pixels it paints: each resources/NAME.png (8-bit RGBA or RGB)
into resources/raw/NAME.argb32: its width, its height and whether it has an
alpha channel as three 32-bit words, then its pixels as 32-bit ARGB words,
premultiplied, all little-endian: Qt's QImage::Format_ARGB32_Premultiplied,
or Format_RGB32 without alpha, on such a machine. The program takes
these as they are, without decoding a PNG at its start. render-icons.sh runs
it; a test compares each pair of files."""

import os
import struct

from pngfile import read_png


def premultiplied(channel, alpha):
    # As Qt's qPremultiply rounds.
    t = channel * alpha
    return (t + (t >> 8) + 0x80) >> 8


# The splash's logo, the window icon's sizes and the table's copy buttons, at
# one pixel to a point (ui/CMakeLists.txt lists them too).
PICTURES = ["logo", "oblinor-16", "oblinor-32", "oblinor-48", "oblinor-96", "copy"]


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    os.makedirs(os.path.join(resources, "raw"), exist_ok=True)
    for name in PICTURES:
        width, height, channels, rows = read_png(os.path.join(resources, name + ".png"))
        out = bytearray(struct.pack("<III", width, height, int(channels == 4)))
        for line in rows:
            for x in range(width):
                r, g, b = line[channels * x:channels * x + 3]
                a = line[channels * x + 3] if channels == 4 else 0xff
                out += bytes((premultiplied(b, a), premultiplied(g, a), premultiplied(r, a), a))
        with open(os.path.join(resources, "raw", name + ".argb32"), "wb") as raw:
            raw.write(out)


if __name__ == "__main__":
    main()
