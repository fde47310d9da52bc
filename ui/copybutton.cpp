// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/copybutton.h"

#include "ui/pngpicture.h"

#include <QMouseEvent>
#include <QPixmapCache>

namespace {
// 15 x 13 logical pixels, drawn from copy@2x.png where a pixel is two. The
// five buttons share one picture per pixel ratio.
QPixmap copyPicture(qreal devicePixelRatio)
{
    const QString key = QStringLiteral("oblinor-copy-%1").arg(devicePixelRatio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap::fromImage(
            readPngAt(QStringLiteral(":/icons/copy.png"), QSize(15, 13), devicePixelRatio));
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
} // namespace

CopyButton::CopyButton(QWidget *parent)
    : QLabel(parent)
{
    setPixmap(copyPicture(devicePixelRatioF()));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
}

void CopyButton::mousePressEvent(QMouseEvent *event)
{
    setFrameStyle(QFrame::Box | QFrame::Plain); // looks pressed, whichever button
    event->accept();
}

void CopyButton::mouseReleaseEvent(QMouseEvent *event)
{
    setFrameStyle(QFrame::NoFrame);
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CopyButton::paintEvent(QPaintEvent *event)
{
    // The window may have moved to a screen of another pixel ratio.
    if (pixmap().devicePixelRatio() != devicePixelRatioF())
        setPixmap(copyPicture(devicePixelRatioF()));
    QLabel::paintEvent(event);
}
