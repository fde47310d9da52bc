#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds libxlsxwriter for Windows once, from Debian's own source package of
# the host's version, with Debian's MinGW-w64, into a cache folder outside
# the checkout:
#   ${OBLINOR_XLSXWRITER_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/oblinor/xlsxwriter-VERSION-mingw}
# reused while its stamp matches, as windows/qt.sh does. With --check nothing
# is built: it prints the folder when it is ready, else fails.
#
# A static library, with zlib from Debian's libz-mingw-w64-dev linked in by
# the program: nothing more to ship. Debian's own build takes the system's
# minizip and OpenSSL's MD5; MinGW has neither, so the copies the source
# carries are used, which write the same workbooks.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/cache.sh"
jobs=${OBLINOR_XLSXWRITER_JOBS:-$(nproc)}

debian_version=$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)
version=${debian_version%%-*}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/oblinor
prefix=${OBLINOR_XLSXWRITER_WINDOWS:-$cache_root/xlsxwriter-$version-mingw}

options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF
-DUSE_OPENSSL_MD5=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF"
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
stamp="libxlsxwriter $debian_version, MinGW-w64 $compiler, zlib $zlib: $(echo "$options" | tr '\n' ' ')"

if cache_is_current "$prefix" oblinor-xlsxwriter.stamp "$stamp"; then
    if [ "${1:-}" = --check ]; then echo "$prefix"; else echo "libxlsxwriter for Windows is ready in $prefix"; fi
    exit 0
fi
if [ "${1:-}" = --check ]; then
    echo "libxlsxwriter for Windows $debian_version is not built in $prefix" >&2
    exit 1
fi

cache_start xlsxwriter.sh "$prefix" oblinor-xlsxwriter.stamp OBLINOR_XLSXWRITER_WINDOWS
work="$prefix.work"
sh "$here/debian-source.sh" "libxlsxwriter=$debian_version" "$work" xlsxwriter

# shellcheck disable=SC2086 # the options are words on purpose
cmake -S "$work/xlsxwriter" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DZLIB_USE_STATIC_LIBS=ON $options
cmake --build "$work/build" --parallel "$jobs"
cmake --install "$work/build"

echo "$stamp" >"$prefix/oblinor-xlsxwriter.stamp"
rm -rf "$work"
echo "libxlsxwriter for Windows $debian_version is ready in $prefix"
