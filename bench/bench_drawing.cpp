// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/dxfwriter.h"
#include "io/savefile.h"
#include "report/specreport.h"
#include "spec/calculation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace {

std::optional<QTemporaryDir> g_folder; // every file of the run goes here

SpecTable calculatedTable()
{
    SpecTable table;
    table.setUp();
    CalculateQuantities(InputData(), table, NumberFormat::of(QLocale())); // the user's, as a window
    return table;
}

// The texts of a full report, to give the large canvases realistic captions.
QStringList reportCaptions()
{
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable());
    QStringList captions;
    for (const TextElement &text : canvas.Text1())
        captions << text.Caption();
    return captions;
}

// `count` lines and as many texts, built once per size and kept for the run.
const FormDXF &canvasOf(int count)
{
    static std::map<int, std::unique_ptr<FormDXF>> canvases;
    std::unique_ptr<FormDXF> &canvas = canvases[count];
    if (!canvas) {
        canvas = std::make_unique<FormDXF>();
        const QStringList captions = reportCaptions();
        for (int i = 0; i < count; ++i) {
            const double y = 1500 + 800 * (i % 1000);
            canvas->AddText(0, y + 160, captions[i % captions.size()]);
            canvas->centreLastText(1500, 5500); // fractional left edges, as in a report
            canvas->AddLine(0, y, 18500, y, 1 + i % 2);
        }
    }
    return *canvas;
}

// The bytes the writer produces for that canvas, for the plain writes to match.
const QByteArray &bytesOf(int count)
{
    static std::map<int, QByteArray> files;
    QByteArray &bytes = files[count];
    if (bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writeDxf(canvasOf(count), buffer))
            std::abort();
    }
    return bytes;
}

QString filePath(const char *name) { return g_folder->filePath(QString::fromLatin1(name)); }

// The whole report command: draw, write through the safe replacement (which
// syncs the file and its folder to disk), tell the user.
void reportExport(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    for (auto _ : state)
        benchmark::DoNotOptimize(exportSpecificationReport(canvas, table).ok());
}

// The same command with its desktop folder in memory (tmpfs), where a sync
// to disk costs nothing: the export's own work, every file operation but
// the syncs included.
void reportExportInMemoryFolder(benchmark::State &state)
{
    QTemporaryDir folder(QStringLiteral("/dev/shm/oblinor-bench-XXXXXX"));
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("Рабочий стол"))) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    const QByteArray home = qgetenv("HOMEPATH");
    qputenv("HOMEPATH", QFile::encodeName(folder.path()));
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    bool written = true;
    for (auto _ : state) {
        const Result<Saved> saved = exportSpecificationReport(canvas, table);
        written = written && saved && !saved.value().unsynced;
    }
    if (!written)
        state.SkipWithError("write failed");
    qputenv("HOMEPATH", home);
}

// The report's own work, its syncs to disk aside: draw the sheet and write
// the DXF into a plain file in the same folder.
void reportExportWithoutSync(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    const QString path = filePath("report-nosync.dxf");
    for (auto _ : state) {
        drawSpecificationReport(canvas, table);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeDxf(canvas, file))
            state.SkipWithError("write failed");
    }
}

// What the syncs add: the report's bytes through the same replacement, the
// writer left out.
void reportSyncs(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writeDxf(canvas, buffer))
            std::abort();
    }
    const QString path = filePath("report-syncs.dxf");
    for (auto _ : state) {
        if (!saveReplacing(path, [&](QIODevice &file) {
                return writeAll(file, bytes.constData(), bytes.size());
            }))
            state.SkipWithError("write failed");
    }
}

// The writer alone, into memory.
void reportWriterToMemory(benchmark::State &state)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable());
    QByteArray bytes;
    for (auto _ : state) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writeDxf(canvas, buffer))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Drawing the filled sheet alone: 116 elements, 89 texts measured and placed.
void reportDrawing(benchmark::State &state)
{
    const SpecTable table = calculatedTable();
    FormDXF canvas;
    for (auto _ : state) {
        drawSpecificationReport(canvas, table);
        benchmark::DoNotOptimize(canvas.Text1().constData());
    }
}

// The writer into an open file, against one write of the same bytes.
void writerToFile(benchmark::State &state)
{
    const FormDXF &canvas = canvasOf(int(state.range(0)));
    const QString path = filePath("writer.dxf");
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !writeDxf(canvas, file))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(int(state.range(0))).size());
}

void rawWriteToFile(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(int(state.range(0)));
    const QString path = filePath("raw.dxf");
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same through the safe replacement the program uses (temporary file,
// flush to disk, rename), against a plain QSaveFile of the same bytes.
void writerSaveFile(benchmark::State &state)
{
    const FormDXF &canvas = canvasOf(int(state.range(0)));
    const QString path = filePath("writer-save.dxf");
    for (auto _ : state) {
        if (!writeDxfFile(canvas, path))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(int(state.range(0))).size());
}

void rawSaveFile(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(int(state.range(0)));
    const QString path = filePath("raw-save.dxf");
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// One AddText of a caption already seen, measuring included; the canvas is
// cleared now and then so it stays small.
void addText(benchmark::State &state)
{
    const QStringList captions = reportCaptions();
    FormDXF canvas;
    qsizetype next = 0;
    for (auto _ : state) {
        canvas.AddText(100, 600, captions[next]);
        if (++next == captions.size()) {
            next = 0;
            canvas.ResetOLL();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(reportExport)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(reportExportInMemoryFolder)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(reportExportWithoutSync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(reportSyncs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(reportDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(reportWriterToMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawWriteToFile)->Apply(sizes);
BENCHMARK(writerToFile)->Apply(sizes);
BENCHMARK(rawSaveFile)->Apply(sizes);
BENCHMARK(writerSaveFile)->Apply(sizes);
BENCHMARK(addText)->Unit(benchmark::kNanosecond);

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    g_folder.emplace();
    // The report goes to the desktop folder under HOMEPATH: keep it in the run's folder.
    qunsetenv("HOMEDRIVE");
    qputenv("HOMEPATH", QFile::encodeName(g_folder->path()));
    QDir(g_folder->path()).mkdir(QStringLiteral("Рабочий стол"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
