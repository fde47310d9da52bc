#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows once, from Debian's own qt6-base source package, with
# Debian's MinGW-w64, into a cache folder outside the checkout:
#   ${OBLINOR_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/oblinor/qt-VERSION-mingw}
# The folder is reused while it holds the same Debian version built with the
# same options (its oblinor-qt.stamp says which); otherwise it is rebuilt.
# OBLINOR_QT_JOBS sets the parallel jobs. With --check nothing is built: it
# prints the folder when it is ready (status 0), else fails (status 1).
#
# Only what the program uses is built: Core, Gui, Widgets, PrintSupport and
# Test with the windows, offscreen and minimal platform plugins, the Vista
# style and the Windows print support. OpenGL stays, since the windows
# platform plugin of this Qt needs it. The libraries are shared, as the
# installer ships them: one copy for the program, oblinor-cli and every test,
# and the user may replace them. Tablet events are off because Debian's source
# leaves out the Wintab header (its licence forbids changes); the program
# reads no pen.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/cache.sh"
jobs=${OBLINOR_QT_JOBS:-$(nproc)}

# The host Qt provides moc, rcc and uic and must be the very same version.
debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
version=${debian_version%%+*}
version=${version%%-*}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/oblinor
prefix=${OBLINOR_QT_WINDOWS:-$cache_root/qt-$version-mingw}

options="-release -shared -nomake examples -nomake tests -no-guess-compiler
-opengl desktop -no-icu -no-dbus -no-feature-sql -no-feature-network -no-feature-xml
-no-feature-concurrent -no-feature-androiddeployqt -no-feature-vulkan -no-feature-direct2d1_1 -no-feature-tabletevent
-qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
-no-zstd"
# The compiler's version is part of the stamp: its runtime DLLs ship with Qt's.
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
stamp="qt6-base $debian_version, MinGW-w64 $compiler: $(echo "$options" | tr '\n' ' ')"

# Debian's translations are the same files on every platform: Qt for Windows
# gets them in its own translations folder, as Qt's installers give them.
install_translations() {
    mkdir -p "$prefix/translations"
    cp -p /usr/share/qt6/translations/qtbase_ru.qm "$prefix/translations/"
}

if cache_is_current "$prefix" oblinor-qt.stamp "$stamp"; then
    if [ "${1:-}" = --check ]; then
        echo "$prefix"
    else
        install_translations
        echo "Qt for Windows $debian_version is ready in $prefix"
    fi
    exit 0
fi
if [ "${1:-}" = --check ]; then
    echo "Qt for Windows $debian_version is not built in $prefix" >&2
    exit 1
fi

cache_start qt.sh "$prefix" oblinor-qt.stamp OBLINOR_QT_WINDOWS
work="$prefix.work"
sh "$here/debian-source.sh" "qt6-base=$debian_version" "$work" qtbase

# Qt's own toolchain file names this one: it stays with the build.
mkdir -p "$prefix"
cp "$here/../cmake/mingw-w64.cmake" "$prefix/mingw-w64.cmake"

mkdir "$work/build"
cd "$work/build"
# shellcheck disable=SC2086
"$work/qtbase/configure" -prefix "$prefix" $options -qt-host-path /usr -- \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build . --parallel "$jobs"
cmake --install .
install_translations

echo "$stamp" >"$prefix/oblinor-qt.stamp"
cd /
rm -rf "$work"
echo "Qt for Windows $debian_version is ready in $prefix"
