// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/facadespages.h"

#include "report/facadeelevation.h"
#include "report/wraptext.h"
#include "spec/numbers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Divides the facades among report pages and gives each page as a function that paints it later.
// One scale is chosen for all of them from the widest and the highest, then the block heights at
// that scale decide how many go on a page. The painting functions step down the page by the same
// block heights, so the count and the painting agree only while both use one measure. The layout
// is kept in millimetres of paper and turned into device units when a page is painted.
constexpr double kMmPerInch = 25.4;
constexpr double kSmallPt = 7;
constexpr double kCaptionPt = 9.5;
// A page's height inside its margins, less its heading and its number.
constexpr double kPageMm = 267 - 16 - 12;
// The same 16 mm that kPageMm takes off for the heading; the two change together.
constexpr double kHeadingMm = 16;
// A facade's block: its drawing on the left, its inputs' table on the right.
constexpr double kDrawingRoomMm = 80;   // the widest facade, at the scale chosen
constexpr double kDrawingHeightMm = 64; // the highest one
// The dimension lines stand 6 mm off the wall, and the rest is for their ticks and for whatever is
// written beside them.
constexpr double kDimensionRoomMm = 14; // left of and below the wall, for its dimensions
constexpr double kCaptionMm = 7;
constexpr double kGapMm = 6;
// The drawing takes at most 14 + 80 = 94 mm from the left, so 6 mm stay free before the table.
constexpr double kTableLeftMm = 100;
constexpr double kTableRowMm = 4.6;
// 8 mm for the heading and seven rows, 40.2 mm in all. paintTotals paints as many rows as
// Facades::totalLines gives, so a longer list needs a larger number here.
constexpr double kTotalsMm = 8 + 7 * kTableRowMm;
constexpr double kOpeningLineMm = 0.18;

// The usual scales of building drawings.
constexpr int kScales[] = {20,  25,  50,  75,  100,  125,  150, 200,
                           250, 300, 400, 500, 1000, 2000, 5000};

constexpr double kPageWidthMm = 180;

QFont captionFont()
{
    QFont caption = reportPageFont(kCaptionPt);
    caption.setBold(true);
    return caption;
}

// A caption is measured on one resolution and painted on any: millimetres.
double captionLinesMm(const QString &caption, double *lineMm = nullptr)
{
    // Made once and never painted on: the single pixel is there to give the font metrics a fixed
    // 1200 dots to the inch, so the pages are divided alike whatever device they are painted on
    // later.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(1200 / kMmPerInch * 1000));
        image.setDotsPerMeterY(int(1200 / kMmPerInch * 1000));
        return image;
    }();
    const double perMm = 1200 / kMmPerInch;
    if (lineMm)
        *lineMm = QFontMetricsF(captionFont(), &device).lineSpacing() / perMm;
    // A little room, as type measured on one resolution runs wider on another.
    return WrapText::height(captionFont(), &device, caption, kPageWidthMm / 1.05 * perMm) / perMm;
}

// The caption's room: one line's, and as many more as a long name wraps to.
double captionMm(const Facade &facade, int index)
{
    // kCaptionMm already holds one line, so only the lines beyond the first are added: a name
    // wrapped to two lines takes 7 mm and one line spacing.
    double line = 0;
    const double lines = captionLinesMm(Report::facadeCaption(facade, index), &line);
    return kCaptionMm + std::max(0.0, lines - line);
}

double blockHeightMm(const Facade &facade, int index, int scale)
{
    // The drawing and the table stand side by side, so the taller one sets the height. A wall 6 m
    // high at 1:100 takes 60 + 14 = 74 mm against 32.2 for a table of six inputs and its heading;
    // with a one-line caption and the gap the block is 87 mm.
    const double drawing = Report::outlineOf(facade).top * 1000 / scale + kDimensionRoomMm;
    const double table = (InputData::FieldCount + 1) * kTableRowMm;
    return captionMm(facade, index) + std::max(drawing, table) + kGapMm;
}

// Makes pens whose width is given in millimetres of paper. The flat cap ends a line exactly at its
// end points, whatever its width.
struct Pen
{
    double perMm;
    QPen operator()(double mm) const
    {
        return QPen(Qt::black, mm * perMm, Qt::SolidLine, Qt::FlatCap);
    }
};

// A dimension line with its two ticks and its length written beside it.
void paintDimension(QPainter &painter, const Report::Dimension &dimension, const QPointF &origin,
                    double perMetre, double perMm, const NumberFormat &format)
{
    // The length is measured and painted in the font the painter already has, so the caller sets
    // it first.
    const QString text = NumberToText(dimension.metres, format);
    // From metres with Y up from the ground to device units with Y down.
    const auto at = [&](const QPointF &point) {
        return QPointF(origin.x() + point.x() * perMetre, origin.y() - point.y() * perMetre);
    };
    const bool horizontal = dimension.from.y() == dimension.to.y();
    const QPointF offset = horizontal ? QPointF(0, 6 * perMm) : QPointF(-6 * perMm, 0);
    const QPointF a = at(dimension.from) + offset;
    const QPointF b = at(dimension.to) + offset;
    painter.setPen(Pen{perMm}(0.15));
    painter.drawLine(a, b);
    const QPointF tick = horizontal ? QPointF(0, 1.5 * perMm) : QPointF(1.5 * perMm, 0);
    // With Y down this runs up and to the right, which gives the slanting stroke across each end.
    const QPointF slant(1 * perMm, -1 * perMm);
    for (const QPointF &end : {a, b}) {
        painter.drawLine(end - tick, end + tick);
        painter.drawLine(end - slant, end + slant);
    }
    // Extension lines from the wall to the dimension line.
    painter.drawLine(at(dimension.from), a);
    painter.drawLine(at(dimension.to), b);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QPointF middle = (a + b) / 2;
    // The origin goes to the line's middle, and for a height the axes turn so that the number
    // reads upwards and stands left of its line. Restoring undoes both before the next dimension
    // is painted.
    painter.save();
    painter.translate(middle);
    if (!horizontal)
        painter.rotate(-90);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(-width / 2, -0.8 * perMm), text);
    painter.restore();
}

void paintFacade(QPainter &painter, const QPointF &topLeft, const Facade &facade, int index,
                 double insulationThickness, double panelLength, const NumberFormat &format,
                 int scale, double perMm)
{
    // Device units to one metre of wall: at 1:100 a metre is 10 mm of paper.
    const double perMetre = 1000.0 / scale * perMm;
    const Report::Elevation elevation = Report::elevationOf(facade);
    const QFont small = reportPageFont(kSmallPt);
    const QFont caption = captionFont();
    const QFontMetricsF smallMetrics(small, painter.device());

    painter.setFont(caption);
    painter.setPen(Qt::black);
    // The same function that blockHeightMm counts with, so a wrapped caption pushes the drawing
    // down by just the room reserved for it.
    const double captionHeight = captionMm(facade, index);
    WrapText::paint(painter,
                    QRectF(topLeft.x(), topLeft.y(), kPageWidthMm * perMm, captionHeight * perMm),
                    Report::facadeCaption(facade, index));

    const double wallTop = topLeft.y() + captionHeight * perMm;
    // The wall's left corner on the ground, from which everything in the elevation is measured: in
    // from the left by the room for the height dimension, and down by the wall's full height.
    const QPointF origin(topLeft.x() + kDimensionRoomMm * perMm, wallTop + elevation.top * perMetre);
    const auto at = [&](const QPointF &point) {
        return QPointF(origin.x() + point.x() * perMetre, origin.y() - point.y() * perMetre);
    };
    QPolygonF outline;
    for (const QPointF &point : elevation.outline)
        outline << at(point);
    painter.setPen(Pen{perMm}(ReportLineMm * 2));
    // A brush left in the painter would fill the wall and the openings.
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline);
    painter.setPen(Pen{perMm}(kOpeningLineMm));
    // In the elevation a rectangle's top() is its lower edge, so the height is added to reach the
    // upper left corner on paper. An opening at x 1, y 0.9, 1.2 wide and 1.5 high is drawn from
    // (1, 2.4) to (2.2, 0.9).
    for (const QRectF &opening : elevation.openings)
        painter.drawRect(
            QRectF(at(opening.topLeft() + QPointF(0, opening.height())), at(opening.topRight())));
    // Set before the dimensions, which use the painter's font, and kept for the table.
    painter.setFont(small);
    for (const Report::Dimension &dimension : elevation.dimensions)
        paintDimension(painter, dimension, origin, perMetre, perMm, format);

    // The six inputs it gives the calculation.
    const Facades::Derived derived = Facades::derive(facade, insulationThickness, panelLength, format);
    const double left = topLeft.x() + kTableLeftMm * perMm;
    // The table runs from 100 to 180 mm, the page's full width, with its last 16 mm for the
    // values.
    const double right = left + (180 - kTableLeftMm) * perMm;
    const double valueLeft = right - 16 * perMm;
    double y = wallTop;
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, y + smallMetrics.ascent()), u"Исходные данные расчёта:"_s);
    y += kTableRowMm * perMm;
    painter.setPen(Pen{perMm}(ReportLineMm));
    // The table's heading stays outside the grid: the upright lines start here, below it.
    const double tableTop = y;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const QRectF row(left, y, right - left, kTableRowMm * perMm);
        // The name's cell is 64 mm wide with 1 mm free at each side. A name longer than the 62 mm
        // left is cut with an ellipsis, so it cannot run into the value.
        painter.drawText(row.adjusted(1 * perMm, 0, -(right - valueLeft) - 1 * perMm, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         smallMetrics.elidedText(Catalogue::inputCaption(i), Qt::ElideRight,
                                                 valueLeft - left - 2 * perMm));
        painter.drawText(QRectF(valueLeft, y, right - valueLeft - 1 * perMm, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, derived.texts[i]);
        painter.drawLine(row.topLeft(), row.topRight());
        y += row.height();
    }
    // Each row draws only its upper line, so the last one is closed here.
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    for (const double x : {left, valueLeft, right})
        painter.drawLine(QPointF(x, tableTop), QPointF(x, y));
}

void paintTotals(QPainter &painter, double top, double left, const QList<Facade> &facades,
                 double insulationThickness, double panelLength, const NumberFormat &format,
                 double perMm)
{
    const Facades::Totals totals = Facades::totals(facades, format);
    QFont caption = reportPageFont(kCaptionPt);
    caption.setBold(true);
    const QFont small = reportPageFont(kSmallPt);
    painter.setFont(caption);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, top + QFontMetricsF(caption, painter.device()).ascent()),
                     u"Дом в целом"_s);
    painter.setFont(small);
    const QList<Facades::TotalLine> rows = Facades::totalLines(totals, insulationThickness,
                                                               panelLength, format);
    // The 8 mm down to the table are the ones counted in kTotalsMm.
    double y = top + 8 * perMm;
    const double right = left + 100 * perMm;
    const double valueLeft = right - 25 * perMm;
    painter.setPen(Pen{perMm}(ReportLineMm));
    const double tableTop = y;
    for (const auto &[name, value] : rows) { // caption, text
        const QRectF row(left, y, right - left, kTableRowMm * perMm);
        painter.drawText(row.adjusted(1 * perMm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.drawText(QRectF(valueLeft, y, right - valueLeft - 1 * perMm, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, value);
        painter.drawLine(row.topLeft(), row.topRight());
        y += row.height();
    }
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    for (const double x : {left, valueLeft, right})
        painter.drawLine(QPointF(x, tableTop), QPointF(x, y));
}

} // namespace

// One scale for all the facades, so that they can be compared by eye. The first in the list at
// which both the widest and the highest fit is taken: for 11 m and 7 m, 1:125 gives 88 mm, over
// the 80 allowed, and 1:150 gives 73.3 by 46.7. With no facades it is the first, 1:20.
int Report::facadesScale(const QList<Facade> &facades)
{
    double widest = 0, highest = 0;
    for (const Facade &facade : facades) {
        const Elevation elevation = outlineOf(facade);
        widest = std::max(widest, elevation.width);
        highest = std::max(highest, elevation.top);
    }
    for (const int scale : kScales) {
        if (widest * 1000 / scale <= kDrawingRoomMm && highest * 1000 / scale <= kDrawingHeightMm)
            return scale;
    }
    // Beyond the usual ones: the next round thousand that fits.
    const double needed = std::max(widest * 1000 / kDrawingRoomMm, highest * 1000 / kDrawingHeightMm);
    // A need of 5200 becomes 6000; the limit of 1e9 keeps the result within an int.
    return int(std::min(std::ceil(needed / 1000) * 1000, 1e9));
}

// Fills each page in order and starts another when the next block does not fit. With 239 mm to a
// page, five blocks of 87 mm go 2, 2 and 1. An entry of 0 at the end is a page for the totals
// alone; with no facades the list is empty, totals or not.
QList<int> Report::facadesPerPage(const QList<Facade> &facades, bool withTotals)
{
    const int scale = facadesScale(facades);
    QList<int> pages;
    double used = 0;
    int onPage = 0;
    for (int i = 0; i < facades.size(); ++i) {
        const double height = blockHeightMm(facades[i], i, scale);
        // The first block on a page is taken whatever its height, so one taller than a page still
        // gets a page and no empty page comes before it.
        if (onPage > 0 && used + height > kPageMm) {
            pages << onPage;
            onPage = 0;
            used = 0;
        }
        used += height;
        ++onPage;
    }
    if (onPage > 0)
        pages << onPage;
    // The totals after the last facade, or on a page of their own.
    if (withTotals && !pages.isEmpty() && used + kTotalsMm > kPageMm)
        pages << 0;
    return pages;
}

QList<ReportPage> Report::facadesPages(const QList<Facade> &facades, double insulationThickness,
                                       double panelLength, const NumberFormat &format, bool withTotals)
{
    if (facades.isEmpty())
        return {};
    const int scale = facadesScale(facades);
    const QList<int> perPage = facadesPerPage(facades, withTotals);
    QList<ReportPage> pages;
    int first = 0;
    for (qsizetype page = 0; page < perPage.size(); ++page) {
        const int count = perPage[page];
        const bool last = page == perPage.size() - 1;
        // Captured by value, as the page is painted after this function has returned. The capture
        // also fixes first as it is now, before it moves on to the next page.
        pages << [=](QPainter &painter, const QRectF &area) {
            // Taken from the device when painting, so one page can go to the screen and to print
            // alike.
            const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            const QFont heading = reportPageFont(ReportHeadingPt);
            const QFontMetricsF headingMetrics(heading, painter.device());
            painter.setFont(heading);
            painter.setPen(Qt::black);
            double y = area.top() + headingMetrics.ascent();
            painter.drawText(QPointF(area.left(), y), u"Фасады"_s);
            painter.setFont(reportPageFont(ReportTextPt));
            y += headingMetrics.descent() + QFontMetricsF(painter.font(), painter.device()).ascent()
                 + 1 * perMm;
            painter.drawText(QPointF(area.left(), y), facadesNote(scale, facades));
            // Back to a fixed 16 mm from the top, whatever height the heading's fonts had, as the
            // page count assumes.
            y = area.top() + kHeadingMm * perMm;
            for (int i = first; i < first + count; ++i) {
                paintFacade(painter, QPointF(area.left(), y), facades[i], i, insulationThickness,
                            panelLength, format, scale, perMm);
                // The step must be the height that facadesPerPage counted, or the last block would
                // run past the page's end.
                y += blockHeightMm(facades[i], i, scale) * perMm;
            }
            if (last && withTotals)
                paintTotals(painter, y, area.left(), facades, insulationThickness, panelLength,
                            format, perMm);
            painter.restore();
        };
        first += count;
    }
    return pages;
}
