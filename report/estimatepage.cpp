// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/estimatepage.h"

#include "report/estimatetable.h"
#include "report/wraptext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Turns an estimate into report pages, laid out in millimetres and painted later at the resolution
// of the painter's device. laidOutPages drives it: layOut fixes the type size and the column
// edges, blocksOf turns the estimate into a run of Blocks, each with a height and a paint
// function, and the run is then cut into pages. Each returned page function paints its blocks and
// afterwards draws the table's rules over them, since a rule can span many rows. Heights are fixed
// before painting, so a paint function has to fill just the height its block declared. The
// closures capture their data by value, so they don't refer to the Estimate after layout.
constexpr double kMmPerInch = 25.4;
// The size layOut starts from; the table's type shrinks from here while the name column is too
// narrow.
constexpr double kTablePt = 8;
// Ends the shrinking rather than bounding it: the first size below this is still used. From 8 pt
// in steps of 0.9 that is about 2.79 pt.
constexpr double kSmallestPt = 3;
constexpr double kTextPt = 9;
// Left free on each side of a cell, so a column is its text plus twice this, and a text wraps in
// the column less twice this.
constexpr double kPaddingMm = 1;
constexpr double kGapMm = 3;
constexpr double kNameMinimumMm = 32;
// Type is measured on one resolution and painted on another; a little room
// keeps a text that just fitted from touching its rules.
constexpr double kSlack = 1.05;
const QColor kWarning(176, 0, 0);

// The columns' shares of the width when every text fits them, the name's
// taking what the others leave.
constexpr std::array<double, Estimate::ColumnCount> kMinimumMm = {6,  16, 0,  10, 14,
                                                                  13, 12, 13, 18, 21};

// Texts are measured on a resolution of this many dots per inch and laid
// out in millimetres.
constexpr int kMeasureDpi = 1200;

QPaintDevice *measuringDevice()
{
    // Built once, on the first call, and shared by every measurement. A single pixel is enough
    // because only its resolution matters: font metrics turn point sizes into dots by it. 1200 /
    // 25.4 * 1000 truncates to 47244 dots per metre.
    static QImage image = [] {
        QImage made(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = int(kMeasureDpi / kMmPerInch * 1000);
        made.setDotsPerMeterX(dotsPerMetre);
        made.setDotsPerMeterY(dotsPerMetre);
        return made;
    }();
    return &image;
}

double widthMm(const QFont &font, const QString &text)
{
    // Dots to millimetres with the slack added: an advance of 1200 dots is 25.4 mm and is returned
    // as 26.67.
    return QFontMetricsF(font, measuringDevice()).horizontalAdvance(text) / kMeasureDpi * kMmPerInch
           * kSlack;
}

double lineMm(const QFont &font)
{
    return QFontMetricsF(font, measuringDevice()).lineSpacing() / kMeasureDpi * kMmPerInch;
}

// The height of a text wrapped into a width, in millimetres.
double wrappedMm(const QFont &font, const QString &text, double width)
{
    // The width is divided by the same slack that widthMm multiplies by, so a text whose widthMm
    // equals the column's inner width still fits on one line here. The height of 1e6 dots is there
    // so that it never limits the wrapping.
    const double perMm = kMeasureDpi / kMmPerInch;
    const QRectF bounds = QFontMetricsF(font, measuringDevice())
                              .boundingRect(QRectF(0, 0, width / kSlack * perMm, 1e6),
                                            Qt::TextWordWrap, text);
    // An empty cell still counts as one line, so a row can't collapse to its padding.
    return std::max(bounds.height() / perMm, lineMm(font));
}

// The widest word of a header, which wraps between words but never inside one.
double widestWordMm(const QFont &font, const QString &text)
{
    double widest = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, widthMm(font, word));
    return widest;
}

// Something painted at a height on the page, in millimetres from its top.
struct Block
{
    // Blocks are built by position as height, tableRow, paint, ruled, spans, so reordering these
    // fields would silently change what each initialiser means.
    double height = 0;
    // Separate from ruled: the header block is ruled but is no tableRow, because laidOutPages
    // inserts it itself.
    bool tableRow = false; // the column headers go before it on a new page
    // Runs long after the function that made the block has returned, so it must own what it uses
    // and capture nothing by reference. The origin is the block's top left corner in device units.
    std::function<void(QPainter &, double perMm, const QPointF &origin)> paint;
    bool ruled = false; // framed as a row of the table
    bool spans = false; // across the table's width, no inner rules
    // Blocks of one nonzero group stand on one page: the closing part of the
    // estimate, which a customer signs, is never split from its total.
    int keep = 0;
};

constexpr int kClosing = 1;

struct Layout
{
    // Column c lies between edges[c] and edges[c + 1], hence one entry more than there are
    // columns. The last edge is the table's right side and may lie beyond the page width.
    std::array<double, Estimate::ColumnCount + 1> edges{}; // mm from the left
    QFont table, bold, text, heading;
    double headerHeight = 0;
};

void frame(QPainter &painter, const QRectF &rect, double perMm)
{
    // Saved and restored so that the caller's pen and brush survive the frame.
    painter.save();
    painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

QRectF scaled(const QRectF &mm, double perMm, const QPointF &origin)
{
    // The millimetres are relative to the block's own corner; the origin moves them to the block's
    // place on the page.
    return QRectF(origin.x() + mm.left() * perMm, origin.y() + mm.top() * perMm, mm.width() * perMm,
                  mm.height() * perMm);
}

// The widths of the columns: each as wide as its widest text, the name's
// the rest; smaller type while the rest is too little for the name.
Layout layOut(const Estimate &estimate, double width)
{
    Layout layout;
    layout.text = reportPageFont(kTextPt);
    layout.heading = reportPageFont(ReportHeadingPt);
    const auto &columns = Estimate::columns();
    const std::size_t name = std::size_t(Estimate::columnOf(Estimate::Field::Name));
    std::array<double, Estimate::ColumnCount> widths{};
    // Every pass measures all texts again at the new size: 8, 7.2, 6.48 and so on. The minimum
    // widths don't shrink with the type, so only columns wider than their minimum give room back
    // to the name.
    for (double points = kTablePt;; points *= 0.9) {
        layout.table = reportPageFont(points);
        layout.bold = layout.table;
        layout.bold.setBold(true);
        double others = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c == name)
                continue;
            // A header counts by its widest word only, since it may wrap; the cells below count by
            // their whole text and so stay on one line.
            double widest = widestWordMm(layout.bold, columns[c].header);
            const auto fit = [&](const Estimate::Line &line) {
                widest = std::max(widest, widthMm(layout.table, line.text(columns[c].field, false)));
            };
            std::for_each(estimate.lines().begin(), estimate.lines().end(), fit);
            std::for_each(estimate.houseLines().begin(), estimate.houseLines().end(), fit);
            std::for_each(estimate.extras().begin(), estimate.extras().end(), fit);
            // The summary amounts are painted in this column too, and in bold, so they must be
            // measured in bold for the column to hold them.
            if (columns[c].field == Estimate::Field::Cost) {
                for (const Estimate::SummaryLine &line : estimate.summary())
                    widest = std::max(widest, widthMm(layout.bold, line.shown));
            }
            widths[c] = std::max(kMinimumMm[c], widest + 2 * kPaddingMm);
            others += widths[c];
        }
        // With every other column at its minimum the others take 123 mm. On a width of 180 mm, 123
        // + 32 fits and the name gets 57. If the type runs out first, the name keeps 32 mm and the
        // table grows past the width.
        if (others + kNameMinimumMm <= width || points < kSmallestPt) {
            widths[name] = std::max(kNameMinimumMm, width - others);
            break;
        }
    }
    // What the name does not need goes back to it; a table too wide for
    // the smallest type is still whole, only past the margin.
    layout.edges[0] = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        layout.edges[c + 1] = layout.edges[c] + widths[c];
    // Header texts wrap in the final widths, so this has to follow the loop; the tallest one sets
    // the height for all.
    double header = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        header = std::max(header,
                          wrappedMm(layout.bold, columns[c].header, widths[c] - 2 * kPaddingMm));
    layout.headerHeight = header + 2 * kPaddingMm;
    return layout;
}

QRectF cellMm(const Layout &layout, std::size_t from, std::size_t to, double top, double height)
{
    // Both column indexes are inclusive: from 0 to 2 covers the first three columns.
    return QRectF(layout.edges[from], top, layout.edges[to + 1] - layout.edges[from], height);
}

void paintText(QPainter &painter, const QRectF &cell, double perMm, Qt::Alignment alignment,
               const QString &text)
{
    const double padding = kPaddingMm * perMm;
    painter.drawText(cell.adjusted(padding, padding, -padding, -padding),
                     alignment | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

// A paragraph's height: between words, and inside a word wider than the page.
double paragraphMm(const QFont &font, const QString &text, double width)
{
    // Unlike wrappedMm, this measures with WrapText, which must also do the painting, or the text
    // would not break where the height assumed.
    const double perMm = kMeasureDpi / kMmPerInch;
    return std::max(WrapText::height(font, measuringDevice(), text, width / kSlack * perMm) / perMm,
                    lineMm(font));
}

Block paragraph(const QFont &font, const QString &text, double width, QColor colour = Qt::black)
{
    const double height = paragraphMm(font, text, width);
    // The extra millimetre is both in the block's height and in the rectangle painted into, so it
    // keeps paragraphs apart and gives the text some room at the other resolution.
    return {height + 1, false, [=](QPainter &painter, double perMm, const QPointF &origin) {
                painter.setFont(font);
                painter.setPen(colour);
                WrapText::paint(painter, scaled(QRectF(0, 0, width, height + 1), perMm, origin), text);
            }};
}

Block gap(double height)
{
    // Paints nothing but takes up height. As it is not ruled, a gap after table rows also ends the
    // table's rules.
    return {height, false, [](QPainter &, double, const QPointF &) {}};
}

Block lineBlock(const Layout &layout, const Estimate::Line &line)
{
    const auto &columns = Estimate::columns();
    double height = 0;
    // The tallest cell sets the row's height. Usually that is the name, as the other columns were
    // widened to their texts. Measuring and painting must use the same font and the same arguments
    // to text().
    for (std::size_t c = 0; c < columns.size(); ++c)
        height = std::max(height, wrappedMm(layout.table, line.text(columns[c].field, false),
                                            layout.edges[c + 1] - layout.edges[c] - 2 * kPaddingMm));
    height += 2 * kPaddingMm;
    return {height, true,
            [layout, line, height](QPainter &painter, double perMm, const QPointF &origin) {
                painter.setFont(layout.table);
                painter.setPen(Qt::black);
                const auto &all = Estimate::columns();
                for (std::size_t c = 0; c < all.size(); ++c) {
                    const QRectF cell = scaled(cellMm(layout, c, c, 0, height), perMm, origin);
                    paintText(painter, cell, perMm, EstimateTable::alignment(all[c].field),
                              line.text(all[c].field, false));
                }
            },
            true};
}

Block headerBlock(const Layout &layout)
{
    // tableRow stays false because this block never enters the run from blocksOf; laidOutPages
    // puts a copy at the head of the table on each page. Being ruled, it is framed like the rows
    // under it.
    return {layout.headerHeight, false,
            [layout](QPainter &painter, double perMm, const QPointF &origin) {
                painter.setFont(layout.bold);
                painter.setPen(Qt::black);
                const auto &all = Estimate::columns();
                for (std::size_t c = 0; c < all.size(); ++c) {
                    const QRectF cell = scaled(cellMm(layout, c, c, 0, layout.headerHeight), perMm,
                                               origin);
                    paintText(painter, cell, perMm, Qt::AlignHCenter, all[c].header);
                }
            },
            true};
}

// The two parties side by side, each its caption, its name and its details.
Block partiesBlock(const Layout &layout, const Estimate::Heading &heading, double width)
{
    constexpr double kBetweenMm = 6;
    // On a width of 180 mm each party gets (180 - 6) / 2 = 87 mm.
    const double column = (width - kBetweenMm) / 2;
    QFont bold = layout.text;
    bold.setBold(true);
    const QFont small = layout.table;
    const auto linesOf = [](const QString &name, const Requisites &details) {
        QStringList lines;
        if (!name.isEmpty())
            lines << name;
        return lines + details.lines();
    };
    const QStringList left = linesOf(heading.contractor, heading.contractorDetails);
    const QStringList right = linesOf(heading.customer, heading.customerDetails);
    // Must add up the same heights as paintColumn steps through: the caption's line and 1 mm, then
    // each line's paragraph height. The longer column decides the block's height.
    const auto heightOf = [&](const QStringList &lines) {
        double height = lineMm(bold) + 1;
        for (const QString &line : lines)
            height += paragraphMm(small, line, column);
        return height;
    };
    const double height = std::max(heightOf(left), heightOf(right)) + 1;
    return {height, false, [=](QPainter &painter, double perMm, const QPointF &origin) {
                painter.setPen(Qt::black);
                const auto paintColumn = [&](double x, const QString &caption,
                                             const QStringList &lines) {
                    double y = 0;
                    painter.setFont(bold);
                    painter.drawText(scaled(QRectF(x, y, column, lineMm(bold) + 1), perMm, origin),
                                     Qt::AlignLeft | Qt::AlignTop, caption);
                    y += lineMm(bold) + 1;
                    painter.setFont(small);
                    for (const QString &line : lines) {
                        const double h = paragraphMm(small, line, column);
                        // The rectangle is 1 mm taller than the step to the next line, for room
                        // when painting; the 1 mm added to the block's height covers this for the
                        // last line.
                        WrapText::paint(painter, scaled(QRectF(x, y, column, h + 1), perMm, origin),
                                        line);
                        y += h;
                    }
                };
                paintColumn(0, u"Исполнитель"_s, left);
                paintColumn(column + kBetweenMm, u"Заказчик"_s, right);
            }};
}

QList<Block> blocksOf(const Estimate &estimate, const Layout &layout, double width)
{
    QList<Block> blocks;
    const Estimate::Heading &heading = estimate.heading();
    const QString title = heading.number.isEmpty() ? u"Смета"_s : u"Смета № %1"_s.arg(heading.number);
    // The order in which blocks are added here is their order on paper; paging never rearranges
    // them.
    blocks << paragraph(layout.heading, title, width) << gap(2);
    for (const auto &[caption, text] : heading.fields) {
        if (caption == u"Номер сметы" || caption == u"Составил")
            continue; // in the title and under the signature
        blocks << paragraph(layout.text, caption + u": "_s + text, width);
    }
    const OrderSettings &order = estimate.order();
    QString settings = u"Запас на подрезку: %1 %"_s.arg(order.allowance.text(estimate.format()));
    if (!order.vat.rate)
        settings += u"; "_s + Vat::rateText(order.vat.rate); // «Без НДС», as the rate is picked
    else
        settings += u"; НДС %1 %2"_s.arg(Vat::rateText(order.vat.rate),
                                         order.vat.included ? u"в ценах"_s : u"сверх цен"_s);
    blocks << paragraph(layout.text, settings, width) << gap(kGapMm);

    for (const Estimate::Line &line : estimate.lines())
        blocks << lineBlock(layout, line);
    // The house's own positions and the works, each under a heading across the table.
    const auto section = [&](const QString &caption, const QList<Estimate::Line> &lines) {
        // An empty section leaves out its caption as well.
        if (lines.isEmpty())
            return;
        const double height = lineMm(layout.bold) + 2 * kPaddingMm;
        // The caption is a tableRow, so it gets the column headers when it starts a page or the
        // table, and it spans, so the inner rules stop above it and resume below.
        blocks << Block{
            height, true,
            [layout, height, caption](QPainter &painter, double perMm, const QPointF &origin) {
                const QRectF cell = scaled(cellMm(layout, 0, Estimate::ColumnCount - 1, 0, height),
                                           perMm, origin);
                painter.setFont(layout.bold);
                painter.setPen(Qt::black);
                paintText(painter, cell, perMm, Qt::AlignHCenter, caption);
            },
            true, true};
        for (const Estimate::Line &line : lines)
            blocks << lineBlock(layout, line);
    };
    section(Estimate::houseCaption(), estimate.houseLines());
    section(Estimate::extrasCaption(), estimate.extras());

    // The captions of the summary take columns 0 to cost - 1. The index is unsigned, so Cost must
    // not be the first column.
    const std::size_t cost = std::size_t(Estimate::columnOf(Estimate::Field::Cost));
    // Index of the first summary block, taken before any is added; the closing group is counted
    // from here.
    const qsizetype closingFrom = blocks.size();
    for (const Estimate::SummaryLine &line : estimate.summary()) {
        const QFont font = line.incomplete ? layout.table : layout.bold;
        const QColor colour = line.incomplete ? kWarning : QColor(Qt::black);
        // A wide line has no amount cell: its caption runs over the page width as a paragraph,
        // bold unless it is incomplete.
        if (line.wide) {
            blocks << gap(1) << paragraph(line.incomplete ? layout.text : [&] {
                QFont bold = layout.text;
                bold.setBold(true);
                return bold;
            }(), line.caption, width, colour);
            continue;
        }
        // Only the caption is measured, as it may wrap; layOut has already made the Cost column
        // wide enough for the amount on one line.
        const double height = std::max(wrappedMm(font, line.caption, layout.edges[cost] - 2 * kPaddingMm),
                                       lineMm(font))
                              + 2 * kPaddingMm;
        // Not ruled, so the table's rules end above the summary and each amount draws its own
        // frame.
        blocks << Block{
            height, false, [=](QPainter &painter, double perMm, const QPointF &origin) {
                painter.setFont(font);
                painter.setPen(colour);
                paintText(painter, scaled(cellMm(layout, 0, cost - 1, 0, height), perMm, origin),
                          perMm, Qt::AlignRight, line.caption);
                const QRectF amount = scaled(cellMm(layout, cost, cost, 0, height), perMm, origin);
                paintText(painter, amount, perMm, Qt::AlignRight, line.shown);
                frame(painter, amount, perMm);
            }};
    }
    blocks << gap(kGapMm) << paragraph(layout.table, estimate.notCounted(), width);
    if (heading.validUntil.isValid())
        blocks << paragraph(
            layout.text,
            u"Смета действительна до %1."_s.arg(heading.validUntil.toString(u"dd.MM.yyyy"_s)), width);
    if (!heading.terms.isEmpty())
        blocks << paragraph(layout.text, u"Условия оплаты: "_s + heading.terms, width);
    blocks << gap(4);
    // Needs the details of at least one party; names alone don't bring the block, and they still
    // appear under the signatures.
    if (!heading.contractorDetails.isEmpty() || !heading.customerDetails.isEmpty())
        blocks << partiesBlock(layout, heading, width) << gap(4);
    const auto signature = [](const QString &who, const QString &name) {
        return name.isEmpty() ? u"%1 ________________ / ________________ /"_s.arg(who)
                              : u"%1 ________________ / %2 /"_s.arg(who, name);
    };
    blocks << paragraph(layout.text, signature(u"Составил"_s, heading.author), width) << gap(5)
           << paragraph(layout.text, signature(u"Исполнитель"_s, heading.contractor), width)
           << gap(5) << paragraph(layout.text, signature(u"Заказчик"_s, heading.customer), width);
    // The last row of the table goes with it, so that a page never opens
    // on the total alone.
    const qsizetype lastRow = closingFrom > 0 && blocks[closingFrom - 1].tableRow ? closingFrom - 1
                                                                                  : closingFrom;
    // If the summary starts at block 12 and block 11 is a table row, everything from 11 to the end
    // is kept together; if block 11 is no row, the group starts at 12.
    for (qsizetype b = lastRow; b < blocks.size(); ++b)
        blocks[b].keep = kClosing;
    return blocks;
}

// The pages, priced or not.
QList<ReportPage> laidOutPages(const Estimate &estimate, const QSizeF &areaMm);

} // namespace

void Report::paintEstimatePage(QPainter &painter, const QRectF &area, const Estimate &estimate)
{
    // The area comes in device units while the layout wants millimetres: at 96 dpi one millimetre
    // is about 3.78 units. The painter must already be active on a device.
    const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
    // Goes past the isPriced check of estimatePages, so an unpriced estimate is shown too. All
    // pages are laid out on each call although one is painted.
    const QList<ReportPage> pages = laidOutPages(estimate, area.size() / perMm);
    if (!pages.isEmpty())
        pages.front()(painter, area);
}

QSizeF Report::estimateAreaMm()
{
    const QRectF page = reportPageLayout().paintRect(QPageLayout::Millimeter);
    // The sheet number takes two lines of its type at the foot.
    return QSizeF(page.width(), page.height() - 2 * lineMm(reportPageFont(ReportTextPt)) - 2);
}

QList<ReportPage> Report::estimatePages(const Estimate &estimate)
{
    return estimatePages(estimate, estimateAreaMm());
}

QList<ReportPage> Report::estimatePages(const Estimate &estimate, const QSizeF &areaMm)
{
    // The empty list for an unpriced estimate means that it adds no pages at all.
    return estimate.isPriced() ? laidOutPages(estimate, areaMm) : QList<ReportPage>();
}

namespace {

QList<ReportPage> laidOutPages(const Estimate &estimate, const QSizeF &areaMm)
{
    const double width = areaMm.width();
    const Layout layout = layOut(estimate, width);
    const QList<Block> blocks = blocksOf(estimate, layout, width);
    const Block header = headerBlock(layout);

    // The blocks page by page; a table row that starts a page gets the headers first.
    using Page = QList<std::pair<double, Block>>;
    // Shared by all the page functions, so the blocks live as long as any of them and are not
    // copied for each page.
    auto pages = std::make_shared<QList<Page>>();
    pages->emplaceBack();
    double filled = 0;
    // Becomes true at the first table row and stays true; from then on only a row at the top of a
    // page brings the headers again.
    bool inTable = false;
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const Block &block = blocks[b];
        // Asks for room for the headers together with the table's first row, so they are not left
        // alone at the foot of a page.
        const bool headed = block.tableRow && !inTable;
        double needed = block.height;
        // The first of a group asks for room for all of it, unless no page holds it.
        if (block.keep != 0 && (b == 0 || blocks[b - 1].keep != block.keep)) {
            double group = 0;
            for (qsizetype g = b; g < blocks.size() && blocks[g].keep == block.keep; ++g)
                group += blocks[g].height;
            if (group <= areaMm.height())
                needed = group;
        }
        // The check for filled keeps a block taller than the page from leaving an empty page
        // before it: it goes at the top of a page and runs past the foot.
        if (filled > 0 && filled + needed + (headed ? header.height : 0) > areaMm.height()) {
            pages->emplaceBack();
            filled = 0;
        }
        // Tested after the page break, so that filled tells whether this row now opens a page. A
        // summary block that opens one gets no headers.
        if (block.tableRow && (!inTable || filled == 0)) {
            pages->last().append({filled, header});
            filled += header.height;
        }
        inTable = inTable || block.tableRow;
        pages->last().append({filled, block});
        filled += block.height;
    }
    QList<ReportPage> painted;
    for (qsizetype p = 0; p < pages->size(); ++p) {
        painted << [pages, p, layout](QPainter &painter, const QRectF &area) {
            // Taken from the device at painting time, so one layout serves any resolution.
            const double perMm = painter.device()->logicalDpiY() / kMmPerInch;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            const Page &page = pages->at(p);
            for (const auto &[top, block] : page)
                block.paint(painter, perMm, QPointF(area.left(), area.top() + top * perMm));
            // The table's rules: one across under every row, the outer edges
            // down the whole table, the inner ones down the rows they divide.
            painter.setPen(QPen(Qt::black, ReportLineMm * perMm, Qt::SolidLine, Qt::FlatCap));
            const auto x = [&](double mm) { return area.left() + mm * perMm; };
            const auto y = [&](double mm) { return area.top() + mm * perMm; };
            const double left = layout.edges.front();
            const double right = layout.edges.back();
            // Top of the current run of rows with inner rules; empty while no such run is open.
            std::optional<double> innerTop;
            // Where the open table began; not an optional, whose value GCC's
            // -O3 takes for read uninitialised (-Wmaybe-uninitialized).
            bool tableOpen = false;
            double tableTop = 0;
            // Draws the inner rules of the open run down to the given height and ends the run;
            // without one it does nothing. The first and last edges are left to close: of eleven
            // edges it draws 1 to 9.
            const auto inner = [&](double bottom) {
                if (innerTop)
                    for (std::size_t c = 1; c + 1 < layout.edges.size(); ++c)
                        painter.drawLine(QPointF(x(layout.edges[c]), y(*innerTop)),
                                         QPointF(x(layout.edges[c]), y(bottom)));
                innerTop.reset();
            };
            // Ends the table with its two outer edges. It may be called for every block that is
            // not ruled, since it draws nothing once the table is closed.
            const auto close = [&](double bottom) {
                inner(bottom);
                if (!tableOpen)
                    return;
                painter.drawLine(QPointF(x(left), y(tableTop)), QPointF(x(left), y(bottom)));
                painter.drawLine(QPointF(x(right), y(tableTop)), QPointF(x(right), y(bottom)));
                tableOpen = false;
            };
            double bottom = 0;
            // With headers at 0 to 10 mm, a row to 16, a caption to 21 and a row to 27, the inner
            // rules run from 0 to 16 and from 21 to 27, and the outer edges from 0 to 27.
            for (const auto &[top, block] : page) {
                if (!block.ruled) {
                    close(bottom);
                    continue;
                }
                if (!tableOpen) {
                    tableOpen = true;
                    tableTop = top;
                    painter.drawLine(QPointF(x(left), y(top)), QPointF(x(right), y(top)));
                }
                if (block.spans)
                    inner(top);
                else if (!innerTop)
                    innerTop = top;
                // Remembered for the next block that is not ruled, which closes the table at the
                // foot of the last row and not at its own top.
                bottom = top + block.height;
                painter.drawLine(QPointF(x(left), y(bottom)), QPointF(x(right), y(bottom)));
            }
            // A table that runs to the end of the page has no block after it to close it, so its
            // vertical rules are drawn here.
            close(bottom);
            painter.restore();
        };
    }
    return painted;
}

} // namespace
