// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdfpart.h"

#include "drawing/bundledfonts.h"
#include "report/morepages.h"
#include "report/pdfdocument.h"
#include "report/source.h"

#include <QGuiApplication>

namespace {

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // Offscreen whatever DISPLAY says: a batch tool draws nothing on a
    // screen, and a stale display would abort it. Fonts come from the same
    // font configuration, so the widths are the program's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    addBundledFonts();
    return app;
}

Result<> writePage(const Cli::ReportSource &source, QIODevice &device)
{
    return writeSpecificationPdf(source.canvas, source.document.inputs, device,
                                 Report::morePagesOf(source.document));
}

Result<> writeEstimate(const Cli::ReportSource &source, QIODevice &device)
{
    return Report::writeEstimatePdf(source.document, device);
}

constexpr Cli::PdfPart kPart{makeApplication, writePage, writeEstimate};

} // namespace

const Cli::PdfPart &Cli::linkedPdfPart() { return kPart; }
