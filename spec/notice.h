// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// What the core tells the user. The core never shows a window itself: the
// windows pass a sink that turns a notice into a message box.
struct Notice
{
    enum class Icon { None, Information, Question, Warning, Stop };

    QString text;
    QString caption = applicationTitle();
    Icon icon = Icon::None;

    static QString applicationTitle() { return QStringLiteral("Облинор"); }
};

using NoticeSink = std::function<void(const Notice &)>;
