// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/formdxf.h"

#include <QtTest>

namespace {

// Draws the specification sheet with AddSpec on a canvas and checks the lines and texts it leaves
// in Line1 and Text1. Expected lines are built in drawing order from a bottom edge and a list of
// row lines, then compared by index as text, so order, coordinates and colour all count. The other
// tests check where captions sit, how a long title is squeezed, and that earlier canvas content
// stays in front.
const QString kTitle = QStringLiteral("Спецификация элементов");

struct Segment
{
    float x1, y1, x2, y2;
    qint32 color;
};

// Both sides of a comparison go through this text, so a mismatch prints the coordinates and colour
// of the two lines.
QString describe(const LineElement &l)
{
    return QStringLiteral("(%1,%2)-(%3,%4) colour %5").arg(l.X1).arg(l.Y1).arg(l.X2).arg(l.Y2).arg(l.BorderColor);
}

QString describe(const Segment &s)
{
    return describe(LineElement{s.x1, s.y1, s.x2, s.y2, s.color});
}

// The sheet's lines for a bottom edge at `bottom`, before any row line.
QList<Segment> frameLines(float bottom)
{
    // The order is part of the expectation: top edge, lower edge of the header, seven verticals,
    // bottom edge. With no rows the bottom is 1500 as well, and the header's line is simply there
    // twice.
    QList<Segment> lines = {{0, 0, 18500, 0, 1}, {0, 1500, 18500, 1500, 1}};
    for (float x : {0.f, 1500.f, 7000.f, 14000.f, 15000.f, 16500.f, 18500.f})
        lines.append({x, 0, x, bottom, 1});
    lines.append({0, bottom, 18500, bottom, 1});
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(QList<float>)

class TestSpecSheet : public QObject
{
    Q_OBJECT

private slots:
    void rowCountShapesFrameAndRowLines_data();
    void rowCountShapesFrameAndRowLines();
    void headerCaptionsSitInTheirColumns();
    void wideTitleIsSqueezedOverTheSheet();
    void appendsToWhatIsAlreadyOnTheCanvas();
};

void TestSpecSheet::rowCountShapesFrameAndRowLines_data()
{
    QTest::addColumn<double>("rows");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<QList<float>>("rowLines");

    QList<float> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << 1500.f + 800.f * float(i); // 2300, 3100, ... 14300
    QTest::newRow("report sheet") << 16.0 << 14300.f << sixteen;
    QTest::newRow("no rows") << 0.0 << 1500.f << QList<float>{};
    // The bottom is 1500 + 2.5 × 800 = 3500, but only the two whole rows get a line.
    QTest::newRow("fraction of a row") << 2.5 << 3500.f << QList<float>{2300, 3100};
    QTest::newRow("one row") << 1.0 << 2300.f << QList<float>{2300};
}

void TestSpecSheet::rowCountShapesFrameAndRowLines()
{
    QFETCH(double, rows);
    QFETCH(float, bottom);
    QFETCH(QList<float>, rowLines);

    FormDXF canvas;
    canvas.ResetOLL();
    canvas.AddSpec(kTitle, rows);

    QList<Segment> expected = frameLines(bottom);
    for (float y : rowLines)
        expected.append({0, y, 18500, y, 2});
    // The repeat does not depend on a row line lying there: at 2.5 rows the last one is at 3100
    // and the edge at 3500 is still drawn twice.
    if (rows != 0)
        expected.append({0, bottom, 18500, bottom, 1}); // the bottom edge over the last row line

    const QList<LineElement> &lines = canvas.Line1();
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(describe(lines[i]), describe(expected[i]));
    QCOMPARE(canvas.Text1().size(), 9);
}

void TestSpecSheet::headerCaptionsSitInTheirColumns()
{
    FormDXF canvas;
    canvas.ResetOLL();
    canvas.AddSpec(kTitle, 16);

    struct Expected
    {
        QString caption;
        float top;
        float middle; // 0: left-aligned at 100
    };
    // Middles are halfway between the verticals of frameLines: 1500 and 7000 give 4250, 16500 and
    // 18500 give 17500. A caption on two lines sits at 400 and 800, evenly around the 600 of a
    // single one.
    const Expected expected[] = {
        {kTitle, -500, 9250},
        {QStringLiteral("Марка"), 600, 0},
        {QStringLiteral("Обозначение"), 600, 4250},
        {QStringLiteral("Наименование"), 600, 10500},
        {QStringLiteral("Ед."), 400, 14500},
        {QStringLiteral("изм."), 800, 14500},
        {QStringLiteral("Кол-во"), 600, 15750},
        {QStringLiteral("Примеча-"), 400, 17500},
        {QStringLiteral("ние"), 800, 17500},
    };
    const QList<TextElement> &texts = canvas.Text1();
    QCOMPARE(texts.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Expected &e = expected[i];
        QCOMPARE(texts[i].Caption(), e.caption);
        QCOMPARE(texts[i].Top, e.top);
        QCOMPARE(texts[i].Width(), elementTextWidth(e.caption));
        // Zero can mark left alignment because no column has its middle there.
        if (e.middle == 0)
            QCOMPARE(texts[i].Left, 100.0f);
        else
            QCOMPARE(texts[i].Left + texts[i].Width() / 2, e.middle);
    }
}

void TestSpecSheet::wideTitleIsSqueezedOverTheSheet()
{
    const QString title = QStringLiteral("Спецификация элементов фасада ").repeated(4);
    QVERIFY(elementTextWidth(title) > 18500);

    FormDXF canvas;
    canvas.ResetOLL();
    canvas.AddSpec(title, 16);
    // Squeezed to the sheet's width less 50 on each side, its middle over the sheet's.
    const TextElement &text = canvas.Text1().first();
    QVERIFY(text.WidthFactor < 1);
    QVERIFY(text.Left >= 50);
    QVERIFY(text.Left + text.fittedWidth() <= 18450);
    // A title 19000 wide would get 18400 / 19000, cut to 0.968: it runs from 54 to 18446, while
    // 0.969 would reach 18465.
    QVERIFY(text.Left + text.Width() * (text.WidthFactor + 0.001f) > 18450); // cut down to thousandths
    QCOMPARE(text.Left + text.fittedWidth() / 2, 9250.0f);
}

void TestSpecSheet::appendsToWhatIsAlreadyOnTheCanvas()
{
    FormDXF canvas;
    canvas.ResetOLL();
    canvas.AddLine(-1, -1, -2, -2, 5);
    canvas.AddText(-10, -10, QStringLiteral("до листа"));
    canvas.AddSpec(kTitle, 16);

    // Ten frame lines, 16 row lines and the repeated bottom edge make 27.
    QCOMPARE(canvas.Line1().size(), 1 + 27);
    QCOMPARE(canvas.Text1().size(), 1 + 9);
    // The sheet draws in colours 1 and 2, so a 5 can only be the earlier line.
    QCOMPARE(canvas.Line1().first().BorderColor, 5);
    QCOMPARE(canvas.Text1().first().Caption(), QStringLiteral("до листа"));
    QCOMPARE(canvas.Text1()[1].Caption(), kTitle);
}

QTEST_MAIN(TestSpecSheet)
#include "tst_specsheet.moc"
