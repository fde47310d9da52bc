// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reports.h"

#include "drawing/formdxf.h"
#include "io/savefile.h"
#include "report/estimatepage.h"
#include "report/pdfdocument.h"
#include "report/workbook.h"

#include <QIODevice>

namespace {

Result<> writeDrawing(const Cli::ReportSource &source, QIODevice &device)
{
    return writeDxf(source.canvas, device);
}

Result<> writePage(const Cli::ReportSource &source, QIODevice &device)
{
    return writeSpecificationPdf(
        source.canvas, {ReportInputs::State::Calculated, source.input, source.date}, device,
        source.estimate ? Report::estimatePages(*source.estimate) : QList<ReportPage>());
}

Result<> writeWorkbook(const Cli::ReportSource &source, QIODevice &device)
{
    const ReportInputs inputs{ReportInputs::State::Calculated, source.input, source.date};
    const Result<QByteArray> workbook = source.estimate
                                            ? Workbook::build(source.table, *source.estimate, inputs)
                                            : Workbook::build(source.table, source.prices, inputs);
    if (!workbook)
        return workbook.failure();
    if (!writeAll(device, workbook.value().constData(), workbook.value().size()))
        return Failure{QString(), QStringLiteral("книга записана не целиком")};
    return {};
}

constexpr Cli::ReportKind kKinds[] = {
    {"dxf", "чертеж",
     "записать ещё и чертеж спецификации в формате DXF,\nтот же, что отчёт программы", writeDrawing},
    {"pdf", "PDF",
     "записать ещё и лист спецификации с исходными\nданными в PDF (A4), тот же, что «Сохранить в PDF…»;\n"
     "с ценами — и второй лист «Смета»",
     writePage},
    {"xlsx", "книгу XLSX",
     "записать ещё и книгу Excel (XLSX), ту же, что\n«Сохранить в Excel (XLSX)…»", writeWorkbook},
};

} // namespace

std::span<const Cli::ReportKind> Cli::reportKinds() { return kKinds; }
