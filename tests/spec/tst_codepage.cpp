// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/windows1251.h"
#include "spec/codepage.h"

#include <QtTest>

#include <optional>
#include <utility>

namespace {

// The invisible format characters that the code page's encoder has always
// left out, as ranges of the Unicode charts.
constexpr std::pair<char16_t, char16_t> kDroppedRanges[] = {
    {0x034F, 0x034F}, // combining grapheme joiner
    {0x061C, 0x061C}, // Arabic letter mark
    {0x115F, 0x1160}, // Hangul fillers
    {0x17B4, 0x17B5}, // Khmer inherent vowels
    {0x180B, 0x180F}, // Mongolian variation selectors and vowel separator
    {0x200B, 0x200F}, // zero-width space, joiners, direction marks
    {0x202A, 0x202E}, // direction embeddings and overrides
    {0x2060, 0x206F}, // word joiner, invisible operators, isolates, deprecated formats
    {0x3164, 0x3164}, // Hangul filler
    {0xFE00, 0xFE0F}, // variation selectors
    {0xFEFF, 0xFEFF}, // byte order mark
    {0xFFA0, 0xFFA0}, // halfwidth Hangul filler
    {0xFFF0, 0xFFF8}, // unassigned specials
};

bool dropped(char16_t unit)
{
    for (const auto &[first, last] : kDroppedRanges) {
        if (unit >= first && unit <= last)
            return true;
    }
    return false;
}

int expectedByte(char16_t unit)
{
    const int byte = Windows1251::byteOf(unit);
    if (byte >= 0)
        return byte;
    return dropped(unit) ? CodePage::Dropped : CodePage::Lacks;
}

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyUnitIsTheChartsByte();
    void everyByteIsTheChartsCharacter();
    void encodeKeepsEveryCharacterOrNothing_data();
    void encodeKeepsEveryCharacterOrNothing();
};

void TestCodePage::everyUnitIsTheChartsByte()
{
    int wrong = 0, lacking = 0, droppedCount = 0;
    QString first;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const int expected = expectedByte(char16_t(u));
        const int byte = CodePage::byteOf(char16_t(u));
        if (byte != expected && wrong++ == 0)
            first = QStringLiteral("U+%1: %2, chart %3").arg(u, 4, 16, QLatin1Char('0')).arg(byte).arg(expected);
        lacking += expected == CodePage::Lacks;
        droppedCount += expected == CodePage::Dropped;
    }
    QVERIFY2(wrong == 0,
             qPrintable(QString::number(wrong) + QStringLiteral(" differ, first ") + first));
    // All 256 bytes are reached, the 65 dropped ones are left out, every
    // other unit (the 2,048 surrogates among them) has no byte.
    QCOMPARE(droppedCount, 65);
    QCOMPARE(lacking, 0x10000 - 256 - 65);
    QCOMPARE(CodePage::byteOf(u'Ж'), 0xC6);
    QCOMPARE(CodePage::byteOf(u'ё'), 0xB8);
    QCOMPARE(CodePage::byteOf(u'№'), 0xB9);
    QCOMPARE(CodePage::byteOf(u'\u0098'), 0x98);
    QCOMPARE(CodePage::byteOf(u'\u2212'), CodePage::Lacks);
    QCOMPARE(CodePage::byteOf(char16_t(0xD83D)), CodePage::Lacks);
    QCOMPARE(CodePage::byteOf(u'\u200B'), CodePage::Dropped);
}

void TestCodePage::everyByteIsTheChartsCharacter()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString expected = Windows1251::text(all);
    QCOMPARE(expected.size(), 256);
    QCOMPARE(CodePage::decode(all), expected);
    for (int b = 0; b < 256; ++b)
        QCOMPARE(CodePage::unitOf(char(b)), expected[b].unicode());
    // And back: each byte stands for a character that gives the same byte.
    QCOMPARE(CodePage::encode(expected), std::optional<QByteArray>(all));
}

void TestCodePage::encodeKeepsEveryCharacterOrNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("caption") << QStringLiteral("Площадь облицовки, м²") << false;
    QTest::newRow("caption in the code page")
        << QStringLiteral("Толщина утеплителя, м «№1» — Ёё") << true;
    QTest::newRow("control characters") << QStringLiteral("a\tb\x01\x7F") << true;
    QTest::newRow("minus sign") << QStringLiteral("\u22125") << false;
    QTest::newRow("Arabic decimal separator") << QStringLiteral("149\u066B33") << false;
    QTest::newRow("zero-width space") << QStringLiteral("5\u200B6") << false;
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFF56") << false;
    QTest::newRow("pair of surrogates") << QString::fromUcs4(U"5\U0001F600") << false;
    QTest::newRow("lone high surrogate at the end") << QStringLiteral("5") + QChar(0xD83D) << false;
    QTest::newRow("lone low surrogate") << QChar(0xDE00) + QStringLiteral("5") << false;
}

void TestCodePage::encodeKeepsEveryCharacterOrNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, kept);
    const std::optional<QByteArray> bytes = CodePage::encode(text);
    QCOMPARE(bytes.has_value(), kept);
    if (kept) {
        QCOMPARE(*bytes, Windows1251::bytes(text));
        QCOMPARE(CodePage::decode(*bytes), text);
    }
}

QTEST_MAIN(TestCodePage)
#include "tst_codepage.moc"
