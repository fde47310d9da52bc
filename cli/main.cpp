// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"
#include "cli/pdfpart.h"
#include "cli/qtnotes.h"
#include "cli/reports.h"
#include "io/platform.h"
#include "io/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Standard output that was closed when the tool started: every write fails.
class ClosedOutput : public QIODevice
{
public:
    ClosedOutput()
    {
        open(QIODevice::WriteOnly);
        setErrorString(QStringLiteral("стандартный вывод закрыт"));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

// The PDFs are the reports painted through QtGui.
bool paintsPage(const Cli::Request &request)
{
    return std::any_of(request.reports.begin(), request.reports.end(),
                       [](const Cli::ReportRequest &report) {
                           const auto write = Cli::reportKinds()[report.kind].write;
                           return write == Cli::writePdf || write == Cli::writeEstimatePdf;
                       });
}

} // namespace

int main(int argc, char *argv[])
{
    // The same request gives the same bytes every run: the PDF writer orders
    // its fonts by a hash, which a seed of the process's own would shuffle.
    // Before any hash exists, since each keeps the seed it was made with.
    QHashSeed::setDeterministicGlobalSeed();
    // Otherwise the next file opened (a font, the drawing) could take a
    // standard number, and the table would be written into it.
    const Platform::StandardStreams streams = Platform::openStandardStreams();
    if (!streams.usable)
        return Cli::OutputFailed; // nowhere to say anything
    Platform::useBinaryStandardOutput();
    // A file size limit makes the write fail and the status say so.
    Platform::ignoreFileSizeLimitSignal();
    Platform::removeTemporaryFilesOnSignals();
    qInstallMessageHandler(Cli::dropQtNotes);
    // Taken before any application exists (which one to create depends on
    // them), and as the bytes the file system gets back.
    Result<Cli::Request> parsed = Cli::parseArguments(Platform::commandLineArguments(argc, argv));
    Cli::Request *request = parsed ? &parsed.value() : nullptr;
    // The table fits a console narrower than it; a file or a pipe gets it whole.
    if (request && !streams.outputWasClosed)
        request->tableWidth = Platform::consoleColumns(1);

    // The application sees the program's name alone: the arguments are ours,
    // and Qt would take some of them ("-platform") for its own.
    static int applicationArgc = 1;
    // Only the PDF is painted (its page in the element font), by a module
    // opened for it; the table, the drawing and the workbook need no QtGui,
    // no platform and no font, so an unreachable display cannot stop them
    // and they start as a console tool.
    std::unique_ptr<QCoreApplication> app;
    if (request && !request->help && !request->version && paintsPage(*request)) {
        const Result<const Cli::PdfPart *> part = Cli::loadPdfPart();
        if (part) {
            Cli::usePdfPart(part.value());
            app = part.value()->makeApplication(applicationArgc, argv);
        } else {
            // The PDF is then refused as any report that cannot be written.
            Cli::usePdfPart(nullptr, part.failure().reason);
        }
    }
    if (!app)
        app = std::make_unique<QCoreApplication>(applicationArgc, argv);
    // Qt's descriptions of file errors in Russian, as the window has them.
    installQtTranslations();

    // Unbuffered: a write that fails (a full disk behind a redirection) is
    // seen by the write itself, not lost in a later flush.
    const std::unique_ptr<QIODevice> standardOutput = Platform::openStandardStream(1);
    ClosedOutput closedOutput;
    const std::unique_ptr<QIODevice> err = Platform::openStandardStream(2);
    QIODevice &out = streams.outputWasClosed ? static_cast<QIODevice &>(closedOutput) : *standardOutput;
    return Cli::execute(parsed, out, *err);
}
