// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/elements.h"
#include "drawing/sheetgeometry.h"
#include "io/savefile.h"
#include "spec/result.h"

#include <QList>
#include <QString>

class QFont;
class QIODevice;

// The drawing of one report: lines and texts in the order they were added.
// A plain object, never shown; measuring needs no font and no application.
//
// Line1 and Text1 hold exactly the elements added since the last ResetOLL;
// an empty list holds nothing rather than a stale first element.
class FormDXF
{
public:
    void ResetOLL();
    void AddLine(double x1, double y1, double x2, double y2, qint32 color);
    void AddText(double x, double y, QString text);

    // An empty sheet of rowCount rows titled `title`, appended to the canvas.
    void AddSpec(const QString &title, double rowCount);

    // Writes the canvas to `path`, or to "Чертеж.dxf" in the program's folder
    // when `path` is empty, and gives the path written or why it was not.
    Result<Saved> SozdanieDXF(const QString &path) const;

    const QList<LineElement> &Line1() const { return m_lines; }
    const QList<TextElement> &Text1() const { return m_texts; }
    // The text just added, for moving its Left. Text1 must not be empty.
    TextElement &lastText();
    // Moves the text just added so that the middle of its fitted width is the
    // middle of [left, left + width).
    void centreLastText(double left, double width);
    // Squeezes the text just added to `room` when it is wider: its width
    // factor is room / width, cut down to thousandths so that it never
    // overflows. A text that fits keeps the factor 1.
    void fitLastText(double room);
    // Fits the text just added into `room` and places it there: centred, or
    // from the indent after the room's left line.
    void placeLastText(const Sheet::Room &room);

    // Arial 21 pt (Liberation Sans where Arial is missing) at one pixel per
    // twip: the face that the widths are Arial's advances of.
    static QFont elementFont();

private:
    QList<LineElement> m_lines;
    QList<TextElement> m_texts;
};

// The canvas as DXF bytes (see drawing/dxfwriter.h); a value the format
// cannot carry is refused with its reason, and then nothing is written.
Result<> writeDxf(const FormDXF &canvas, QIODevice &device);
// The canvas as a DXF file that replaces `path` only once all of it is written.
Result<Saved> writeDxfFile(const FormDXF &canvas, const QString &path);
