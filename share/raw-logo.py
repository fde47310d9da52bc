#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the splash's logo at 1x as the pixels the splash paints:
resources/logo.png (8-bit RGBA, as rsvg-convert writes it) into
resources/logo.argb32, premultiplied 32-bit ARGB words in little-endian
order, Qt's QImage::Format_ARGB32_Premultiplied on such a machine. The splash
takes these as they are, without decoding a PNG before its first paint.
render-icons.sh runs it; a test compares the two files."""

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
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: not 8-bit RGBA without interlacing")
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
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
    return width, height, rows


def premultiplied(channel, alpha):
    # As Qt's qPremultiply rounds.
    t = channel * alpha
    return (t + (t >> 8) + 0x80) >> 8


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    width, height, rows = read_png(os.path.join(resources, "logo.png"))
    out = bytearray()
    for line in rows:
        for x in range(width):
            r, g, b, a = line[4 * x:4 * x + 4]
            out += bytes((premultiplied(b, a), premultiplied(g, a), premultiplied(r, a), a))
    with open(os.path.join(resources, "logo.argb32"), "wb") as raw:
        raw.write(out)


if __name__ == "__main__":
    main()
