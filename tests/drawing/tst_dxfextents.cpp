// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxftext.h"

#include "common/clocale.h"
#include "report/specreport.h"

#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A box in drawing units, Y upward.
struct Box
{
    // The bounds start inside out, so the first point taken sets all four, and a box that took no
    // point holds none.
    double minX = qInf(), minY = qInf(), maxX = -qInf(), maxY = -qInf();

    // The order of the arguments matters: with a NaN as the second one, std::min and std::max
    // return the first, so a NaN leaves the bound as it was. Extents missing from the file
    // therefore stay infinite and fail the comparisons that follow.
    void take(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The edges count as inside, because the entity that sets a bound lies exactly on it.
    bool holds(double x, double y) const
    {
        return x >= minX && x <= maxX && y >= minY && y <= maxY;
    }
};

// The values that follow `variable` (or the VPORT record named so), by group code.
QHash<QByteArray, double> groupsAfter(const QByteArrayList &lines, const QByteArray &variable, int count)
{
    QHash<QByteArray, double> values;
    const qsizetype at = lines.indexOf(variable);
    // The line after the name is a group code, and from there codes and values alternate. The
    // count is of distinct codes, as a repeated code replaces its earlier value. A name that is
    // not found gives an empty hash, and the callers' defaults then show the gap.
    for (qsizetype i = at + 1; at >= 0 && i + 1 < lines.size() && values.size() < count; i += 2)
        values.insert(lines[i].trimmed(), lines[i + 1].toDouble());
    return values;
}

// What a reader finds: the header's extents, the active view, and every
// entity's box (a text from its insertion point over the fitted width that
// the canvas measured, 300 high).
struct ReadBack
{
    Box extents;
    double centreX = 0, centreY = 0, height = 0, aspect = 0;
    QList<Box> entities;
};

// Reads the file as a flat list of code and value lines. The canvas is needed for the text widths
// alone: the n-th TEXT in the file is paired with the n-th element of Text1(), so this relies on
// the writer keeping the canvas's order.
ReadBack readBack(const QByteArray &bytes, const FormDXF &canvas)
{
    ReadBack file;
    const QByteArrayList lines = dxfLines(bytes);
    const QHash<QByteArray, double> min = groupsAfter(lines, "$EXTMIN", 3);
    const QHash<QByteArray, double> max = groupsAfter(lines, "$EXTMAX", 3);
    file.extents.take(min.value("10", qQNaN()), min.value("20", qQNaN()));
    file.extents.take(max.value("10", qQNaN()), max.value("20", qQNaN()));
    const QHash<QByteArray, double> view = groupsAfter(lines, "*ACTIVE", 30);
    file.centreX = view.value("12", qQNaN());
    file.centreY = view.value("22", qQNaN());
    file.height = view.value("40", qQNaN());
    file.aspect = view.value("41", qQNaN());

    qsizetype text = 0;
    QHash<QByteArray, double> entity;
    QByteArray kind;
    // Turns the groups gathered since the last "  0" into a box. The first call finds no kind yet
    // and adds nothing; the last entity is closed by the "  0" of ENDSEC.
    const auto finish = [&] {
        Box box;
        if (kind == "TEXT") {
            const double x = entity.value("10"), y = entity.value("20");
            box.take(x, y);
            box.take(x + double(canvas.Text1().value(text++).fittedWidth()), y + 300);
        } else if (kind == "LINE") {
            box.take(entity.value("10"), entity.value("20"));
            box.take(entity.value("11"), entity.value("21"));
        }
        if (!kind.isEmpty())
            file.entities << box;
        // Without this a group of one entity, such as a line's 11, would still be there for the
        // next.
        entity.clear();
    };
    for (qsizetype i = entitiesStart(lines); i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0") {
            finish();
            // ENDSEC and EOF get an empty kind, so they add no box and the count of entities stays
            // exact.
            kind = lines[i + 1] == "TEXT" || lines[i + 1] == "LINE" ? lines[i + 1] : QByteArray();
        } else {
            entity.insert(lines[i].trimmed(), lines[i + 1].toDouble());
        }
    }
    return file;
}

} // namespace

class TestDxfExtents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Runs after each data row, also after a failed one, so a row that set ru_RU does not hand its
    // locale to the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void extentsHoldEveryEntityAndNoMore_data();
    void extentsHoldEveryEntityAndNoMore();
    void everyDrawingGetsAView_data();
    void everyDrawingGetsAView();
};

void TestDxfExtents::extentsHoldEveryEntityAndNoMore_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<SpecTable>("table");

    SpecTable empty;
    empty.setUp();
    QTest::newRow("before calculation") << QStringLiteral("C") << empty;
    QTest::newRow("default sheet")
        << QStringLiteral("C") << calculatedTable(InputData(), NumberFormat::c());
    QTest::newRow("default sheet, ru_RU")
        << QStringLiteral("ru_RU") << calculatedTable(InputData(), Formats::ru());
    // Long digits and a name of 80 wide letters put pressure on the columns. The test expects the
    // same sheet bounds for this table as for the others, so no text may reach beyond the frame
    // however long it is.
    SpecTable digits = calculatedTable();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        digits[row].Quantity = QStringLiteral("999999999999999");
        digits[row].Mark = QStringLiteral("1,23456789012346E+15");
    }
    digits[0].Name = QStringLiteral("ш").repeated(80);
    QTest::newRow("many-digit quantities") << QStringLiteral("C") << digits;
}

void TestDxfExtents::extentsHoldEveryEntityAndNoMore()
{
    QFETCH(QString, locale);
    QFETCH(SpecTable, table);
    QLocale::setDefault(QLocale(locale));
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    const ReadBack file = readBack(dxfBytes(canvas), canvas);
    // An entity lost on the way would make the bounds below prove too little, so the counts are
    // compared first.
    QCOMPARE(file.entities.size(), canvas.Text1().size() + canvas.Line1().size());

    Box reach; // what the entities span
    for (const Box &entity : file.entities) {
        QVERIFY(file.extents.holds(entity.minX, entity.minY));
        QVERIFY(file.extents.holds(entity.maxX, entity.maxY));
        reach.take(entity.minX, entity.minY);
        reach.take(entity.maxX, entity.maxY);
    }
    // No more than the entities, up to the float the bound is rounded to.
    const auto tight = [](double bound, double reached) {
        // Near 18500 neighbouring floats lie 2^-9, about 0.00195, apart, so 0.002 allows one float
        // step and no more.
        return std::abs(bound - reached) <= 0.002;
    };
    QVERIFY2(tight(file.extents.minX, reach.minX) && tight(file.extents.minY, reach.minY)
                 && tight(file.extents.maxX, reach.maxX) && tight(file.extents.maxY, reach.maxY),
             qPrintable(QStringLiteral("extents %1, %2 to %3, %4")
                            .arg(file.extents.minX)
                            .arg(file.extents.minY)
                            .arg(file.extents.maxX)
                            .arg(file.extents.maxY)));
    // The sheet of 16 rows, 18,500 wide and 14,300 high, and its title
    // above it, whose top edge is 500 above the frame.
    QCOMPARE(file.extents.minX, 0.0);
    QCOMPARE(file.extents.maxX, 18500.0);
    QCOMPARE(file.extents.minY, -14300.0);
    QCOMPARE(file.extents.maxY, 500.0);

    // The active view: the box's centre, its height and 5 %, its width as
    // much wider.
    const double width = file.extents.maxX - file.extents.minX;
    // The sheet gives 500 + 14300 = 14800, so the view is 1.05 * 14800 = 15540 high. Its aspect is
    // 18500 / 14800 = 1.25, which makes it 1.25 * 15540 = 19425 wide, enough for 18500.
    const double height = file.extents.maxY - file.extents.minY;
    QCOMPARE(file.centreX, (file.extents.minX + file.extents.maxX) / 2);
    QCOMPARE(file.centreY, (file.extents.minY + file.extents.maxY) / 2);
    QVERIFY2(std::abs(file.height / (1.05 * height) - 1) < 1e-6,
             qPrintable(QString::number(file.height)));
    QVERIFY2(std::abs(file.aspect / (width / height) - 1) < 1e-6,
             qPrintable(QString::number(file.aspect)));
    QVERIFY(file.aspect * file.height >= width);
}

void TestDxfExtents::everyDrawingGetsAView_data()
{
    QTest::addColumn<QList<float>>("line");      // x1, y1, x2, y2; none for an empty drawing
    QTest::addColumn<QList<double>>("expected"); // min x, min y, max x, max y, view height, aspect

    constexpr float big = std::numeric_limits<float>::max();
    QTest::newRow("empty") << QList<float>() << QList<double>{0, 0, 0, 0, 1.05, 1};
    // Canvas Y grows downward and drawing Y upward, so 5 becomes -5. A box without any size is
    // viewed as if it were 1 high, which gives 1.05 instead of a view of height zero.
    QTest::newRow("a point") << QList<float>{5, 5, 5, 5} << QList<double>{5, -5, 5, -5, 1.05, 1};
    // Without height the view is as high as the line is long, and square.
    QTest::newRow("level line") << QList<float>{0, 0, 1000, 0}
                                << QList<double>{0, 0, 1000, 0, 1050, 1};
    QTest::newRow("upright line") << QList<float>{0, 0, 0, 2000}
                                  << QList<double>{0, -2000, 0, 0, 2100, 1};
    // The view of the widest drawing stops at the largest float.
    QTest::newRow("widest") << QList<float>{-big, -big, big, big}
                            << QList<double>{-big, -big, big, big, big, 1};
}

void TestDxfExtents::everyDrawingGetsAView()
{
    QFETCH(QList<float>, line);
    QFETCH(QList<double>, expected);
    FormDXF canvas;
    // The empty row has no coordinates to index; its canvas stays without entities and must still
    // give a file.
    if (!line.isEmpty())
        canvas.AddLine(line[0], line[1], line[2], line[3], 1);
    const QByteArray bytes = dxfBytes(canvas);
    QVERIFY(!bytes.isEmpty());
    const ReadBack file = readBack(bytes, canvas);
    QCOMPARE(file.extents.minX, expected[0]);
    QCOMPARE(file.extents.minY, expected[1]);
    QCOMPARE(file.extents.maxX, expected[2]);
    QCOMPARE(file.extents.maxY, expected[3]);
    // The file holds the shortest digits of a float, while the expected value is a double, so both
    // are brought to float before they are compared.
    QCOMPARE(float(file.height), float(expected[4]));
    QCOMPARE(float(file.aspect), float(expected[5]));
    QCOMPARE(file.centreX, (expected[0] + expected[2]) / 2);
    QCOMPARE(file.centreY, (expected[1] + expected[3]) / 2);
}

QTEST_MAIN(TestDxfExtents)
#include "tst_dxfextents.moc"
