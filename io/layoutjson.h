// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/layout.h"
#include "spec/facade.h"
#include "spec/result.h"

#include <QJsonObject>
#include <QList>

// The house's panel layout and cutting plan as the command line's JSON tells
// them, lengths in metres:
//   {"facades": [{"name": …, "courses": 14, "joints": [3, 6, 9],
//                 "pieces": [{"length": 3, "count": 42}, …], "upperBound": false}],
//    "plan": [{"pieces": [1.5, 1.5], "offcut": 0}, …],
//    "panels": 49, "bound": 49, "fresh": 56,
//    "waste": {"area": 3.67, "percent": 10.77}}
// A facade's pieces are one wall's, longest first; its count multiplies
// them. A stock panel's pieces are in the order they are cut. "upperBound":
// the facade has unplaced openings, which the courses run through.
namespace LayoutJson {

QJsonObject toJson(const QList<Facade> &facades, const Layout::HouseLayout &layout);

// The layout of the facades with this panel length and shortest usable
// piece, or {"error": «why there is none»}.
QJsonObject layoutOf(const QList<Facade> &facades, double panelLength, double shortestPiece,
                     const NumberFormat &format);

// The project file's setting of the layout, {"shortestPiece": 0.3}: the
// shortest usable piece in metres, under the project's "layout".
QJsonObject settingsToJson(double shortestPiece);
// Read strictly: that member alone, a number that
// PanelLayout::shortestPieceFault() lets through; a refusal names
// «"layout"."shortestPiece"», its path left for the caller's file.
Result<double> settingsFromJson(const QJsonValue &value);

} // namespace LayoutJson
