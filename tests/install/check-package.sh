#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack and checks it with dpkg-deb: its name,
# its files (the same list as an install), its Depends (what dpkg-shlibdeps
# found for the Qt libraries plus the fonts and Qt's translations) and its
# control fields.
#   check-package.sh CPACK BUILD_DIR WORK_DIR FILE_LIST APP_ID VERSION MODULE_DIR
set -eu
cpack=$1 build=$2 work=$3 list=$4 id=$5 version=$6 modules=$7
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }

deb=$work/oblinor_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no $deb; cpack made: $(ls "$work")" >&2
    exit 1
fi

grep -v '^#' "$list" | sed "s/@ID@/$id/g; s|@MODULES@|$modules|g; s|^|usr/|" | sort >"$work/expected.txt"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '/$' | sort >"$work/packaged.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" || fail "packaged files differ from $list"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = oblinor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "Maintainer is '$(field Maintainer)'"

depends=$(field Depends)
echo "Depends: $depends"
# One entry per line, the version constraint kept.
echo "$depends" | tr ',' '\n' | sed 's/^ *//' >"$work/depends.txt"
for package in fonts-liberation2 qt6-translations-l10n; do
    grep -qx "$package" "$work/depends.txt" || fail "Depends lacks $package"
done
# dpkg-shlibdeps gives the libraries with their lowest versions.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libxlsxwriter4; do
    grep -q "^$package (>= [0-9][^)]*)$" "$work/depends.txt" || fail "Depends lacks $package (>= version)"
done
grep -q 'asan\|ubsan' "$work/depends.txt" && fail "Depends names a sanitizer runtime"

# The description: a Russian synopsis and a longer text below it.
description=$(field Description)
synopsis=$(echo "$description" | head -n 1)
echo "$synopsis" | grep -q '[аеиоуыэюяё]' || fail "the synopsis is not Russian: '$synopsis'"
[ "$(echo "$description" | wc -l)" -ge 2 ] || fail "the description has no long text"

# Programs are stripped, as Debian ships them.
dpkg-deb -x "$deb" "$work/root"
for program in oblinor oblinor-cli; do
    file "$work/root/usr/bin/$program" | grep -q 'not stripped' && fail "usr/bin/$program is not stripped"
done

# Debian's own checks find no error, but the one lintian makes of every
# all-Cyrillic synopsis (it takes the synopsis for a copy of the long text).
if command -v lintian >/dev/null 2>&1; then
    lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
    cat "$work/lintian.txt"
    grep '^E: ' "$work/lintian.txt" | grep -v ': description-synopsis-is-duplicated' >"$work/lintian-errors.txt" &&
        fail "lintian reports errors"
else
    fail "lintian not found (Debian's lintian)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "$(basename "$deb"): $(wc -l <"$work/packaged.txt") files, all checks passed"
