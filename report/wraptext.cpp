// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/wraptext.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Measuring and painting both take their wrapping from here; if the modes differed, the measured
// height would no longer match the lines painted.
QTextOption option(Qt::Alignment alignment)
{
    QTextOption option(alignment | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

double WrapText::height(const QFont &font, QPaintDevice *device, const QString &text, double width)
{
    QTextLayout layout(text, font, device);
    layout.setTextOption(option(Qt::AlignLeft));
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes before the height is read: setting it lays out the line, and the next
        // createLine() goes on from where this one ended.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

void WrapText::paint(QPainter &painter, const QRectF &rect, const QString &text, Qt::Alignment alignment)
{
    painter.drawText(rect, text, option(alignment));
}
