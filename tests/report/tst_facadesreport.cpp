// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "common/hosttool.h"
#include "common/missingtool.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "drawing/dxfwriter.h"
#include "report/facadeelevation.h"
#include "report/facadesdxf.h"
#include "report/facadespages.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "reportpdf.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The wall most expected numbers here come from: 10,5 m wide, 3 m high at the sides and 5,1 m at
// the top of its gable, so 31,5 + 11,025 = 42,525 m² before the openings are taken off.
Facade workedExample(const QString &name = u"Фасад 1"_s)
{
    return FacadeCases::gableWall(name, 1, true);
}

// A house of `count` facades of `openings` openings each.
QList<Facade> house(int count, int openings)
{
    // Widths run from 6 to 10 m and start again, and every fourth opening from the first is a
    // door: twenty openings are 5 doors and 15 windows. Side by side they take 20 × 0,2 = 4 m,
    // which even the narrowest wall has room for.
    QList<Facade> facades;
    for (int i = 0; i < count; ++i) {
        Facade facade;
        facade.name = Facades::proposedName(i);
        facade.width = 6 + i % 5;
        facade.height = 3;
        facade.corners = 0.5;
        for (int j = 0; j < openings; ++j)
            facade.openings << Opening{j % 4 == 0 ? Opening::Kind::Door : Opening::Kind::Window,
                                       0.2, 1, 1};
        facades << facade;
    }
    return facades;
}

// The format goes both to the sheet and to the facades' pages, so one file does not mix two ways
// of writing numbers. The file name is fixed: read one report before writing the next into the
// same directory.
QString writePdf(const QTemporaryDir &dir, const QList<Facade> &facades, const NumberFormat &format)
{
    ReportInputs inputs;
    inputs.format = format;
    return ReportPdf::written(
        dir.filePath(u"report.pdf"_s),
        ReportPdf::afterStartUpSheet(inputs, Report::facadesPages(facades, 0.1, 3, format)));
}

} // namespace

// The tests go from the pure layout sums, scale and facades per page, to whole files read back by
// other programs. Where such a program is not installed, the test is skipped and does not fail.
class TestFacadesReport : public QObject
{
    Q_OBJECT

private slots:

    void oneScaleFitsTheWidestAndTheHighest();
    void severalFacadesShareAPage();
    void pdfPageShowsTheFacadesAndTheTotals();
    void balconyDoorIsDrawnOffTheBase();
    void dxfIsAtRealSizeAndReadsBack();
    void sheetKeepsItsHandleSeed();
    void sheetIsTheLargestDrawingThatFits();
    void drawingPrintsOnItsOwnSheet_data();
    void drawingPrintsOnItsOwnSheet();
};

void TestFacadesReport::oneScaleFitsTheWidestAndTheHighest()
{
    QCOMPARE(Report::facadesScale({workedExample()}), 150); // 10,5 m in 80 mm
    Facade wide = workedExample();
    // 40 m is exactly 80 mm at 1:500, so a wall that just fills the width still fits. The widest
    // wall sets the scale for the narrow one beside it too.
    wide.width = 40;
    QCOMPARE(Report::facadesScale({workedExample(), wide}), 500);
    Facade high = workedExample();
    high.height = 28;
    QCOMPARE(Report::facadesScale({high}), 500); // 30,1 m in 64 mm
    high.height = 30;
    QCOMPARE(Report::facadesScale({high}), 1000); // 32,1 m is 64,2 mm at 1:500
}

void TestFacadesReport::severalFacadesShareAPage()
{
    // One facade needs one page and no facades need none: the list is empty, not a single zero.
    QCOMPARE(Report::facadesPerPage({workedExample()}), QList<int>{1});
    QCOMPARE(Report::facadesPerPage({}), QList<int>{});
    const QList<int> pages = Report::facadesPerPage(house(50, 20));
    QVERIFY(pages.size() > 1);
    QVERIFY(pages[0] > 1);
    // The counts must add up to the fifty given, so that no facade is dropped or repeated at a
    // page break, and the pages really made must agree with the counts.
    int sum = 0;
    for (const int count : pages)
        sum += count;
    QCOMPARE(sum, 50);
    QCOMPARE(Report::facadesPages(house(50, 20), 0.1, 3, NumberFormat::c()).size(), pages.size());
}

void TestFacadesReport::pdfPageShowsTheFacadesAndTheTotals()
{
    if (!HostTool::has(u"pdftotext"_s))
        OBLINOR_SKIP_MISSING(u"pdftotext is not installed"_s);
    QTemporaryDir dir;
    Facade end = workedExample(u"Торец"_s);
    // Two such ends and the first wall make three equal walls, which is why the totals of the
    // house below are three times those of one wall: 3 × 42,525 = 127,575.
    end.count = 2;
    const QString path = writePdf(dir, {workedExample(), end}, Formats::ru());
    QVERIFY(!path.isEmpty());
    QVERIFY(Poppler::info(path).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));
    const QString text = Poppler::layoutText(path);
    for (const QString &expected : {u"Фасады"_s, u"Масштаб 1:150; расположение проёмов условное"_s,
                                    u"Фасад 1"_s, u"Торец × 2"_s, u"37,275"_s, u"4,05"_s, u"10,4"_s,
                                    u"Дом в целом"_s, u"127,575"_s, u"Лист 2 из 2"_s}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + u" not in\n"_s + text));
    }
    // Every page counted: the sheet's and each of the facades'.
    const QString many = writePdf(dir, house(50, 20), Formats::ru());
    const int pages = 1 + int(Report::facadesPerPage(house(50, 20)).size());
    QVERIFY(Poppler::info(many).contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(pages))));
    // arg() fills both places with the same number, so this is the last sheet, numbered with the
    // count of all pages.
    QVERIFY(Poppler::layoutText(many).contains(u"Лист %1 из %1"_s.arg(pages)));

    // The house: 3 × 42,525 gross, 3 × (3,36 + 1,89) of openings, 3 × 10,4 of windows.
    QVERIFY(text.contains(u"15,75"_s));
    // What is left to clad: 127,575 less the 15,75 of openings, or 3 × 37,275.
    QVERIFY(text.contains(u"111,825"_s));
    QVERIFY(text.contains(u"31,2"_s));
    // The doors' heads and jambs, 3 × (0,9 + 2 × 2,1), and the inside corners apart.
    QVERIFY(text.contains(QRegularExpression(u"Периметр всех дверей \\(верх и бока\\), м\\s+15,3"_s)));
    QVERIFY(text.contains(QRegularExpression(u"Число внутренних углов, шт\\s+0"_s)));

    // Totals whose sums cannot be held say why, not 0.
    Facade big = workedExample();
    // The two walls are far apart in size on purpose. A million of the big ones come to about 10¹²
    // m², while the area of the small one has digits down to the 34th decimal place, so their
    // exact sum would need some 46 digits.
    big.openings.clear();
    big.count = 1000000;
    big.shape = Facade::Shape::Rectangle;
    big.width = big.height = 999.999999999999;
    Facade small = big;
    small.count = 1;
    small.width = small.height = 0.00100000000000001;
    const QString unheld = Poppler::layoutText(writePdf(dir, {big, small}, Formats::ru()));
    QVERIFY2(unheld.contains(u"не удерживается"_s), qPrintable(unheld));
    QVERIFY(unheld.contains(u"не подсчитано"_s));
    // The label must be gone as well, so that no row is left for a wrong number to stand in.
    QVERIFY(!unheld.contains(u"Площадь облицовки, м²"_s));
}

void TestFacadesReport::balconyDoorIsDrawnOffTheBase()
{
    Facade facade = workedExample();
    // Two doors that differ in the last field: the first stands on the base, and the second, with
    // false, does not.
    facade.openings = {Opening{Opening::Kind::Door, 0.9, 2.1, 1},
                       Opening{Opening::Kind::Door, 0.8, 2, 1, false}};
    const Report::Elevation elevation = Report::elevationOf(facade);
    QCOMPARE(elevation.openings.size(), 2);
    // Heights are measured up from the base of the wall, so a door on the ground starts at 0. The
    // other must start higher and still end under the 3 m of the side walls.
    QCOMPARE(elevation.openings[0].y(), 0.0);
    QVERIFY(elevation.openings[1].y() > 0);
    QVERIFY(elevation.openings[1].y() + elevation.openings[1].height() <= facade.height);
}

void TestFacadesReport::dxfIsAtRealSizeAndReadsBack()
{
#ifndef OBLINOR_PYTHON
    OBLINOR_SKIP_MISSING(u"no Python with ezdxf was found at configure time"_s);
#else
    // The interpreter found at configure time may lack the module, so an import is tried first; a
    // failure skips the test and is not blamed on the drawing.
    const HostTool::Output has = HostTool::run(QStringLiteral(OBLINOR_PYTHON),
                                               {u"-c"_s, u"import ezdxf"_s});
    if (has.status != 0)
        OBLINOR_SKIP_MISSING(u"Python's ezdxf module is not installed"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Фасады.dxf"_s);
    FormDXF canvas;
    QList<Facade> facades = house(50, 20);
    // Put in front of the fifty generated walls because its sizes are known: the 10.5 and 37.275
    // looked for below come from it.
    facades.prepend(workedExample());
    const Result<Saved> saved = Report::writeFacadesDxf(canvas, facades, 0.1, 3, NumberFormat::c(),
                                                        path);
    QVERIFY(saved.ok());
    QVERIFY(canvas.Line1().size() + canvas.Text1().size() > 1000); // thousands of entities

    const HostTool::Output read = HostTool::run(
        QStringLiteral(OBLINOR_PYTHON), {QStringLiteral(OBLINOR_SCRIPTS "/read_facades_dxf.py"), path});
    QVERIFY2(read.status == 0, read.err.constData());
    const QJsonObject facts = QJsonDocument::fromJson(read.out).object();
    // AC1009 is the DXF of AutoCAD R12, which has no Unicode text, so the Cyrillic names depend on
    // the code page that is checked next.
    QCOMPARE(facts[u"version"_s].toString(), u"AC1009"_s);
    QCOMPARE(facts[u"encoding"_s].toString(), u"cp1251"_s);
    QCOMPARE(facts[u"styles"_s].toArray(), QJsonArray{u"UNICODE"_s});
    // The canvas still holds what was written, so the lines the reader counts are compared with it
    // and none may be lost on the way.
    QCOMPARE(facts[u"lines"_s].toInt(), canvas.Line1().size());
    // The worked example's wall is 10 500 units wide: a millimetre each.
    QVERIFY(facts[u"horizontal"_s].toArray().contains(10500.0));
    QVERIFY(facts[u"horizontal"_s].toArray().contains(1200.0)); // its windows
    const QJsonArray texts = facts[u"texts"_s].toArray();
    QVERIFY(texts.contains(u"Фасад 1"_s));
    QVERIFY(texts.contains(u"Фасад 50"_s));
    // A full stop here and a comma in the PDF test: this drawing is written with
    // NumberFormat::c(), the PDF with the Russian format.
    QVERIFY(texts.contains(u"10.5"_s));
    QVERIFY(texts.contains(u"площадь: 37.275"_s));
    QVERIFY(texts.first().toString().contains(u"расположение проёмов условное"_s));
    // A reader's next handle lies above every one of ours.
    QVERIFY(facts[u"handseed"_s].toInt() > facts[u"lastHandle"_s].toInt());
    // The extents hold every entity's points, and the view looks at them.
    const QJsonArray min = facts[u"extmin"_s].toArray(), max = facts[u"extmax"_s].toArray();
    const QJsonArray low = facts[u"minimum"_s].toArray(), high = facts[u"maximum"_s].toArray();
    for (int axis = 0; axis < 2; ++axis) {
        QVERIFY(min[axis].toDouble() <= low[axis].toDouble());
        QVERIFY(max[axis].toDouble() >= high[axis].toDouble());
        // The middle of the extents on this axis, to within one drawing unit, which is a
        // millimetre of the wall.
        const double centre = facts[u"viewCentre"_s].toArray()[axis].toDouble();
        QVERIFY(qAbs(centre - (min[axis].toDouble() + max[axis].toDouble()) / 2) < 1);
    }
    // Only the height is checked: the view must be at least as high as the drawing.
    QVERIFY(facts[u"viewHeight"_s].toDouble() >= max[1].toDouble() - min[1].toDouble());
#endif
}

void TestFacadesReport::sheetKeepsItsHandleSeed()
{
    SpecTable table;
    table.setUp();
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(writeDxf(canvas, buffer).ok());
    // The seed is the next free handle in hexadecimal, 2D8 or 728, after its group code 5. The
    // bytes are compared exactly, line ends included, so a change in how many handles the sheet
    // uses shows up here.
    QVERIFY(buffer.data().contains("$HANDSEED\r\n  5\r\n2D8\r\n"));
}

// The usual scale that draws largest inside 10 mm margins, A4 first at each scale.
void TestFacadesReport::sheetIsTheLargestDrawingThatFits()
{
    // The box starts at (-100, -200) and not at zero, so a choice made from the far corner instead
    // of the width and height would come out wrong.
    const auto sheet = [](double width, double height) {
        const Report::FacadesSheet chosen = Report::facadesSheetFor(
            {-100, -200, width - 100, height - 200});
        return u"%1 1:%2"_s.arg(chosen.paper).arg(chosen.scale);
    };
    // Within the margins A4 leaves 277 × 190 mm and A3 400 × 277 mm. At 1:50 the drawing takes 240
    // × 100 mm, which A4 holds.
    QCOMPARE(sheet(12000, 5000), u"A4 1:50"_s); // 480 mm at 1:25 fits neither
    QCOMPARE(sheet(9000, 5000), u"A3 1:25"_s);  // 360 × 200 mm
    QCOMPARE(sheet(2770, 1900), u"A4 1:10"_s);  // exactly A4's room
    // One unit more makes 277.1 mm, so the larger paper is taken before the scale is made smaller.
    QCOMPARE(sheet(2771, 1900), u"A3 1:10"_s);
    // 4 000 000 000 / 10 000 000 is 400 mm, exactly the room on A3, so a full fit still counts at
    // such scales.
    QCOMPARE(sheet(4e9, 1000), u"A3 1:10000000"_s); // beyond the usual ones
    const Report::FacadesSheet a4 = Report::facadesSheetFor({-100, -200, 11900, 4800});
    QCOMPARE(a4.dxf.paperWidth, 297.0);
    QCOMPARE(a4.dxf.paperHeight, 210.0);
    // The box begins at -100, which is -2 mm at 1:50. The origin moves right by those 2 mm to
    // 30.5, and the left edge lands at 28.5, half of the 57 mm left over. Upwards it is 55 + 4 =
    // 59 in the same way.
    QCOMPARE(a4.dxf.originX, (297 - 240) / 2.0 + 2); // the drawing in the middle
    QCOMPARE(a4.dxf.originY, (210 - 100) / 2.0 + 4);
}

void TestFacadesReport::drawingPrintsOnItsOwnSheet_data()
{
    QTest::addColumn<QList<Facade>>("facades");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSizeF>("points"); // the paper, landscape
    const QSizeF a4(841.89, 595.28), a3(1190.55, 841.89);
    Facade small = workedExample();
    small.width = 4;
    small.openings.clear();
    // The scale follows the extents of the whole drawing, not the wall alone: 4 m would be only 80
    // mm at 1:50.
    QTest::newRow("a small wall") << QList<Facade>{small} << u"A3"_s << 50 << a3;
    QTest::newRow("one wall") << QList<Facade>{workedExample()} << u"A3"_s << 75 << a3;
    QTest::newRow("a house") << QList<Facade>{workedExample(), FacadeCases::plainWall(u"Торец"_s)}
                             << u"A3"_s << 100 << a3;
    Facade wide = workedExample();
    wide.width = 60;
    QTest::newRow("a long wall") << QList<Facade>{wide, workedExample()} << u"A3"_s << 250 << a3;
    QTest::newRow("fifty walls") << house(50, 20) << u"A3"_s << 2000 << a3;
}

// The drawing's own limits, and a paper at a scale that LibreCAD prints it on.
void TestFacadesReport::drawingPrintsOnItsOwnSheet()
{
#ifndef OBLINOR_PYTHON
    QSKIP("no Python with ezdxf was found at configure time");
#else
    QFETCH(QList<Facade>, facades);
    QFETCH(QString, paper);
    QFETCH(int, scale);
    QFETCH(QSizeF, points);
    if (HostTool::run(QStringLiteral(OBLINOR_PYTHON), {u"-c"_s, u"import ezdxf"_s}).status != 0)
        QSKIP("Python's ezdxf module is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"facades.dxf"_s);
    FormDXF canvas;
    QVERIFY(Report::writeFacadesDxf(canvas, facades, 0.1, 3, NumberFormat::c(), path).ok());
    const HostTool::Output read = HostTool::run(
        QStringLiteral(OBLINOR_PYTHON), {QStringLiteral(OBLINOR_SCRIPTS "/read_facades_dxf.py"), path});
    QVERIFY2(read.status == 0, read.err.constData());
    const QJsonObject facts = QJsonDocument::fromJson(read.out).object();
    // The limits must equal the extents, so that a program that prints by limits takes in the
    // whole drawing.
    QCOMPARE(facts[u"limmin"_s], facts[u"extmin"_s]);
    QCOMPARE(facts[u"limmax"_s], facts[u"extmax"_s]);
    const QSizeF mm = paper == u"A4" ? QSizeF(297, 210) : QSizeF(420, 297);
    QCOMPARE(facts[u"plimmin"_s].toArray(), (QJsonArray{0.0, 0.0}));
    QVERIFY2(facts[u"plimmax"_s].toArray() == (QJsonArray{mm.width(), mm.height()}),
             qPrintable(facts[u"texts"_s].toArray().first().toString()));
    // The file holds the scale as a factor, 0.02 for 1:50, so its product with the expected number
    // has to be 1.
    QVERIFY2(qAbs(facts[u"paperScale"_s].toDouble() * scale - 1) < 1e-6,
             qPrintable(facts[u"texts"_s].toArray().first().toString()));
    QVERIFY2(facts[u"texts"_s].toArray().first().toString().endsWith(
                 u"; масштаб 1:%1 на листе %2"_s.arg(scale).arg(paper)),
             qPrintable(facts[u"texts"_s].toArray().first().toString()));
    // The drawing fits inside 10 mm margins at that scale, and not at the usual one below it.
    const QJsonArray min = facts[u"extmin"_s].toArray(), max = facts[u"extmax"_s].toArray();
    // A drawing unit is a millimetre, so dividing by the scale gives millimetres on paper. The 20
    // taken off the paper below is two margins of 10.
    const double width = (max[0].toDouble() - min[0].toDouble()) / scale;
    const double height = (max[1].toDouble() - min[1].toDouble()) / scale;
    QVERIFY(width <= mm.width() - 20 && height <= mm.height() - 20);
    const double origin = facts[u"paperOrigin"_s].toArray()[0].toDouble();
    // The origin plus the scaled left edge is where the drawing begins on the paper, and it must
    // be half of the width left over.
    QVERIFY(qAbs(origin + min[0].toDouble() / scale - (mm.width() - width) / 2) < 0.01);

    // Comes after the checks of the file itself, so those have run even where LibreCAD is not
    // installed.
    if (!HostTool::has(u"librecad"_s) || !HostTool::has(u"xvfb-run"_s) || !HostTool::has(u"pdfinfo"_s))
        QSKIP("LibreCAD, xvfb-run or pdfinfo is not installed");
    const HostTool::Output printed = HostTool::run(
        u"xvfb-run"_s, {u"-a"_s, u"librecad"_s, u"dxf2pdf"_s, u"-t"_s, dir.path(), path}, 120000);
    // The printing is judged by the file it leaves, and the program's error output is shown if
    // there is none.
    QVERIFY2(QFile::exists(dir.filePath(u"facades.pdf"_s)), printed.err.constData());
    const QRegularExpressionMatch size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s)
                                             .match(Poppler::info(dir.filePath(u"facades.pdf"_s)));
    QVERIFY(size.hasMatch());
    // A tolerance of one point, since the page size is printed rounded; it is far less than the
    // difference between A4 and A3.
    QVERIFY2(qAbs(size.captured(1).toDouble() - points.width()) < 1
                 && qAbs(size.captured(2).toDouble() - points.height()) < 1,
             qPrintable(size.captured(0)));
#endif
}

QTEST_MAIN(TestFacadesReport)
#include "tst_facadesreport.moc"
