// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/estimatepage.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "report/workbook.h"
#include "spec/calculation.h"

#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The PDF report as the user makes it: the sheet drawn from the table, the
// page painted and the file saved. Warm: the font is loaded and its glyphs
// cached by a first export outside the timing, as after the first report of
// a session.

namespace {

// The user's number format, as the windows take it.
NumberFormat userFormat() { return NumberFormat::of(QLocale()); }

SpecTable calculatedTable()
{
    SpecTable table;
    table.setUp();
    CalculateQuantities(InputData(), table, userFormat());
    return table;
}

const ReportInputs kInputs = [] {
    ReportInputs inputs{ReportInputs::State::Calculated, InputData(), QDate(2026, 12, 22)};
    inputs.format = userFormat();
    return inputs;
}();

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

// The estimate's outputs, warm: the workbook saved through the
// replace-on-commit save, and the PDF with the estimate's page; each also
// made in memory alone. Every position priced but one.

// The order a builder hands over: pieces for the guides, an allowance off
// the anchors, VAT on top, two lines of works, the header filled in.
Estimate orderedEstimate(const SpecTable &table, const PriceList &list)
{
    OrderSettings order;
    order.allowance = Decimal(10);
    order.withAllowance[13] = false;
    order.vat = {22, false};
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000},
                    {QStringLiteral("Доставка"), QStringLiteral("рейс"), Decimal(1), 350000}};
    Estimate estimate(table, list, order, true, userFormat());
    Estimate::Heading heading;
    heading.fields = {{QStringLiteral("Объект"), QStringLiteral("Дом на Лесной, 12")},
                      {QStringLiteral("Заказчик"), QStringLiteral("Иванов И. И.")},
                      {QStringLiteral("Исполнитель"), QStringLiteral("ООО «Фасад»")},
                      {QStringLiteral("Дата"), QStringLiteral("26.12.2026")}};
    heading.author = QStringLiteral("Петров П. П.");
    heading.number = QStringLiteral("С-17");
    estimate.setHeading(heading);
    return estimate;
}

PriceList prices()
{
    PriceList list;
    for (int row = 1; row < SpecTable::RowCount; ++row)
        list.setPriceOfRow(row, 117 * row + 41000);
    return list;
}

void workbookSave(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    const PriceList list = prices();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Спецификация элементов.xlsx"));
    if (!Workbook::save(path, table, list, kInputs))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!Workbook::save(path, table, list, kInputs))
            state.SkipWithError("save failed");
    }
}

void workbookBuild(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    const PriceList list = prices();
    qint64 bytes = Workbook::build(table, list, kInputs).value().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = Workbook::build(table, list, kInputs).value().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The workbook of the whole order: header rows, ten columns of formulas,
// works, VAT on top, the print setup.
void workbookOfTheOrder(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    const Estimate estimate = orderedEstimate(table, prices());
    qint64 bytes = Workbook::build(table, estimate, kInputs).value().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = Workbook::build(table, estimate, kInputs).value().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void pdfWithEstimateToFile(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    const PriceList list = prices();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Спецификация элементов.pdf"));
    FormDXF canvas;
    const auto write = [&] {
        drawSpecificationReport(canvas, table);
        return writeSpecificationPdfFile(
            canvas, kInputs, path, Report::estimatePages(Estimate(table, list, true, userFormat())));
    };
    if (!write())
        state.SkipWithError("write failed");
    for (auto _ : state) {
        if (!write())
            state.SkipWithError("write failed");
    }
}

// The same order's pages laid out and painted each time, as a save does.
void pdfWithTheOrder(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    const Estimate estimate = orderedEstimate(table, prices());
    qint64 bytes = specificationPdf(canvas, kInputs, Report::estimatePages(estimate)).value().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bytes = specificationPdf(canvas, kInputs, Report::estimatePages(estimate)).value().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void pdfWithEstimate(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    const QList<ReportPage> pages = Report::estimatePages(
        Estimate(table, prices(), true, userFormat()));
    qint64 bytes = specificationPdf(canvas, kInputs, pages).value().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = specificationPdf(canvas, kInputs, pages).value().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The estimate alone: sixteen exact costs, the total and their texts.
void estimateOfTheTable(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    const PriceList list = prices();
    const NumberFormat format = userFormat();
    for (auto _ : state) {
        const Estimate estimate(table, list, true, format);
        QString texts = estimate.totalText();
        for (const Estimate::Line &line : estimate.lines())
            texts += Estimate::costText(line.cost, format);
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

BENCHMARK(pdfExportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(workbookSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(workbookBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfWithEstimateToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfWithEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(workbookOfTheOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdfWithTheOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(estimateOfTheTable)->Unit(benchmark::kMicrosecond);
