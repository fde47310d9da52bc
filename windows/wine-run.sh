#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one program of the Windows build under Wine, as CTest's emulator:
#   wine-run.sh PREFIX DLL_DIRS PROGRAM [ARGUMENT...]
# PREFIX is the Wine prefix, made on first use (see wine-prefix.sh), or
# OBLINOR_WINE_PREFIX when that is set (a run of the suite in another
# locale, a test that needs a Wine server of its own); DLL_DIRS
# the Unix folders, colon-separated, that hold the Qt and MinGW runtime DLLs.
# Without its own fonts folder Qt's offscreen platform on Windows finds no font
# at all and paints boxes; Liberation Sans is given to it as to the installed
# program. Wine's own notes stay off unless WINEDEBUG says otherwise.
set -eu

prefix=${OBLINOR_WINE_PREFIX:-$1}
dll_dirs=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

# Z: is Wine's drive for the Unix root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
# Without a console window Qt Test and qDebug() on Windows write to the
# debugger's log, which CTest never sees.
export QT_FORCE_STDERR_LOGGING=1
[ -f "$prefix/oblinor-ready" ] || sh "$here/wine-prefix.sh" "$prefix"

# One Wine server for the suite, kept a minute after its last program, and
# Wine's own services started once before any test: programs started side by
# side against a fresh server wait for those services, sometimes a minute.
wine=${OBLINOR_WINE:-/usr/lib/wine/wine64}
exec 9>"$prefix.lock"
flock 9
# (The lock's descriptor is not handed to the server and the services, which
# outlive this script.)
if "$(dirname "$wine")/wineserver" -p60 2>/dev/null 9>&-; then
    "$wine" cmd.exe /c exit >/dev/null 2>&1 9>&- || true
fi
exec 9>&-

winepath=""
old_ifs=$IFS
IFS=:
for dir in $dll_dirs; do
    winepath="$winepath${winepath:+;}$(windows_path "$dir")"
done
IFS=$old_ifs
export WINEPATH="$winepath"
if [ -z "${QT_QPA_FONTDIR:-}" ]; then
    QT_QPA_FONTDIR=$(windows_path "${OBLINOR_FONT_DIR:-/usr/share/fonts/truetype/liberation2}")
    export QT_QPA_FONTDIR
fi
# Wine keeps the Unix QT_ variables from Windows programs (they would mislead
# a Windows Qt) and passes WINEQT_ ones under the QT_ name instead: the test's
# QT_QPA_PLATFORM and the like go across that way.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done
exec "$wine" "$@"
