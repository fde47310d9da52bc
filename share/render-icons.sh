#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon resources/oblinor.svg into the PNG sizes kept
# beside it (the window icons and the desktop theme's), and the splash's logo
# resources/logo.svg at 1x and 2x; then the pictures shown at start as the
# pixels painted (raw-pictures.py, Python's own library alone). Run after changing the
# picture; needs rsvg-convert (Debian's librsvg2-bin, which build.sh does not
# install: `sudo apt-get install librsvg2-bin`).
set -eu
if [ $# -ne 0 ]; then
    echo "usage: $0" >&2
    echo "Overwrites resources/oblinor-SIZE.png from resources/oblinor.svg" >&2
    echo "and resources/logo.png, logo@2x.png from resources/logo.svg." >&2
    exit 2
fi
if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "$0: rsvg-convert not found; install Debian's librsvg2-bin" >&2
    exit 1
fi
cd "$(dirname "$0")/../resources"
for size in 16 24 32 48 64 96 128 256; do
    rsvg-convert --width "$size" --height "$size" oblinor.svg --output "oblinor-$size.png"
done
rsvg-convert --width 128 --height 128 logo.svg --output logo.png
rsvg-convert --width 256 --height 256 logo.svg --output logo@2x.png
python3 ../share/raw-pictures.py
