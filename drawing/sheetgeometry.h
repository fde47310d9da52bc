// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"

#include <array>

// The specification sheet's geometry, in canvas units (Y downward, the
// frame's top-left corner at 0, 0): the one place that the empty sheet, the
// report's cell texts and the width fitting take it from.
namespace Sheet {

constexpr double Width = 18500;
constexpr double HeaderHeight = 1500;
constexpr double RowHeight = 800;
constexpr double TitleTop = -500;
constexpr int RowCount = SpecTable::RowCount; // the report's rows
constexpr double CellTextDrop = 160;          // a row's texts sit this far below its upper line

// A left-aligned text starts this far right of its column line; every text
// keeps this far from the lines on either side of it.
constexpr double TextIndent = 100;
constexpr double TextMargin = 50;

constexpr qint32 FrameColor = 1; // red: frame, column and header lines
constexpr qint32 RowColor = 2;   // yellow: the line under each row

enum class Align { Left, Centre };

// Where a text may lie, and how it is placed there.
struct Room
{
    double left;  // the column line it belongs to
    double width; // to the next column line
    Align align;

    // How wide a text may be before it is squeezed.
    constexpr double textWidth() const
    {
        return align == Align::Centre ? width - 2 * TextMargin : width - TextIndent - TextMargin;
    }
};

// The six columns from left to right: Mark, Designation, Name, Unit,
// Quantity and Note, each with the placement of the table's texts in it.
constexpr std::array<Room, 6> Columns = {{
    {0, 1500, Align::Centre},
    {1500, 5500, Align::Centre},
    {7000, 7000, Align::Left},
    {14000, 1000, Align::Centre},
    {15000, 1500, Align::Centre},
    {16500, 2000, Align::Centre}, // stays empty
}};
constexpr std::size_t NoteColumn = 5;
// The table's columns are the sheet's first five, in the same order.
static_assert(std::size_t(SpecColumn::Quantity) + 1 == NoteColumn
              && std::size_t(SpecColumn::Mark) == 0);

// The title spans the sheet.
constexpr Room Title = {0, Width, Align::Centre};

// The bottom edge of a sheet of `rows` rows, fractions included.
constexpr double bottom(double rows) { return RowHeight * rows + HeaderHeight; }

// The top edge of the texts in table row `row`, counted from 0.
constexpr double cellTextTop(int row) { return HeaderHeight + RowHeight * row + CellTextDrop; }

} // namespace Sheet
