// SPDX-License-Identifier: GPL-3.0-or-later
// The layout's drawing read back by ezdxf (its size in millimetres, its
// layers, its own limits and sheet) and opened by LibreCAD and LibreOffice
// Draw as the users would.
#include "common/facadecases.h"
#include "common/hosttool.h"
#include "common/missingtool.h"
#include "report/layoutdxf.h"
#include "spec/houselayout.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using FacadeCases::placed;

// A gable end wall twice, with unplaced windows and a door; a long wall with
// a placed door and window.
QList<Facade> house()
{
    // The width and the openings replace those of the plain wall. The door then spans 0.5 to 1.4
    // m, which the drawing test looks for as 500 to 1400 mm.
    Facade front = FacadeCases::plainWall(u"Фасад 2"_s);
    front.width = 8.4;
    front.openings = {placed({Opening::Kind::Door, 0.9, 2.1, 1}, 0.5, 0),
                      placed({Opening::Kind::Window, 1.2, 1.2, 1}, 3.4, 0.9)};
    // The order is relied on below: facade 0 is the gable and facade 1 the long wall, in the
    // layout, in the drawing and in the texts.
    return {FacadeCases::gableWall(u"Торец"_s, 2, true), front};
}

// The drawing's bytes, or an empty array when the writer reports failure; the caller has to check
// for empty.
QByteArray drawing(const QList<Facade> &facades, const Layout::HouseLayout &layout)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!Report::writeLayoutDxf(facades, layout, NumberFormat::c(), buffer))
        return {};
    return buffer.data();
}

// A source with a set-up table and no facades. Its layout and layout failure are left at their
// defaults, and the tests fill in what they need on top.
Report::Source emptySource()
{
    SpecTable table;
    table.setUp();
    return Report::Source{.table = table,
                          .explanations = {},
                          .inputs = {},
                          .prices = {},
                          .estimate = Estimate(table, PriceList(), true, NumberFormat::c()),
                          .header = {},
                          .facades = {}};
}

// True when the program ends with status 0. Otherwise the command and both its output streams go
// to the log, since the caller's QVERIFY would show nothing but a false.
bool run(const QString &program, const QStringList &arguments, int seconds = 240)
{
    // The timeout is passed on multiplied by 1000: the default 240 becomes 240000.
    const HostTool::Output output = HostTool::run(program, arguments, seconds * 1000);
    if (output.status == 0)
        return true;
    qWarning().noquote() << program << arguments.join(u' ')
                         << QString::fromLocal8Bit(output.out + output.err);
    return false;
}

QString pdfText(const QString &pdf)
{
    // The final dash sends the text to standard output, so there is no file to read. On failure a
    // marker text comes back, which then shows up in the message of the failing check.
    const HostTool::Output output = HostTool::run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    return output.status == 0 ? QString::fromUtf8(output.out) : u"<pdftotext failed>"_s;
}

} // namespace

// The layout and the DXF file are made once, before the tests. Three tests hand that file, or a
// copy of it, to outside programs and skip when a tool is missing; the last two need no tools and
// work on the facades and the layout in memory.
class TestLayoutDxf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Result<Layout::HouseLayout> laid = PanelLayout::lay(m_house, 3, NumberFormat::c());
        // Checked before value() is taken: a failed result holds a reason and no layout.
        QVERIFY(laid);
        m_layout = laid.value();
        m_path = m_dir.filePath(u"Раскладка.dxf"_s);
        QFile file(m_path);
        const QByteArray bytes = drawing(m_house, m_layout);
        QVERIFY(!bytes.isEmpty());
        // The written count is compared with the size, so a short write fails here and not later
        // in some reader. The file is closed as the function returns, which puts the buffered
        // bytes on disk before other programs open it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    void ezdxfReadsItAtRealSizeOnItsLayers();
    void libreCadPrintsIt();
    void libreOfficeDrawShowsIt();
    void withoutALayoutItSaysWhy();
    void placesNameTheFacadesAndCourses();

private:
    QTemporaryDir m_dir;
    // Kept as a member because the expectations are worked out from the same facades that were
    // laid and drawn.
    QList<Facade> m_house = house();
    Layout::HouseLayout m_layout;
    QString m_path;
};

// A Python script reads the drawing and prints what it found as JSON; the checks compare those
// facts with the layout, so the writer is judged by another DXF implementation.
void TestLayoutDxf::ezdxfReadsItAtRealSizeOnItsLayers()
{
#ifndef OBLINOR_PYTHON
    OBLINOR_SKIP_MISSING(u"no Python with ezdxf was found at configure time"_s);
#else
    // The import is tried by itself first, so that a missing module skips the test, while a
    // failure of the script further down fails it.
    if (HostTool::run(QStringLiteral(OBLINOR_PYTHON), {u"-c"_s, u"import ezdxf"_s}).status != 0)
        OBLINOR_SKIP_MISSING(u"Python's ezdxf module is not installed"_s);
    const HostTool::Output read = HostTool::run(
        QStringLiteral(OBLINOR_PYTHON),
        {QStringLiteral(OBLINOR_SCRIPTS "/read_layout_dxf.py"), m_path});
    QVERIFY2(read.status == 0, read.err.constData());
    const QJsonObject facts = QJsonDocument::fromJson(read.out).object();
    // AC1009 is the version mark of the R12 format.
    QCOMPARE(facts[u"version"_s].toString(), u"AC1009"_s);
    QCOMPARE(facts[u"audit"_s].toInt(), 0);
    // The layer "0" and the drawing's own five, each in the table with its colour
    // (ezdxf adds its Defpoints).
    const QJsonObject table = facts[u"tableLayers"_s].toObject();
    QVERIFY(table.contains(u"0"_s));
    const QJsonObject lines = facts[u"lines"_s].toObject();
    // A layer has to be declared with its colour and also be used: one without a single line
    // fails.
    for (const DxfLayer &layer : Report::layoutLayers()) {
        QVERIFY2(table.contains(layer.name), qPrintable(layer.name));
        QCOMPARE(table[layer.name].toInt(), layer.colour);
        QVERIFY2(!lines[layer.name].toArray().isEmpty(), qPrintable(layer.name));
    }

    // Each facade's outline is its size in millimetres, the facades side by side.
    const auto box = [](const QJsonArray &segments) {
        // Starts as a null rectangle, which a union ignores, so the origin does not slip into the
        // bounds.
        QRectF bounds;
        for (const QJsonValue &value : segments) {
            const QJsonArray s = value.toArray();
            // A segment is x1, y1, x2, y2 and may run leftwards or downwards; normalized() turns
            // the negative sizes round before the union.
            bounds |= QRectF(QPointF(s[0].toDouble(), s[1].toDouble()),
                             QPointF(s[2].toDouble(), s[3].toDouble()))
                          .normalized();
        }
        return bounds;
    };
    const QJsonArray outline = lines[u"Контур"_s].toArray();
    // The gable stands twice in the house but is drawn once, hence nine sides and not fourteen.
    QCOMPARE(outline.size(), 5 + 4); // a gable's five sides, a rectangle's four
    QJsonArray gableSides, wallSides;
    // Relies on the facades being drawn in list order: sides 0 to 4 belong to the gable, 5 to 8 to
    // the wall.
    for (qsizetype i = 0; i < outline.size(); ++i)
        (i < 5 ? gableSides : wallSides).append(outline[i]);
    const QRectF gable = box(gableSides);
    const QRectF wall = box(wallSides);
    QCOMPARE(gable.left(), 0.0);
    QCOMPARE(gable.bottom(), 5100.0); // 3 m to the eaves, 2,1 m of gable (Y up: bottom() is the top)
    QCOMPARE(gable.width(), 10500.0);
    QCOMPARE(wall.width(), 8400.0);
    QCOMPARE(wall.height(), 3000.0);
    // With Y up, top() is the smallest y, so this says that the wall stands on the base line.
    QCOMPARE(wall.top(), 0.0);
    QVERIFY(wall.left() > gable.right());

    // The joints stand where the layout put them, over the wall's height there.
    QList<double> joints;
    for (const QJsonValue &value : lines[u"Стыки"_s].toArray()) {
        const QJsonArray s = value.toArray();
        // Equal x at both ends makes the joint vertical, and the next check starts it at the base.
        QCOMPARE(s[0].toDouble(), s[2].toDouble());
        QCOMPARE(s[1].toDouble(), 0.0);
        joints << s[0].toDouble();
    }
    QList<double> expected;
    for (const int line : m_layout.facades[0].lines)
        expected << line;
    // Layout positions count from the facade's own left edge. The gable begins at 0 and needs no
    // shift; the wall's joints move by its place in the drawing.
    for (const int line : m_layout.facades[1].lines)
        expected << wall.left() + line;
    QCOMPARE(joints, expected);
    // The courses' lower edges: every course but the first of each facade.
    QCOMPARE(lines[u"Ряды"_s].toArray().size(),
             qsizetype(m_layout.facades[0].courses.size() + m_layout.facades[1].courses.size() - 2));
    // The placed door where it is: 0,5 m from the wall's left edge, on the base.
    bool door = false;
    for (const QJsonValue &value : lines[u"Проёмы"_s].toArray()) {
        const QJsonArray s = value.toArray();
        // Looks for the door's bottom side drawn from left to right: 0.5 m and 0.5 + 0.9 = 1.4 m
        // from the wall's edge.
        door = door
               || (s[0].toDouble() == wall.left() + 500 && s[1].toDouble() == 0
                   && s[2].toDouble() == wall.left() + 1400);
    }
    QVERIFY(door);

    // The pieces' lengths in them, smaller than the drawing's other texts.
    QStringList labels;
    for (const QJsonValue &value : facts[u"texts"_s].toObject()[u"Размеры"_s].toArray()) {
        const QJsonObject text = value.toObject();
        labels << text[u"text"_s].toString();
        QVERIFY(text[u"height"_s].toDouble() <= 300);
    }
    // The lengths of the long wall's pieces have to appear as labels; further labels are allowed,
    // such as the two facade widths checked next.
    for (const Layout::PieceCount &piece : m_layout.facades[1].pieces)
        QVERIFY2(labels.contains(QString::number(piece.length)),
                 qPrintable(QString::number(piece.length)));
    QVERIFY(labels.contains(u"10500"_s));
    QVERIFY(labels.contains(u"8400"_s));

    // Its own limits, its extents; the paper at the scale its title names.
    QCOMPARE(facts[u"limmin"_s], facts[u"extmin"_s]);
    QCOMPARE(facts[u"limmax"_s], facts[u"extmax"_s]);
    const QJsonArray captions = facts[u"texts"_s].toObject()[u"0"_s].toArray();
    // The title has to be the first text on layer "0": the scale and the sheet size are both read
    // out of it.
    const QString title = captions.first().toObject()[u"text"_s].toString();
    QVERIFY2(title.startsWith(u"Раскладка; размеры в миллиметрах; масштаб 1:"_s), qPrintable(title));
    // Takes what stands between "1:" and the next blank, so "1:100 " gives 100. Text that is no
    // number gives 0, which the next check refuses.
    const int scale = title.section(u"1:"_s, 1).section(u' ', 0, 0).toInt();
    QVERIFY(scale > 0);
    // The paper scale is the reciprocal of the title's: for 1:100 it has to be 0.01, and 0.01 ×
    // 100 − 1 is 0 but for rounding.
    QVERIFY(qAbs(facts[u"paperScale"_s].toDouble() * scale - 1) < 1e-6);
    // The sheets lie on their side: 420 × 297 mm for A3, otherwise A4 at 297 × 210 mm.
    const QJsonArray paper = facts[u"plimmax"_s].toArray();
    QVERIFY(title.endsWith(u"A3"_s) ? paper == (QJsonArray{420.0, 297.0})
                                    : paper == (QJsonArray{297.0, 210.0}));
    QStringList said;
    for (const QJsonValue &value : captions)
        said << value.toObject()[u"text"_s].toString();
    QVERIFY(said.contains(u"Панелей по раскладке: %1"_s.arg(m_layout.plan.count())));
    QVERIFY(said.contains(u"Торец \\U+00D7 2"_s)); // the code page has no «×»: the reader's escape
#endif
}

void TestLayoutDxf::libreCadPrintsIt()
{
    // The five tools are looked for before any work is done; one missing skips the whole test.
    for (const QString &program :
         {u"librecad"_s, u"xvfb-run"_s, u"xauth"_s, u"pdfinfo"_s, u"pdftoppm"_s})
        if (!HostTool::has(program))
            OBLINOR_SKIP_MISSING(program + u" is not installed"_s);
    // A folder of its own keeps the converter's output apart from the other tests' files. The PDF
    // is expected there under the drawing's base name.
    const QString folder = m_dir.filePath(u"librecad"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString dxf = folder + u"/layout.dxf"_s;
    QVERIFY(QFile::copy(m_path, dxf));
    // Fitted to its paper, as the header gives it.
    QVERIFY(run(u"xvfb-run"_s, {u"-a"_s, u"librecad"_s, u"dxf2pdf"_s, u"-a"_s, u"-t"_s, folder, dxf}));
    // LibreCAD draws texts as outlines: the paper the header names, and ink on it.
    const QString pdf = folder + u"/layout.pdf"_s;
    // pdfinfo puts the sheet's name in brackets after the page size, so the paper can be checked
    // without comparing sizes.
    const HostTool::Output info = HostTool::run(u"pdfinfo"_s, {pdf});
    QVERIFY2(info.out.contains("(A3)") || info.out.contains("(A4)"), info.out.constData());
    QVERIFY(run(u"pdftoppm"_s, {u"-r"_s, u"50"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, pdf,
                                folder + u"/page"_s}));
    // Greyscale with 8 bits gives one byte a pixel, which the count below depends on.
    const QImage page = QImage(folder + u"/page.png"_s).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        // Fetched row by row, because image rows may carry padding bytes at their end that are not
        // pixels.
        const uchar *line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            dark += line[x] < 160;
    }
    // At 50 dots an inch an A3 page has about 480 000 pixels and an A4 page about 240 000, so the
    // limit is under one per cent of the page: enough to tell a drawing from a blank sheet.
    QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));
}

void TestLayoutDxf::libreOfficeDrawShowsIt()
{
    for (const QString &program : {u"soffice"_s, u"pdftotext"_s})
        if (!HostTool::has(program))
            OBLINOR_SKIP_MISSING(program + u" is not installed"_s);
    const QString dxf = m_dir.filePath(u"draw.dxf"_s);
    QVERIFY(QFile::copy(m_path, dxf));
    // A profile in the temporary directory keeps the run away from the user's settings and from an
    // office already open. The option takes a URL, not a path.
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(u"draw-profile"_s)).toString();
    QVERIFY(run(u"soffice"_s,
                {u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s,
                 u"pdf"_s, u"--outdir"_s, m_dir.path(), dxf},
                300));
    // Simplified, because the page layout puts runs of blanks and line breaks between words that
    // the checks expect one blank apart.
    const QString text = pdfText(m_dir.filePath(u"draw.pdf"_s)).simplified();
    QVERIFY2(text.contains(u"Раскладка"_s), qPrintable(text.left(400)));
    // The raw file holds this sign as an escape; here it has to come out as the sign itself.
    QVERIFY(text.contains(u"Торец × 2"_s));
    QVERIFY(text.contains(u"8400"_s));
}

void TestLayoutDxf::withoutALayoutItSaysWhy()
{
    // Three cases: no facades at all, facades without a layout, and facades with one. The first
    // two have to be refused with different reasons.
    const Report::Source six = emptySource();
    Result<QByteArray> refused = Report::layoutDxfOf(six);
    QVERIFY(!refused);
    QCOMPARE(refused.failure().reason, u"в проекте нет фасадов, по которым ведётся расчёт"_s);
    Report::Source unlaid = emptySource();
    unlaid.facades = m_house;
    // The reason recorded with the source has to come back unchanged.
    unlaid.layoutFailure = u"раскладка: длина панелей 0"_s;
    refused = Report::layoutDxfOf(unlaid);
    QVERIFY(!refused);
    QCOMPARE(refused.failure().reason, unlaid.layoutFailure);
    // The copy still carries the failure text, so this also shows that a layout, once present,
    // outweighs it.
    Report::Source laid = unlaid;
    laid.layout = m_layout;
    QVERIFY(Report::layoutDxfOf(laid));
}

void TestLayoutDxf::placesNameTheFacadesAndCourses()
{
    // The facade and the course vary, both counted from 0; the other fields stay the same.
    const auto piece = [](int facade, int course) {
        return Layout::PlacedPiece{1000, facade, 0, course, 0};
    };
    // The pieces come in mixed order and one course twice. The gable's courses 4, 0, 2, 1, 1
    // become 0, 1, 2, 4 and read as 1–3, 5 counted from 1; the wall's course 3 reads as 4. Facades
    // follow their list order, not that of the pieces.
    QCOMPARE(Report::placesOf(m_house, {piece(1, 3), piece(0, 4), piece(0, 0), piece(0, 2),
                                        piece(0, 1), piece(0, 1)}),
             u"Торец: ряды 1–3, 5; Фасад 2: ряд 4"_s);
    QList<Facade> unnamed = m_house;
    unnamed[0].name.clear();
    // A facade without a name goes by the name proposed for its index, and a single course takes
    // the singular word.
    QCOMPARE(Report::placesOf(unnamed, {piece(0, 0)}), Facades::proposedName(0) + u": ряд 1"_s);
    // No pieces give an empty text, with no stray separators.
    QCOMPARE(Report::placesOf(m_house, {}), QString());
}

QTEST_MAIN(TestLayoutDxf)
#include "tst_layoutdxf.moc"
