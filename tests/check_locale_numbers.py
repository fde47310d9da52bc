#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""No product code turns numbers into text or back through the C library's
conversions, which follow LC_NUMERIC: the window program takes that locale
from the environment, and a Russian user's printf writes "7,5", strtod stops
at "7.5"'s full stop. std::to_chars/from_chars, QByteArray::number and the
program's own NumberToText/TextToNumber never follow it. Arguments: source
files (those under tests/, bench/ and fuzz/, which the program never runs,
are skipped). Exit 1 with the places found."""
import re
import sys

CALLS = re.compile(
    r"(?<![\w.>])(?:std::)?("
    r"strto(?:d|f|ld|l|ll|ul|ull)|sto(?:d|f|ld|i|l|ll|ul|ull)|ato[fil]|atoll|"
    r"v?(?:s|sn|f|d)?printf|v?(?:s|f)?scanf|to_string|to_wstring|strfmon|"
    r"setlocale|localeconv|imbue"
    r")\s*\(")
HEADERS = re.compile(r"#\s*include\s*<(sstream|iostream|istream|ostream|fstream|iomanip|locale)>")
STREAMS = re.compile(r"\bstd::(?:[io]?stringstream|[io]?fstream|cout|cerr|locale)\b")


def code_only(text):
    """The text with comments and string and character literals blanked,
    lines kept, so that a mention in words is no call."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i)
            delimiter = text[i + 2:k]
            j = text.find(")" + delimiter + '"', k)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main(paths):
    found = []
    for path in paths:
        if path.replace("\\", "/").startswith(("tests/", "bench/", "fuzz/")):
            continue
        with open(path, encoding="utf-8") as f:
            code = code_only(f.read())
        for number, line in enumerate(code.split("\n"), 1):
            for pattern in (CALLS, HEADERS, STREAMS):
                for match in pattern.finditer(line):
                    found.append(f"{path}:{number}: {match.group(0).strip()}")
    for place in found:
        print(place)
    if found:
        print("numbers through the C library's locale: use std::to_chars/from_chars, "
              "NumberToText/TextToNumber or Decimal")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
