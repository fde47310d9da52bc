#pragma once

#include "spec/catalogue.h"

// Recomputes row 0's name and every quantity of the table from the inputs.
// Each step stores its text at once and later steps read some of those texts
// back, so the table's texts take part in the computation. On the first
// failing step it stops and returns false, undoing nothing: the caller tells
// the user. Returns true when every step succeeded.
bool CalculateQuantities(const InputData &input, SpecTable &table);

namespace Calculation {
// Piece rows: one spare piece, ties to even (448 -> 449, 9.9 -> 10, 10.9 -> 12).
double roundPieces(double value);
// Other rows: two decimals, ties to even on the value scaled by 100.
double roundHundredths(double value);
} // namespace Calculation
