// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// What every window does the same way with the desktop around it.
namespace Windowing {

// Shows the window, over the others, with the keyboard focus.
void bringToFront(QWidget &window);

// Puts `text` on the clipboard in place of all it held, with `html` beside it
// when given: a spreadsheet pastes the HTML as a grid, a text editor the text.
void copy(const QString &text, const QString &html = QString());

} // namespace Windowing
