#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches and unpacks one Debian source package, through a sources list of
# its own made from the system's (the same mirrors with deb-src) and package
# lists of its own, so that the system's apt configuration and lists stay as
# they are:
#   debian-source.sh PACKAGE=VERSION WORK_DIR FOLDER
# The source ends up in WORK_DIR/FOLDER; WORK_DIR/apt holds the lists.
set -eu

package=$1
work=$2
folder=$3
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
done >"$work/apt/parts/own.list"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f"
    echo
done >"$work/apt/parts/own.sources"
apt_own="-o Dir::Etc::SourceList=$work/apt/none.list -o Dir::Etc::SourceParts=$work/apt/parts
-o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache"
# shellcheck disable=SC2086 # the options are words on purpose
apt-get $apt_own update
rm -rf "$work/src" && mkdir "$work/src"
cd "$work/src"
# The index that lists the files is signed; dpkg-source checks their sums.
# shellcheck disable=SC2086
apt-get $apt_own source --download-only "$package"
dpkg-source -x ./*.dsc "$work/$folder" >/dev/null
