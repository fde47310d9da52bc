// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pdfreport.h"
#include "spec/facade.h"

#include <QList>

// The facades as pages of the report, after the sheet's: the heading
// «Фасады», every facade drawn to one scale (outline, gable, openings,
// dimensions in metres) with its name, count and a small table of the six
// inputs it gives the calculation, as many facades to a page as fit; and
// after the last, the house's totals.
namespace Report {

// The scale, 1:N, that fits the widest and the highest facade on a page.
int facadesScale(const QList<Facade> &facades);

// None for no facades; otherwise the pages, which facadesPerPage() counts.
// Without `withTotals` the house's totals are left to the page that shows
// them already (the sheet's inputs block), and take no page of their own.
QList<ReportPage> facadesPages(const QList<Facade> &facades, double insulationThickness,
                               double panelLength, const NumberFormat &format, bool withTotals = true);

// How many facades each page holds, in order (the totals go on the last).
QList<int> facadesPerPage(const QList<Facade> &facades, bool withTotals = true);

} // namespace Report
