// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/layoutdxf.h"

#include "report/facadeelevation.h"
#include "report/specreport.h"
#include "spec/numbers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Turns a finished house layout into a DXF drawing and into the Russian phrases that describe it.
// Facades are drawn into a Drawing, which collects line and text elements; drawLayoutOn sets the
// walls side by side, each starting from the right edge that the one before returned, with the
// totals last. writeLayoutDxf runs that pass twice, since the title names a scale that is known
// only once the drawing has been measured. layoutDxfOf wraps it for a whole source and returns
// bytes. The words come from layoutNotes, layoutTotals and placesOf, which draw nothing and can be
// used apart from the drawing.
constexpr double kDimensionOffset = 700;
// Below the base, the joints' chain lies at -400, the whole width at -400 - 700 = -1100, and the
// notes start two line steps lower, at -2000.
constexpr double kChainOffset = 400;
constexpr double kTick = 150;
constexpr double kLineStep = 450;
// The next wall starts this far plus kDimensionOffset, 4200 in all, from the last one's right
// edge, as its heights are dimensioned on its left.
constexpr double kFacadeGap = 3500;
constexpr double kNotesRoom = 8000;            // the narrowest a wall's notes wrap to
constexpr float kLabelHeight = 120;            // a piece's length, inside a course 226 high
constexpr qint32 kColours[] = {7, 5, 8, 1, 3}; // by layer, from Outline

// Layers count from 1 and the array from 0. A layer added to the enum needs its colour in kColours
// at the same place, or this reads past the end.
qint32 colourOf(Report::LayoutLayer layer) { return kColours[layer - 1]; }

// Rounds to the nearest whole millimetre: 2999.6 reads as 3000.
QString mm(double value) { return QString::number(std::lround(value)); }

// Y up, as the drawing reads; the elements keep the canvas's Y down.
class Drawing
{
public:
    void line(double x1, double y1, double x2, double y2, Report::LayoutLayer layer)
    {
        LineElement &line = lines.emplace_back();
        line.X1 = float(x1);
        // The sign is turned here and in text(), so callers work with Y up throughout and must not
        // negate it themselves.
        line.Y1 = float(-y1);
        line.X2 = float(x2);
        line.Y2 = float(-y2);
        line.BorderColor = colourOf(layer);
        line.Layer = layer;
    }
    // A text whose baseline starts at x, y; gives its width.
    double text(double x, double y, const QString &caption, qint32 layer = 0,
                float height = DefaultTextHeight)
    {
        // The default layer 0 lies outside LayoutLayer, which starts at 1; the title, captions,
        // notes and totals use it.
        TextElement &text = texts.emplace_back();
        text.Height = height;
        text.Left = float(x);
        // Top is the upper edge in a Y that grows downwards: a text 120 high at y = 1000 gets
        // -1120 and reaches down to -1000.
        text.Top = float(-y) - height;
        text.Layer = layer;
        text.setCaption(caption);
        return text.fittedWidth();
    }
    // Measures with a throwaway element set up as text() sets up its own, so a width tested here
    // is the width that text() then gives.
    double width(const QString &caption, float height = DefaultTextHeight) const
    {
        TextElement text;
        text.Height = height;
        text.setCaption(caption);
        return text.fittedWidth();
    }
    void centredText(double middle, double y, const QString &caption, qint32 layer,
                     float height = DefaultTextHeight)
    {
        text(middle - width(caption, height) / 2, y, caption, layer, height);
    }

    QList<LineElement> lines;
    QList<TextElement> texts;
};

// Draws one facade's layout with its left corner on the ground at x0; gives
// the right edge of what it drew.
double drawFacade(Drawing &drawing, double x0, const Facade &facade, int index,
                  const Layout::FacadeLayout &layout)
{
    using enum Report::LayoutLayer;
    // Facades and elevations are in metres, the layout and the drawing in millimetres, hence the
    // factors of 1000 below; the courses, joints and pieces are used as they are.
    const Report::Elevation elevation = Report::outlineOf(facade);
    const double width = elevation.width * 1000;
    const double eaves = facade.height * 1000;
    const double top = elevation.top * 1000;
    const auto X = [&](double x) { return x0 + x; };
    // The wall's height at x, with a symmetrical gable whose ridge is at mid-width. For a wall
    // 8000 wide, eaves 3000 and top 5000, x = 2000 gives 3000 + 2000 * (1 - 2000 / 4000) = 4000. A
    // wall without a gable, or without width, returns early, which also avoids dividing by zero.
    const auto outlineTop = [&](double x) {
        if (top <= eaves || width <= 0)
            return eaves;
        return eaves + (top - eaves) * (1 - std::abs(x - width / 2) / (width / 2));
    };
    // Grows below when the caption or a note runs past the wall, so that the next facade starts
    // clear of both.
    double right = X(width);

    for (qsizetype i = 0; i < elevation.outline.size(); ++i) {
        const QPointF &a = elevation.outline[i];
        // The modulo joins the last point back to the first and closes the outline.
        const QPointF &b = elevation.outline[(i + 1) % elevation.outline.size()];
        drawing.line(X(a.x() * 1000), a.y() * 1000, X(b.x() * 1000), b.y() * 1000, Outline);
    }
    for (const QRectF &opening : Report::openingRectangles(facade)) {
        const double l = X(opening.left() * 1000), r = X(opening.right() * 1000);
        const double b = opening.top() * 1000,
                     t = opening.bottom() * 1000; // Y up: top() is the lower edge
        drawing.line(l, b, r, b, Openings);
        drawing.line(r, b, r, t, Openings);
        drawing.line(r, t, l, t, Openings);
        drawing.line(l, t, l, b, Openings);
    }
    // Starts from the second course: the first one's lower edge is the wall's base, which the
    // outline has drawn.
    for (std::size_t c = 1; c < layout.courses.size(); ++c) {
        const Layout::Course &course = layout.courses[c];
        drawing.line(X(course.left), course.bottom, X(course.right), course.bottom, Courses);
    }
    for (const int line : layout.lines)
        drawing.line(X(line), 0, X(line), outlineTop(line), Joints);

    // Each piece's length in it, where it fits below the slope.
    for (const Layout::Course &course : layout.courses) {
        // The label takes at most 0.6 of the course: 120 in a course 226 high, 90 in one 150 high.
        // Under 20, in courses lower than about 34, it is left out.
        const float height = std::min(kLabelHeight, float(course.height) * 0.6f);
        if (height < 20)
            continue;
        const double upper = course.bottom + course.height;
        // The slope cuts deepest at the course's upper edge, so a label that fits between the
        // insets there fits over the whole course.
        const double inset = Report::slopeInset(upper, eaves, top, width);
        for (const Layout::Cut &piece : course.pieces) {
            const QString text = mm(piece.length);
            const double from = std::max<double>(piece.x, inset);
            const double to = std::min<double>(piece.x + piece.length, width - inset);
            // Keeps 20 free on each side of the centred label. A piece from 0 to 3000 with an
            // inset of 500 has 2500 of room, and its label is centred at 1750.
            if (drawing.width(text, height) > to - from - 40)
                continue;
            drawing.centredText(X((from + to) / 2), course.bottom + (course.height - height) / 2,
                                text, Dimensions, height);
        }
    }

    // Along the base: the joints' chain, then the whole width.
    std::vector<double> stops{0};
    // The joints lie between the wall's two ends, so n joints give n + 1 spans: joints at 2000 and
    // 5000 on a wall of 6500 read 2000, 3000 and 1500. The spans follow the order of layout.lines,
    // which must ascend.
    stops.insert(stops.end(), layout.lines.begin(), layout.lines.end());
    stops.push_back(width);
    const double chain = -kChainOffset;
    for (const double stop : stops) {
        drawing.line(X(stop), 0, X(stop), chain - kTick, Dimensions);
        drawing.line(X(stop) - kTick, chain - kTick, X(stop) + kTick, chain + kTick, Dimensions);
    }
    drawing.line(X(0), chain, X(width), chain, Dimensions);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const QString text = mm(stops[i + 1] - stops[i]);
        // A span too narrow for its number keeps its ticks and goes without the text.
        if (drawing.width(text) <= stops[i + 1] - stops[i] - 100)
            drawing.centredText(X((stops[i] + stops[i + 1]) / 2), chain + kTick / 2, text, Dimensions);
    }
    const double whole = -kChainOffset - kDimensionOffset;
    // Carries the two outer extension lines on from -550, where the chain's ended, down to the
    // whole width's line.
    drawing.line(X(0), chain - kTick, X(0), whole - kTick, Dimensions);
    drawing.line(X(width), chain - kTick, X(width), whole - kTick, Dimensions);
    drawing.line(X(0), whole, X(width), whole, Dimensions);
    for (const double end : {X(0), X(width)})
        drawing.line(end - kTick, whole - kTick, end + kTick, whole + kTick, Dimensions);
    drawing.centredText(X(width / 2), whole + kTick / 2, mm(width), Dimensions);

    // Up the left: the eaves, then the gable.
    const double x = x0 - kDimensionOffset;
    std::vector<double> heights{0, eaves};
    // Without a gable there is one span, from the base to the eaves; a second of zero height would
    // put a stray 0 on the drawing.
    if (top > eaves)
        heights.push_back(top);
    for (const double y : heights) {
        drawing.line(x0, y, x - kTick, y, Dimensions);
        drawing.line(x - kTick, y - kTick, x + kTick, y + kTick, Dimensions);
    }
    drawing.line(x, 0, x, heights.back(), Dimensions);
    for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
        const QString text = mm(heights[i + 1] - heights[i]);
        // Sets the number to the left of the line, ending at the ticks, and centres it on the
        // span's height.
        drawing.text(x - kTick - drawing.width(text),
                     (heights[i] + heights[i + 1]) / 2 - DefaultTextHeight / 2, text, Dimensions);
    }

    right = std::max(
        right, x0 + drawing.text(x0, top + DefaultTextHeight, Report::facadeCaption(facade, index)));
    // The notes wrapped to the wall's width, so that a long list of pieces
    // does not stretch the drawing sideways.
    const double room = std::max(width, kNotesRoom);
    double y = whole - 2 * kLineStep;
    for (const QString &note : Report::layoutNotes(facade, layout)) {
        QString line;
        for (const QString &word : note.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            // A word goes to the next line when it would overrun the room. The test for an empty
            // line lets a single word wider than the room stand alone instead of leaving a blank
            // line before it; the last line is written after the loop.
            if (!line.isEmpty() && drawing.width(longer) > room) {
                right = std::max(right, x0 + drawing.text(x0, y, line));
                y -= kLineStep;
                line = word;
            } else {
                line = longer;
            }
        }
        right = std::max(right, x0 + drawing.text(x0, y, line));
        y -= kLineStep;
    }
    return right;
}

void drawLayoutOn(Drawing &drawing, const QList<Facade> &facades, const Layout::HouseLayout &layout,
                  const NumberFormat &format, const QString &sheetNote)
{
    double highest = 0;
    for (const Facade &facade : facades)
        highest = std::max(highest, Report::outlineOf(facade).top * 1000);
    // Above the highest gable of all, so that the title clears each facade's caption, which sits
    // just over its own top.
    drawing.text(-kDimensionOffset * 2, highest + 4 * kLineStep,
                 Report::layoutTitle() + u"; размеры в миллиметрах; "_s + sheetNote);
    double x = 0;
    // Facades and layouts are paired by index. writeLayoutDxf checks that the lists are equally
    // long before it calls this.
    for (int i = 0; i < facades.size(); ++i)
        x = drawFacade(drawing, x, facades[i], i, layout.facades[std::size_t(i)]) + kFacadeGap
            + kDimensionOffset;
    double y = highest;
    // The empty string leaves the count by area out of the drawing. The superscript in м² becomes
    // a plain 2 here, while layoutTotals keeps it for its other callers.
    for (QString line : Report::layoutTotals(layout, QString(), format)) {
        drawing.text(x, y, line.replace(u"м²"_s, u"м2"_s));
        y -= kLineStep;
    }
}

QString sheetNote(const Report::FacadesSheet &sheet)
{
    return u"масштаб 1:%1 на листе %2"_s.arg(sheet.scale).arg(sheet.paper);
}

QString joined(const std::vector<int> &values)
{
    QStringList texts;
    for (const int value : values)
        texts << QString::number(value);
    return texts.join(u", "_s);
}

} // namespace

QString Report::layoutTitle() { return u"Раскладка"_s; }

QList<DxfLayer> Report::layoutLayers()
{
    // An element's Layer is a position in this list, so the order must follow LayoutLayer.
    return {{u"Контур"_s, colourOf(Outline)},
            {u"Проёмы"_s, colourOf(Openings)},
            {u"Ряды"_s, colourOf(Courses)},
            {u"Стыки"_s, colourOf(Joints)},
            {u"Размеры"_s, colourOf(Dimensions)}};
}

QStringList Report::layoutNotes(const Facade &facade, const Layout::FacadeLayout &layout)
{
    QStringList notes;
    if (!layout.courses.empty()) {
        const Layout::Course &top = layout.courses.back();
        QString courses = u"Рядов: "_s + QString::number(layout.courses.size()) + u" по "_s
                          + QString::number(layout.courses.front().height) + u" мм"_s;
        // Only the top course is compared with the first, so the phrase relies on those between
        // being as high as the first: 14 courses of 226 with a top one of 180 read «Рядов: 14 по
        // 226 мм, верхний 180 мм.»
        if (layout.courses.size() > 1 && top.height != layout.courses.front().height)
            courses += u", верхний "_s + QString::number(top.height) + u" мм"_s;
        notes << courses + u"."_s;
    }
    if (layout.lines.empty())
        notes << u"Стыков нет: каждый ряд из целых кусков."_s;
    else
        notes << u"Стыки от левого края, мм: "_s + joined(layout.lines)
                     + u"; планки ПСТС по стыкам, мм: "_s + joined(layout.stripLengths) + u"."_s;
    QStringList pieces;
    for (const Layout::PieceCount &piece : layout.pieces)
        pieces << QString::number(piece.length) + u" × "_s + QString::number(piece.count);
    notes << u"Детали одной стены, мм: "_s + pieces.join(u", "_s)
                 + (facade.count > 1 ? u"; стен: "_s + QString::number(facade.count) : QString())
                 + u"; из новых панелей на каждый ряд — "_s + QString::number(layout.freshPanels)
                 + u" шт. на стену."_s;
    if (layout.upperBound)
        notes << u"Проёмы без положения: ряды идут сквозь них и вырезаются на месте, "
                 u"число панелей — оценка сверху."_s;
    return notes;
}

QStringList Report::layoutTotals(const Layout::HouseLayout &layout, const QString &byArea,
                                 const NumberFormat &format)
{
    const Layout::Plan &plan = layout.plan;
    // Rounds to a multiple of the step and shows as many digits as the step needs: 3.14159 at 0.01
    // gives 3.14 with two digits, 12.34 at 0.1 gives 12.3 with one.
    const auto rounded = [&format](double value, double step) {
        return NumberToFixedText(std::round(value / step) * step, step < 0.05 ? 2 : 1, format);
    };
    QStringList lines{
        u"Панелей по раскладке: "_s + QString::number(plan.count()),
        u"Нижняя граница (сумма длин деталей / длина панели): "_s + QString::number(plan.bound),
        u"Если каждый ряд из новых панелей: "_s + QString::number(plan.freshPanels),
    };
    if (!byArea.isEmpty())
        lines << u"По площади (первая строка спецификации): "_s + byArea;
    lines << u"Отход: "_s + rounded(plan.wasteArea, 0.01) + u" м² — "_s
                 + rounded(plan.wastePercent, 0.1) + u" % площади панелей"_s;
    if (std::any_of(layout.facades.begin(), layout.facades.end(),
                    [](const Layout::FacadeLayout &facade) { return facade.upperBound; }))
        lines << u"На фасадах с проёмами без положения число панелей — оценка сверху."_s;
    return lines;
}

QString Report::placesOf(const QList<Facade> &facades, const std::vector<Layout::PlacedPiece> &pieces)
{
    // The map puts the facades in order and the set sorts the courses and drops repeats, so
    // several pieces in one course name it once.
    std::map<int, std::set<int>> courses; // by facade, from 1
    for (const Layout::PlacedPiece &piece : pieces)
        courses[piece.facade].insert(piece.course + 1);
    QStringList places;
    for (const auto &[facade, numbers] : courses) {
        QStringList ranges;
        for (auto it = numbers.begin(); it != numbers.end();) {
            const int first = *it;
            int last = first;
            // Advances over a run of consecutive courses and stops at the start of the next, which
            // is why the outer loop has no increment. Courses 1, 2, 3 and 5 become «1–3» and «5».
            while (++it != numbers.end() && *it == last + 1)
                last = *it;
            ranges << (last == first ? QString::number(first)
                                     : QString::number(first) + u"–"_s + QString::number(last));
        }
        // A blank name, or an index beyond the list, falls back to the proposed name, so each
        // place has something to be called by.
        const QString name = facade < facades.size() ? (facades[facade].name.trimmed().isEmpty()
                                                            ? Facades::proposedName(facade)
                                                            : facades[facade].name.trimmed())
                                                     : Facades::proposedName(facade);
        places << name + (numbers.size() == 1 ? u": ряд "_s : u": ряды "_s) + ranges.join(u", "_s);
    }
    return places.join(u"; "_s);
}

Result<> Report::writeLayoutDxf(const QList<Facade> &facades, const Layout::HouseLayout &layout,
                                const NumberFormat &format, QIODevice &device)
{
    // drawLayoutOn indexes layout.facades by facade without a check of its own, so a layout of
    // another number of facades must be refused here.
    if (layout.status != Layout::Status::Done || layout.facades.size() != std::size_t(facades.size()))
        return Failure{QString(), u"раскладки этих фасадов нет"_s};
    // Drawn once to measure, with the widest note the title may carry, then
    // for good with the scale that the measure gives.
    static const FacadesSheet kWidest{1000000000, u"A4"_s, {}};
    Drawing measured;
    drawLayoutOn(measured, facades, layout, format, sheetNote(kWidest));
    const FacadesSheet chosen = facadesSheetFor(dxfExtents(measured.texts, measured.lines));
    Drawing drawing;
    drawLayoutOn(drawing, facades, layout, format, sheetNote(chosen));
    // The title is now shorter than the one measured, so the extents are taken afresh, but at the
    // scale and paper already chosen: choosing again could contradict the title just drawn.
    FacadesSheet sheet = facadesSheetAt(dxfExtents(drawing.texts, drawing.lines), chosen.scale,
                                        chosen.paper);
    sheet.dxf.layers = layoutLayers();
    return writeDxf(drawing.texts, drawing.lines, device, sheet.dxf);
}

Result<QByteArray> Report::layoutDxfOf(const Source &source)
{
    if (source.facades.isEmpty())
        return Failure{QString(), u"в проекте нет фасадов, по которым ведётся расчёт"_s};
    // The reason stored with the source is preferred; the general phrase stands in when there is
    // none.
    if (!source.layout)
        return Failure{QString(),
                       source.layoutFailure.isEmpty() ? u"раскладки нет"_s : source.layoutFailure};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (const Result<> written = writeLayoutDxf(source.facades, *source.layout, source.format, buffer);
        !written)
        return written.failure();
    return buffer.data();
}

QString Report::proposedLayoutDxfPath()
{
    // A report folder that does not exist, or is not a folder, gives way to the home folder.
    const QString folder = QFileInfo(reportFolder()).isDir() ? reportFolder() : QDir::homePath();
    return QDir::toNativeSeparators(folder + u'/' + layoutTitle() + u".dxf"_s);
}
