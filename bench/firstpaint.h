// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/firstpaint.h"

#include <cstdio>
#include <cstdlib>

// Ends the process as soon as the window's first paint is done, so that the
// time a process takes from its start to its end is the time to its first
// picture. Nothing is torn down: both programs measured end the same way.
// It watches the paint as the program's own start-up does, with the same
// header-only watcher, so the bare Qt programs it is built into still link
// nothing of ours. Made after the program's own watcher, it runs first: what
// the program does after its first paint is not in the figure.
class ExitAfterFirstPaint : public OnFirstPaint
{
public:
    explicit ExitAfterFirstPaint(QWidget *window)
        : OnFirstPaint(window, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        })
    {}
};
