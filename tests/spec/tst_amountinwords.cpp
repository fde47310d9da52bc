// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/amountinwords.h"

#include <QtTest>

// Feeds kopeck amounts to AmountInWords::text() and compares the whole returned sentence, so
// spelling, word endings, spacing and the capital letter are all checked at once. Each test
// function with a "_data" partner runs once per row of it, fetching the columns by name. The other
// two tests cover the default locale, which must not influence the text, and amounts outside the
// range, which give an empty string. The default locale is process-wide state, so it is put back
// after every run.
class TestAmountInWords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, even a failed one, so a
    // locale set in one test cannot reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void amountsAreSpelledOut_data();
    void amountsAreSpelledOut();
    void kopecksTakeTheirOwnForm_data();
    void kopecksTakeTheirOwnForm();
    void theWordsDoNotDependOnTheLocale();
    void amountsOutsideTheRangeHaveNoWords();
};

void TestAmountInWords::amountsAreSpelledOut_data()
{
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("expected");

    // The last digit picks the word form (1 рубль, 2 рубля, 5 рублей), except that 11 and 12 go
    // with the "рублей" form, also inside 111 or 112 thousand. Thousands are feminine: "одна
    // тысяча", "две тысячи", but "один рубль", "два рубля". A group of zeros is left out: 100100
    // is 1001 roubles, "Одна тысяча один рубль".
    const struct
    {
        qint64 kopecks;
        const char16_t *words;
    } rows[] = {
        {0, u"Ноль рублей 00 копеек"},
        {100, u"Один рубль 00 копеек"},
        {200, u"Два рубля 00 копеек"},
        {500, u"Пять рублей 00 копеек"},
        {1100, u"Одиннадцать рублей 00 копеек"},
        {1200, u"Двенадцать рублей 00 копеек"},
        {2100, u"Двадцать один рубль 00 копеек"},
        {2200, u"Двадцать два рубля 00 копеек"},
        {10100, u"Сто один рубль 00 копеек"},
        {11100, u"Сто одиннадцать рублей 00 копеек"},
        {100000, u"Одна тысяча рублей 00 копеек"},
        {100100, u"Одна тысяча один рубль 00 копеек"},
        {200000, u"Две тысячи рублей 00 копеек"},
        {500000, u"Пять тысяч рублей 00 копеек"},
        {1100000, u"Одиннадцать тысяч рублей 00 копеек"},
        {2100000, u"Двадцать одна тысяча рублей 00 копеек"},
        {2200000, u"Двадцать две тысячи рублей 00 копеек"},
        {11200000, u"Сто двенадцать тысяч рублей 00 копеек"},
        {100000000, u"Один миллион рублей 00 копеек"},
        {500000000, u"Пять миллионов рублей 00 копеек"},
        {200000000000, u"Два миллиарда рублей 00 копеек"},
        {100000000000000, u"Один триллион рублей 00 копеек"},
        {19435313, u"Сто девяносто четыре тысячи триста пятьдесят три рубля 13 копеек"},
        {1400, u"Четырнадцать рублей 00 копеек"},
        {4000400, u"Сорок тысяч четыре рубля 00 копеек"},
        {100200300400, u"Один миллиард два миллиона три тысячи четыре рубля 00 копеек"},
        {999999999999999,
         u"Девять триллионов девятьсот девяносто девять миллиардов девятьсот девяносто девять "
         u"миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 "
         u"копеек"},
    };
    // The amount doubles as the row name, so a failure names the kopecks that caused it.
    for (const auto &row : rows)
        QTest::addRow("%lld", row.kopecks) << row.kopecks << QString::fromUtf16(row.words);
}

void TestAmountInWords::amountsAreSpelledOut()
{
    QFETCH(qint64, kopecks);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords::text(kopecks), expected);
}

// Kopecks stay as two digits with a leading zero, and only their noun is inflected: 21 gives
// "копейка", 11 gives "копеек". An amount below one rouble still starts with "Ноль рублей".
void TestAmountInWords::kopecksTakeTheirOwnForm_data()
{
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("expected");
    // The qint64() casts are required: a plain literal is an int, and Qt Test rejects a value
    // whose type differs from the column's.
    QTest::newRow("00") << qint64(500) << QStringLiteral("Пять рублей 00 копеек");
    QTest::newRow("01") << qint64(501) << QStringLiteral("Пять рублей 01 копейка");
    QTest::newRow("02") << qint64(502) << QStringLiteral("Пять рублей 02 копейки");
    QTest::newRow("05") << qint64(505) << QStringLiteral("Пять рублей 05 копеек");
    QTest::newRow("11") << qint64(511) << QStringLiteral("Пять рублей 11 копеек");
    QTest::newRow("21") << qint64(521) << QStringLiteral("Пять рублей 21 копейка");
    QTest::newRow("only kopecks") << qint64(1) << QStringLiteral("Ноль рублей 01 копейка");
}

void TestAmountInWords::kopecksTakeTheirOwnForm()
{
    QFETCH(qint64, kopecks);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords::text(kopecks), expected);
}

void TestAmountInWords::theWordsDoNotDependOnTheLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(AmountInWords::text(100100), QStringLiteral("Одна тысяча один рубль 00 копеек"));
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); // its own digits
    // 2105 is 21 roubles and 05 kopecks. The "05" must come out in European digits although the
    // default locale writes numbers with Arabic ones.
    QCOMPARE(AmountInWords::text(2105), QStringLiteral("Двадцать один рубль 05 копеек"));
}

void TestAmountInWords::amountsOutsideTheRangeHaveNoWords()
{
    // These are the nearest values beyond each end: zero itself still has words, -1 has none.
    QVERIFY(AmountInWords::text(-1).isEmpty());
    QVERIFY(AmountInWords::text(Money::Max + 1).isEmpty());
}

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
