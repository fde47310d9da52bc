// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/pdfreport.h"

#include "spec/numbers.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool canBePainted(const FormDXF &canvas)
{
    const QList<LineElement> &lines = canvas.Line1();
    const QList<TextElement> &texts = canvas.Text1();
    return std::all_of(lines.begin(), lines.end(),
                       [](const LineElement &line) { return hasFinitePosition(line); })
           && std::all_of(texts.begin(), texts.end(), [](const TextElement &text) {
                  return hasFinitePosition(text) && hasPositiveWidthFactor(text);
              });
}

constexpr double kMarginMm = 15;
constexpr double kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;

// The DXF sets every text 300 high (the height of a capital) on a baseline
// 300 below its top edge; the element font's capitals are as high at its em
// of 420, so drawing that font on the same baseline gives the DXF's look.
constexpr double kBaselineBelowTop = 300;

// The block beneath the sheet, in points and millimetres of the page.
constexpr double kBlockGapMm = 8;
constexpr double kHeadingPt = ReportHeadingPt;
constexpr double kBlockTextPt = ReportTextPt;
constexpr double kValueGapMm = 6;
constexpr double kLineMm = ReportLineMm;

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
        for (int i = 0; i < InputData::FieldCount; ++i)
            lines.append({Catalogue::inputCaption(i), NumberToText(inputs.values.field(i)), true,
                          i == 0 && !lines.isEmpty()});
    }
    if (inputs.date.isValid())
        lines.append({QStringLiteral("Дата: ") + inputs.date.toString(QStringLiteral("dd.MM.yyyy")),
                      {},
                      false,
                      true});
    return lines;
}

// Where the canvas draws, in canvas units: its lines (the sheet's frame), and
// its lines and texts together.
struct Extent
{
    QRectF lines;
    QRectF all;
};

Extent drawingExtent(const FormDXF &canvas)
{
    static const double descent = QFontMetricsF(FormDXF::elementFont()).descent();
    const auto unite = [](QRectF &rect, bool &any, QRectF more) {
        rect = any ? rect.united(more) : more;
        any = true;
    };
    Extent extent;
    bool anyLine = false, any = false;
    for (const LineElement &line : canvas.Line1()) {
        const QRectF box = QRectF(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2)).normalized();
        unite(extent.lines, anyLine, box);
        unite(extent.all, any, box);
    }
    for (const TextElement &text : canvas.Text1()) {
        const double width = double(text.Width()) * double(text.WidthFactor);
        unite(extent.all, any,
              QRectF(text.Left, text.Top, width, kBaselineBelowTop + descent).normalized());
    }
    if (!anyLine)
        extent.lines = extent.all;
    return extent;
}

void paintCanvas(QPainter &painter, const QTransform &toPage, const FormDXF &canvas, double lineWidth)
{
    // Black lines: the canvas colours are for a CAD screen, not for paper.
    painter.setTransform(toPage);
    painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::FlatCap));
    for (const LineElement &line : canvas.Line1())
        painter.drawLine(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2));

    painter.setFont(FormDXF::elementFont());
    for (const TextElement &text : canvas.Text1()) {
        // A width factor squeezes the text from its left edge, as in the DXF.
        QTransform place;
        place.translate(text.Left, double(text.Top) + kBaselineBelowTop);
        place.scale(text.WidthFactor, 1);
        painter.setTransform(place * toPage);
        painter.drawText(QPointF(0, 0), text.Caption());
    }
    painter.resetTransform();
}

} // namespace

QStringList ReportInputs::notes() const
{
    switch (state) {
    case State::NotCalculated: return {QStringLiteral("Расчёт не выполнен")};
    case State::Failed:
        return {QStringLiteral("Расчёт закончился сообщением «Ошибка в исходных данных!»."),
                QStringLiteral("Расчёт выполнялся со значениями:")};
    case State::Calculated: break;
    }
    return {};
}

QFont reportPageFont(double points)
{
    // The family the element font resolved to, so the page embeds one font.
    QFont font(QFontInfo(FormDXF::elementFont()).family());
    font.setPointSizeF(points);
    font.setKerning(false);
#ifdef Q_OS_WIN
    // And the same font engine: Windows draws an unhinted font through
    // DirectWrite and a hinted one through GDI, which the PDF writer would
    // take for two fonts and embed twice.
    font.setHintingPreference(FormDXF::elementFont().hintingPreference());
#endif
    return font;
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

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
    const double blockHeight = kBlockGapMm * perMm + headingMetrics.lineSpacing() * 1.5
                               + bodyMetrics.lineSpacing() * double(lines.size() + 2);

    // The sheet's frame fills the width; a text that runs over the frame may
    // run into the margins. Only a drawing whose texts would leave the paper,
    // or too tall to leave room for the block, is made smaller.
    const Extent extent = drawingExtent(canvas);
    const double margin = kMarginMm * perMm;
    double left = extent.lines.left(), right = extent.lines.right();
    if (right > left) {
        const double frameScale = area.width() / (right - left);
        if ((left - extent.all.left()) * frameScale > margin
            || (extent.all.right() - right) * frameScale > margin) {
            left = extent.all.left();
            right = extent.all.right();
        }
    }
    const double top = extent.all.top(), height = extent.all.height();
    double scale = right > left ? area.width() / (right - left) : 1;
    if (height > 0)
        scale = std::min(scale, std::max(area.height() - blockHeight, 0.0) / height);
    QTransform toPage;
    toPage.translate(area.left(), area.top());
    toPage.scale(scale, scale);
    toPage.translate(-left, -top);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale > 0)
        paintCanvas(painter, toPage, canvas, kLineMm * perMm / scale);

    painter.setPen(Qt::black);
    double y = area.top() + height * scale + kBlockGapMm * perMm;
    painter.setFont(heading);
    y += headingMetrics.ascent();
    painter.drawText(QPointF(area.left(), y), QStringLiteral("Исходные данные"));
    y += headingMetrics.descent() + headingMetrics.lineSpacing() * 0.5;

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
    device.setPageLayout(reportPageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return Failure{QString(), QStringLiteral("страницу не удалось начать")};
    // The painter's origin is the corner of the margins on every paged device.
    const QRectF page(0, 0, device.width(), device.height());
    const int pages = 1 + int(morePages.size());
    // A single page keeps the whole area, and no number.
    const auto area = [&](int number) {
        return pages == 1 ? page : paintSheetNumber(painter, page, number, pages);
    };
    paintSpecificationPage(painter, area(1), canvas, inputs);
    for (int i = 0; i < morePages.size(); ++i) {
        if (!device.newPage())
            return Failure{QString(), QStringLiteral("следующую страницу не удалось начать")};
        morePages[i](painter, area(i + 2));
    }
    if (!painter.end())
        return Failure{QString(), QStringLiteral("страницу не удалось закончить")};
    return {};
}
