// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/specpage.h"

#include "report/wraptext.h"
#include "spec/calculation.h"
#include "spec/numbers.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kMmPerInch = 25.4;

// The block beneath the sheet, in points and millimetres of the page.
constexpr double kBlockGapMm = 8;
constexpr double kHeadingPt = ReportHeadingPt;
constexpr double kBlockTextPt = ReportTextPt;
constexpr double kValueGapMm = 6;

QFont blockFont(double points) { return reportPageFont(points); }

// The lines of the block, each a caption and, in the rows of inputs, a value.
struct BlockLine
{
    QString text;
    QString value;
    bool hasValue = false;
    bool apart = false; // half a line above it
};

QList<BlockLine> blockLines(const ReportInputs &inputs)
{
    QList<BlockLine> lines;
    for (const QString &note : inputs.notes())
        lines.append({note, {}, false});
    if (inputs.showsValues()) {
        const qsizetype first = lines.size(); // after the notes, half a line apart
        for (const ReportInputs::Value &value : inputs.shownValues())
            lines.append({value.caption, value.text, true, first > 0 && lines.size() == first});
    }
    if (inputs.date.isValid())
        lines.append({QStringLiteral("Дата: ") + inputs.date.toString(QStringLiteral("dd.MM.yyyy")),
                      {},
                      false,
                      true});
    return lines;
}


} // namespace

void paintSpecificationPage(QPainter &painter, const QRectF &area, const FormDXF &canvas,
                            const ReportInputs &inputs)
{
    QPaintDevice *device = painter.device();
    const double perMm = device->logicalDpiY() / kMmPerInch;
    const QFont heading = blockFont(kHeadingPt);
    const QFont body = blockFont(kBlockTextPt);
    const QFontMetricsF headingMetrics(heading, device);
    const QFontMetricsF bodyMetrics(body, device);
    const QList<BlockLine> lines = blockLines(inputs);
    // A long object's name wraps inside the page, and the sheet leaves it the room.
    const QString title = inputs.object.isEmpty()
                              ? QStringLiteral("Исходные данные")
                              : QStringLiteral("Исходные данные: ") + inputs.object;
    const double titleHeight = WrapText::height(heading, device, title, area.width());
    const double blockHeight = kBlockGapMm * perMm + titleHeight + headingMetrics.lineSpacing() * 0.5
                               + bodyMetrics.lineSpacing() * double(lines.size() + 2);

    // A failed calculation's partial texts must not pass for a result: the
    // warning stands above the sheet, in red.
    QRectF sheetArea = area;
    if (const QStringList warning = inputs.warning(); !warning.isEmpty()) {
        painter.save();
        painter.setPen(QColor(0xC0, 0, 0));
        painter.setFont(body);
        double y = area.top();
        for (const QString &line : warning) {
            const QRectF box(area.left(), y, area.width(), area.bottom() - y);
            const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, line);
            painter.drawText(box, Qt::TextWordWrap, line);
            y += used.height();
        }
        painter.restore();
        sheetArea.setTop(y + bodyMetrics.lineSpacing() * 0.5);
    }
    const double drawn = paintCanvasPage(painter, sheetArea, canvas, blockHeight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    double y = sheetArea.top() + drawn + kBlockGapMm * perMm;
    painter.setFont(heading);
    WrapText::paint(painter, QRectF(area.left(), y, area.width(), titleHeight + 1), title);
    y += titleHeight + headingMetrics.lineSpacing() * 0.5 - headingMetrics.leading();

    double captionWidth = 0;
    for (const BlockLine &line : lines) {
        if (line.hasValue)
            captionWidth = std::max(captionWidth, bodyMetrics.horizontalAdvance(line.text));
    }
    const double valueLeft = area.left() + captionWidth + kValueGapMm * perMm;
    painter.setFont(body);
    for (const BlockLine &line : lines) {
        if (line.apart)
            y += bodyMetrics.lineSpacing() * 0.5;
        y += bodyMetrics.ascent();
        painter.drawText(QPointF(area.left(), y), line.text);
        if (line.hasValue)
            painter.drawText(QPointF(valueLeft, y), line.value);
        y += bodyMetrics.descent() + bodyMetrics.leading();
    }
    painter.restore();
}

namespace {

// "Лист 1 из 2" at the foot of the area, right-aligned; the area above it
// is what the page's own painting gets.
QRectF paintSheetNumber(QPainter &painter, const QRectF &area, int page, int pages)
{
    const QFont font = blockFont(kBlockTextPt);
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left(), area.bottom() - metrics.height(), area.width(), metrics.height()),
        Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Лист %1 из %2").arg(page).arg(pages));
    painter.restore();
    return QRectF(area.left(), area.top(), area.width(), area.height() - 2 * metrics.height());
}

} // namespace

Result<> printSpecificationPage(QPagedPaintDevice &device, const FormDXF &canvas,
                                const ReportInputs &inputs, const QList<ReportPage> &morePages)
{
    // A position that is not a number would leave no page to speak of, and a
    // width factor that is not a positive number no text.
    if (!canBePainted(canvas))
        return Failure{QString(), QStringLiteral("положение элемента чертежа не является числом или "
                                                 "коэффициент ширины текста — положительным числом")};
    QList<ReportPage> pages{[&canvas, &inputs](QPainter &painter, const QRectF &area) {
        paintSpecificationPage(painter, area, canvas, inputs);
    }};
    return printNumberedPages(device, pages + morePages);
}

Result<> printNumberedPages(QPagedPaintDevice &device, QList<ReportPage> pages)
{
    const int count = int(pages.size());
    // A single page keeps the whole area, and no number.
    if (count > 1) {
        for (int i = 0; i < count; ++i) {
            pages[i] = [page = pages[i], i, count](QPainter &painter, const QRectF &area) {
                page(painter, paintSheetNumber(painter, area, i + 1, count));
            };
        }
    }
    return paintPages(device, pages);
}
