#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR and checks it as a desktop would
# see it: the file list, the desktop entry and the AppStream data through
# their validators, the icons' sizes, the manual page, and the installed
# oblinor-cli against the one in the build folder.
# Also the project file's MIME type, validated and taken by a scratch database.
#   check-install.sh CMAKE BUILD_DIR WORK_DIR FILE_LIST APP_ID VERSION MODULE_DIR
set -eu
cmake=$1 build=$2 work=$3 list=$4 id=$5 version=$6 modules=$7
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
root=$work/root
prefix=/usr
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
p=$root$prefix

# The file list, exactly.
grep -v '^#' "$list" | sed "s/@ID@/$id/g; s|@MODULES@|$modules|g" | sort >"$work/expected.txt"
(cd "$p" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/installed.txt"
(cd "$root" && find . \( -type f -o -type l \) ! -path "./${prefix#/}/*") >"$work/outside.txt"
diff -u "$work/expected.txt" "$work/installed.txt" || fail "installed files differ from $list"
[ -s "$work/outside.txt" ] && fail "files outside the prefix: $(cat "$work/outside.txt")"

for program in oblinor oblinor-cli; do
    [ -x "$p/bin/$program" ] || fail "bin/$program is not executable"
done
# The program starts without QtPrintSupport: its print module, which it
# loads at the first print from the modules' folder, brings that library.
ldd "$p/bin/oblinor" | grep -q libQt6PrintSupport && fail "bin/oblinor loads QtPrintSupport at its start"
ldd "$p/$modules/oblinor-print.so" | grep -q libQt6PrintSupport ||
    fail "$modules/oblinor-print.so does not bring QtPrintSupport"

desktop=$p/share/applications/$id.desktop
metainfo=$p/share/metainfo/$id.metainfo.xml
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The three must name each other: entry → icon and program, data → entry.
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$p/bin/$exec_name" ] || fail "the desktop entry runs '$exec_name', which is not installed"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream data has no release $version"

# The project file's type: valid shared-mime-info XML, which the database
# tool takes and then names the type of a project file by its name; the
# desktop entry opens that type with the file it is given.
mime=$p/share/mime/packages/$id.xml
xmllint --noout "$mime" 2>"$work/xmllint.err" || fail "xmllint: $(cat "$work/xmllint.err")"
mkdir -p "$work/mime/packages"
cp "$mime" "$work/mime/packages/"
update-mime-database "$work/mime" 2>"$work/mime.err" || fail "update-mime-database: $(cat "$work/mime.err")"
grep -q '^application/x-oblinor-project:\*\.oblinor$' "$work/mime/globs" ||
    fail "the MIME database has no glob *.oblinor: $(cat "$work/mime/globs")"
grep -qx 'MimeType=application/x-oblinor-project;' "$desktop" || fail "the desktop entry takes no project files"
grep -q '^Exec=oblinor %f$' "$desktop" || fail "the desktop entry passes no file"

# Each PNG is as large as the folder it sits in says (width and height are
# the big-endian words at bytes 16 and 20).
for size in 16 32 48 64 128 256; do
    png=$p/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || continue
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
done
grep -q '<svg' "$p/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# The manual page renders without a warning and has its sections.
page=$p/share/man/man1/oblinor-cli.1.gz
MANWIDTH=80 MANPAGER=cat LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man -l failed: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
for section in ПАРАМЕТРЫ "КОДЫ ЗАВЕРШЕНИЯ" ПРИМЕРЫ; do
    grep -q "^$section" "$work/man.txt" || fail "the manual page has no section $section"
done

# The installed companion runs and computes what the built one computes.
ldd "$p/bin/oblinor" "$p/bin/oblinor-cli" "$p/$modules/oblinor-cli-pdf.so" "$p/$modules/oblinor-print.so" |
    grep 'not found' &&
    fail "unresolved libraries"
cli=$p/bin/oblinor-cli
got=$("$cli" --version) || fail "oblinor-cli --version exited with $?"
[ "$got" = "oblinor-cli $version" ] || fail "oblinor-cli --version says '$got'"
set -- --locale C --area 120 --panel 2.5 --format tsv
"$cli" "$@" --dxf "$work/installed.dxf" >"$work/installed.tsv" || fail "installed oblinor-cli exited with $?"
"$build/cli/oblinor-cli" "$@" --dxf "$work/built.dxf" >"$work/built.tsv" || fail "built oblinor-cli exited with $?"
[ "$(wc -l <"$work/installed.tsv")" -eq 17 ] || fail "the specification is not a header and sixteen rows"
cmp -s "$work/installed.tsv" "$work/built.tsv" || fail "installed and built oblinor-cli print different tables"
[ -s "$work/installed.dxf" ] && cmp -s "$work/installed.dxf" "$work/built.dxf" ||
    fail "installed and built oblinor-cli draw different DXF files"
# The text formats and the drawing need QtCore alone; the PDF comes from the
# module the install put in its own folder.
readelf -d "$p/bin/oblinor-cli" | grep -q 'NEEDED.*libQt6Gui' && fail "oblinor-cli itself links QtGui"
"$cli" "$@" --pdf "$work/installed.pdf" >/dev/null || fail "installed oblinor-cli wrote no PDF: status $?"
pdfinfo "$work/installed.pdf" 2>/dev/null | grep -q '^Pages: *1$' || fail "the installed PDF is not a page"

if [ "$failures" -ne 0 ]; then
    echo "$failures install check(s) failed" >&2
    exit 1
fi
echo "installed $(wc -l <"$work/installed.txt") files under $prefix: all checks passed"
