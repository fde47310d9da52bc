// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "spec/facade.h"
#include "spec/result.h"

#include <QList>
#include <QString>

// The facades' elevations as a drawing at real size, one drawing unit to the
// millimetre: side by side from left to right, each with its outline, its
// openings (evenly spaced, as the PDF page draws them), its dimensions and
// name, and under it the six inputs it gives the calculation; the house's
// totals after the last. Through the sheet's canvas and writer: the same
// lines, texts, code page and text style.
namespace Report {

// «Фасады», the drawing's file name without its extension.
QString facadesTitle();

// Clears the canvas and draws the facades on it.
void drawFacades(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                 double panelLength);

// «Фасады.dxf» beside the other reports, as a save dialog proposes it.
QString proposedFacadesDxfPath();

// Draws the facades and writes the drawing to `path`, replacing it only once
// all of it is written.
Result<Saved> writeFacadesDxf(FormDXF &canvas, const QList<Facade> &facades,
                              double insulationThickness, double panelLength, const QString &path);

} // namespace Report
