// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/dxfwriter.h"
#include "layout/layout.h"
#include "report/facadesdxf.h"
#include "report/source.h"
#include "spec/facade.h"
#include "spec/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

// The panel layout as a drawing at real size, one drawing unit to the
// millimetre: the facades side by side from left to right, each on layers
// of its own kind — «Контур» (the outline), «Проёмы» (the openings where
// the drawings put them), «Ряды» (the courses' lower edges), «Стыки» (the
// joint lines over the wall's height there) and «Размеры» (the joints'
// chain, the width and heights, each piece's length in it where it fits) —
// with its name and, under it, the courses, joints and pieces in words; the
// plan's counts and waste after the last. Its own extents and limits, on
// the sheet a drawing of the facades would take, named in its title.
namespace Report {

// «Раскладка», the drawing's file name without its extension.
QString layoutTitle();

// The drawing's layers, in the order an element's Layer counts them from 1.
enum LayoutLayer : qint32 { Outline = 1, Openings, Courses, Joints, Dimensions };
QList<DxfLayer> layoutLayers();

// What a facade's layout says in words: its courses, its joints and joint
// strips, one wall's pieces (lengths in millimetres) and, for a facade with
// unplaced openings, that its count is an upper bound.
QStringList layoutNotes(const Facade &facade, const Layout::FacadeLayout &layout);
// The plan's counts and waste, line by line; `byArea`, the count by area,
// when not empty.
QStringList layoutTotals(const Layout::HouseLayout &layout, const QString &byArea,
                         const NumberFormat &format);

// Where these pieces go, facade by facade in the facades' order, courses
// counted from the base: «Торец: ряды 1–3, 5; Фасад 2: ряд 4».
QString placesOf(const QList<Facade> &facades, const std::vector<Layout::PlacedPiece> &pieces);

// The drawing of this layout (its status Done) of these facades.
Result<> writeLayoutDxf(const QList<Facade> &facades, const Layout::HouseLayout &layout,
                        const NumberFormat &format, QIODevice &device);

// The drawing of the source's layout; refused, with the reason, when the
// six values were its source, none ran or the house could not be laid out.
Result<QByteArray> layoutDxfOf(const Source &source);

// «Раскладка.dxf» beside the other reports, as a save dialog proposes it.
QString proposedLayoutDxfPath();

} // namespace Report
