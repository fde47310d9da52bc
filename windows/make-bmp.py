#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the installer's welcome picture: make-bmp.py OUT.bmp WIDTH HEIGHT PNG

The PNG (8-bit RGBA, as share/render-icons.sh renders the logo) is laid on
white in the upper part of a WIDTH x HEIGHT picture, written as the 24-bit BMP
NSIS wants. The standard library is enough.
"""
import struct
import sys
import zlib


def read_png(name):
    with open(name, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make-bmp.py: {name} is not a PNG picture")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit(f"make-bmp.py: {name} is not 8-bit RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make-bmp.py OUT.bmp WIDTH HEIGHT PNG")
    out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    logo_width, logo_height, logo = read_png(sys.argv[4])
    left, top = (width - logo_width) // 2, (height // 2 - logo_height) // 2 + 8
    pixels = [[(255, 255, 255)] * width for _ in range(height)]
    for y in range(logo_height):
        for x in range(logo_width):
            if not (0 <= top + y < height and 0 <= left + x < width):
                continue
            r, g, b, a = logo[y][4 * x:4 * x + 4]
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
