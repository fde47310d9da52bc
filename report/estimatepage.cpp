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

// The columns' shares of the width, in the estimate's order.
constexpr std::array<double, Estimate::ColumnCount> kShares = {0.12, 0.38, 0.08, 0.11, 0.14, 0.17};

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

    const auto &columns = Estimate::columns();
    std::array<double, kShares.size() + 1> edges{};
    edges[0] = area.left();
    for (std::size_t c = 0; c < kShares.size(); ++c)
        edges[c + 1] = edges[c] + kShares[c] * area.width();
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
    for (std::size_t c = 0; c < columns.size(); ++c)
        painter.drawText(cellRect(c, y, headerHeight), Qt::AlignCenter | Qt::TextWordWrap,
                         columns[c].header);
    y += headerHeight;
    for (const Estimate::Line &line : estimate.lines()) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            painter.drawText(cellRect(c, y, rowHeight),
                             columns[c].alignment | Qt::AlignVCenter | Qt::TextWordWrap,
                             line.text(columns[c].field, false));
        y += rowHeight;
    }
    const double tableBottom = y;

    painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
    for (double at = tableTop; at <= tableBottom + 0.5; at += rowHeight)
        painter.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
    for (const double edge : edges)
        painter.drawLine(QPointF(edge, tableTop), QPointF(edge, tableBottom));

    // The summary under the costs, its amounts framed like them, the
    // notes after it.
    const std::size_t cost = std::size_t(Estimate::columnOf(Estimate::Field::Cost));
    const double summaryHeight = metrics.lineSpacing() + 2 * padding;
    const QList<Estimate::SummaryLine> summary = estimate.summary();
    for (const Estimate::SummaryLine &line : summary) {
        painter.setPen(Qt::black);
        painter.setFont(bold);
        painter.drawText(QRectF(area.left() + padding, y, edges[cost] - area.left() - 2 * padding,
                                summaryHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        painter.drawText(cellRect(cost, y, summaryHeight), Qt::AlignRight | Qt::AlignVCenter,
                         line.shown);
        painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawRect(QRectF(edges[cost], y, edges[cost + 1] - edges[cost], summaryHeight));
        y += summaryHeight;
    }
    for (const Estimate::SummaryLine &line : summary) {
        if (line.note.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.setFont(text);
        y += metrics.ascent() + padding;
        painter.drawText(QPointF(area.left() + padding, y), line.note);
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
