#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a Wine prefix for the Windows build's tests and checks:
#   wine-prefix.sh PREFIX
# Safe to start side by side: the first makes it, the others wait for it.
# The profile's folders become real folders inside the prefix (Wine links them
# to the Unix home, where a test's desktop file must not land), and Windows'
# font folder gets Liberation Sans, which stands in for Arial. Wine's menu
# builder stays off: it would put Wine's and our shortcuts into the Unix menus.
set -eu

prefix=$1
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/oblinor-ready" ] && exit 0

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
wine=${OBLINOR_WINE:-/usr/lib/wine/wine64}
# The lock's descriptor stays here: the Wine server would hold it after us.
"$wine" wineboot --init >/dev/null 2>&1 9>&- || true
"$(dirname "$wine")/wineserver" -w 9>&-
[ -d "$prefix/drive_c/windows" ] || { echo "wine-prefix.sh: wineboot made no prefix in $prefix" >&2; exit 1; }

for link in "$prefix"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
fonts=${OBLINOR_FONT_DIR:-/usr/share/fonts/truetype/liberation2}
cp "$fonts"/LiberationSans-*.ttf "$prefix/drive_c/windows/Fonts/"
touch "$prefix/oblinor-ready"
