#include "common/windows1251.h"
#include "drawing/codepage.h"
#include "drawing/dxfwriter.h"

#include <QtTest>

class TestDxfCaption : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterOfTheChartIsItsByte();
    void theRestAsTheDrawingShowsIt_data();
    void theRestAsTheDrawingShowsIt();
    void wholeTextIsTheChartsBytes();
};

void TestDxfCaption::everyCharacterOfTheChartIsItsByte()
{
    int checked = 0;
    for (char32_t u = 0x20; u <= 0xFFFF; ++u) {
        const int byte = Windows1251::byteOf(char16_t(u));
        if (byte < 0 || u == 0x7F)
            continue;
        QCOMPARE(int(uchar(windows1251Byte(char16_t(u)))), byte);
        ++checked;
    }
    QCOMPARE(checked, 256 - 0x20 - 1);
}

void TestDxfCaption::theRestAsTheDrawingShowsIt_data()
{
    QTest::addColumn<char16_t>("unit");
    QTest::addColumn<char>("byte");
    // A control character would break the caption's line.
    QTest::newRow("NUL") << char16_t(0x00) << ' ';
    QTest::newRow("TAB") << char16_t(0x09) << ' ';
    QTest::newRow("LF") << char16_t(0x0A) << ' ';
    QTest::newRow("CR") << char16_t(0x0D) << ' ';
    QTest::newRow("US") << char16_t(0x1F) << ' ';
    QTest::newRow("DEL") << char16_t(0x7F) << ' ';
    // Invisible format characters are left out.
    QTest::newRow("zero-width space") << char16_t(0x200B) << '\0';
    QTest::newRow("right-to-left mark") << char16_t(0x200F) << '\0';
    QTest::newRow("byte order mark") << char16_t(0xFEFF) << '\0';
    QTest::newRow("variation selector 16") << char16_t(0xFE0F) << '\0';
    // A character the code page lacks.
    QTest::newRow("minus sign") << char16_t(0x2212) << '?';
    QTest::newRow("check mark") << char16_t(0x2713) << '?';
    QTest::newRow("high surrogate") << char16_t(0xD83D) << '?';
    QTest::newRow("low surrogate") << char16_t(0xDE00) << '?';
}

void TestDxfCaption::theRestAsTheDrawingShowsIt()
{
    QFETCH(char16_t, unit);
    QFETCH(char, byte);
    QCOMPARE(windows1251Byte(unit), byte);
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
    QCOMPARE(dxfCaption(all), Windows1251::bytes(all));
}

QTEST_MAIN(TestDxfCaption)
#include "tst_dxfcaption.moc"
