// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/specpage.h"
#include "spec/estimate.h"

#include <QList>
#include <QRectF>

class QPainter;

// The estimate as a page of the report, in the style of the sheet's page:
// the heading «Смета», the estimate's columns with black rules, its summary
// lines («Итого») in bold and, under them, their notes (how many positions
// have no price).
namespace Report {

void paintEstimatePage(QPainter &painter, const QRectF &area, const Estimate &estimate);

// The pages after the sheet's: the estimate's when at least one position
// has a price, none otherwise, so that a report without prices stays the
// one page it always was.
QList<ReportPage> estimatePages(const Estimate &estimate);

} // namespace Report
