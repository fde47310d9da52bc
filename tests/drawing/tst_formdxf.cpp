// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/missingtool.h"
#include "common/numberformats.h"
#include "drawing/formdxf.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/codepage.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <QtTest>
#include <cmath>
#include <optional>

// Exercises the drawing canvas from two sides: how it stores lines and texts, and how wide it
// takes a text to be. The storage tests add elements to a FormDXF, then read them back through
// Line1(), Text1() and lastText(). The width tests hold elementTextWidth() against pinned numbers,
// against live Qt metrics of Liberation Sans where that font is installed, and against the
// substitutions made for characters the drawing can't show. The last test ties both sides together
// by fitting a text into a given room. Each test builds its own canvas, so none depends on the
// order of the others.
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
    void sheetWidthsAreLiberationSansAsQtMeasuresIt();
    void everyCharacterOfTheFontIsMeasuredAsQtDoes();
    void charactersAreMeasuredAsTheDrawingShowsThem();
    void squeezeIsCutDownToThousandths_data();
    void squeezeIsCutDownToThousandths();
};

namespace {

// Liberation Sans as Qt measures it in the element font's size; null when
// the machine lacks it (the built-in widths are then the only ones).
std::optional<QFont> liberationSans()
{
    // Qt silently substitutes another face for an unknown family, so asking for the name proves
    // nothing; QFontInfo below reports what was really resolved.
    QFont font(QStringLiteral("Liberation Sans"));
    // With an em of 420 pixels, one pixel of Qt's metrics stands for one twip of the drawing, and
    // the two can be compared without scaling.
    font.setPixelSize(420);
    // Hinting could round the advances to whole pixels, and kerning would make a pair differ from
    // the sum of its glyphs; either would break the exact comparisons.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    if (QFontInfo(font).family() != QLatin1String("Liberation Sans"))
        return std::nullopt;
    return font;
}

// Every text of the sheet, of the default table calculated (with a full stop
// and with a comma) and of a table of long values.
QStringList sheetTexts()
{
    QStringList texts;
    for (const NumberFormat &format : {NumberFormat::c(), Formats::ru()}) {
        for (const bool longValues : {false, true}) {
            SpecTable table;
            table.setUp();
            CalculateQuantities(InputData(), table, format);
            if (longValues) {
                // Runs after the calculation so that these strings are what gets drawn: even rows
                // take the small negative number, odd rows the long exponent form.
                for (int row = 0; row < SpecTable::RowCount; ++row)
                    table[row].Quantity = row % 2 ? QStringLiteral("1,23456789012346E+15")
                                                  : QStringLiteral("-0.000001");
            }
            FormDXF canvas;
            drawSpecificationReport(canvas, table);
            for (const TextElement &text : canvas.Text1())
                texts << text.Caption();
        }
    }
    return texts;
}

} // namespace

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
    // The colours share the float table with the coordinates; small whole numbers survive the trip
    // through float exactly, so casting back to qint32 is lossless.
    const float expected[3][5] = {{1, 2, 3, 4, 1}, {5, 6, 7, 8, 2}, {-1, -2, -3, -4, 7}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].X1, expected[i][0]);
        QCOMPARE(lines[i].Y1, expected[i][1]);
        QCOMPARE(lines[i].X2, expected[i][2]);
        QCOMPARE(lines[i].Y2, expected[i][3]);
        QCOMPARE(lines[i].BorderColor, qint32(expected[i][4]));
    }

    const QList<TextElement> &texts = canvas.Text1();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0].Caption(), QStringLiteral("первый"));
    QCOMPARE(texts[0].Left, 10.0f);
    QCOMPARE(texts[0].Top, 20.0f);
    QCOMPARE(texts[1].Caption(), QStringLiteral("второй"));
    QCOMPARE(texts[1].Left, 30.0f);
    QCOMPARE(texts[1].Top, 40.0f);
    // Compares addresses, not contents: lastText() has to refer to the stored element itself, or
    // changes made through it would be lost.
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

    // Writes through the returned reference; the checks below read the element back through
    // Text1() to see the change arrive.
    canvas.lastText().Left = 4321.5f;
    QCOMPARE(canvas.Text1().first().Left, 4321.5f);
    QCOMPARE(canvas.Text1().first().Top, 600.0f);
    QCOMPARE(canvas.Text1().first().Width(), width);

    canvas.centreLastText(1500, 5500);
    // The second argument acts as a width, not a right edge: 1500 + 5500 / 2 = 4250, whereas the
    // midpoint between 1500 and 5500 would be 3500.
    QCOMPARE(canvas.Text1().first().Left + width / 2, 4250.0f);
    QCOMPARE(canvas.Text1().first().Width(), width);
}

void TestFormDxf::elementFontIsArialOrItsMetricTwin()
{
    // A fallback face would measure every text differently: fail here, loudly.
    const QFontInfo info(FormDXF::elementFont());
    QVERIFY2(info.family() == QLatin1String("Arial")
                 || info.family() == QLatin1String("Liberation Sans"),
             qPrintable(QStringLiteral("resolved to ") + info.family()));
    QCOMPARE(info.pixelSize(), 420);
    QVERIFY(!info.bold());
    QVERIFY(!info.italic());
}

void TestFormDxf::widthIsTheSumOfGlyphAdvancesInTwips()
{
    // Arial's digits advance 1139/2048 em; the em is 420 twips.
    QCOMPARE(qRound(elementTextWidth(QStringLiteral("0123456789"))), qRound(10 * 420 * 1139 / 2048.0));
    // "AV" is a kerning pair; the width ignores kerning like the Windows text extent.
    QCOMPARE(elementTextWidth(QStringLiteral("AV")),
             elementTextWidth(QStringLiteral("A")) + elementTextWidth(QStringLiteral("V")));
    QCOMPARE(elementTextWidth(QString()), 0.0f);
}

void TestFormDxf::widthDependsOnTheTextAlone()
{
    FormDXF canvas;
    canvas.AddText(0, 0, QStringLiteral("Обозначение"));
    canvas.AddText(900, 700, QStringLiteral("Ед."));
    // Repeats the first text at another place, with a negative Left, to show that position has no
    // part in the width.
    canvas.AddText(-50, 12000, QStringLiteral("Обозначение"));
    const QList<TextElement> &texts = canvas.Text1();
    QVERIFY(texts[0].Width() > texts[1].Width());
    QCOMPARE(texts[2].Width(), texts[0].Width());
    QCOMPARE(elementTextWidth(QStringLiteral("Ед.")), texts[1].Width());
}

void TestFormDxf::sheetWidthsAreLiberationSansAsQtMeasuresIt()
{
    // Pinned: what Qt measured for these in Liberation Sans.
    QCOMPARE(elementTextWidth(QStringLiteral("Спецификация элементов")), 5152.46875f);
    QCOMPARE(elementTextWidth(QStringLiteral("Марка")), 1234.34375f);
    QCOMPARE(elementTextWidth(QStringLiteral("МП СК-14*226")), 2787.5625f);

    const std::optional<QFont> font = liberationSans();
    if (!font)
        OBLINOR_SKIP_MISSING(QStringLiteral("Liberation Sans is not installed"));
    const QFontMetricsF metrics(*font);
    const QStringList texts = sheetTexts();
    // Two number formats times two kinds of values give four sheets of 89 texts each. Adding or
    // removing a text on the sheet changes this count.
    QCOMPARE(texts.size(), 4 * 89);
    for (const QString &text : texts)
        QVERIFY2(elementTextWidth(text) == float(metrics.horizontalAdvance(text)), qPrintable(text));
}

void TestFormDxf::everyCharacterOfTheFontIsMeasuredAsQtDoes()
{
    const std::optional<QFont> font = liberationSans();
    if (!font)
        OBLINOR_SKIP_MISSING(QStringLiteral("Liberation Sans is not installed"));
    const QFontMetricsF metrics(*font);
    const QRawFont raw = QRawFont::fromFont(*font);
    int compared = 0;
    QString wrong;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t u = 0x20; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        // Qt draws nothing for these three; the drawing keeps the soft hyphen's byte.
        if (c.isSurrogate() || u == 0x7F || u == 0xAD || u == 0x5C3 || u == 0xFFFC
            || !raw.supportsCharacter(c))
            continue;
        if (CodePage::byteOf(char16_t(u)) == CodePage::Dropped)
            continue; // dropped by the writer, measured as nothing
        ++compared;
        // Mismatches are collected rather than failed at once, so one run lists every wrong code
        // point.
        if (elementTextWidth(QString(c)) != float(metrics.horizontalAdvance(QString(c))))
            wrong += QStringLiteral(" U+%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Guards against an empty success: if the filters above skipped nearly everything, no mismatch
    // could be found either.
    QVERIFY(compared > 2000);
}

void TestFormDxf::charactersAreMeasuredAsTheDrawingShowsThem()
{
    const float space = elementTextWidth(QStringLiteral(" "));
    const float question = elementTextWidth(QStringLiteral("?"));
    QVERIFY(space > 0 && question > 0);
    // A control character is written as a space, a zero-width space is left
    // out, and what the font lacks (one character of two surrogates) is a "?".
    QCOMPARE(elementTextWidth(QStringLiteral("\t")), space);
    QCOMPARE(elementTextWidth(QStringLiteral("\x7F")), space); // DEL: the font has no glyph for it
    // The carriage return and the line feed count separately, hence two spaces and not one.
    QCOMPARE(elementTextWidth(QStringLiteral("a\r\nb")), elementTextWidth(QStringLiteral("a  b")));
    QCOMPARE(elementTextWidth(QStringLiteral("a\u200Bb")), elementTextWidth(QStringLiteral("ab")));
    QCOMPARE(elementTextWidth(QStringLiteral("😀")), question);
    QCOMPARE(elementTextWidth(QStringLiteral("✓")), question);
    QCOMPARE(elementTextWidth(QString(QChar(u'\xD800'))), question); // a lone surrogate
}

// Qt Test calls this before the test of the same name and runs that test once per row; column
// names and types must match its QFETCH lines.
void TestFormDxf::squeezeIsCutDownToThousandths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("room");

    QTest::newRow("fits") << QStringLiteral("Ед.") << 900.0;
    QTest::newRow("exactly as wide")
        << QStringLiteral("0123456789") << double(elementTextWidth(QStringLiteral("0123456789")));
    // The width is 2787.5625, so 1400 / 2787.5625 is about 0.5022 and the factor must be 0.502:
    // that gives about 1399.4, while 0.503 would give about 1402.1.
    QTest::newRow("mark") << QStringLiteral("МП СК-14*226") << 1400.0;
    // The ratio is exactly 0.75, so 0.750 must be kept. A slip to 0.749 would fail the strict
    // comparison in the test, because the next thousandth would still fit.
    QTest::newRow("ratio a whole thousandth")
        << QStringLiteral("0123456789")
        << double(elementTextWidth(QStringLiteral("0123456789"))) * 0.75;
    QTest::newRow("very long") << QStringLiteral("ш").repeated(10000) << 6850.0;
}

void TestFormDxf::squeezeIsCutDownToThousandths()
{
    QFETCH(QString, text);
    QFETCH(double, room);

    FormDXF canvas;
    canvas.AddText(7100, 0, text);
    canvas.fitLastText(room);
    const TextElement &t = canvas.lastText();
    // A text that fits, even with nothing to spare, keeps factor 1: fitting narrows but doesn't
    // stretch.
    if (t.Width() <= room) {
        QCOMPARE(t.WidthFactor, 1.0f);
        return;
    }
    const double factor = t.WidthFactor;
    // The float factor is seldom an exact decimal, so the whole number of thousandths is recovered
    // first and the products below are computed from it in double.
    const double thousandths = std::round(factor * 1000);
    QCOMPARE(float(thousandths / 1000), t.WidthFactor);
    QVERIFY(thousandths / 1000 * t.Width() <= room);
    // Together with the line before, this pins the factor as the largest whole thousandth that
    // fits: one step more would overflow the room.
    QVERIFY((thousandths + 1) / 1000 * t.Width() > room);
    QCOMPARE(t.Left, 7100.0f); // fitting alone moves nothing
}

// The font classes need a GUI application object, which this macro creates before running the
// tests. The moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestFormDxf)
#include "tst_formdxf.moc"
