// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/numberformat.h"

#include <QString>

#include <array>

// Recomputes row 0's name and every quantity of the table from the inputs,
// the texts in the user's number format. Each step stores its text at once and later steps read some of those texts
// back, so the table's texts take part in the computation. On the first
// failing step it stops and returns false, undoing nothing: the caller tells
// the user. Returns true when every step succeeded.
bool CalculateQuantities(const InputData &input, SpecTable &table, const NumberFormat &format);

// Where a document's table stands: the one fact every view and document
// asks, decided by the last calculation.
enum class CalculationState {
    NotCalculated, // the start-up texts, or a new project's
    Calculated,
    Failed, // the calculation stopped: the table holds partial texts
};

namespace Calculation {

// What the user is told when the calculation stops: the window's message,
// the command line's and the page's.
QString inputDataError();

// How a row's quantity was reached, in the user's number format: the row's formula
// with the inputs and rows it reads named ("ККУ = (2 × площадь …) / …"), then
// the same with their numbers put in, the value and the rounding that gives
// the quantity the table shows; or why the row failed, or that the
// calculation stopped before it.
struct Explanation
{
    QString formula;
    QString note; // which rows' values the formula reads, when it reads any
    QString working;

    bool isEmpty() const { return formula.isEmpty(); }
    // All on one line: "formula (note): working".
    QString line() const;
};

using Explanations = std::array<Explanation, SpecTable::RowCount>;

struct Outcome
{
    bool completed = false;
    int failedRow = -1; // the row whose step failed; -1 when none did
    QString failure; // why it failed, in words ("деление на ноль: …"); empty when none did
    Explanations rows;
};

enum class Explain { No, Yes };

// CalculateQuantities, each step also telling how it reached its number
// (the steps that compute are the ones that describe); with Explain::No the
// same steps without the texts, four times as fast, and `rows` left empty.
Outcome calculate(const InputData &input, SpecTable &table, const NumberFormat &format,
                  Explain explain = Explain::Yes);

// The two passes apart, for a bill summed from several first passes before
// it is rounded once. firstPass runs steps 1 and 2 only (row 0's name and
// the sixteen first-pass texts); roundingPass rounds the quantity texts the
// table holds. Each fails and stops as the whole calculation does; the
// explanations are left empty unless `describe`.
Outcome firstPass(const InputData &input, SpecTable &table, const NumberFormat &format,
                  bool describe = true);
Outcome roundingPass(SpecTable &table, const NumberFormat &format, bool describe = true);

// Piece rows: one spare piece, ties to even (448 -> 449, 9.9 -> 10, 10.9 -> 12).
double roundPieces(double value);
// Other rows: two decimals, ties to even on the value scaled by 100.
double roundHundredths(double value);

} // namespace Calculation
