// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/messages.h"

#include <QtTest>

// Checks the Russian text for a count of marks, one data row per count. The rows cover the noun's
// three forms (21 takes that of 1, while 11 and 112 take the plural of the teens) and the digit
// grouping, which is absent at 1000 and present at 20000.
class TestReportMessages : public QObject
{
    Q_OBJECT

private slots:
    void markCountIsRussian_data();
    void markCountIsRussian();
};

void TestReportMessages::markCountIsRussian_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << qsizetype(1) << QStringLiteral("1 марка");
    QTest::newRow("3") << qsizetype(3) << QStringLiteral("3 марки");
    QTest::newRow("11") << qsizetype(11) << QStringLiteral("11 марок");
    QTest::newRow("21") << qsizetype(21) << QStringLiteral("21 марка");
    QTest::newRow("112") << qsizetype(112) << QStringLiteral("112 марок");
    QTest::newRow("1000") << qsizetype(1000) << QStringLiteral("1000 марок");
    QTest::newRow("20000") << qsizetype(20000) << QStringLiteral("20 000 марок");
    QTest::newRow("186402") << qsizetype(186402) << QStringLiteral("186 402 марки");
}

void TestReportMessages::markCountIsRussian()
{
    QFETCH(qsizetype, count);
    QFETCH(QString, text);
    QCOMPARE(Report::markCount(count), text);
}

QTEST_GUILESS_MAIN(TestReportMessages)
#include "tst_reportmessages.moc"
