# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an exported report with ezdxf and compares it with the canvas it came from.

usage: check_dxf.py REPORT.dxf CANVAS.json
The JSON lists the canvas's texts (left, top, caption, factor) and lines (x1, y1,
x2, y2, color) in canvas units, Y downward. The file is opened as any reader
opens it, with no encoding given: the code page must come from its header; a
character the code page lacks comes back through ezdxf's decoder of \\U+XXXX.
"""
import json
import sys

import ezdxf


def close(a, b):
    return abs(a - b) <= 1e-3


def main(dxf_path, json_path):
    canvas = json.load(open(json_path, encoding="utf-8"))
    doc = ezdxf.readfile(dxf_path)
    problems = []

    if doc.dxfversion != "AC1009":
        problems.append(f"version {doc.dxfversion}")
    if doc.encoding != "cp1251":
        problems.append(f"read as {doc.encoding}")

    entities = list(doc.modelspace())
    texts = [e for e in entities if e.dxftype() == "TEXT"]
    lines = [e for e in entities if e.dxftype() == "LINE"]
    if len(texts) + len(lines) != len(entities):
        problems.append("entities other than TEXT and LINE: "
                        + ", ".join(sorted({e.dxftype() for e in entities} - {"TEXT", "LINE"})))
    if entities[:len(texts)] != texts:
        problems.append("a LINE comes before a TEXT")
    if len(texts) != len(canvas["texts"]) or len(lines) != len(canvas["lines"]):
        problems.append(f"{len(texts)} texts and {len(lines)} lines, "
                        f"canvas has {len(canvas['texts'])} and {len(canvas['lines'])}")

    handles = [int(e.dxf.handle, 16) for e in entities]
    if handles != list(range(0x1DE, 0x1DE + len(entities))):
        problems.append(f"handles {[e.dxf.handle for e in entities]}")

    for i, (entity, want) in enumerate(zip(texts, canvas["texts"])):
        x, y, z = entity.dxf.insert
        # The drawing's Y runs upward; the baseline lies 300 below the top edge.
        if not (close(x, want["left"]) and close(y, -(want["top"] + 300)) and z == 0):
            problems.append(f"text {i} at {tuple(entity.dxf.insert)}, canvas {want}")
        shown = ezdxf.decode_dxf_unicode(entity.plain_text())
        if shown != want["caption"]:
            problems.append(f"text {i} reads {shown!r}, canvas {want['caption']!r}")
        # Group 41 only for a squeezed text; ezdxf gives 1 where it is absent.
        if not close(entity.dxf.width, want["factor"]) or entity.dxf.hasattr("width") != (want["factor"] != 1):
            problems.append(f"text {i}: width factor {entity.dxf.get('width')}, canvas {want['factor']}")
        if entity.dxf.height != 300 or entity.dxf.layer != "0" or entity.dxf.color != 256:
            problems.append(f"text {i}: height {entity.dxf.height}, layer {entity.dxf.layer}, "
                            f"colour {entity.dxf.color}")
        # The style LibreCAD draws Cyrillic in; table names are case-insensitive.
        if entity.dxf.style.upper() != "UNICODE" or entity.dxf.rotation != 0:
            problems.append(f"text {i}: style {entity.dxf.style}, rotation {entity.dxf.rotation}")

    for i, (entity, want) in enumerate(zip(lines, canvas["lines"])):
        start, end = entity.dxf.start, entity.dxf.end
        wanted = (want["x1"], -want["y1"], want["x2"], -want["y2"])
        if not all(close(a, b) for a, b in zip((start.x, start.y, end.x, end.y), wanted)):
            problems.append(f"line {i} from {tuple(start)} to {tuple(end)}, canvas {want}")
        if start.z != 0 or end.z != 0:
            problems.append(f"line {i} leaves the plane")
        if entity.dxf.color != want["color"] or entity.dxf.layer != "0":
            problems.append(f"line {i}: colour {entity.dxf.color}, layer {entity.dxf.layer}")

    layer = doc.layers.get("0")
    if layer.color != 7 or layer.dxf.linetype.upper() != "CONTINUOUS":
        problems.append(f"layer 0: colour {layer.color}, line type {layer.dxf.linetype}")
    for name in ("STANDARD", "UNICODE"):
        if doc.styles.get(name).dxf.font != "Arial":
            problems.append(f"{name} does not use Arial")

    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"audit: {error.message}")
    for fix in auditor.fixes:
        problems.append(f"audit fixed: {fix.message}")

    for problem in problems:
        print(problem)
    squeezed = sum(1 for t in canvas["texts"] if t["factor"] != 1)
    print(f"{len(texts)} texts ({squeezed} squeezed), {len(lines)} lines checked; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
