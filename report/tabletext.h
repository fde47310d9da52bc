// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The whole specification for the clipboard: a spreadsheet pastes the HTML
// as a grid, a text editor takes the plain text. Both hold the five header
// texts of the main window, trimmed, then the sixteen rows, every cell as
// it stands, empty cells included.
namespace TableText {

// The header texts of the main window without the blank that one of them
// carries at its end (a pasted or exported grid should not keep it), then
// the sixteen rows, every cell as it stands: what every grid view starts from.
QList<QStringList> grid(const SpecTable &table);

// One line per row, the header first; cells separated by tabs, every line
// ended with CR LF, the last one too.
QString plainText(const SpecTable &table);
// The same for any grid whose first row is its header.
QString plainText(const QList<QStringList> &rows);

// A small HTML document holding one <table>: a row of <th> header cells,
// then a row of <td> cells for each table row, every text escaped.
QString html(const SpecTable &table);
QString html(const QList<QStringList> &rows);

} // namespace TableText
