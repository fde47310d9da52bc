// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "report/specpage.h"
#include "report/specreport.h"
#include "spec/result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The report's page, and each of `morePages` after it (the estimate's:
// Report::estimatePages), as a PDF document, titled Report::title(), with the
// program and its version as the creator, the element font embedded and the
// report clock's creation date.
Result<QByteArray> specificationPdf(const FormDXF &canvas, const ReportInputs &inputs,
                                    const QList<ReportPage> &morePages = {});

// Writes specificationPdf() to `device` whole, or refuses: a page that could
// not be painted, or a device that took less than all of it.
Result<> writeSpecificationPdf(const FormDXF &canvas, const ReportInputs &inputs, QIODevice &device,
                               const QList<ReportPage> &morePages = {});

// Writes the PDF to `path` through a temporary file that replaces it only
// once all of it is written, so a failure leaves an existing file as it was.
Result<Saved> writeSpecificationPdfFile(const FormDXF &canvas, const ReportInputs &inputs,
                                        const QString &path, const QList<ReportPage> &morePages = {});
