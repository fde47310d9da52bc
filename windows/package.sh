#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows installer and the portable zip from an install of the build:
#   package.sh CMAKE BUILD_DIR WORK_DIR VERSION INSTALLER ZIP
# The installer's file list and the uninstaller's are written from the staged
# tree, so the uninstaller removes exactly what was installed and nothing a
# user put into the folder. A package is written under a temporary name and
# only renamed when it is whole.
set -eu

cmake=$1
build=$2
work=$3
version=$4
installer=$5
zip_file=$6
here=$(cd "$(dirname "$0")" && pwd)

stage="$work/stage"
rm -rf "$stage"
"$cmake" --install "$build" --prefix "$stage" >/dev/null
# The programs and the DLLs ship without their debugging information: the
# MinGW and Qt DLLs come with theirs (libstdc++ alone 23.7 MB, 4.3 stripped).
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-debug {} +

# The installer's face: the program's icon, and its logo on the welcome and
# finish pages.
welcome="$work/welcome.bmp"
python3 "$here/make-bmp.py" "$welcome" 164 314 "$here/../resources/logo.png"

# NSIS wants Windows separators in the installed names, its own quoting ($$ for
# a dollar sign) and absolute paths to the files it packs; printf, since sh's
# echo would read the backslashes.
nsis_name() { printf '%s' "$1" | sed -e 's/\$/$$/g' -e 's|/|\\|g'; }
files="$work/files.nsh"
removals="$work/removals.nsh"
(
    cd "$stage"
    find . -type d | LC_ALL=C sort | while read -r dir; do
        rel=${dir#.}
        rel=${rel#/}
        printf 'SetOutPath "$INSTDIR%s%s"\n' "${rel:+\\}" "$(nsis_name "$rel")"
        find "$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
            printf 'File "%s"\n' "$stage/${file#./}"
        done
    done
) >"$files"
(
    cd "$stage"
    find . -type f | LC_ALL=C sort | while read -r file; do
        printf 'Delete "$INSTDIR\\%s"\n' "$(nsis_name "${file#./}")"
    done
    # Folders deepest first, and only when empty.
    find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r dir; do
        printf 'RMDir "$INSTDIR\\%s"\n' "$(nsis_name "${dir#./}")"
    done
) >"$removals"

size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$files" -DREMOVALS="$removals" \
    -DSIZE_KB="$size_kb" -DOUTFILE="$installer.part" -DICON="$work/oblinor.ico" \
    -DWELCOME="$welcome" -DLICENSE="$here/../COPYING" "$here/oblinor.nsi"
mv -f "$installer.part" "$installer"

# The zip holds one folder, so unpacking it leaves nothing loose.
folder="oblinor-$version"
rm -rf "$work/zip" "$zip_file.part"
mkdir -p "$work/zip"
cp -a "$stage" "$work/zip/$folder"
(cd "$work/zip" && zip -q -r -X -9 "$zip_file.part" "$folder")
mv -f "$zip_file.part" "$zip_file"
rm -rf "$work/zip"
echo "Windows installer: $installer"
echo "Portable zip:      $zip_file"
