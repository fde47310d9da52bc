#!/bin/sh
# Renders the program's icon resources/oblinor.svg into the PNG sizes kept
# beside it (the window icons and the desktop theme's). Run after changing the
# picture; needs rsvg-convert (Debian's librsvg2-bin).
set -eu
cd "$(dirname "$0")/../resources"
for size in 16 24 32 48 64 96 128 256; do
    rsvg-convert --width "$size" --height "$size" oblinor.svg --output "oblinor-$size.png"
done
