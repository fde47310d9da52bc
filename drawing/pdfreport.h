#pragma once

#include "drawing/formdxf.h"
#include "io/result.h"
#include "spec/catalogue.h"

#include <QDate>
#include <QPageLayout>
#include <QRectF>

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
};

// A4 portrait with margins of 15 mm on every side.
QPageLayout reportPageLayout();

// Paints the page into `area`, the part of the page inside the margins in
// the painter's coordinates. Sizes follow the painter's device resolution,
// so a printer and a PDF writer get the same page.
void paintSpecificationPage(QPainter &painter, const QRectF &area, const FormDXF &canvas,
                            const ReportInputs &inputs);

// Sets `device` to reportPageLayout() and paints the page on it: a PDF
// writer, or a printer that the print dialog has set up. Refused, with
// nothing painted, when a position on the canvas is not a finite number or a
// width factor not a positive one, or when no painter could be opened on the
// device; the failure names no path.
Result<> printSpecificationPage(QPagedPaintDevice &device, const FormDXF &canvas,
                                const ReportInputs &inputs);
