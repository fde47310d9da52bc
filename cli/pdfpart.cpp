// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdfpart.h"

#include "io/module.h"

namespace {

// Forwards the PDF writers to a part chosen at run time and held in one file-wide pointer.
// loadPdfPart only returns the module's part; until usePdfPart is given one, both writers fail
// with a reason and leave the device untouched.
const Cli::PdfPart *g_part = nullptr;
QString g_missing;

} // namespace

void Cli::usePdfPart(const PdfPart *part, const QString &missing)
{
    g_part = part;
    g_missing = missing;
}

const Cli::PdfPart *Cli::pdfPart() { return g_part; }

Result<> Cli::writePdf(const ReportSource &source, QIODevice &device)
{
    if (!g_part)
        return Failure{QString(),
                       g_missing.isEmpty() ? QStringLiteral("модуль PDF не загружен") : g_missing};
    return g_part->writePage(source, device);
}

Result<> Cli::writeEstimatePdf(const ReportSource &source, QIODevice &device)
{
    if (!g_part)
        return Failure{QString(),
                       g_missing.isEmpty() ? QStringLiteral("модуль PDF не загружен") : g_missing};
    return g_part->writeEstimate(source, device);
}

Result<const Cli::PdfPart *> Cli::loadPdfPart()
{
    const Result<const void *> part = Module::open(QStringLiteral(OBLINOR_CLI_PDF_MODULE),
                                                   PdfPartEntry);
    if (!part)
        return part.failure();
    // The module's entry point hands out a PdfPart's address as const void *, so casting back to
    // that same type is valid.
    return static_cast<const PdfPart *>(part.value());
}
