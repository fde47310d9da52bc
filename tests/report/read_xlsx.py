#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a workbook with openpyxl and prints what it holds as JSON: the
document's title, creator and creation time, and for each sheet its name,
frozen pane, column widths, print setup and every cell that holds something
or is formatted: its value
(a formula as its text), openpyxl's type letter, number format, boldness and
the result stored with a formula.

usage: read_xlsx.py BOOK.xlsx
"""
import datetime
import json
import sys

import re
import zipfile

import openpyxl


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


def application(path):
    """The Application of docProps/app.xml, which openpyxl does not read."""
    with zipfile.ZipFile(path) as book:
        match = re.search(r"<Application>([^<]*)</Application>",
                          book.read("docProps/app.xml").decode("utf-8"))
    return match.group(1) if match else None


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    stored = openpyxl.load_workbook(path, data_only=True)
    result = {
        "title": book.properties.title,
        "creator": book.properties.creator,
        "created": plain(book.properties.created),
        "application": application(path),
        "sheets": [],
    }
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                # An empty cell counts when it is formatted: money keeps
                # its two decimals even before a price is typed.
                if cell.value is None and cell.number_format == "General":
                    continue
                cells[cell.coordinate] = {
                    "value": plain(cell.value),
                    "type": cell.data_type,
                    "format": cell.number_format,
                    "bold": bool(cell.font.b),
                    "wrap": bool(cell.alignment.wrap_text),
                    "stored": plain(stored[sheet.title][cell.coordinate].value),
                }
        result["sheets"].append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "widths": {key: dim.width for key, dim in sheet.column_dimensions.items()},
            "print": {
                "orientation": sheet.page_setup.orientation,
                "paperSize": sheet.page_setup.paperSize,
                "fitToWidth": sheet.page_setup.fitToWidth,
                "fitToHeight": sheet.page_setup.fitToHeight,
                "fitToPage": bool(sheet.sheet_properties.pageSetUpPr
                                  and sheet.sheet_properties.pageSetUpPr.fitToPage),
                "titleRows": sheet.print_title_rows,
                "footer": sheet.oddFooter.center.text,
                "firstPageNumber": sheet.page_setup.firstPageNumber,
                "useFirstPageNumber": bool(sheet.page_setup.useFirstPageNumber),
            },
            "cells": cells,
        })
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
