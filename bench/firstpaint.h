// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Ends the process as soon as the window's first paint is done, so that the
// time a process takes from its start to its end is the time to its first
// picture. Nothing is torn down: both programs measured end the same way.
// It watches the paint as the program's own start-up does (app/startup.cpp),
// but stands apart from it: the bare Qt programs it is built into must link
// nothing of ours, or they would no longer be bare.
class ExitAfterFirstPaint : public QObject
{
public:
    explicit ExitAfterFirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Once this paint and its children's are through and on screen.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }
};
