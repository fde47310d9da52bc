// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/calculation.h"
#include "spec/facade.h"

#include <QList>
#include <QString>

// The bill of a house of several facades: each facade runs the first pass
// of the calculation on the six inputs it gives, the house's quantity of a
// row is the sum over the facades of count × that facade's first-pass value,
// and the rounding pass runs once on those sums.
namespace House {

// One of the house's own positions (Catalogue::houseRows()) as the bill
// of a house of facades gives it: its quantity in the table's form, to
// hundredths, and how it was reached.
struct Position
{
    int houseRow = 0;
    QString mark, name, unit;
    QString quantity;
    Calculation::Explanation explanation;
};

struct Outcome
{
    bool completed = false;
    int failedFacade = -1; // the facade whose first pass failed; -1 when none did
    int failedRow = -1;    // its row that failed
    // «Фасад 2: деление на ноль: …», or why the sums could not be made.
    QString failure;
    // Each quantity: the facades' contributions, their sum and its rounding.
    Calculation::Explanations rows;
    // The house's own positions that the facades call for (above zero), in
    // the catalogue's order; none unless completed from facades.
    QList<Position> positions;
};

// Writes row 0's name (from the house's panel length) and the sixteen
// quantities into `table`, or, on the first failure, leaves every text of
// the table as it was and says which facade failed and why. A facade list
// that Facades::refusal() refuses, or an empty one, fails the same way.
//
// Where a facade knows a length exactly, its rows take it in place of what
// the six inputs average: the starter strip and the base flashing run along
// the bottom edge less the doors standing on it, the outside corners are
// the eaves height long, a door is trimmed at its head and jambs (Ф.Ц and
// the screws of row 15) and gets a drip at its head (К.Ц). Every other row
// is the six inputs' formula on the facade's derived inputs.
Outcome calculate(const QList<Facade> &facades, double insulationThickness, double panelLength,
                  SpecTable &table, const NumberFormat &format);

// «Позиций дома сверх шестнадцати строк: 3 (ПУВ, ПJ, ПФ)», as «Фасады дома»
// and «Смета» say it; empty for none.
QString positionsNote(const QStringList &marks);

// The house's own positions of a house that calculate() completes; none
// when it would not.
QList<Position> positions(const QList<Facade> &facades, double insulationThickness,
                          double panelLength, const NumberFormat &format);

// The same over six inputs each: a facade's, named as messages name it, and
// how many alike. The facades' calculation is this one over their derived
// inputs; row 0's name follows `panelLength`.
struct Part
{
    QString label;
    int count = 1;
    InputData inputs;
};
Outcome calculate(const QList<Part> &parts, double panelLength, SpecTable &table,
                  const NumberFormat &format);

} // namespace House
