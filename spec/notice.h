// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the core tells the user. The core never shows a window itself: it
// gives the notice, and the windows show it in a message box.
struct Notice
{
    enum class Icon { None, Information, Question, Warning, Stop };

    QString text;
    QString caption = applicationTitle();
    Icon icon = Icon::None;

    static QString applicationTitle() { return QStringLiteral("Облинор"); }
};
