#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/calculation.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The PDF report as the user makes it: the sheet drawn from the table, the
// page painted and the file saved. Warm: the font is loaded and its glyphs
// cached by a first export outside the timing, as after the first report of
// a session.

namespace {

SpecTable calculatedTable()
{
    SpecTable table;
    table.setUp();
    CalculateQuantities(InputData(), table);
    return table;
}

const ReportInputs kInputs{ReportInputs::State::Calculated, InputData(), QDate(2026, 12, 22)};

void pdfExportToFile(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Спецификация элементов.pdf"));
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    if (!writeSpecificationPdfFile(canvas, kInputs, path))
        state.SkipWithError("write failed");
    for (auto _ : state) {
        drawSpecificationReport(canvas, table);
        if (!writeSpecificationPdfFile(canvas, kInputs, path))
            state.SkipWithError("write failed");
    }
}

// The page alone, painted into memory.
void pdfPage(benchmark::State &state)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable());
    qint64 bytes = specificationPdf(canvas, kInputs).value().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = specificationPdf(canvas, kInputs).value().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(pdfExportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfPage)->Unit(benchmark::kMillisecond)->UseRealTime();
