// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/fulldisk.h"
#include "common/pricedtables.h"
#include "common/systemreason.h"
#include "report/workbook.h"
#include "spec/clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>


namespace {

ReportInputs calculatedInputs()
{
    ReportInputs inputs;
    inputs.state = ReportInputs::State::Calculated;
    return inputs;
}

QByteArray build(const PriceList &prices)
{
    const Result<QByteArray> bytes = Workbook::build(PricedTables::calculated("defaults"), prices,
                                                     calculatedInputs());
    if (!bytes)
        qWarning("%s", qPrintable(bytes.failure().reason));
    return bytes ? bytes.value() : QByteArray("<failed>");
}

} // namespace

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setFixed(std::nullopt); }

    void twoBuildsOfOneTableAreTheSameBytes();
    void failedSaveLeavesTheOldFileAsItWas();
    void saveIntoAMissingFolderNamesThePath();
};

void TestWorkbook::twoBuildsOfOneTableAreTheSameBytes()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
    const QByteArray first = build(PricedTables::everyRow(117));
    QVERIFY(first.startsWith("PK\x03\x04"));
    QCOMPARE(build(PricedTables::everyRow(117)), first);
    QVERIFY(build(PricedTables::everyRow(118)) != first);
    Clock::setFixed(QDateTime(QDate(2024, 3, 2), QTime(10, 0), Qt::UTC));
    QVERIFY(build(PricedTables::everyRow(117)) != first); // the date is in it
}

void TestWorkbook::failedSaveLeavesTheOldFileAsItWas()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    const std::optional<Failure> failure = failureOnAFullDisk(
        QStringLiteral("book.xlsx"), 1024, [](const QString &path) {
            return Workbook::save(path, PricedTables::calculated("defaults"), PriceList(),
                                  calculatedInputs());
        });
    QVERIFY(failure);
    QVERIFY(!failure->reason.isEmpty());
}

void TestWorkbook::saveIntoAMissingFolderNamesThePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/book.xlsx"));
    const Result<Saved> saved = Workbook::save(path, PricedTables::calculated("defaults"),
                                               PriceList(), calculatedInputs());
    QVERIFY(!saved);
    QCOMPARE(saved.failure().path, path);
    QCOMPARE(saved.failure().reason, SystemReason::text(QStringLiteral("нет такого файла или папки"),
                                                        SystemReason::PathNotFound));
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
