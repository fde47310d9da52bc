// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/pdfdocument.h"

#include "io/savefile.h"
#include "report/estimatepage.h"
#include "report/facadespages.h"
#include "report/specreport.h"
#include "spec/clock.h"
#include "spec/version.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

#include <functional>

namespace {

// QPdfWriter stamps the document with the wall clock to the second, which
// would make two saves of one table differ. The report's clock decides
// instead; the digits are written in the zone the writer chose, so the text
// keeps its length and every offset of the cross-reference table holds.
void stampCreationDate(QByteArray &pdf, const QDateTime &time)
{
    static const QByteArray key = QByteArrayLiteral("/CreationDate (D:");
    const qsizetype at = pdf.indexOf(key);
    if (at < 0)
        return;
    const qsizetype digits = at + key.size();
    constexpr qsizetype kDigits = 14; // yyyyMMddHHmmss, then Z or +HH'mm'
    const QByteArray zone = pdf.mid(digits + kDigits, 7);
    int offset = 0;
    if (zone.size() == 7 && (zone[0] == '+' || zone[0] == '-') && zone[3] == '\'') {
        offset = (zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt()) * 60;
        if (zone[0] == '-')
            offset = -offset;
    }
    const QByteArray stamp =
        time.toOffsetFromUtc(offset).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (stamp.size() == kDigits)
        pdf.replace(digits, kDigits, stamp);
}

} // namespace

namespace {

// A PDF of pages painted on the writer, titled, its creator and its date the program's.
Result<QByteArray> pdfOf(const QString &title, const std::function<Result<>(QPdfWriter &writer)> &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer finishes the document when it is destroyed.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(pdfCreator());
        if (const Result<> printed = paint(writer); !printed)
            return printed.failure();
    }
    stampCreationDate(bytes, Clock::now());
    return bytes;
}

// The object, when the project names one, so that a viewer's title tells the job.
QString titled(const QString &title, const QString &object)
{
    return object.trimmed().isEmpty() ? title : title + QStringLiteral(" — ") + object.trimmed();
}

} // namespace

Result<QByteArray> specificationPdf(const FormDXF &canvas, const ReportInputs &inputs,
                                    const QList<ReportPage> &morePages)
{
    return pdfOf(titled(Report::title(), inputs.object), [&](QPdfWriter &writer) {
        return printSpecificationPage(writer, canvas, inputs, morePages);
    });
}

Result<> writeSpecificationPdf(const FormDXF &canvas, const ReportInputs &inputs, QIODevice &device,
                               const QList<ReportPage> &morePages)
{
    // Built whole first: the PDF writer ignores a device that takes less than
    // it is given, and a cut document would pass for a good one.
    if (!device.isWritable())
        return Failure{QString(), QStringLiteral("устройство закрыто для записи")};
    const Result<QByteArray> pdf = specificationPdf(canvas, inputs, morePages);
    if (!pdf)
        return pdf.failure();
    if (!writeAll(device, pdf.value().constData(), pdf.value().size()))
        return Failure{QString(), QStringLiteral("документ записан не целиком")};
    return {};
}

Result<Saved> writeSpecificationPdfFile(const FormDXF &canvas, const ReportInputs &inputs,
                                        const QString &path, const QList<ReportPage> &morePages)
{
    const Result<QByteArray> pdf = specificationPdf(canvas, inputs, morePages);
    if (!pdf)
        return Failure{path,
                       QStringLiteral("не удалось построить страницу PDF: ") + pdf.failure().reason};
    return saveBytes(path, pdf.value());
}

bool Report::hasEstimate(const Source &source) { return source.estimate.isPriced(); }

QString Report::noEstimateReason() { return Estimate::notPricedReason(); }

QList<ReportPage> Report::estimateDocumentPages(const Source &source)
{
    if (!hasEstimate(source))
        return {};
    QList<ReportPage> pages = estimatePages(source.estimate);
    // The sketches after the estimate, with the house's totals, which no
    // other page of this document shows.
    if (!source.facades.isEmpty())
        pages += facadesPages(source.facades, source.inputs.values.InsulationThickness,
                              source.inputs.values.PanelLength, source.format);
    return pages;
}

Result<> Report::printEstimate(QPagedPaintDevice &device, const Source &source)
{
    if (!hasEstimate(source))
        return Failure{QString(), noEstimateReason()};
    return printNumberedPages(device, estimateDocumentPages(source));
}

Result<QByteArray> Report::estimatePdf(const Source &source)
{
    if (!hasEstimate(source))
        return Failure{QString(), noEstimateReason()};
    return pdfOf(titled(estimateTitle(), source.header.object),
                 [&](QPdfWriter &writer) { return printEstimate(writer, source); });
}

Result<> Report::writeEstimatePdf(const Source &source, QIODevice &device)
{
    if (!device.isWritable())
        return Failure{QString(), QStringLiteral("устройство закрыто для записи")};
    const Result<QByteArray> pdf = estimatePdf(source);
    if (!pdf)
        return pdf.failure();
    if (!writeAll(device, pdf.value().constData(), pdf.value().size()))
        return Failure{QString(), QStringLiteral("документ записан не целиком")};
    return {};
}

Result<Saved> Report::writeEstimatePdfFile(const Source &source, const QString &path)
{
    const Result<QByteArray> pdf = estimatePdf(source);
    if (!pdf)
        return Failure{path, pdf.failure().reason};
    return saveBytes(path, pdf.value());
}

QString Report::estimateTitle() { return QStringLiteral("Смета"); }

QString Report::proposedEstimatePdfPath()
{
    const QString folder = QFileInfo(reportFolder()).isDir() ? reportFolder() : QDir::homePath();
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + estimateTitle()
                                    + QStringLiteral(".pdf"));
}
