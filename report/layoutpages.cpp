// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/layoutpages.h"

#include "drawing/pdfreport.h"
#include "report/facadeelevation.h"
#include "report/layoutdxf.h"
#include "report/wraptext.h"
#include "spec/numbers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Lays out and paints the report's pages for a finished layout: the facades drawn to scale, then
// the cutting table with the totals. Work falls into two stages. First layoutPages measures facade
// blocks and table rows in millimetres and shares them out among pages; then each page is returned
// as a function that paints its share when called, on whatever device it is given. Painting steps
// down the page by the heights measured earlier, so the sums used for paging and the positions
// used for painting must change together. Texts are measured on one fixed device to keep the page
// breaks independent of the output.
constexpr double kMmPerInch = 25.4;
// The width for captions, notes and the table; a wall's drawing gets 180 - 14 = 166 of it.
constexpr double kPageWidthMm = 180;
// A page's height inside its margins, less its heading and its number.
constexpr double kPageMm = 267 - 16 - 12;
constexpr double kHeadingMm = 16;
constexpr double kCaptionPt = 9.5;
constexpr double kSmallPt = 7;
constexpr double kLabelPt = 5;          // a piece's length inside it
constexpr double kDimensionRoomMm = 14; // left of the wall and below it
constexpr double kDrawingWidthMm = kPageWidthMm - kDimensionRoomMm;
constexpr double kDrawingHeightMm = 130;
constexpr double kGapMm = 6;
constexpr double kRowMm = 4.6;
constexpr double kCellPadMm = 1;

// Must stay in ascending order: layoutScale takes the first that fits, which is then the largest
// drawing.
constexpr int kScales[] = {10,  20,  25,  50,  75,  100,  125,  150,
                           200, 250, 300, 400, 500, 1000, 2000, 5000};

// The table's columns, from the left, in millimetres.
constexpr double kNumberMm = 22;
constexpr double kCountMm = 16;
constexpr double kOffcutMm = 20;
constexpr double kPlacesMm = 60;
// Takes what the other columns leave, 180 - 22 - 16 - 60 - 20 = 62, so the table always spans the
// page's width.
constexpr double kPiecesMm = kPageWidthMm - kNumberMm - kCountMm - kPlacesMm - kOffcutMm;
constexpr int kColumns = 5;
// In the order of the headers and of the cells in paintPanelRows, which are matched to it by
// index.
constexpr double kWidths[kColumns] = {kNumberMm, kCountMm, kPiecesMm, kPlacesMm, kOffcutMm};

QFont boldFont(double points)
{
    QFont font = reportPageFont(points);
    font.setBold(true);
    return font;
}

// Texts are measured on one resolution and painted on any: millimetres.
QPaintDevice *measuringDevice()
{
    // One pixel at 1200 dots to the inch, made on the first call and kept: it serves for its
    // resolution alone. The caller gets a pointer to the static image and must not delete it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(1200 / kMmPerInch * 1000));
        image.setDotsPerMeterY(int(1200 / kMmPerInch * 1000));
        return image;
    }();
    return &device;
}

// The text's height wrapped into `widthMm`, with a little room, as type
// measured on one resolution runs wider on another.
double wrappedMm(const QFont &font, const QString &text, double widthMm)
{
    const double perMm = 1200 / kMmPerInch;
    // Wraps into a width about 5% narrower than will be painted, 171.4 for 180, so a line that
    // runs slightly wider on the output still fits the height reserved for it.
    return WrapText::height(font, measuringDevice(), text, widthMm / 1.05 * perMm) / perMm;
}

QString mm(int value) { return QString::number(value); }

QString joined(const std::vector<int> &values, const QString &separator = u", "_s)
{
    QStringList texts;
    for (const int value : values)
        texts << mm(value);
    return texts.join(separator);
}

QPen pen(double widthMm, double perMm, Qt::PenStyle style = Qt::SolidLine,
         const QColor &colour = Qt::black)
{
    // The flat cap ends a line exactly at its points, with no half pen width added.
    return QPen(colour, widthMm * perMm, style, Qt::FlatCap);
}

// One facade measured for the page: made once by facadeBlock, then read both when the pages are
// filled and when paintFacade draws it.
struct FacadeBlock
{
    int index = 0;
    int scale = 1;
    QString caption;
    QStringList notes;
    double captionMm = 0;
    double drawingMm = 0; // the wall's height on paper
    double notesMm = 0;

    double heightMm() const
    {
        // Must add up the same parts, in the same order, as paintFacade steps through. With a
        // caption of 4, a drawing of 100 and notes of 9 it is 4 + 2 + 100 + 14 + 9 + 6 = 135, so
        // two such blocks, 270, do not share a page of 239.
        return captionMm + 2 + drawingMm + kDimensionRoomMm + notesMm + kGapMm;
    }
};

FacadeBlock facadeBlock(const Facade &facade, int index, const Layout::FacadeLayout &layout)
{
    FacadeBlock block;
    block.index = index;
    block.scale = Report::layoutScale(facade);
    block.caption = Report::facadeCaption(facade, index) + u" — масштаб 1:"_s
                    + QString::number(block.scale);
    block.notes = Report::layoutNotes(facade, layout);
    block.captionMm = wrappedMm(boldFont(kCaptionPt), block.caption, kPageWidthMm);
    const Report::Elevation elevation = Report::outlineOf(facade);
    // Metres to millimetres, then to paper: a top of 5 m at 1:50 takes 100 mm.
    block.drawingMm = elevation.top * 1000 / block.scale;
    // Each note is measured by itself, as each is painted as its own paragraph.
    for (const QString &note : block.notes)
        block.notesMm += wrappedMm(reportPageFont(kSmallPt), note, kPageWidthMm);
    return block;
}

// A dimension line on paper from a to b with ticks, its text beside it
// (above a horizontal one, left of a vertical one) when it fits.
void paintDimension(QPainter &painter, QPointF a, QPointF b, const QString &text, double perMm)
{
    // Exact equality is enough, as callers pass the very same y for both ends of a horizontal
    // line. The text uses the painter's current font, which the caller sets beforehand.
    const bool horizontal = a.y() == b.y();
    painter.setPen(pen(0.12, perMm));
    painter.drawLine(a, b);
    const QPointF slant(0.8 * perMm, -0.8 * perMm);
    for (const QPointF &end : {a, b})
        painter.drawLine(end - slant, end + slant);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    const double room = horizontal ? b.x() - a.x() : a.y() - b.y();
    // Without half a millimetre to spare at each end the text is dropped; the line and its ticks
    // are already drawn and stay.
    if (width > std::abs(room) - 1 * perMm)
        return;
    painter.save();
    // Moves the origin to the line's middle, so one drawText serves both directions: turned by -90
    // degrees, "above the line" becomes "left of it". The restore keeps the turn from reaching
    // later drawing.
    painter.translate((a + b) / 2);
    if (!horizontal)
        painter.rotate(-90);
    painter.drawText(QPointF(-width / 2, -0.6 * perMm), text);
    painter.restore();
}

void paintFacade(QPainter &painter, const QPointF &topLeft, const Facade &facade,
                 const Layout::FacadeLayout &layout, const FacadeBlock &block, double perMm)
{
    painter.setFont(boldFont(kCaptionPt));
    painter.setPen(Qt::black);
    WrapText::paint(painter,
                    QRectF(topLeft.x(), topLeft.y(), kPageWidthMm * perMm, block.captionMm * perMm),
                    block.caption);

    // Millimetres of the wall, Y up from its base, on paper.
    const double perWallMm = perMm / block.scale;
    // The wall's lower left corner: right of the room for the heights, and below the caption, the
    // gap of 2 and the wall's full height, as in FacadeBlock::heightMm.
    const QPointF origin(topLeft.x() + kDimensionRoomMm * perMm,
                         topLeft.y() + (block.captionMm + 2 + block.drawingMm) * perMm);
    const auto at = [&](double x, double y) {
        return QPointF(origin.x() + x * perWallMm, origin.y() - y * perWallMm);
    };
    const Report::Elevation elevation = Report::outlineOf(facade);
    const double width = elevation.width * 1000;
    const double eaves = facade.height * 1000;
    const double top = elevation.top * 1000;
    // Rises evenly from the eaves to the ridge at mid-width: a quarter of the way along, it is
    // halfway up the gable. The early return also covers a zero width, which would otherwise be
    // divided by.
    const auto outlineTop = [&](double x) {
        if (top <= eaves || width <= 0)
            return eaves;
        return eaves + (top - eaves) * (1 - std::abs(x - width / 2) / (width / 2));
    };

    // The courses' lower edges.
    painter.setPen(pen(0.1, perMm, Qt::SolidLine, QColor(110, 110, 110)));
    for (std::size_t c = 1; c < layout.courses.size(); ++c) {
        const Layout::Course &course = layout.courses[c];
        painter.drawLine(at(course.left, course.bottom), at(course.right, course.bottom));
    }
    // The placed openings, which the pieces go round, hide the courses; the
    // unplaced ones stand where they do only as a sketch, and the courses run through them.
    const QList<QRectF> openings = Report::openingRectangles(facade);
    // One flag for each rectangle, by the same count and order as openingRectangles is taken to
    // give them: one for a placed opening, `count` for an unplaced one. A placed opening followed
    // by an unplaced one of three gives true, false, false, false.
    QList<bool> placed;
    for (const Opening &opening : facade.openings) {
        for (int i = 0; i < (opening.placed() ? 1 : opening.count); ++i)
            placed << opening.placed();
    }
    for (qsizetype i = 0; i < openings.size(); ++i) {
        const QRectF &o = openings[i];
        // In wall coordinates Y grows upwards, so bottom() is the upper edge there and becomes the
        // rectangle's top on paper.
        const QRectF paper(at(o.left() * 1000, o.bottom() * 1000),
                           at(o.right() * 1000, o.top() * 1000));
        painter.setPen(pen(0.18, perMm));
        // The white fill covers the course lines, so it must come after them and before the joints
        // and labels. A rectangle with no flag is treated as unplaced.
        painter.setBrush(i < placed.size() && placed[i] ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        painter.drawRect(paper);
    }
    // The brush left by the last opening may be white, and drawPolygon below would then fill the
    // wall and hide what has been drawn.
    painter.setBrush(Qt::NoBrush);
    // The joint lines over the wall's height there.
    painter.setPen(pen(0.3, perMm, Qt::DashLine));
    for (const int line : layout.lines)
        painter.drawLine(at(line, 0), at(line, outlineTop(line)));
    // Drawn after the courses, openings and joints, so the heavy line lies over their ends.
    QPolygonF outline;
    for (const QPointF &point : elevation.outline)
        outline << at(point.x() * 1000, point.y() * 1000);
    painter.setPen(pen(ReportLineMm * 2, perMm));
    painter.drawPolygon(outline);

    // Each piece's length in it, where it fits.
    painter.setFont(reportPageFont(kLabelPt));
    painter.setPen(Qt::black);
    const QFontMetricsF label(painter.font(), painter.device());
    for (const Layout::Course &course : layout.courses) {
        // A course too low on paper for the digits gets no labels at all; this depends on the
        // scale, not on the pieces.
        if (course.height * perWallMm < label.ascent() + 0.2 * perMm)
            continue;
        // Over a gable the course is narrower at its upper edge: the label stands in what is left.
        const double upper = course.bottom + course.height;
        const double inset = Report::slopeInset(upper, eaves, top, width);
        for (const Layout::Cut &piece : course.pieces) {
            const QString text = mm(piece.length);
            const double textWidth = label.horizontalAdvance(text);
            const double from = std::max<double>(piece.x, inset);
            const double to = std::min<double>(piece.x + piece.length, width - inset);
            // Leaves 0.3 mm on each side of the text, within what the slope leaves of the piece.
            if (textWidth > (to - from) * perWallMm - 0.6 * perMm)
                continue;
            const QPointF middle = at((from + to) / 2, course.bottom + course.height / 2.0);
            // drawText places the baseline, so it is lowered by 0.4 of the ascent to bring the
            // digits to about the middle of the course.
            painter.drawText(QPointF(middle.x() - textWidth / 2, middle.y() + label.ascent() * 0.4),
                             text);
        }
    }

    // Along the base: the joints' chain, then the whole width; up the left, the heights.
    painter.setFont(reportPageFont(kLabelPt));
    std::vector<int> stops{0};
    stops.insert(stops.end(), layout.lines.begin(), layout.lines.end());
    // The width is rounded once, here, so the spans are whole numbers that add up to the whole
    // width shown below them.
    stops.push_back(int(std::lround(width)));
    const double chainY = origin.y() + 5 * perMm;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        paintDimension(painter, QPointF(at(stops[i], 0).x(), chainY),
                       QPointF(at(stops[i + 1], 0).x(), chainY), mm(stops[i + 1] - stops[i]), perMm);
    painter.setPen(pen(0.12, perMm));
    for (const int stop : stops)
        painter.drawLine(at(stop, 0), QPointF(at(stop, 0).x(), chainY + 0.8 * perMm));
    // The chain at 5 mm and the width at 10 mm both lie within the 14 mm that kDimensionRoomMm
    // keeps below the wall; the notes start right after it.
    const double wholeY = origin.y() + 10 * perMm;
    paintDimension(painter, QPointF(origin.x(), wholeY), QPointF(at(width, 0).x(), wholeY),
                   mm(int(std::lround(width))), perMm);
    const double leftX = origin.x() - 5 * perMm;
    // Runs from the base upwards, as paintDimension takes the room of a vertical line as a.y() -
    // b.y().
    paintDimension(painter, QPointF(leftX, origin.y()), QPointF(leftX, at(0, eaves).y()),
                   mm(int(std::lround(eaves))), perMm);
    if (top > eaves)
        paintDimension(painter, QPointF(leftX, at(0, eaves).y()), QPointF(leftX, at(0, top).y()),
                       mm(int(std::lround(top - eaves))), perMm);

    painter.setFont(reportPageFont(kSmallPt));
    double y = origin.y() + kDimensionRoomMm * perMm;
    for (const QString &note : block.notes) {
        // The same font, text and width as in facadeBlock, so these heights add up to
        // block.notesMm.
        const double height = wrappedMm(reportPageFont(kSmallPt), note, kPageWidthMm) * perMm;
        WrapText::paint(painter, QRectF(topLeft.x(), y, kPageWidthMm * perMm, height), note);
        y += height;
    }
}

void paintHeading(QPainter &painter, const QRectF &area, const QString &heading,
                  const QString &note, double perMm)
{
    const QFont font = reportPageFont(ReportHeadingPt);
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = area.top() + metrics.ascent();
    painter.drawText(QPointF(area.left(), y), heading);
    painter.setFont(reportPageFont(kSmallPt));
    y += metrics.descent() + 1 * perMm;
    // Callers start their content kHeadingMm below the area's top, however long the note is, so
    // heading and note together must fit in that height.
    WrapText::paint(painter, QRectF(area.left(), y, area.width(), kHeadingMm * perMm), note);
}

// Stock panels cut alike, one after another: one row of the table.
struct PanelRow
{
    int first = 0; // from 1
    int count = 0;
    QString pieces;
    int offcut = 0;
    double heightMm = 0;
    QString places;
};

QList<PanelRow> panelRows(const Layout::Plan &plan, const QList<Facade> &facades)
{
    // Kept in step with rows, one entry to a row: both grow together below.
    std::vector<std::vector<Layout::PlacedPiece>> placed; // each row's pieces, all its panels
    QList<PanelRow> rows;
    std::vector<int> last;
    for (std::size_t p = 0; p < plan.panels.size(); ++p) {
        const Layout::StockPanel &panel = plan.panels[p];
        std::vector<int> lengths;
        for (const Layout::PlacedPiece &piece : panel.pieces)
            lengths.push_back(piece.length);
        // Only neighbours are joined, and the pieces must match in order as well as in length. If
        // panels 1 to 3 are cut 2000 + 4000 and panel 4 is cut 2500 + 2500, there are two rows; a
        // later panel cut like the first starts a new one. This keeps a row's numbers consecutive,
        // which lets paintPanelRows print them as a range.
        if (!rows.isEmpty() && lengths == last && panel.offcut == rows.back().offcut) {
            ++rows.back().count;
            // The pieces are alike but go to different places, so all the panels' pieces are
            // gathered for the row's list of places.
            placed.back().insert(placed.back().end(), panel.pieces.begin(), panel.pieces.end());
            continue;
        }
        rows << PanelRow{int(p) + 1, 1, joined(lengths, u" + "_s), panel.offcut, 0, QString()};
        placed.push_back(panel.pieces);
        last = std::move(lengths);
    }
    const QFont font = reportPageFont(kSmallPt);
    // A second pass, because a row's places, and with them its height, are known only when its
    // last panel has been joined to it.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        PanelRow &row = rows[r];
        row.places = Report::placesOf(facades, placed[std::size_t(r)]);
        // The taller of the two wrapped columns decides, but never less than one plain row. The
        // widths are the cells' inside their padding, 60 for the pieces and 58 for the places, as
        // paintPanelRows paints them.
        row.heightMm = std::max(
            {kRowMm, wrappedMm(font, row.pieces, kPiecesMm - 2 * kCellPadMm) + 2 * kCellPadMm,
             wrappedMm(font, row.places, kPlacesMm - 2 * kCellPadMm) + 2 * kCellPadMm});
    }
    return rows;
}

constexpr double kTotalLineMm = 5;

void paintTableHeader(QPainter &painter, double left, double y, double perMm)
{
    painter.setFont(boldFont(kSmallPt));
    const QStringList headers{u"№ панели"_s, u"Панелей"_s, u"Детали, мм, в порядке резки"_s,
                              u"Куда: фасад, ряды"_s, u"Остаток, мм"_s};
    const double *widths = kWidths;
    double x = left;
    for (int c = 0; c < kColumns; ++c) {
        painter.drawText(
            QRectF(x + kCellPadMm * perMm, y, (widths[c] - 2 * kCellPadMm) * perMm, kRowMm * perMm),
            Qt::AlignLeft | Qt::AlignVCenter, headers[c]);
        x += widths[c] * perMm;
    }
}

void paintPanelRows(QPainter &painter, double left, double top, const QList<PanelRow> &rows,
                    qsizetype first, qsizetype count, double perMm)
{
    const double *widths = kWidths;
    // The header is repeated on each page of the table; it leaves a bold font behind, hence the
    // font set next.
    paintTableHeader(painter, left, top, perMm);
    painter.setFont(reportPageFont(kSmallPt));
    painter.setPen(pen(ReportLineMm, perMm));
    double y = top + kRowMm * perMm;
    const double right = left + kPageWidthMm * perMm;
    painter.drawLine(QPointF(left, top), QPointF(right, top));
    for (qsizetype r = first; r < first + count; ++r) {
        const PanelRow &row = rows[r];
        const double height = row.heightMm * perMm;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        // The last number follows from the count: a row from panel 5 with 3 panels reads «5–7».
        const QString number = row.count == 1 ? QString::number(row.first)
                                              : QString::number(row.first) + u"–"_s
                                                    + QString::number(row.first + row.count - 1);
        const QStringList cells{number, QString::number(row.count), row.pieces, row.places,
                                mm(row.offcut)};
        double x = left;
        for (int c = 0; c < kColumns; ++c) {
            const QRectF cell(x + kCellPadMm * perMm, y + kCellPadMm * perMm,
                              (widths[c] - 2 * kCellPadMm) * perMm, height - 2 * kCellPadMm * perMm);
            // The pieces and the places wrap, and panelRows measured them for it; the other
            // columns hold short numbers on one line.
            if (c == 2 || c == 3)
                WrapText::paint(painter, cell, cells[c]);
            else
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, cells[c]);
            x += widths[c] * perMm;
        }
        y += height;
    }
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    double x = left;
    // The uprights come last, as the table's lower edge is known only after the rows; the loop
    // draws the left edge of each column and the line after it closes the right side.
    for (const double width : kWidths) {
        painter.drawLine(QPointF(x, top), QPointF(x, y));
        x += width * perMm;
    }
    painter.drawLine(QPointF(right, top), QPointF(right, y));
}

} // namespace

int Report::layoutScale(const Facade &facade)
{
    const Elevation elevation = outlineOf(facade);
    for (const int scale : kScales) {
        // Both sides must fit in 166 by 130 mm. A wall 8 m wide and 5 m high is 320 mm wide at
        // 1:25, but 160 by 100 at 1:50, so it gets 50.
        if (elevation.width * 1000 / scale <= kDrawingWidthMm
            && elevation.top * 1000 / scale <= kDrawingHeightMm)
            return scale;
    }
    // Beyond 1:5000 the scale is rounded up to the next thousand: 900 m needs 900000 / 166, about
    // 5422, and gets 6000. The cap keeps the result within an int.
    const double needed = std::max(elevation.width * 1000 / kDrawingWidthMm,
                                   elevation.top * 1000 / kDrawingHeightMm);
    return int(std::min(std::ceil(needed / 1000) * 1000, 1e9));
}

QList<ReportPage> Report::layoutPages(const QList<Facade> &facades, const Layout::HouseLayout &layout,
                                      const QString &byArea, const NumberFormat &format)
{
    // paintFacade reads a layout for each facade by index, so lists of different lengths give no
    // pages at all.
    if (layout.status != Layout::Status::Done || facades.isEmpty()
        || layout.facades.size() != std::size_t(facades.size()))
        return {};
    // The pages are painted after this function has returned, so they hold shared copies and not
    // references to the arguments; the lambdas below capture by value for the same reason.
    const auto shared = std::make_shared<const Layout::HouseLayout>(layout);
    const auto walls = std::make_shared<const QList<Facade>>(facades);
    QList<ReportPage> pages;

    // The facades, as many to a page as fit.
    QList<QList<FacadeBlock>> facadePages;
    double used = 0;
    for (int i = 0; i < facades.size(); ++i) {
        FacadeBlock block = facadeBlock(facades[i], i, layout.facades[std::size_t(i)]);
        // The test of `used` stops a facade taller than a page from opening a second, empty page:
        // it stands alone on its own.
        if (facadePages.isEmpty() || (used > 0 && used + block.heightMm() > kPageMm)) {
            facadePages.append(QList<FacadeBlock>());
            used = 0;
        }
        used += block.heightMm();
        facadePages.back() << block;
    }
    const QString facadesNote = u"Панели горизонтальными рядами снизу вверх; стыки на вертикальных "
                                u"линиях (штрих) под планками ПСТС; длины деталей в миллиметрах, "
                                u"масштаб у каждого фасада свой."_s;
    for (const QList<FacadeBlock> &blocks : facadePages) {
        pages << [=](QPainter &painter, const QRectF &area) {
            // Taken from the painter's own device at each painting, so one page function serves
            // any resolution: 300 dots to the inch give about 11.8 to the millimetre.
            const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            paintHeading(painter, area, u"Раскладка"_s, facadesNote, perMm);
            double y = area.top() + kHeadingMm * perMm;
            for (const FacadeBlock &block : blocks) {
                paintFacade(painter, QPointF(area.left(), y), (*walls)[block.index],
                            shared->facades[std::size_t(block.index)], block, perMm);
                y += block.heightMm() * perMm;
            }
            painter.restore();
        };
    }

    // The plan: the table over as many pages as it takes, the totals after it.
    const auto rows = std::make_shared<const QList<PanelRow>>(panelRows(layout.plan, facades));
    const auto totals = std::make_shared<const QStringList>(
        Report::layoutTotals(layout, byArea, format));
    // The panel's length is worked out from the first panel, its pieces plus its offcut: 2000 +
    // 3500 + 500 gives 6000. A plan without panels gives 0.
    const int panelLength = layout.plan.panels.empty() ? 0 : layout.plan.panels.front().offcut + [&] {
        int sum = 0;
        for (const auto &piece : layout.plan.panels.front().pieces)
            sum += piece.length;
        return sum;
    }();
    const QString planNote = u"Длина панели "_s + mm(panelLength)
                             + u" мм. Детали каждой панели — в порядке резки, короткие первыми; "
                               u"одинаковые панели подряд — одной строкой."_s;
    // One page's part of the table: `count` rows from `first`, and whether the totals follow them.
    // A count of 0 paints no table, not even its header.
    struct Slice
    {
        qsizetype first = 0;
        qsizetype count = 0;
        bool totals = false;
    };
    QList<Slice> slices;
    used = kRowMm; // the header
    // There is one slice from the start, so the totals have a page even when the plan has no rows.
    slices << Slice{};
    for (qsizetype r = 0; r < rows->size(); ++r) {
        // A row is never split, and one higher than a page still goes on a page by itself. With a
        // header of 4.6 and rows of 6, a page of 239 holds 39, as a 40th would bring it to 244.6.
        if (slices.back().count > 0 && used + (*rows)[r].heightMm > kPageMm) {
            slices << Slice{r, 0, false};
            used = kRowMm;
        }
        used += (*rows)[r].heightMm;
        ++slices.back().count;
    }
    // The gap of 4 and the fixed line height are those used in painting: four lines take 24 mm. If
    // they do not fit under the last rows, they move together to a page of their own.
    const double totalsMm = 4 + kTotalLineMm * double(totals->size());
    if (used + totalsMm > kPageMm)
        slices << Slice{rows->size(), 0, true};
    else
        slices.back().totals = true;
    for (const Slice &slice : slices) {
        pages << [=](QPainter &painter, const QRectF &area) {
            const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
            painter.save();
            paintHeading(painter, area, u"Карта раскроя"_s, planNote, perMm);
            double y = area.top() + kHeadingMm * perMm;
            if (slice.count > 0) {
                paintPanelRows(painter, area.left(), y, *rows, slice.first, slice.count, perMm);
                y += kRowMm * perMm;
                // Adds up the same row heights that paintPanelRows stepped through, to reach the
                // table's lower edge.
                for (qsizetype r = slice.first; r < slice.first + slice.count; ++r)
                    y += (*rows)[r].heightMm * perMm;
            }
            if (slice.totals) {
                y += 4 * perMm;
                painter.setFont(reportPageFont(kCaptionPt));
                painter.setPen(Qt::black);
                const QFontMetricsF metrics(painter.font(), painter.device());
                for (const QString &line : *totals) {
                    // A line too long is cut with an ellipsis and not wrapped, as the paging has
                    // counted one line of kTotalLineMm for each.
                    painter.drawText(QPointF(area.left(), y + metrics.ascent()),
                                     metrics.elidedText(line, Qt::ElideRight, area.width()));
                    y += kTotalLineMm * perMm;
                }
            }
            painter.restore();
        };
    }
    return pages;
}
