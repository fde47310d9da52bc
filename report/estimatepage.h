// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/specpage.h"
#include "spec/estimate.h"

#include <QList>
#include <QRectF>

class QPainter;

// The estimate as pages of the report, in the style of the sheet's page:
// the heading «Смета» with its number, the header of the project (object,
// address, customer, contractor, date), the allowance and the VAT, the
// estimate's columns with black rules (the column headers again on every
// page the table runs onto), the works and services, the summary lines (an
// incomplete total not bold, in the warning colour), the amount due in
// words, and the signature lines. Nothing is cut: a text too wide for its
// column widens it at the name's cost, and when even that is not enough the
// table's type gets smaller.
namespace Report {

// The pages after the sheet's: the estimate's when it is priced
// (Estimate::isPriced), none otherwise, so that a report without prices
// stays the one page it always was. `area` is the part of a page the estimate gets:
// the page inside its margins, less the sheet number's lines.
QList<ReportPage> estimatePages(const Estimate &estimate);
QList<ReportPage> estimatePages(const Estimate &estimate, const QSizeF &areaMm);

// The first of the pages laid out for `area`, priced or not.
void paintEstimatePage(QPainter &painter, const QRectF &area, const Estimate &estimate);

// The part of an A4 portrait page inside reportPageLayout()'s margins, less
// the lines of «Лист N из M», in millimetres.
QSizeF estimateAreaMm();

} // namespace Report
