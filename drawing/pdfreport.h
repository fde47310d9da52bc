#pragma once

#include "drawing/formdxf.h"
#include "io/result.h"
#include "io/savefile.h"
#include "spec/catalogue.h"

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QIODevice;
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
// writer, or a printer that the print dialog has set up. False, with nothing
// painted, when a position on the canvas is not a finite number, or when no
// painter could be opened on the device.
bool printSpecificationPage(QPagedPaintDevice &device, const FormDXF &canvas,
                            const ReportInputs &inputs);

// The PDF document of the page, titled "Спецификация элементов", with the
// program and its version as the creator and the element font embedded.
// Empty when the page could not be painted.
QByteArray specificationPdf(const FormDXF &canvas, const ReportInputs &inputs);

// Writes specificationPdf() to `device` whole. False when the page could not
// be painted or the device took less than all of it.
bool writeSpecificationPdf(const FormDXF &canvas, const ReportInputs &inputs, QIODevice &device);

// Writes the PDF to `path` through a temporary file that replaces it only
// once all of it is written, so a failure leaves an existing file as it was.
Result<Saved> writeSpecificationPdfFile(const FormDXF &canvas, const ReportInputs &inputs,
                                        const QString &path);

// "Спецификация элементов.pdf" in the folder of the DXF report.
QString pdfReportPath();

// "Облинор" and the program's version, as the PDF names its creator.
QString pdfCreator();
