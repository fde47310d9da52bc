// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/facadesdxf.h"

#include "report/facadeelevation.h"
#include "report/specreport.h"
#include "spec/numbers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Millimetres, the drawing's unit.
constexpr double kPerMetre = 1000;
constexpr double kTextHeight = 300; // every text of the writer
// How far the dimension lines stand off the wall, below it and to its left.
constexpr double kDimensionOffset = 700;
// Half the reach of a dimension's slanting stroke, and also how far the extension lines run past
// the dimension line.
constexpr double kTick = 150;
constexpr double kLineStep = 450;
// Measured from the right edge of one facade's drawing to the next one's wall. It has to hold the
// next facade's height dimension, which stands left of that wall: 700 + 150 go to the line and its
// stroke, so 2650 are left for the number.
constexpr double kFacadeGap = 3500;
// DXF colours.
constexpr qint32 kOutlineColour = 7;
constexpr qint32 kOpeningColour = 5;
constexpr qint32 kDimensionColour = 3;

// The usual scales of building drawings, for the sheet a drawing prints on.
constexpr int kSheetScales[] = {1,   2,   5,   10,  20,  25,   50,   75,   100,  125,  150,
                                200, 250, 300, 400, 500, 1000, 2000, 2500, 5000, 10000};

// The canvas turns Y down and the writer turns it up again: a point of the
// drawing, Y up, is (x, -y) on the canvas.
class Drawing
{
public:
    explicit Drawing(FormDXF &canvas)
        : m_canvas(canvas)
    {}

    void line(double x1, double y1, double x2, double y2, qint32 colour)
    {
        m_canvas.AddLine(x1, -y1, x2, -y2, colour);
    }
    // A text whose baseline starts at x, y.
    void text(double x, double y, const QString &caption)
    {
        // The canvas takes the text's upper edge, which with Y down lies one text height before
        // the baseline: a baseline at y = 0 goes in as -300.
        m_canvas.AddText(x, -y - kTextHeight, caption);
    }
    void centredText(double middle, double y, const QString &caption)
    {
        text(middle, y, caption);
        // The text is added first and moved afterwards, because its fitted width can be asked only
        // of a text already on the canvas.
        m_canvas.lastText().Left = float(middle - m_canvas.lastText().fittedWidth() / 2);
    }
    void rightAlignedText(double right, double y, const QString &caption)
    {
        text(right, y, caption);
        m_canvas.lastText().Left = float(right - m_canvas.lastText().fittedWidth());
    }
    // The width of whichever text was added last, so it has to be read before the next one is
    // added.
    double textWidth() const { return m_canvas.lastText().fittedWidth(); }

private:
    FormDXF &m_canvas;
};

// Draws one facade with its left corner on the ground at x0; gives the
// right edge of what it drew.
double drawFacade(Drawing &drawing, double x0, const Facade &facade, int index,
                  double insulationThickness, double panelLength, const NumberFormat &format)
{
    const Report::Elevation elevation = Report::elevationOf(facade);
    // Only X is shifted by x0; Y has no shift, so all the facades stand on one ground line at y =
    // 0.
    const auto X = [&](double metres) { return x0 + metres * kPerMetre; };
    const auto Y = [](double metres) { return metres * kPerMetre; };
    double right = X(elevation.width);

    for (qsizetype i = 0; i < elevation.outline.size(); ++i) {
        const QPointF &a = elevation.outline[i];
        // The remainder takes the last point back to the first, which closes the outline without
        // repeating a point in it.
        const QPointF &b = elevation.outline[(i + 1) % elevation.outline.size()];
        drawing.line(X(a.x()), Y(a.y()), X(b.x()), Y(b.y()), kOutlineColour);
    }
    for (const QRectF &opening : elevation.openings) {
        const double l = X(opening.left()), r = X(opening.right());
        const double b = Y(opening.top()), t = Y(opening.bottom()); // QRectF's top is the lower y here
        drawing.line(l, b, r, b, kOpeningColour);
        drawing.line(r, b, r, t, kOpeningColour);
        drawing.line(r, t, l, t, kOpeningColour);
        drawing.line(l, t, l, b, kOpeningColour);
    }
    for (const Report::Dimension &dimension : elevation.dimensions) {
        // An exact comparison is enough, as outlineOf gives both ends of the width the same
        // literal 0 for y.
        const bool horizontal = dimension.from.y() == dimension.to.y();
        if (horizontal) {
            const double y = -kDimensionOffset;
            const double a = X(dimension.from.x()), b = X(dimension.to.x());
            // The extension lines start on the ground and end 150 below the dimension line, at y =
            // -850.
            drawing.line(a, 0, a, y - kTick, kDimensionColour);
            drawing.line(b, 0, b, y - kTick, kDimensionColour);
            drawing.line(a, y, b, y, kDimensionColour);
            for (const double end : {a, b})
                drawing.line(end - kTick, y - kTick, end + kTick, y + kTick, kDimensionColour);
            // The baseline is 75 above the dimension line, at y = -625, so with a height of 300
            // the number ends at -325, still under the wall.
            drawing.centredText((a + b) / 2, y + kTick / 2, NumberToText(dimension.metres, format));
        } else {
            // Vertical dimensions all stand at the wall's left corner, so x0 serves for both ends;
            // on a gable the eaves' height and the gable's height share one line, one above the
            // other.
            const double x = x0 - kDimensionOffset;
            const double a = Y(dimension.from.y()), b = Y(dimension.to.y());
            drawing.line(x0, a, x - kTick, a, kDimensionColour);
            drawing.line(x0, b, x - kTick, b, kDimensionColour);
            drawing.line(x, a, x, b, kDimensionColour);
            for (const double end : {a, b})
                drawing.line(x - kTick, end - kTick, x + kTick, end + kTick, kDimensionColour);
            // Half a text height below the middle, so that the number is centred on it: for a 3 m
            // wall the middle is 1500 and the baseline 1350.
            drawing.rightAlignedText(x - kTick, (a + b) / 2 - kTextHeight / 2,
                                     NumberToText(dimension.metres, format));
        }
    }
    drawing.text(x0, Y(elevation.top) + kTextHeight, Report::facadeCaption(facade, index));
    // A caption or an input line can be wider than a narrow wall. The right edge follows the
    // widest of them, or the next facade would be drawn over the text.
    right = std::max(right, x0 + drawing.textWidth());

    const Facades::Derived derived = Facades::derive(facade, insulationThickness, panelLength, format);
    // The first input line starts at y = -1600, below the extension lines' ends at -850, and the
    // others follow downwards.
    double y = -kDimensionOffset - 2 * kLineStep;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        drawing.text(x0, y,
                     Catalogue::inputName(i, Catalogue::InputNameLength::Brief) + u": "_s
                         + derived.texts[i]);
        right = std::max(right, x0 + drawing.textWidth());
        y -= kLineStep;
    }
    return right;
}

// Declared ahead because drawFacades calls it before its definition; the separate unnamed
// namespaces of one source file are the same namespace, so the two match.
void drawFacadesOn(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                   double panelLength, const NumberFormat &format, const QString &sheetNote);

} // namespace

QString Report::facadesTitle() { return u"Фасады"_s; }

namespace {

constexpr double kMarginMm = 10;
struct Paper
{
    const char16_t *name;
    double width, height; // landscape
};
// Smallest first: facadesSheetFor takes the first paper that fits, so this order is what makes it
// prefer A4.
constexpr Paper kPapers[] = {{u"A4", 297, 210}, {u"A3", 420, 297}};

// The extents are the least x, the least y, the greatest x and the greatest y. An empty or flat
// drawing counts as one millimetre, so no size of zero goes into the scale.
double widthOf(const std::array<double, 4> &extents)
{
    return std::max(extents[2] - extents[0], 1.0);
}
double heightOf(const std::array<double, 4> &extents)
{
    return std::max(extents[3] - extents[1], 1.0);
}

} // namespace

// Any name but "A4" gets A3's size, while the sheet keeps the name as given, so callers should
// pass only the names in kPapers.
Report::FacadesSheet Report::facadesSheetAt(const std::array<double, 4> &extents, int scale,
                                            const QString &paperName)
{
    const Paper &paper = paperName == u"A4" ? kPapers[0] : kPapers[1];
    Report::FacadesSheet sheet;
    sheet.scale = scale;
    sheet.paper = paperName;
    // The last two values move the scaled drawing to the paper's middle. For x from -1400 to 20000
    // at 1:100 on A4 the drawing is 214 mm wide and leaves 41.5 on each side; the shift is 41.5 +
    // 14 = 55.5, which brings the left edge, at -14, to 41.5.
    sheet.dxf = {extents[0],
                 extents[1],
                 extents[2],
                 extents[3],
                 paper.width,
                 paper.height,
                 1.0 / scale,
                 (paper.width - widthOf(extents) / scale) / 2 - extents[0] / scale,
                 (paper.height - heightOf(extents) / scale) / 2 - extents[1] / scale};
    return sheet;
}

// Goes through the scales from the largest drawing to the smallest and tries both papers at each,
// so a larger scale on A3 wins over a smaller one on A4. A drawing 28 m by 12 m is 373 mm wide at
// 1:75, which fits A3's 400, and so it never gets to 1:125, the first scale at which it would fit
// A4.
Report::FacadesSheet Report::facadesSheetFor(const std::array<double, 4> &extents)
{
    // The margins come off both sides, which leaves 277 by 190 mm on A4 and 400 by 277 mm on A3.
    const auto fits = [&](double scale, const Paper &paper) {
        return widthOf(extents) / scale <= paper.width - 2 * kMarginMm
               && heightOf(extents) / scale <= paper.height - 2 * kMarginMm;
    };
    for (const int scale : kSheetScales) {
        for (const Paper &paper : kPapers) {
            if (fits(scale, paper))
                return facadesSheetAt(extents, scale, QString::fromUtf16(paper.name));
        }
    }
    // Beyond the usual ones: the next round ten thousand that fits A3.
    const Paper &a3 = kPapers[1];
    // The stricter of the two directions decides; it is above 10000 here, since the last scale in
    // the list has just failed.
    const double needed = std::max(widthOf(extents) / (a3.width - 2 * kMarginMm),
                                   heightOf(extents) / (a3.height - 2 * kMarginMm));
    // A need of 12300 becomes 20000. The limit of 1e9 keeps the value within what an int holds.
    return facadesSheetAt(extents, int(std::min(std::ceil(needed / 10000) * 10000, 1e9)),
                          QString::fromUtf16(a3.name));
}

namespace {

QString sheetNote(const Report::FacadesSheet &sheet)
{
    return u"масштаб 1:%1 на листе %2"_s.arg(sheet.scale).arg(sheet.paper);
}

} // namespace

// The title names the scale, the title's width counts in the extents, and the extents decide the
// scale. Measuring with a ten-digit scale in the title breaks this circle: the real note has no
// more digits than the one measured.
Report::FacadesSheet Report::drawFacades(FormDXF &canvas, const QList<Facade> &facades,
                                         double insulationThickness, double panelLength,
                                         const NumberFormat &format)
{
    // Drawn once to measure, with the widest note the title may carry, then
    // for good with the scale that the measure gives.
    static const FacadesSheet kWidest{1000000000, u"A4"_s, {}};
    // A canvas of its own for the measuring, so that the caller's receives just the final drawing.
    FormDXF measured;
    drawFacadesOn(measured, facades, insulationThickness, panelLength, format, sheetNote(kWidest));
    const FacadesSheet sheet = facadesSheetFor(dxfExtents(measured.Text1(), measured.Line1()));
    // Scale and paper are settled by now and must not be chosen again, as the title being drawn
    // already names them.
    drawFacadesOn(canvas, facades, insulationThickness, panelLength, format, sheetNote(sheet));
    // The limits and the origin of what was drawn, at the scale chosen.
    return facadesSheetAt(dxfExtents(canvas.Text1(), canvas.Line1()), sheet.scale, sheet.paper);
}

// The sheet has to be the one drawFacades returns, because its limits and shift are worked out
// from the very texts and lines that are written here.
Result<> Report::writeFacadesDxf(FormDXF &canvas, const QList<Facade> &facades,
                                 double insulationThickness, double panelLength,
                                 const NumberFormat &format, QIODevice &device)
{
    const FacadesSheet sheet = drawFacades(canvas, facades, insulationThickness, panelLength, format);
    return writeDxf(canvas.Text1(), canvas.Line1(), device, sheet.dxf);
}

namespace {

void drawFacadesOn(FormDXF &canvas, const QList<Facade> &facades, double insulationThickness,
                   double panelLength, const NumberFormat &format, const QString &sheetNote)
{
    // Without clearing, an earlier drawing would stay on the canvas and widen the extents that the
    // sheet is chosen from.
    canvas.ResetOLL();
    Drawing drawing(canvas);
    // The heading and the totals both hang from the highest wall, so it is found before anything
    // is drawn. The outline alone is enough for that and spares laying out the openings.
    double highest = 0;
    for (const Facade &facade : facades)
        highest = std::max(highest, Report::outlineOf(facade).top * kPerMetre);
    // 1800 above the highest wall, which clears the captions: they start 300 above their walls and
    // are 300 high.
    const double headingY = highest + 4 * kLineStep;
    drawing.text(-kDimensionOffset * 2, headingY,
                 Report::facadesTitle() + u"; "_s + Report::openingsNote(facades)
                     + u"; размеры в метрах; "_s + sheetNote);

    double x = 0;
    // Each facade starts one gap after the right edge of the one before. When the loop ends, x is
    // one gap past the last facade, where the totals go; with no facades it stays 0.
    for (int i = 0; i < facades.size(); ++i)
        x = drawFacade(drawing, x, facades[i], i, insulationThickness, panelLength, format) + kFacadeGap;

    const Facades::Totals totals = Facades::totals(facades, format);
    // When the totals could not be made, the reason stands under the same heading in place of the
    // figures.
    const QStringList lines = totals.held
                                  ? QStringList{
                                        u"Дом в целом:"_s,
                                        u"площадь без вычета проёмов "_s + totals.grossArea + u" м2"_s,
                                        u"площадь проёмов "_s + totals.openingsArea + u" м2"_s,
                                        u"площадь облицовки "_s + totals.netArea + u" м2"_s,
                                        u"периметр окон "_s + totals.windowPerimeter + u" м"_s,
                                        u"периметр дверей (верх и бока) "_s + totals.doorPerimeter
                                            + u" м"_s,
                                        u"внешних углов "_s + totals.corners,
                                        u"внутренних углов "_s + totals.insideCorners,
                                        u"толщина утеплителя "_s + NumberToText(insulationThickness, format)
                                            + u" м"_s,
                                        u"длина панелей "_s + NumberToText(panelLength, format) + u" м"_s,
                                    }
                                  : QStringList{u"Дом в целом:"_s, totals.failure};
    // The totals run down from the level of the highest wall's top.
    double y = highest;
    for (const QString &line : lines) {
        drawing.text(x, y, line);
        y -= kLineStep;
    }
}

} // namespace

QString Report::proposedFacadesDxfPath()
{
    // The home folder stands in when the report folder does not exist or is not a folder.
    const QString folder = QFileInfo(reportFolder()).isDir() ? reportFolder() : QDir::homePath();
    return QDir::toNativeSeparators(folder + u'/' + facadesTitle() + u".dxf"_s);
}

Result<Saved> Report::writeFacadesDxf(FormDXF &canvas, const QList<Facade> &facades,
                                      double insulationThickness, double panelLength,
                                      const NumberFormat &format, const QString &path)
{
    // Made whole first, so that a drawing refused leaves the file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The failure is made anew with the file's path, since the buffer has none to report; the
    // reason is passed on as it came.
    if (const Result<> written = writeFacadesDxf(canvas, facades, insulationThickness, panelLength,
                                                 format, buffer);
        !written)
        return Failure{path, written.failure().reason};
    return saveBytes(path, buffer.data());
}
