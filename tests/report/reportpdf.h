// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/result.h"

#include <QFile>
#include <QString>

// The report PDFs the page tests read back with Poppler's tools.
namespace ReportPdf {

// The bytes written to `path`, which it gives; empty when they were refused
// or could not be written, which the reading test then fails on.
inline QString written(const QString &path, const Result<QByteArray> &pdf)
{
    QFile file(path);
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(pdf.value()) != pdf.value().size()) {
        qWarning("the PDF %s was not written", qPrintable(path));
        return QString();
    }
    return path;
}

// The sheet of a table not yet calculated, the inputs block as `inputs` tell
// it, and `pages` after it.
inline Result<QByteArray> afterStartUpSheet(const ReportInputs &inputs,
                                            const QList<ReportPage> &pages = {})
{
    SpecTable table;
    table.setUp();
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    return specificationPdf(canvas, inputs, pages);
}

} // namespace ReportPdf
