// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reports.h"

#include "cli/pdfpart.h"
#include "drawing/formdxf.h"
#include "io/savefile.h"
#include "report/facadesdxf.h"
#include "report/layoutdxf.h"
#include "report/workbook.h"

#include <QIODevice>

namespace {

// Ties each report option to the functions that make its file. The sheet's drawing goes straight
// to the device, the PDFs go through the part in use, and the workbook, facades and layout are
// first built whole in memory, so a failed build writes nothing. The checks for unavailable
// reports need only the document, not a device, and the table at the end joins it all.
Result<> writeDrawing(const Cli::ReportSource &source, QIODevice &device)
{
    return writeDxf(source.canvas, device);
}

Result<> writeWorkbook(const Cli::ReportSource &source, QIODevice &device)
{
    const Report::Source &document = source.document;
    const Result<QByteArray> workbook = Workbook::build(document.table, document.estimate,
                                                        document.inputs, document.header,
                                                        document.facades, document.layout);
    if (!workbook)
        return workbook.failure();
    // Without this check a short write would pass for success; the reason says which output is
    // incomplete.
    if (!writeAll(device, workbook.value().constData(), workbook.value().size()))
        return Failure{QString(), QStringLiteral("книга записана не целиком")};
    return {};
}

Result<> writeFacades(const Cli::ReportSource &source, QIODevice &device)
{
    const Result<QByteArray> drawing = Report::facadesDxfOf(source.document);
    if (!drawing)
        return drawing.failure();
    if (!writeAll(device, drawing.value().constData(), drawing.value().size()))
        return Failure{QString(), QStringLiteral("чертёж фасадов записан не целиком")};
    return {};
}

Result<> writeLayout(const Cli::ReportSource &source, QIODevice &device)
{
    const Result<QByteArray> drawing = Report::layoutDxfOf(source.document);
    if (!drawing)
        return drawing.failure();
    if (!writeAll(device, drawing.value().constData(), drawing.value().size()))
        return Failure{QString(), QStringLiteral("чертёж раскладки записан не целиком")};
    return {};
}

// A project of six values has no facades to draw: the request's fault, told
// before anything is written, as for the layout.
std::optional<QString> withoutFacades(const Report::Source &source)
{
    // Builds the whole drawing and drops it, keeping only a failure's reason. The writer calls the
    // same function, so both refuse the same documents.
    if (const Result<QByteArray> drawing = Report::facadesDxfOf(source); !drawing)
        return drawing.failure().reason;
    return std::nullopt;
}

// A project of six values, or a house that cannot be laid out, has no
// layout to draw: the request's fault, told before anything is written.
std::optional<QString> withoutLayout(const Report::Source &source)
{
    if (const Result<QByteArray> drawing = Report::layoutDxfOf(source); !drawing)
        return drawing.failure().reason;
    return std::nullopt;
}

// Nothing is built here: a priced estimate gives no reason, an unpriced one gives the estimate's
// own text.
std::optional<QString> withoutEstimate(const Report::Source &source)
{
    if (source.estimate.isPriced())
        return std::nullopt;
    return Estimate::notPricedReason();
}

// A request's kind is an index into this table: 0 is dxf, 3 is facades-dxf, so reordering the
// entries renumbers them. The first three leave the last field null, which has to be tested before
// it is called.
constexpr Cli::ReportKind kKinds[] = {
    {"dxf", "чертёж",
     "записать ещё и чертёж спецификации в формате DXF,\nтот же, что отчёт программы", writeDrawing},
    {"pdf", "PDF",
     "записать ещё и лист спецификации с исходными\nданными в PDF (A4), тот же, что «Сохранить в PDF…»;\n"
     "с ценами — и второй лист «Смета»",
     Cli::writePdf},
    {"xlsx", "книгу XLSX",
     "записать ещё и книгу Excel (XLSX), ту же, что\n«Сохранить в Excel (XLSX)…»", writeWorkbook},
    {"facades-dxf", "чертёж фасадов",
     "записать ещё и чертёж фасадов дома в формате DXF\n(проект, где расчёт ведётся по фасадам)",
     writeFacades, withoutFacades},
    {"layout-dxf", "чертёж раскладки",
     "записать ещё и чертёж раскладки панелей в формате\nDXF в миллиметрах: ряды, стыки, детали (проект,\nгде расчёт ведётся по фасадам)",
     writeLayout, withoutLayout},
    {"estimate-pdf", "смету PDF",
     "записать ещё и смету для заказчика в PDF (A4) —\nто же, что «Сохранить смету в PDF…»: смета и\n"
     "за ней эскизы фасадов; нужны цены",
     Cli::writeEstimatePdf, withoutEstimate},
};

} // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const Cli::ReportKind> Cli::reportKinds() { return kKinds; }
