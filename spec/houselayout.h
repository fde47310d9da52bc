// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/layout.h"
#include "spec/facade.h"
#include "spec/result.h"

#include <QList>
#include <QString>

#include <optional>

// The house's facades laid out in panels and the cutting plan, by the layout
// library: the facades' sizes go to it rounded to the millimetre, the
// profile's useful width from the catalogue.
namespace PanelLayout {

// The shortest offcut that still serves a piece, unless the project says
// otherwise, in metres.
inline constexpr double DefaultShortestPiece = 0.3;

// A length in metres as whole millimetres, from the exact decimal it was
// typed as, half a millimetre away from zero; none beyond the millimetres an
// int holds or for what is not a number.
std::optional<int> millimetres(double metres);

// Why the shortest usable piece cannot be taken («должен быть не меньше
// нуля»); none when it can. It may be longer than the panel: then no offcut
// serves.
std::optional<QString> shortestPieceFault(double metres);

// The library's input for facades that Facades::refusal() lets through.
Layout::HouseInput inputOf(const QList<Facade> &facades, double panelLength, double shortestPiece);

// The layout and the plan, or why there is none: a panel length under a
// millimetre, a shortest piece refused, a house of more pieces than a plan
// is made for. The failure's path is empty.
Result<Layout::HouseLayout> lay(const QList<Facade> &facades, double panelLength,
                                const NumberFormat &format,
                                double shortestPiece = DefaultShortestPiece);

} // namespace PanelLayout
