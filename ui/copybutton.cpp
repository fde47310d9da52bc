#include "ui/copybutton.h"

#include <QIcon>
#include <QMouseEvent>

namespace {
// 15 x 13 logical pixels, drawn from copy@2x.png where a pixel is two.
QPixmap copyPicture(qreal devicePixelRatio)
{
    return QIcon(QStringLiteral(":/icons/copy.png")).pixmap(QSize(15, 13), devicePixelRatio);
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
