#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""No product code reads the process's default locale for a number format
but the two edges that make the user's: the windows (ui/usernumbers.cpp) and
the command line when no --locale is given. The rules, the files and the
reports take the format they are handed; a QLocale() read anywhere else would
let a test's or another window's setting decide how a number is written. Qt's
own file dialog shows sizes and dates in the system's locale, as the dialog's
own columns do. Arguments: source files (tests/, bench/ and fuzz/ skipped).
Exit 1 with the places found."""
import re
import sys

from check_locale_numbers import code_only

READS = re.compile(
    r"\bQLocale\s*\(\s*\)"                    # a temporary of the default
    r"|\bQLocale\s+\w+\s*;"                   # a variable of the default
    r"|\bQLocale\s+\w+\s*\{\s*\}"
    r"|\bQLocale::(?:setDefault|system)\b")

# Files, or a file and the one expression there, that may read it.
ALLOWED = {
    "ui/usernumbers.cpp": None,
    "ui/filedialog.cpp": None,
    "cli/command.cpp": "request.locale.value_or(QLocale())",
}


def main(paths):
    found = []
    for path in paths:
        path = path.replace("\\", "/")
        if path.startswith(("tests/", "bench/", "fuzz/")):
            continue
        allowed = ALLOWED.get(path, "")
        if allowed is None:
            continue
        with open(path, encoding="utf-8") as f:
            code = code_only(f.read())
        for number, line in enumerate(code.split("\n"), 1):
            if allowed and allowed in line:
                line = line.replace(allowed, "")
            for match in READS.finditer(line):
                found.append(f"{path}:{number}: {match.group(0).strip()}")
    for place in found:
        print(place)
    if found:
        print("the default locale read where a NumberFormat should be handed in")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
