// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>

// What Qt's own QFrame draws for a box framed as `like` is, at the screen's
// scale: a panel that paints its frame itself is held to Qt's pixels.
inline QImage plainBoxAsQtDrawsIt(const QFrame &like)
{
    QFrame reference;
    reference.setFrameStyle(like.frameStyle());
    reference.setLineWidth(like.lineWidth());
    reference.setPalette(like.palette());
    reference.setAutoFillBackground(like.autoFillBackground());
    reference.resize(like.size());
    return reference.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}
