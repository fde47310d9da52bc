#include "drawing/formdxf.h"

#include <QFontInfo>
#include <QtTest>

class TestFormDxf : public QObject
{
    Q_OBJECT

private slots:
    void linesAndTextsKeepTheirAddOrderApart();
    void resetEmptiesBothListsEvenTwice();
    void movingLeftKeepsWidthAndTop();
    void elementFontIsArialOrItsMetricTwin();
    void widthIsTheSumOfGlyphAdvancesInTwips();
    void widthDependsOnTheTextAlone();
};

void TestFormDxf::linesAndTextsKeepTheirAddOrderApart()
{
    FormDXF canvas;
    canvas.ResetOLL();
    canvas.AddLine(1, 2, 3, 4, 1);
    canvas.AddText(10, 20, QStringLiteral("первый"));
    canvas.AddLine(5, 6, 7, 8, 2);
    canvas.AddText(30, 40, QStringLiteral("второй"));
    canvas.AddLine(-1, -2, -3, -4, 7);

    const QList<LineElement> &lines = canvas.Line1();
    QCOMPARE(lines.size(), 3);
    const float expected[3][5] = {{1, 2, 3, 4, 1}, {5, 6, 7, 8, 2}, {-1, -2, -3, -4, 7}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].X1, expected[i][0]);
        QCOMPARE(lines[i].Y1, expected[i][1]);
        QCOMPARE(lines[i].X2, expected[i][2]);
        QCOMPARE(lines[i].Y2, expected[i][3]);
        QCOMPARE(lines[i].BorderColor, qint32(expected[i][4]));
        QVERIFY(lines[i].Visible);
    }

    const QList<TextElement> &texts = canvas.Text1();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0].Caption(), QStringLiteral("первый"));
    QCOMPARE(texts[0].Left, 10.0f);
    QCOMPARE(texts[0].Top, 20.0f);
    QCOMPARE(texts[1].Caption(), QStringLiteral("второй"));
    QCOMPARE(texts[1].Left, 30.0f);
    QCOMPARE(texts[1].Top, 40.0f);
    QVERIFY(texts[0].Visible && texts[1].Visible);
    QCOMPARE(&canvas.lastText(), &texts[1]);
}

void TestFormDxf::resetEmptiesBothListsEvenTwice()
{
    FormDXF canvas;
    canvas.AddLine(0, 0, 1, 1, 1);
    canvas.AddText(0, 0, QStringLiteral("старый"));
    canvas.ResetOLL();
    canvas.ResetOLL();
    QVERIFY(canvas.Line1().isEmpty());
    QVERIFY(canvas.Text1().isEmpty());

    // The next drawing starts from the first position, with nothing left over.
    canvas.AddText(5, 6, QStringLiteral("новый"));
    QCOMPARE(canvas.Text1().size(), 1);
    QCOMPARE(canvas.Text1().first().Caption(), QStringLiteral("новый"));
    QVERIFY(canvas.Line1().isEmpty());
}

void TestFormDxf::movingLeftKeepsWidthAndTop()
{
    FormDXF canvas;
    canvas.AddText(100, 600, QStringLiteral("Обозначение"));
    const float width = canvas.lastText().Width();
    QVERIFY(width > 0);

    canvas.lastText().Left = 4321.5f;
    QCOMPARE(canvas.Text1().first().Left, 4321.5f);
    QCOMPARE(canvas.Text1().first().Top, 600.0f);
    QCOMPARE(canvas.Text1().first().Width(), width);

    canvas.centreLastText(1500, 5500);
    QCOMPARE(canvas.Text1().first().Left + width / 2, 4250.0f);
    QCOMPARE(canvas.Text1().first().Width(), width);
}

void TestFormDxf::elementFontIsArialOrItsMetricTwin()
{
    // A fallback face would measure every text differently: fail here, loudly.
    const QFontInfo info(FormDXF::elementFont());
    QVERIFY2(info.family() == QLatin1String("Arial") || info.family() == QLatin1String("Liberation Sans"),
             qPrintable(QStringLiteral("resolved to ") + info.family()));
    QCOMPARE(info.pixelSize(), 420);
    QVERIFY(!info.bold());
    QVERIFY(!info.italic());
}

void TestFormDxf::widthIsTheSumOfGlyphAdvancesInTwips()
{
    // Arial's digits advance 1139/2048 em; the em is 420 twips.
    QCOMPARE(qRound(FormDXF::measure(QStringLiteral("0123456789"))), qRound(10 * 420 * 1139 / 2048.0));
    // "AV" is a kerning pair; the width ignores kerning like the Windows text extent.
    QCOMPARE(FormDXF::measure(QStringLiteral("AV")),
             FormDXF::measure(QStringLiteral("A")) + FormDXF::measure(QStringLiteral("V")));
    QCOMPARE(FormDXF::measure(QString()), 0.0f);
}

void TestFormDxf::widthDependsOnTheTextAlone()
{
    FormDXF canvas;
    canvas.AddText(0, 0, QStringLiteral("Обозначение"));
    canvas.AddText(900, 700, QStringLiteral("Ед."));
    canvas.AddText(-50, 12000, QStringLiteral("Обозначение"));
    const QList<TextElement> &texts = canvas.Text1();
    QVERIFY(texts[0].Width() > texts[1].Width());
    QCOMPARE(texts[2].Width(), texts[0].Width());
    QCOMPARE(FormDXF::measure(QStringLiteral("Ед.")), texts[1].Width());
}

QTEST_MAIN(TestFormDxf)
#include "tst_formdxf.moc"
