// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "drawing/reportpage.h"
#include "spec/result.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// The canvas on paper: the sheet of the DXF report, drawn from the same
// canvas (lines black, texts in the element font with their width factors),
// scaled to the page's width, on A4 pages. What a page says besides the
// drawing is the documents' (report/).

// A4 portrait with margins of 15 mm on every side.
QPageLayout reportPageLayout();

// The font of the pages' texts at this size.
QFont reportPageFont(double points);

// The sizes the pages set their texts in, and the width of their rules.
inline constexpr double ReportHeadingPt = 13;
inline constexpr double ReportTextPt = 10.5;
inline constexpr double ReportLineMm = 0.25;

// Whether every position on the canvas is a finite number and every width
// factor a positive one: otherwise there is no page to speak of.
bool canBePainted(const FormDXF &canvas);

// Paints the canvas at the top of `area`, as wide as the area and no taller
// than `area` less `keepBelow` (device units); returns the height it took.
// Sizes follow the painter's device resolution, so a printer and a PDF
// writer get the same page.
double paintCanvasPage(QPainter &painter, const QRectF &area, const FormDXF &canvas, double keepBelow);

// Sets `device` to reportPageLayout() and paints each page on a page of its
// own. Refused when no painter could be opened on the device or a page could
// not be started; the failure names no path.
Result<> paintPages(QPagedPaintDevice &device, const QList<ReportPage> &pages);
