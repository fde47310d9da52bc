#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens workbooks in LibreOffice Calc headless, recalculated, and prints
every sheet's first grid as LibreOffice computed it.

usage: recalc.py WORKDIR BOOK.xlsx[@CELL=NUMBER,...]...

A book may name cells of its first sheet to change before LibreOffice opens
it (BOOK.xlsx@J7=20,E3=10): as a user would retype a price, the allowance or
the VAT rate; both copies carry the change. The result is keyed by the book's
path without the changes.

Each book is converted twice: as written, and with every formula's stored
result spoiled (numbers 0, texts empty). A LibreOffice that only showed the
stored results would give 0 for the spoiled copy, so equal grids prove that
the formulas were computed. Prints JSON: {book: {"written": rows,
"spoiled": rows}}, each row a list of cell texts (numbers unformatted, with
a full stop).
"""
import csv
import json
import os
import re
import subprocess
import sys
import zipfile

# Recalculate OOXML workbooks on loading (0: always), which LibreOffice
# leaves off by default.
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
 xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""
# Comma between fields, double quote, UTF-8 (76), from line 1, English
# (1033) number forms, and the cell values rather than their shown form.
CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false"


def spoil(source, target):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename.startswith("xl/worksheets/"):
                text = data.decode("utf-8")
                text = re.sub(r'(<c [^>]*t="str"[^>]*><f>[^<]*</f>)<v>[^<]*</v>', r"\1<v></v>", text)
                text = re.sub(r"(<c [^>]*><f>[^<]*</f>)<v>[^<]*</v>", r"\1<v>0</v>", text)
                data = text.encode("utf-8")
            zout.writestr(item, data)


def edit(source, target, changes):
    """Copies the book with numbers put into cells of its first sheet."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                text = data.decode("utf-8")
                for cell, value in changes:
                    pattern = re.compile(r'<c r="%s"([^>]*?)(/>|>.*?</c>)' % cell)
                    match = pattern.search(text)
                    if not match:
                        raise SystemExit("no cell %s to change" % cell)
                    attributes = re.sub(r'\s*t="[^"]*"', "", match.group(1))
                    text = text[:match.start()] + '<c r="%s"%s><v>%s</v></c>' % (
                        cell, attributes, value) + text[match.end():]
                data = text.encode("utf-8")
            zout.writestr(item, data)


def main():
    workdir, books = sys.argv[1], sys.argv[2:]
    profile = os.path.join(workdir, "profile")
    os.makedirs(os.path.join(profile, "user"), exist_ok=True)
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write(PROFILE)
    inputs = []
    paths = []
    for index, argument in enumerate(books):
        book, _, changed = argument.partition("@")
        paths.append(book)
        written = os.path.join(workdir, "written%d.xlsx" % index)
        spoiled = os.path.join(workdir, "spoiled%d.xlsx" % index)
        if changed:
            edit(book, written, [tuple(change.split("=")) for change in changed.split(",")])
        else:
            with open(book, "rb") as src, open(written, "wb") as dst:
                dst.write(src.read())
        spoil(written, spoiled)
        inputs += [written, spoiled]
    out = os.path.join(workdir, "csv")
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + profile,
                    "--convert-to", CSV_FILTER, "--outdir", out] + inputs,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    result = {}
    for index, book in enumerate(paths):
        grids = {}
        for kind in ("written", "spoiled"):
            with open(os.path.join(out, "%s%d.csv" % (kind, index)), encoding="utf-8", newline="") as f:
                grids[kind] = list(csv.reader(f))
        result[book] = grids
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
