// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/reports.h"
#include "spec/result.h"

#include <QString>

#include <memory>

class QCoreApplication;
class QIODevice;

// The one part of oblinor-cli that needs QtGui: the PDF, whose page is
// painted in the element font. The program opens it as a module only when a
// PDF is asked for, so that the table, the drawing and the workbook start as
// a QtCore program; the tests link it in (oblinor_cli_pdf).
namespace Cli {

struct PdfPart
{
    // A QGuiApplication (offscreen unless QT_QPA_PLATFORM names a platform),
    // with the fonts the page is painted in.
    std::unique_ptr<QCoreApplication> (*makeApplication)(int &argc, char **argv);
    // Writes the sheet, the facades' and the estimate's pages as one PDF.
    Result<> (*writePage)(const ReportSource &source, QIODevice &device);
    // Writes the customer's estimate alone (and the facades' sketches).
    Result<> (*writeEstimate)(const ReportSource &source, QIODevice &device);
};

// The part linked into this program; only in what links oblinor_cli_pdf.
const PdfPart &linkedPdfPart();

// The part the PDF kind writes through; none until one is given, and then a
// PDF is refused with `missing` as its reason.
void usePdfPart(const PdfPart *part, const QString &missing = {});
const PdfPart *pdfPart();

// The PDF kinds' writers: through the part in use.
Result<> writePdf(const ReportSource &source, QIODevice &device);
Result<> writeEstimatePdf(const ReportSource &source, QIODevice &device);

// The module beside the program (or where the install puts it), opened and
// asked for its part (io/module.h); a failure says why.
Result<const PdfPart *> loadPdfPart();

// The module's entry point, in C so that it is found by its plain name.
inline constexpr char PdfPartEntry[] = "oblinor_cli_pdf_part";

} // namespace Cli
