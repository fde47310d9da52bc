// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/pdfreport.h"

#include "io/platform.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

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

namespace {

constexpr double kMarginMm = 15;
constexpr double kMmPerInch = 25.4;

// The DXF sets every text 300 high (the height of a capital) on a baseline
// 300 below its top edge; the element font's capitals are as high at its em
// of 420, so drawing that font on the same baseline gives the DXF's look.
constexpr double kBaselineBelowTop = 300;

constexpr double kLineMm = ReportLineMm;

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

QFont reportPageFont(double points)
{
    // The family the element font resolved to, so the page embeds one font.
    QFont font(QFontInfo(FormDXF::elementFont()).family());
    font.setPointSizeF(points);
    font.setKerning(false);
    // And the same font engine where the hinting chooses it (Windows draws
    // an unhinted font through DirectWrite, a hinted one through GDI).
    if (Platform::windowSystem().hintingChoosesTheFontEngine)
        font.setHintingPreference(FormDXF::elementFont().hintingPreference());
    return font;
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

double paintCanvasPage(QPainter &painter, const QRectF &area, const FormDXF &canvas, double keepBelow)
{
    const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
    // The sheet's frame fills the width; a text that runs over the frame may
    // run into the margins. Only a drawing whose texts would leave the paper,
    // or too tall to leave room below it, is made smaller.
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
        scale = std::min(scale, std::max(area.height() - keepBelow, 0.0) / height);
    QTransform toPage;
    toPage.translate(area.left(), area.top());
    toPage.scale(scale, scale);
    toPage.translate(-left, -top);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale > 0)
        paintCanvas(painter, toPage, canvas, kLineMm * perMm / scale);
    painter.restore();
    return height * scale;
}

Result<> paintPages(QPagedPaintDevice &device, const QList<ReportPage> &pages)
{
    device.setPageLayout(reportPageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return Failure{QString(), QStringLiteral("страницу не удалось начать")};
    // The painter's origin is the corner of the margins on every paged device.
    const QRectF page(0, 0, device.width(), device.height());
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return Failure{QString(), QStringLiteral("следующую страницу не удалось начать")};
        pages[i](painter, page);
    }
    if (!painter.end())
        return Failure{QString(), QStringLiteral("страницу не удалось закончить")};
    return {};
}
