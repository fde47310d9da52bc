// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "report/source.h"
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

// The customer's estimate as a document of its own: the estimate's pages,
// then, when the house's facades were the source, their sketches and the
// house's totals; numbered "Лист N из M" when more than one. With nothing
// priced there is no estimate, and each of these refuses with
// noEstimateReason(), writing nothing.
namespace Report {

// Whether the source has an estimate to hand over: a position with a price.
bool hasEstimate(const Source &source);
QString noEstimateReason();
// «Смета», the document's title and file name.
QString estimateTitle();
// «Смета.pdf» beside the other reports, as a save dialog proposes it.
QString proposedEstimatePdfPath();

QList<ReportPage> estimateDocumentPages(const Source &source);
// What the estimate window's print button prints: the same pages on a
// printer the print dialog has set up.
Result<> printEstimate(QPagedPaintDevice &device, const Source &source);
Result<QByteArray> estimatePdf(const Source &source);
Result<> writeEstimatePdf(const Source &source, QIODevice &device);
// Through a temporary file that replaces `path` only once all of it is written.
Result<Saved> writeEstimatePdfFile(const Source &source, const QString &path);

} // namespace Report
