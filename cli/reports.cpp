#include "cli/reports.h"

#include "drawing/dxfwriter.h"
#include "drawing/formdxf.h"
#include "drawing/pdfreport.h"
#include "io/savefile.h"

#include <QIODevice>

namespace {

Result<> writeDrawing(const Cli::ReportSource &source, QIODevice &device)
{
    return writeDxf(source.canvas, device);
}

Result<> writePage(const Cli::ReportSource &source, QIODevice &device)
{
    const QByteArray pdf = specificationPdf(
        source.canvas, {ReportInputs::State::Calculated, source.input, source.date});
    if (pdf.isEmpty())
        return Failure{QString(), QStringLiteral("не удалось построить страницу PDF")};
    if (!writeAll(device, pdf.constData(), pdf.size()))
        return Failure{QString(), device.errorString()};
    return {};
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
