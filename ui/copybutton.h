// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A small picture button above a column header: framed while a mouse button
// is held over it, clicked when released over it. Takes no keyboard focus.
class CopyButton : public QLabel
{
    Q_OBJECT

public:
    explicit CopyButton(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
