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
import sys
import zlib


def read_png(path):
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: not 8-bit RGBA or RGB without interlacing")
    channels = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xff
            elif kind == 2:
                line[x] = (line[x] + up) & 0xff
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xff
        rows.append(line)
        previous = line
    return width, height, channels, rows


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
