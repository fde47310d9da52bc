#include "cli/reports.h"

#include "drawing/formdxf.h"
#include "report/pdfdocument.h"

#include <QIODevice>

namespace {

Result<> writeDrawing(const Cli::ReportSource &source, QIODevice &device)
{
    return writeDxf(source.canvas, device);
}

Result<> writePage(const Cli::ReportSource &source, QIODevice &device)
{
    return writeSpecificationPdf(
        source.canvas, {ReportInputs::State::Calculated, source.input, source.date}, device);
}

constexpr Cli::ReportKind kKinds[] = {
    {"dxf", "чертеж",
     "записать ещё и чертеж спецификации в формате DXF,\nтот же, что отчёт программы", writeDrawing},
    {"pdf", "PDF",
     "записать ещё и лист спецификации с исходными\nданными в PDF (A4), тот же, что «Сохранить в PDF…»",
     writePage},
};

} // namespace

std::span<const Cli::ReportKind> Cli::reportKinds() { return kKinds; }
