# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the facades' drawing with ezdxf and prints what a test checks, as JSON.

usage: read_facades_dxf.py FACADES.dxf
"""
import json
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    entities = list(doc.modelspace())
    handles = [int(e.dxf.handle, 16) for e in entities]
    xs, ys = [], []
    for e in entities:
        if e.dxftype() == "LINE":
            xs += [e.dxf.start.x, e.dxf.end.x]
            ys += [e.dxf.start.y, e.dxf.end.y]
        else:
            xs.append(e.dxf.insert.x)
            ys.append(e.dxf.insert.y)
    view = doc.viewports.get("*ACTIVE")[0]
    print(json.dumps({
        "version": doc.dxfversion,
        "encoding": doc.encoding,
        "lines": sum(1 for e in entities if e.dxftype() == "LINE"),
        "texts": [e.dxf.text for e in entities if e.dxftype() == "TEXT"],
        "styles": sorted({e.dxf.style for e in entities if e.dxftype() == "TEXT"}),
        "horizontal": sorted({round(abs(e.dxf.end.x - e.dxf.start.x), 3) for e in entities
                              if e.dxftype() == "LINE" and e.dxf.start.y == e.dxf.end.y}),
        "lastHandle": max(handles),
        "handseed": int(doc.header["$HANDSEED"], 16),
        "extmin": list(doc.header["$EXTMIN"])[:2],
        "extmax": list(doc.header["$EXTMAX"])[:2],
        "minimum": [min(xs), min(ys)],
        "maximum": [max(xs), max(ys)],
        "viewCentre": list(view.dxf.center)[:2],
        "viewHeight": view.dxf.height,
        "limmin": list(doc.header["$LIMMIN"])[:2],
        "limmax": list(doc.header["$LIMMAX"])[:2],
        "plimmin": list(doc.header["$PLIMMIN"])[:2],
        "plimmax": list(doc.header["$PLIMMAX"])[:2],
        "paperScale": doc.header.get("$PSVPSCALE"),
        "paperOrigin": list(doc.header.get("$PINSBASE", (0, 0, 0)))[:2],
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
