// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/windows1251.h"
#include "drawing/dxfwriter.h"

#include <QtTest>

namespace {

// The reader's escape for a unit, spelt out independently of the writer.
QByteArray escapeOf(char32_t unit)
{
    // toUpper reaches only the digits, since the prefix is joined on afterwards, and the padding
    // keeps four of them: 0xB3 gives "B3", then "\U+00B3".
    return "\\U+" + QByteArray::number(uint(unit), 16).toUpper().rightJustified(4, '0');
}

// The invisible format characters the code page passes over, as the
// Unicode charts group them.
bool isDroppedFormatCharacter(char32_t u)
{
    // These ranges hold 65 units in all, the number the escape sweep subtracts; a change here must
    // change that total too.
    return u == 0x034F || u == 0x061C || (u >= 0x115F && u <= 0x1160)
           || (u >= 0x17B4 && u <= 0x17B5) || (u >= 0x180B && u <= 0x180F)
           || (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E)
           || (u >= 0x2060 && u <= 0x206F) || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F)
           || u == 0xFEFF || u == 0xFFA0 || (u >= 0xFFF0 && u <= 0xFFF8);
}

} // namespace

// Holds dxfCaption to expectations that do not come from the writer. Two sweeps take one-character
// captions, first those of the chart, then those it lacks; the table covers characters whose
// result depends on their neighbours or that vanish; the last test joins the chart into one
// caption.
class TestDxfCaption : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterOfTheChartIsItsByte();
    void everyOtherCharacterIsItsEscape();
    void captionAsTheDrawingShowsIt_data();
    void captionAsTheDrawingShowsIt();
    void wholeTextIsTheChartsBytes();
};

void TestDxfCaption::everyCharacterOfTheChartIsItsByte()
{
    int checked = 0;
    // The counter is wider than 16 bits because a char16_t would wrap after 0xFFFF and never end
    // the loop. The whole plane is walked since the chart's characters lie scattered: the byte
    // 0x88 is U+20AC.
    for (char32_t u = 0x20; u <= 0xFFFF; ++u) {
        const int byte = Windows1251::byteOf(char16_t(u));
        if (byte < 0 || u == 0x7F || u == '%' || u == '^')
            continue;
        QCOMPARE(dxfCaption(QString(QChar(char16_t(u)))), QByteArray(1, char(byte)));
        ++checked;
    }
    // 221 characters: the chart's 256 less 32 controls, DEL and the two signs. The count keeps the
    // sweep from passing by skipping too much.
    QCOMPARE(checked, 256 - 0x20 - 3);
}

void TestDxfCaption::everyOtherCharacterIsItsEscape()
{
    int escaped = 0;
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (Windows1251::byteOf(char16_t(u)) >= 0 || QChar::isSurrogate(u)
            || isDroppedFormatCharacter(u))
            continue;
        const QByteArray written = dxfCaption(QString(QChar(char16_t(u))));
        QVERIFY2(written == escapeOf(u), qPrintable(QStringLiteral("U+%1: %2")
                                                        .arg(uint(u), 4, 16, QLatin1Char('0'))
                                                        .arg(QString::fromLatin1(written))));
        ++escaped;
    }
    // 63,167 units. The 256 are the chart's own, half of them below 0x80 where the loop never
    // goes; 2048 are the surrogates.
    QCOMPARE(escaped, 0x10000 - 256 - 2048 - 65);
}

// Qt Test pairs this with the test of the same name by the _data suffix and runs that test once
// per row.
void TestDxfCaption::captionAsTheDrawingShowsIt_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("bytes");
    // A control character would break the caption's line.
    QTest::newRow("NUL") << QString(QChar(0)) << QByteArray(" ");
    QTest::newRow("TAB") << QStringLiteral("a\tb") << QByteArray("a b");
    // Each control character becomes its own space, so the pair leaves two.
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QByteArray("a  b");
    QTest::newRow("US") << QStringLiteral("\x1F") << QByteArray(" ");
    QTest::newRow("DEL") << QStringLiteral("\x7F") << QByteArray(" ");
    // Invisible format characters are left out.
    QTest::newRow("zero-width space") << QStringLiteral("5\u200B6") << QByteArray("56");
    QTest::newRow("right-to-left mark") << QStringLiteral("\u200F83") << QByteArray("83");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFF") << QByteArray();
    QTest::newRow("variation selector 16") << QStringLiteral("x\uFE0F") << QByteArray("x");
    // What the code page lacks, in the form readers decode.
    QTest::newRow("minus sign") << QStringLiteral("\u22125") << QByteArray("\\U+22125");
    QTest::newRow("Arabic decimal separator")
        << QStringLiteral("\u0661\u0664\u0669\u066B\u0663\u0663")
        << QByteArray("\\U+0661\\U+0664\\U+0669\\U+066B\\U+0663\\U+0663");
    // The code page's own byte 0xB3 is the letter "і", so the superscript three must not go out as
    // its low byte.
    QTest::newRow("upper-case digits") << QStringLiteral("м\u00B3") << QByteArray("\xEC\\U+00B3");
    QTest::newRow("highest unit") << QStringLiteral("\uFFFD") << QByteArray("\\U+FFFD");
    // U+2030 is in the chart, as 0x89, so it goes out as a single byte.
    QTest::newRow("percent signs around an escape")
        << QStringLiteral("%\u2030%") << QByteArray("%\x89%");
    QTest::newRow("percent, escape, percent")
        << QStringLiteral("%\u2212%") << QByteArray("%\\U+2212%");
    QTest::newRow("caret before an escape") << QStringLiteral("^\u2212") << QByteArray("^ \\U+2212");
    // A backslash stays one unless a reader would take it for a code.
    QTest::newRow("backslash") << QStringLiteral("C:\\Users") << QByteArray("C:\\Users");
    QTest::newRow("backslash at the end") << QStringLiteral("a\\") << QByteArray("a\\");
    // Only the backslash is escaped, so a reader decodes it and shows the typed text instead of
    // "A".
    QTest::newRow("typed escape") << QStringLiteral("\\U+0041") << QByteArray("\\U+005CU+0041");
    QTest::newRow("typed lower-case escape")
        << QStringLiteral("\\u+0041") << QByteArray("\\U+005Cu+0041");
    QTest::newRow("typed multibyte escape")
        << QStringLiteral("\\M+1A4C1") << QByteArray("\\U+005CM+1A4C1");
    QTest::newRow("backslash U without plus") << QStringLiteral("\\U0041") << QByteArray("\\U0041");
}

void TestDxfCaption::captionAsTheDrawingShowsIt()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, bytes);
    QCOMPARE(dxfCaption(caption), bytes);
}

void TestDxfCaption::wholeTextIsTheChartsBytes()
{
    // Every character of the chart but the controls and the two signs the
    // writer escapes, in one caption.
    QString all;
    for (char32_t u = 0x20; u <= 0xFFFF; ++u) {
        if (Windows1251::byteOf(char16_t(u)) >= 0 && u != 0x7F && u != '%' && u != '^')
            all.append(QChar(char16_t(u)));
    }
    QCOMPARE(all.size(), 256 - 0x20 - 3);
    // The reference bytes hold no SUB here, because every character was picked from the chart.
    QCOMPARE(dxfCaption(all), Windows1251::bytes(all));
}

QTEST_MAIN(TestDxfCaption)
#include "tst_dxfcaption.moc"
