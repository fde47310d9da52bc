#include "ui/copybutton.h"

#include <QMouseEvent>

CopyButton::CopyButton(QWidget *parent)
    : QLabel(parent)
{
    setPixmap(QPixmap(QStringLiteral(":/icons/copy.png")));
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
