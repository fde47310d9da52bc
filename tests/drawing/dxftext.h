// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numberformats.h"
#include "drawing/dxfwriter.h"
#include "drawing/formdxf.h"
#include "spec/calculation.h"

#include <QBuffer>
#include <QByteArrayList>

// What the writer puts out for a canvas, written into memory.
inline QByteArray dxfBytes(const FormDXF &canvas)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeDxf(canvas, buffer))
        return {};
    return buffer.data();
}

// True when every line, the last one too, ends with CR LF and no other CR or LF occurs.
inline bool endsEveryLineWithCrLf(const QByteArray &bytes)
{
    return bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n")
           && bytes.count('\r') == bytes.count("\r\n");
}

// The lines of a file, without their CR LF.
inline QByteArrayList dxfLines(const QByteArray &bytes)
{
    QByteArrayList lines = bytes.split('\n');
    lines.removeLast(); // after the final line end
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// Where the entities start: the line after "ENTITIES".
inline qsizetype entitiesStart(const QByteArrayList &lines)
{
    return lines.indexOf("ENTITIES") + 1;
}

// The table as the calculation of `input` fills it, for a report to draw.
inline SpecTable calculatedTable(const InputData &input = InputData(),
                                 const NumberFormat &format = Formats::current())
{
    SpecTable table;
    table.setUp();
    CalculateQuantities(input, table, format);
    return table;
}
