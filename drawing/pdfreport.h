// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "io/result.h"
#include "spec/catalogue.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// The report as one A4 portrait page: the sheet of the DXF report, drawn
// from the same canvas (lines black, texts in the element font with their
// width factors), scaled to the page's width, and beneath it the inputs that
// the table shown was calculated from.

// What the block "Исходные данные" beneath the sheet tells.
struct ReportInputs
{
    enum class State {
        NotCalculated, // "Расчёт не выполнен"
        Calculated,    // the inputs of the calculation shown in the table
        Failed, // the calculation stopped with "Ошибка в исходных данных!"
    };

    State state = State::NotCalculated;
    InputData values; // the inputs the calculation used; not shown when NotCalculated
    QDate date;       // the date the page shows; none when invalid

    // What the block says of the calculation before the six inputs, or, when
    // they are not shown, in their place; every report tells it alike.
    QStringList notes() const;
    bool showsValues() const { return state != State::NotCalculated; }
};

// A4 portrait with margins of 15 mm on every side.
QPageLayout reportPageLayout();

// Paints the page into `area`, the part of the page inside the margins in
// the painter's coordinates. Sizes follow the painter's device resolution,
// so a printer and a PDF writer get the same page.
void paintSpecificationPage(QPainter &painter, const QRectF &area, const FormDXF &canvas,
                            const ReportInputs &inputs);

// A page after the sheet's, painted into the part of the page inside the
// margins, in the same style.
using ReportPage = std::function<void(QPainter &painter, const QRectF &area)>;

// The font of the page's texts at this size, for the pages that follow it.
QFont reportPageFont(double points);
// The sizes the page sets its texts in, and the width of its rules.
inline constexpr double ReportHeadingPt = 13;
inline constexpr double ReportTextPt = 10.5;
inline constexpr double ReportLineMm = 0.25;

// Sets `device` to reportPageLayout() and paints the page on it, then each
// of `morePages` on a page of its own: a PDF writer, or a printer that the
// print dialog has set up. With more than one page, each is numbered at its
// foot, "Лист 1 из 2". Refused, with nothing painted, when a position on the
// canvas is not a finite number or a width factor not a positive one, or
// when no painter could be opened on the
// device; the failure names no path.
Result<> printSpecificationPage(QPagedPaintDevice &device, const FormDXF &canvas,
                                const ReportInputs &inputs, const QList<ReportPage> &morePages = {});
