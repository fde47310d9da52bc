// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `then` in the turn of the event loop after `window`'s first paint,
// once that picture and its children's have gone to the screen, then goes.
// Header-only and Qt's alone: the benchmark's bare Qt programs watch their
// first paint with it too, and must link nothing of ours. Of two on one
// window, the one made last runs first.
class OnFirstPaint : public QObject
{
public:
    OnFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
};
