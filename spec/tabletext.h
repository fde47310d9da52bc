#pragma once

#include "spec/catalogue.h"

#include <QString>

// The whole specification for the clipboard: a spreadsheet pastes the HTML
// as a grid, a text editor takes the plain text. Both hold the five header
// texts of the main window, trimmed, then the sixteen rows, every cell as
// it stands, empty cells included.
namespace TableText {

// One line per row, the header first; cells separated by tabs, every line
// ended with CR LF, the last one too.
QString plainText(const SpecTable &table);

// A small HTML document holding one <table>: a row of <th> header cells,
// then a row of <td> cells for each table row, every text escaped.
QString html(const SpecTable &table);

} // namespace TableText
