// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/reportpage.h"
#include "layout/layout.h"
#include "spec/facade.h"

#include <QList>
#include <QString>

// The panel layout as pages of the report, after the facades': under the
// heading «Раскладка» every facade drawn at a scale of its own, named in its
// caption, with its outline, openings, courses and joint lines, each piece's
// length in millimetres written in it where it fits, the joints' positions
// along the base and, under the drawing, the courses, the joints and one
// wall's pieces in words; then the plan as the table «Карта раскроя» (the
// stock panels, alike ones in one row, their pieces in the order to cut
// them, the offcut), the counts and the waste.
namespace Report {

// The scale, 1:N, of a facade's drawing: the largest of the usual ones at
// which it fits the page's width and a page's height.
int layoutScale(const Facade &facade);

// None unless the layout was made (its status Done) for these facades.
// `byArea` is the panels' count by area, as the specification's first row
// gives it; empty when it has none.
QList<ReportPage> layoutPages(const QList<Facade> &facades, const Layout::HouseLayout &layout,
                              const QString &byArea, const NumberFormat &format);

} // namespace Report
