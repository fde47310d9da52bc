#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows installer silently into a fresh Wine prefix, checks what
# it installed, compares the installed oblinor-cli.exe's output with the Linux
# build's byte for byte, then uninstalls silently and checks that every
# installed file is gone:
#   check-installer.sh INSTALLER LINUX_CLI WORK_DIR VERSION
# Exits 77 (a skip) when the installer or the Linux program is missing.
set -eu

installer=$1
linux_cli=$2
work=$3
version=$4
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -f "$installer" ]; then
    echo "SKIP: no installer at $installer (build the windows_packages target first)"
    exit 77
fi
if [ ! -x "$linux_cli" ]; then
    echo "SKIP: no Linux oblinor-cli at '$linux_cli' to compare with (configure with OBLINOR_LINUX_CLI)"
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

prefix="$work/prefix"
out="$work/out"
rm -rf "$work"
mkdir -p "$work" "$out"
sh "$here/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
# No desktop integration: Wine's menu builder would write the shortcuts into
# the Unix home's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
# The installed program must find its fonts and plugins by itself.
unset QT_QPA_FONTDIR QT_PLUGIN_PATH QT_QPA_PLATFORM WINEPATH
wine=${OBLINOR_WINE:-/usr/lib/wine/wine64}
wineserver="$(dirname "$wine")/wineserver"
drive_c="$prefix/drive_c"

files() { (cd "$drive_c" && find . -type f -o -type l) | LC_ALL=C sort; }
files >"$work/before.txt"

# Waiting for the Wine server waits for every process of the prefix.
"$wine" "$installer" /S
"$wineserver" -w
files >"$work/installed.txt"
LC_ALL=C comm -13 "$work/before.txt" "$work/installed.txt" | grep -v '^\./windows/' >"$work/added.txt" || true

instdir="$drive_c/Program Files/Облинор"
for file in oblinor.exe oblinor-cli.exe oblinor-cli-pdf.dll oblinor-print.dll uninstall.exe qt.conf Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    Qt6PrintSupport.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    plugins/styles/qwindowsvistastyle.dll \
    translations/qtbase_ru.qm fonts/LiberationSans-Regular.ttf fonts/LiberationSans-Bold.ttf; do
    [ -f "$instdir/$file" ] || fail "not installed: $file"
done
# The shortcuts start the program in the user's profile, where its dialogs may
# write, not in the program folder.
for link in "ProgramData/Microsoft/Windows/Start Menu/Programs/Облинор.lnk" "users/Public/Desktop/Облинор.lnk"; do
    if [ ! -f "$drive_c/$link" ]; then
        fail "no shortcut $link"
    elif ! python3 -c 'import sys; sys.exit("%USERPROFILE%".encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
        "$drive_c/$link"; then
        fail "shortcut $link does not start in %USERPROFILE%"
    fi
done
# The programs' version resources name their copyright, and their manifests
# declare long paths (tst_windowssystem reads the built ones as the loader does).
for program in oblinor.exe oblinor-cli.exe; do
    python3 -c 'import sys; sys.exit("LegalCopyright".encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
        "$instdir/$program" || fail "$program has no LegalCopyright"
    python3 -c 'import sys; sys.exit(b">true</longPathAware>" not in open(sys.argv[1], "rb").read())' \
        "$instdir/$program" || fail "$program declares no long paths"
done

# Every DLL an installed program or plugin imports is installed beside it or
# is one of Windows' own.
system32="$drive_c/windows/system32"
find "$instdir" -iname '*.exe' -o -iname '*.dll' | while read -r binary; do
    x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r dll; do
        case "$dll" in
        api-ms-win-* | ext-ms-win-*) continue ;; # API sets: the loader maps them
        esac
        if [ -z "$(find "$instdir" -maxdepth 1 -iname "$dll")" ] && [ -z "$(find "$system32" -maxdepth 1 -iname "$dll")" ]; then
            echo "FAIL: ${binary#"$instdir"/} needs $dll, which is neither installed nor Windows' own"
        fi
    done
done >"$work/imports.txt"
if [ -s "$work/imports.txt" ]; then
    cat "$work/imports.txt"
    failures=$((failures + 1))
fi

# The entry in the list of installed programs (Wine keeps the registry as text,
# other letters as \x escapes).
key='[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Oblinor]'
entry=$(awk -v key="$key" 'index($0, key) == 1 { found = 1; next } /^\[/ { found = 0 } found' "$prefix/system.reg")
printf '%s\n' "$entry" | grep -q "^\"DisplayVersion\"=\"$version\"\$" || fail "no DisplayVersion $version in the programs list"
printf '%s\n' "$entry" | grep -q '^"DisplayName"="\\x41e\\x431\\x43b\\x438\\x43d\\x43e\\x440"$' ||
    fail "the programs list does not name «Облинор»"
printf '%s\n' "$entry" | grep -q '^"UninstallString"=.*uninstall\.exe' || fail "no UninstallString in the programs list"

# Project files open with the program: the extension names our type, whose
# open command passes the file to oblinor.exe.
section() {
    awk -v key="$1" 'index($0, key) == 1 { found = 1; next } /^\[/ { found = 0 } found' "$prefix/system.reg"
}
section '[Software\\\\Classes\\\\.oblinor]' | grep -qx '@="Oblinor.Project"' ||
    fail "the installer does not associate .oblinor with the program"
section '[Software\\\\Classes\\\\Oblinor.Project\\\\shell\\\\open\\\\command]' |
    grep -q '^@=.*oblinor\.exe\\" \\"%1\\""$' ||
    fail "the project type's open command does not pass the file: $(section '[Software\\\\Classes\\\\Oblinor.Project\\\\shell\\\\open\\\\command]')"

# The same bytes as the Linux build, for the default inputs and a few others.
# Both get the same fixed clock for the PDF's date.
export SOURCE_DATE_EPOCH=1700000000
cli="$instdir/oblinor-cli.exe"
# A case is its arguments; @INPUT@ stands for the input file, in each system's
# own spelling. Both programs run in the C.UTF-8 locale: Wine makes no Windows
# locale of a Unix one that is not installed (and then cannot even spell a
# non-Latin path), so the Russian number format is asked for by --locale.
input="$out/input.txt"
export LANG=C.UTF-8 LC_ALL=
run_case() {
    name=$1
    shift
    linux_args=""
    windows_args=""
    for argument; do
        case "$argument" in
        @INPUT@) linux_args="$linux_args '$input'" windows_args="$windows_args '$(windows_path "$input")'" ;;
        *) linux_args="$linux_args '$argument'" windows_args="$windows_args '$argument'" ;;
        esac
    done
    for format in table tsv csv json; do
        eval "\"\$linux_cli\" --format $format $linux_args" \
            >"$out/$name.linux.$format" 2>"$out/$name.linux.err" ||
            fail "$name: the Linux program failed for $format: $(cat "$out/$name.linux.err")"
        eval "\"\$wine\" \"\$cli\" --format $format $windows_args" \
            >"$out/$name.windows.$format" 2>"$out/$name.windows.err" ||
            fail "$name: the installed program failed for $format: $(cat "$out/$name.windows.err")"
        [ -s "$out/$name.windows.$format" ] || fail "$name: no $format written"
        cmp -s "$out/$name.linux.$format" "$out/$name.windows.$format" ||
            fail "$name: $format differs from Linux's ($(cmp "$out/$name.linux.$format" "$out/$name.windows.$format" 2>&1 || true))"
    done
    eval "\"\$linux_cli\" --format csv --dxf '$out/$name.linux.dxf' \
        --pdf '$out/$name.linux.pdf' $linux_args" >/dev/null 2>"$out/$name.linux.err" ||
        fail "$name: the Linux program wrote no drawing: $(cat "$out/$name.linux.err")"
    eval "\"\$wine\" \"\$cli\" --format csv --dxf '$(windows_path "$out/$name.windows.dxf")' \
        --pdf '$(windows_path "$out/$name.windows.pdf")' $windows_args" >/dev/null 2>"$out/$name.windows.err" ||
        fail "$name: the installed program wrote no drawing: $(cat "$out/$name.windows.err")"
    cmp -s "$out/$name.linux.dxf" "$out/$name.windows.dxf" || fail "$name: the DXF differs from Linux's"
    # The PDF's text is real text in the shipped font, as on Linux.
    pdffonts "$out/$name.windows.pdf" 2>&1 | awk '$1 ~ /LiberationSans/ && $(NF - 4) == "yes" { found = 1 } END { exit !found }' ||
        fail "$name: the PDF embeds no Liberation Sans: $(pdffonts "$out/$name.windows.pdf" 2>&1)"
    [ "$(pdftotext -layout "$out/$name.windows.pdf" - 2>&1)" = "$(pdftotext -layout "$out/$name.linux.pdf" - 2>&1)" ] ||
        fail "$name: the PDF's text differs from Linux's"
}
printf 'Площадь\n120\nТолщина\n0,15\nУглы\n4\nВысота\n6,5\nОкна\n12,25\nПанели\n6\n' >"$input"
run_case default
run_case default-ru --locale ru_RU
run_case larger --area 250.5 --insulation 0.05 --corners 6 --height 9 --windows 40 --panel 6 --locale en_US
run_case small --area 1 --corners 0 --windows 0 --locale ru_RU
run_case file --locale ru_RU @INPUT@

# A running program keeps the installer and the uninstaller from its files.
# oblinor-cli waits on its standard input meanwhile; until it has started,
# the installer still installs (and puts back the file taken away).
# The folder goes unquoted at the end of the command line, as NSIS reads
# _?= (Wine would quote one argument with a space): two arguments, joined.
uninstall_in() { "$wine" "$uninstaller" /S '_?=C:\Program' 'Files\Облинор'; }
uninstaller="$work/oblinor-uninstall.exe"
cp "$instdir/uninstall.exe" "$uninstaller"
rm -f "$work/input"
mkfifo "$work/input"
"$wine" "$cli" --format csv - <"$work/input" >"$work/running.out" 2>&1 &
running=$!
exec 7>"$work/input"
tries=0
while :; do
    rm -f "$instdir/qt.conf"
    status=0
    "$wine" "$installer" /S || status=$?
    tries=$((tries + 1))
    if [ "$status" -ne 0 ] || [ "$tries" -ge 60 ]; then break; fi
    sleep 1
done
[ "$status" -eq 2 ] || fail "a silent install over the running program ended with status $status, not 2"
[ ! -e "$instdir/qt.conf" ] || fail "the installer replaced files while the program ran"
status=0
uninstall_in || status=$?
[ "$status" -eq 2 ] || fail "a silent uninstall under the running program ended with status $status, not 2"
[ -f "$instdir/oblinor-cli.exe" ] && [ -f "$instdir/uninstall.exe" ] ||
    fail "the uninstaller removed files while the program ran"
exec 7>&-
wait "$running" || true

# A script's wait for the silent uninstaller: a copy of it run outside the
# program's folder with _?= ends only when it has finished (uninstall.exe
# itself hands over to a copy and returns at once). No wait for the Wine
# server here: what is left when it returns is what a script would find.
status=0
uninstall_in || status=$?
[ "$status" -eq 0 ] || fail "the silent uninstall ended with status $status"
rm -f "$uninstaller" "$work/input"
files >"$work/after.txt"
LC_ALL=C comm -12 "$work/added.txt" "$work/after.txt" >"$work/left.txt"
if [ -s "$work/left.txt" ]; then
    fail "the uninstaller left $(wc -l <"$work/left.txt") files:"
    cat "$work/left.txt"
fi
[ ! -e "$instdir" ] || fail "the program's folder is still there"
# Asked of the running registry: Wine writes its files later.
registry_has() { "$wine" reg query "$1" >/dev/null 2>&1; }
if registry_has 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Oblinor'; then
    fail "the programs list still holds Облинор"
fi
if registry_has 'HKLM\Software\Classes\.oblinor' || registry_has 'HKLM\Software\Classes\Oblinor.Project'; then
    fail "the uninstaller left the .oblinor association"
fi

echo "$(wc -l <"$work/added.txt") files installed and removed"
if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
rm -rf "$prefix"
echo "the installer works"
