// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of `size` (its frame `frame` around it) goes to sit centred
// on the frame `over`, moved only as far as it takes to be wholly inside
// `screen`; a window larger than the screen keeps its top left corner on it.
// The position of its frame's top left corner, as QWidget::move takes it.
inline QPoint centredWithin(QSize size, QMargins frame, QRect over, QRect screen)
{
    QRect placed(QPoint(), size.grownBy(frame));
    placed.moveCenter(over.center());
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed.topLeft();
}
