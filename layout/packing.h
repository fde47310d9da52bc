// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the choice of joints asks of the plan many times over: the count of
// panels for lengths already sorted, longest first, and merged.
#include "layout/layout.h"

namespace Layout::Packing {

// Layout::panelsNeeded() of lengths that are longest first, each once.
int panelsNeeded(const std::vector<LengthCount> &runs, int panelLength, int shortestPiece);

// a + factor × b, both longest first and each length once; lengths whose
// count comes to 0 or less are left out.
std::vector<LengthCount> combined(const std::vector<LengthCount> &a,
                                  const std::vector<LengthCount> &b, std::int64_t factor);

} // namespace Layout::Packing
