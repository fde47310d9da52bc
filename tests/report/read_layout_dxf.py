# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the layout's drawing with ezdxf and prints what a test checks, as JSON:
the layers of the table and of the entities, each layer's lines, the texts,
the header's extents, limits and paper.

usage: read_layout_dxf.py LAYOUT.dxf
"""
import json
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    entities = list(doc.modelspace())
    lines = {}
    texts = {}
    for e in entities:
        if e.dxftype() == "LINE":
            lines.setdefault(e.dxf.layer, []).append(
                [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, e.dxf.color])
        else:
            texts.setdefault(e.dxf.layer, []).append(
                {"text": e.dxf.text, "x": e.dxf.insert.x, "y": e.dxf.insert.y,
                 "height": e.dxf.height})
    print(json.dumps({
        "version": doc.dxfversion,
        "tableLayers": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
        "lines": lines,
        "texts": texts,
        "extmin": list(doc.header["$EXTMIN"])[:2],
        "extmax": list(doc.header["$EXTMAX"])[:2],
        "limmin": list(doc.header["$LIMMIN"])[:2],
        "limmax": list(doc.header["$LIMMAX"])[:2],
        "plimmax": list(doc.header["$PLIMMAX"])[:2],
        "paperScale": doc.header.get("$PSVPSCALE"),
        "audit": len(doc.audit().errors),
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
