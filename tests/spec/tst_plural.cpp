// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/plural.h"

#include <QtTest>

#include <limits>

// Checks which of three noun forms Plural::pick() chooses for a count. The data function groups
// counts by the form they need, and the test passes the same three forms for each row, so only the
// count decides the result.
class TestPlural : public QObject
{
    Q_OBJECT

private slots:
    void theLastTwoDigitsChooseTheForm_data();
    void theLastTwoDigitsChooseTheForm();
};

void TestPlural::theLastTwoDigitsChooseTheForm_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected"); // «рубль», «рубля» or «рублей»

    const QString one = QStringLiteral("рубль"), few = QStringLiteral("рубля"),
                  many = QStringLiteral("рублей");
    for (const qint64 count : {1, 21, 31, 101, 121, 1001, 1000001})
        QTest::addRow("%lld", count) << count << one;
    for (const qint64 count : {2, 3, 4, 22, 24, 102, 1003})
        QTest::addRow("%lld", count) << count << few;
    // The last digit alone is not enough: 111 and 1011 end in 1 but take this form because they
    // end in 11, while 101 and 121 do not.
    for (const qint64 count :
         {0, 5, 9, 10, 11, 12, 13, 14, 15, 19, 20, 25, 100, 111, 112, 114, 1011, 1012})
        QTest::addRow("%lld", count) << count << many;
    // A difference below zero reads as its magnitude: «−2 рубля».
    QTest::newRow("-1") << qint64(-1) << one;
    QTest::newRow("-12") << qint64(-12) << many;
    QTest::newRow("-22") << qint64(-22) << few;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << many;       // …807
    // Its magnitude does not fit in qint64, so plainly negating the count would overflow on this
    // row.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << many; // …808
}

void TestPlural::theLastTwoDigitsChooseTheForm()
{
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(Plural::pick(count, QStringLiteral("рубль"), QStringLiteral("рубля"),
                          QStringLiteral("рублей")),
             expected);
}

QTEST_GUILESS_MAIN(TestPlural)
#include "tst_plural.moc"
