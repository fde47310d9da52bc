// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/estimatepage.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <array>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kTablePt = 9;
constexpr double kPaddingMm = 1.2;
constexpr double kHeadingGapMm = 5;

// The columns' shares of the width, and how their texts sit.
struct Column
{
    double share;
    Qt::Alignment align;
};
constexpr std::array<Column, 6> kColumns = {{
    {0.12, Qt::AlignHCenter},
    {0.38, Qt::AlignLeft},
    {0.08, Qt::AlignHCenter},
    {0.11, Qt::AlignRight},
    {0.14, Qt::AlignRight},
    {0.17, Qt::AlignRight},
}};

QStringList lineTexts(const Estimate::Line &line)
{
    return {line.mark,
            line.name,
            line.unit,
            line.quantity,
            line.price ? Money::text(*line.price) : QString(),
            Estimate::costText(line.cost)};
}

} // namespace

void Report::paintEstimatePage(QPainter &painter, const QRectF &area, const Estimate &estimate)
{
    QPaintDevice *device = painter.device();
    const double perMm = device->logicalDpiY() / kMmPerInch;
    const QFont heading = reportPageFont(ReportHeadingPt);
    const QFont text = reportPageFont(kTablePt);
    QFont bold = text;
    bold.setBold(true);
    const QFontMetricsF headingMetrics(heading, device);
    const QFontMetricsF metrics(text, device);
    const double padding = kPaddingMm * perMm;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(heading);
    double y = area.top() + headingMetrics.ascent();
    painter.drawText(QPointF(area.left(), y), QStringLiteral("Смета"));
    y += headingMetrics.descent() + kHeadingGapMm * perMm;

    std::array<double, kColumns.size() + 1> edges{};
    edges[0] = area.left();
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        edges[c + 1] = edges[c] + kColumns[c].share * area.width();
    edges.back() = area.right();

    // A name too long for its column takes a second line; every row is as
    // high as two, so that the rows keep one pitch.
    const double rowHeight = 2 * metrics.lineSpacing() + 2 * padding;
    const double headerHeight = rowHeight;
    const auto cellRect = [&](std::size_t column, double top, double height) {
        return QRectF(edges[column] + padding, top, edges[column + 1] - edges[column] - 2 * padding,
                      height);
    };
    const double tableTop = y;
    painter.setFont(text);
    QStringList headers;
    for (const SpecColumn column : Estimate::TableColumns)
        headers << Catalogue::columnHeader(column).trimmed();
    headers << Estimate::priceHeader() << Estimate::costHeader();
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        painter.drawText(cellRect(c, y, headerHeight), Qt::AlignCenter | Qt::TextWordWrap,
                         headers[qsizetype(c)]);
    y += headerHeight;
    for (const Estimate::Line &line : estimate.lines()) {
        const QStringList cells = lineTexts(line);
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            painter.drawText(cellRect(c, y, rowHeight),
                             kColumns[c].align | Qt::AlignVCenter | Qt::TextWordWrap,
                             cells[qsizetype(c)]);
        y += rowHeight;
    }
    const double tableBottom = y;

    painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
    for (double at = tableTop; at <= tableBottom + 0.5; at += rowHeight)
        painter.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
    for (const double edge : edges)
        painter.drawLine(QPointF(edge, tableTop), QPointF(edge, tableBottom));

    // The total under the costs, framed like them.
    painter.setPen(Qt::black);
    painter.setFont(bold);
    const double totalHeight = metrics.lineSpacing() + 2 * padding;
    painter.drawText(QRectF(area.left() + padding, y, edges[5] - area.left() - 2 * padding, totalHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, Estimate::totalCaption());
    painter.drawText(cellRect(5, y, totalHeight), Qt::AlignRight | Qt::AlignVCenter,
                     estimate.totalText());
    painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
    painter.drawRect(QRectF(edges[5], y, edges[6] - edges[5], totalHeight));
    y += totalHeight;
    if (const QString unpriced = estimate.unpricedText(); !unpriced.isEmpty()) {
        painter.setPen(Qt::black);
        painter.setFont(text);
        y += metrics.ascent() + padding;
        painter.drawText(QPointF(area.left() + padding, y), unpriced);
    }
    painter.restore();
}

QList<ReportPage> Report::estimatePages(const Estimate &estimate)
{
    if (estimate.unpriced() == SpecTable::RowCount)
        return {};
    return {[estimate](QPainter &painter, const QRectF &area) {
        paintEstimatePage(painter, area, estimate);
    }};
}
