// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

// A heading or a name wrapped inside a width: between words, and inside a
// word only when the word alone is wider than the width, so that nothing
// runs past a margin.
namespace WrapText {

// The height of the text wrapped into `width`, both in the device's units.
double height(const QFont &font, QPaintDevice *device, const QString &text, double width);

// Paints the text wrapped into the rectangle, from its top.
void paint(QPainter &painter, const QRectF &rect, const QString &text,
           Qt::Alignment alignment = Qt::AlignLeft);

} // namespace WrapText
