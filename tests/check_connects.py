#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every connect names a context object: connect(sender, signal, functor) with
three arguments outlives what the functor uses when the context dies first.
Qt refuses it under QT_NO_CONTEXTLESS_CONNECT from 6.7; this check holds the
code to it on older Qt. Arguments: source files. Exit 1 with the places found."""
import re
import sys

CALL = re.compile(r"(?<![\w:])(?:QObject::)?connect\s*\(")


def top_level_arguments(text, start):
    """The arguments of the call whose '(' is at `start`, split at top-level commas."""
    depth, args, current, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
            if depth == 1:
                i += 1
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
            i += 1
            continue
        elif c in "\"'":
            end = text.index(c, i + 1)
            while text[end - 1] == "\\":
                end = text.index(c, end + 1)
            current.append(text[i : end + 1])
            i = end + 1
            continue
        current.append(c)
        i += 1
    return args


def main(paths):
    found = []
    for path in paths:
        with open(path, encoding="utf-8") as source:
            text = source.read()
        for match in CALL.finditer(text):
            args = top_level_arguments(text, match.end() - 1)
            if len(args) == 3:
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{path}:{line}: connect without a context object")
    print("\n".join(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
