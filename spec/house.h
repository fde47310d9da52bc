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

struct Outcome
{
    bool completed = false;
    int failedFacade = -1; // the facade whose first pass failed; -1 when none did
    int failedRow = -1;    // its row that failed
    // «Фасад 2: деление на ноль: …», or why the sums could not be made.
    QString failure;
    // Each quantity: the facades' contributions, their sum and its rounding.
    Calculation::Explanations rows;
};

// Writes row 0's name (from the house's panel length) and the sixteen
// quantities into `table`, or, on the first failure, leaves every text of
// the table as it was and says which facade failed and why. A facade list
// that Facades::refusal() refuses, or an empty one, fails the same way.
Outcome calculate(const QList<Facade> &facades, double insulationThickness, double panelLength,
                  SpecTable &table);

// The same over six inputs each: a facade's, named as messages name it, and
// how many alike. The facades' calculation is this one over their derived
// inputs; row 0's name follows `panelLength`.
struct Part
{
    QString label;
    int count = 1;
    InputData inputs;
};
Outcome calculate(const QList<Part> &parts, double panelLength, SpecTable &table);

} // namespace House
