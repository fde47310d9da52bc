# SPDX-License-Identifier: GPL-3.0-or-later
# What windows/qt.sh and windows/xlsxwriter.sh share, sourced by both: a build
# kept in a cache folder beside a stamp of what it was built from, and reused
# while the stamp matches.

# cache_is_current PREFIX STAMP_FILE STAMP: whether PREFIX holds that build.
cache_is_current() {
    [ -f "$1/$2" ] && [ "$(cat "$1/$2")" = "$3" ]
}

# cache_start SCRIPT PREFIX STAMP_FILE OVERRIDE: empties PREFIX and its work
# folder PREFIX.work for a new build. Only a folder a script of ours made is
# ever removed: any other stops the script, naming the variable that chooses
# another place.
cache_start() {
    if [ -e "$2" ] && [ ! -f "$2/$3" ] && [ ! -d "$2.work" ]; then
        echo "$1: $2 exists but was not built here; remove it or set $4" >&2
        exit 1
    fi
    rm -rf "$2.work" "$2"
}
