// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/formdxf.h"

#include "drawing/dxfwriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

// Collects a report's drawing as a list of lines and a list of texts, then passes both to the DXF
// writer. Each text is added first and adjusted afterwards: the fitting and placing calls work on
// the last one in the list. Saving only reads the lists.
void FormDXF::ResetOLL()
{
    m_lines.clear();
    m_texts.clear();
}

void FormDXF::AddLine(double x1, double y1, double x2, double y2, qint32 color)
{
    LineElement &line = m_lines.emplace_back();
    line.X1 = float(x1);
    line.X2 = float(x2);
    line.Y1 = float(y1);
    line.Y2 = float(y2);
    line.BorderColor = color;
}

void FormDXF::AddText(double x, double y, QString text)
{
    TextElement &element = m_texts.emplace_back();
    element.Left = float(x);
    element.Top = float(y);
    // Measures the caption too, so the fitting and centring calls find its width ready.
    element.setCaption(std::move(text));
}

// The reference points into the list, so a later AddText or ResetOLL can invalidate it.
TextElement &FormDXF::lastText()
{
    Q_ASSERT(!m_texts.isEmpty());
    return m_texts.last();
}

void FormDXF::centreLastText(double left, double width)
{
    TextElement &text = lastText();
    text.Left = float(left + (width - double(text.Width()) * double(text.WidthFactor)) / 2);
}

void FormDXF::fitLastText(double room)
{
    TextElement &text = lastText();
    const double width = text.Width();
    // Negated comparisons make a NaN room return here as well, leaving the factor unchanged.
    if (!(width > room) || !(room > 0))
        return;
    // Thousandths, cut down; the product of two exact values decides, so a
    // ratio that rounds up in floating point cannot make the text overflow.
    double thousandths = std::floor(room * 1000 / width);
    // Room 1000 for width 3000 gives 333: 333 * 3000 = 999000 stays within 1000000, so the factor
    // is 0.333.
    while (thousandths > 0 && thousandths * width > room * 1000)
        --thousandths;
    text.WidthFactor = float(thousandths / 1000);
}

void FormDXF::placeLastText(const Sheet::Room &room)
{
    // Must precede centring, which reads the width factor set here.
    fitLastText(room.textWidth());
    if (room.align == Sheet::Align::Centre)
        centreLastText(room.left, room.width);
    else
        lastText().Left = float(room.left + Sheet::TextIndent);
}

Result<Saved> FormDXF::SozdanieDXF(const QString &path) const
{
    const QString target = path.isEmpty() ? QDir::toNativeSeparators(
                               QCoreApplication::applicationDirPath() + QStringLiteral("/Чертеж.dxf"))
                                          : path;
    return writeDxfFile(*this, target);
}

Result<> writeDxf(const FormDXF &canvas, QIODevice &device)
{
    return writeDxf(canvas.Text1(), canvas.Line1(), device);
}

Result<Saved> writeDxfFile(const FormDXF &canvas, const QString &path)
{
    return writeDxfFile(canvas.Text1(), canvas.Line1(), path);
}
