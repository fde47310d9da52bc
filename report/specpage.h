// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "drawing/pdfreport.h"
#include "report/reportinputs.h"
#include "spec/result.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// The report as a page: the sheet of the DXF report and beneath it the
// inputs that the table shown was calculated from; after a failed
// calculation a warning above the sheet that its quantities are no result.

// Paints the page into `area`, the part of the page inside the margins in
// the painter's coordinates.
void paintSpecificationPage(QPainter &painter, const QRectF &area, const FormDXF &canvas,
                            const ReportInputs &inputs);

// Sets `device` to reportPageLayout() and paints the page on it, then each
// of `morePages` on a page of its own: a PDF writer, or a printer that the
// print dialog has set up. With more than one page, each is numbered at its
// foot, "Лист 1 из 2". Refused, with nothing painted, when a position on the
// canvas is not a finite number or a width factor not a positive one, or
// when no painter could be opened on the device; the failure names no path.
Result<> printSpecificationPage(QPagedPaintDevice &device, const FormDXF &canvas,
                                const ReportInputs &inputs, const QList<ReportPage> &morePages = {});

// Each page on a page of its own, numbered at its foot, "Лист 1 из 2", when
// there is more than one; refused as paintPages() refuses.
Result<> printNumberedPages(QPagedPaintDevice &device, QList<ReportPage> pages);
