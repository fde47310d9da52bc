// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/dxfwriter.h"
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

// The sheet a drawing of the facades prints on: the largest of the usual
// scales at which the whole drawing fits A4 landscape, or else A3, inside
// margins of 10 mm; the drawing's limits its own extents. The title names it.
struct FacadesSheet
{
    int scale = 1; // 1:scale
    QString paper; // «A4», «A3»
    DxfSheet dxf;  // the limits and the paper, in millimetres
};

// The sheet for a drawing whose extents (drawing units, millimetres) are these.
FacadesSheet facadesSheetFor(const std::array<double, 4> &extents);
// The same drawing at a scale and on a paper already chosen, in its middle.
FacadesSheet facadesSheetAt(const std::array<double, 4> &extents, int scale, const QString &paper);

// Clears the canvas and draws the facades on it; gives the sheet it is drawn for.
FacadesSheet drawFacades(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                         double panelLength, const NumberFormat &format);

// Draws the facades and writes the drawing, with its own sheet, to `device`.
Result<> writeFacadesDxf(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                         double panelLength, const NumberFormat &format, QIODevice &device);

// «Фасады.dxf» beside the other reports, as a save dialog proposes it.
QString proposedFacadesDxfPath();

// Draws the facades and writes the drawing to `path`, replacing it only once
// all of it is written.
Result<Saved> writeFacadesDxf(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                              double panelLength, const NumberFormat &format, const QString &path);

} // namespace Report
