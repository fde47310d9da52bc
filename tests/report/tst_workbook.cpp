// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/fulldisk.h"
#include "common/pricedtables.h"
#include "common/systemreason.h"
#include "io/platform.h"
#include "report/workbook.h"
#include "spec/clock.h"

#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>


namespace {

// In the format PricedTables calculates in.
ReportInputs calculatedInputs()
{
    ReportInputs inputs;
    inputs.state = ReportInputs::State::Calculated;
    inputs.format = Formats::current();
    return inputs;
}

// A failed build is logged and comes back as a placeholder, so the caller goes on and its own
// checks have to tell a workbook from "<failed>".
QByteArray build(const PriceList &prices)
{
    const Result<QByteArray> bytes = Workbook::build(PricedTables::calculated("defaults"), prices,
                                                     calculatedInputs());
    if (!bytes)
        qWarning("%s", qPrintable(bytes.failure().reason));
    return bytes ? bytes.value() : QByteArray("<failed>");
}

// A disk that fails under a read once `good` bytes have been read.
class FailingDevice : public QIODevice
{
public:
    // The device opens itself, so a test can pass it straight to the reader. A `good` at or beyond
    // the number of bytes means a disk that works to the end.
    FailingDevice(QByteArray bytes, qint64 good)
        : m_bytes(std::move(bytes))
        , m_good(good)
    {
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        // The end has to be told from the fault before the next check. With 100 bytes and `good`
        // 100 the read at 100 returns 0, a plain end; with `good` 50 this test is false at 50 and
        // the fault follows.
        if (m_at >= m_bytes.size() && m_good >= m_bytes.size())
            return 0; // the end, reached without a fault
        if (m_at >= m_good) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // The smallest of what is asked for, what is left before the fault and what is left of the
        // data. Of 100 bytes with `good` 50, a request for 4096 gets 50 and the next one fails.
        const qint64 count = std::min({size, m_good - m_at, qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_good;
    qint64 m_at = 0;
};

} // namespace

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so a fixed time set by one cannot reach the next, even when a
    // check fails half-way.
    void cleanup() { Clock::setFixed(std::nullopt); }

    void twoBuildsOfOneTableAreTheSameBytes();
    void failedSaveLeavesTheOldFileAsItWas();
    void saveIntoAMissingFolderNamesThePath();
    void readBackRefusesWhatIsNoWholeWorkbook_data();
    void readBackRefusesWhatIsNoWholeWorkbook();
    void aFullTemporaryFolderIsNamedWithTheReason();
};

void TestWorkbook::twoBuildsOfOneTableAreTheSameBytes()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
    const QByteArray first = build(PricedTables::everyRow(117));
    // Two failed builds would both be "<failed>" and compare equal, so the ZIP signature is
    // checked before the comparison.
    QVERIFY(first.startsWith("PK\x03\x04"));
    QCOMPARE(build(PricedTables::everyRow(117)), first);
    QVERIFY(build(PricedTables::everyRow(118)) != first);
    // One day later with the same prices: the clock is the only thing changed here.
    Clock::setFixed(QDateTime(QDate(2024, 3, 2), QTime(10, 0), Qt::UTC));
    QVERIFY(build(PricedTables::everyRow(117)) != first); // the date is in it
}

void TestWorkbook::failedSaveLeavesTheOldFileAsItWas()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    const std::optional<Failure> failure = failureOnAFullDisk(
        QStringLiteral("book.xlsx"), 1024, [](const QString &path) {
            // The defaults are saved with an empty price list; the test is about the failure and
            // its reason, not about the prices.
            return Workbook::save(path, PricedTables::calculated("defaults"), PriceList(),
                                  calculatedInputs());
        });
    QVERIFY(failure);
    QVERIFY(!failure->reason.isEmpty());
}

void TestWorkbook::saveIntoAMissingFolderNamesThePath()
{
    QTemporaryDir dir;
    // The temporary folder exists but "missing" inside it does not, so the file cannot be created
    // there.
    const QString path = dir.filePath(QStringLiteral("missing/book.xlsx"));
    const Result<Saved> saved = Workbook::save(path, PricedTables::calculated("defaults"),
                                               PriceList(), calculatedInputs());
    QVERIFY(!saved);
    QCOMPARE(saved.failure().path, path);
    QCOMPARE(saved.failure().reason, SystemReason::text(QStringLiteral("нет такого файла или папки"),
                                                        SystemReason::PathNotFound));
}

void TestWorkbook::readBackRefusesWhatIsNoWholeWorkbook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");    // what the file's size said
    QTest::addColumn<qint64>("good");    // bytes read before the disk fails
    QTest::addColumn<QString>("reason"); // empty: taken

    // One build serves the rows below, so their sizes and cuts are all measured on the same bytes.
    const QByteArray book = build(PricedTables::everyRow(117));
    const qint64 size = book.size();
    QTest::newRow("whole") << book << size << size << QString();
    // The device's reason, as the program puts the system's texts in Russian where it does.
    const QString failed = Platform::inRussian(QStringLiteral("Input/output error"));
    QTest::newRow("the read fails at once") << book << size << qint64(0) << failed;
    QTest::newRow("the read fails half-way") << book << size << size / 2 << failed;
    // The device gives its shortened data without a fault; only the count against the file's size,
    // 100 bytes less, can show the loss.
    QTest::newRow("fewer bytes than the file's size")
        << book.first(size - 100) << size << size << QStringLiteral("прочитано");
    QTest::newRow("an empty file")
        << QByteArray() << qint64(0) << qint64(1) << QStringLiteral("не целый архив ZIP");
    // Here the stated size is cut as well, so the count agrees and the refusal has to come from
    // the archive's form. A ZIP keeps its directory at the end, in the lost half.
    QTest::newRow("cut before the directory")
        << book.first(size / 2) << size / 2 << size << QStringLiteral("не целый архив ZIP");
    QByteArray hole = book;
    // The search starts at 4 to pass over the header at the very beginning. Four bytes replace
    // four, so the size still agrees.
    hole.replace(hole.indexOf("PK\x03\x04", 4), 4, "xxxx"); // a member's header gone
    QTest::newRow("a member overwritten")
        << hole << size << size << QStringLiteral("не целый архив ZIP");
    QTest::newRow("not a ZIP") << QByteArray(4096, 'a') << qint64(4096) << qint64(4096)
                               << QStringLiteral("не целый архив ZIP");
}

void TestWorkbook::readBackRefusesWhatIsNoWholeWorkbook()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(qint64, good);
    QFETCH(QString, reason);
    FailingDevice device(bytes, good);
    const Result<QByteArray> read = Workbook::readBack(device, size);
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
        QCOMPARE(read.value(), bytes);
        return;
    }
    QVERIFY(!read);
    QVERIFY2(read.failure().reason.contains(reason), qPrintable(read.failure().reason));
    // The reason has to name the temporary folder too, so the user knows which disk to look at.
    QVERIFY2(read.failure().reason.contains(QDir::toNativeSeparators(QDir::tempPath())),
             qPrintable(read.failure().reason));
}

void TestWorkbook::aFullTemporaryFolderIsNamedWithTheReason()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    // Declared outside the block so that the result outlives the limit; the checks below then run
    // without it.
    Result<QByteArray> built = QByteArray();
    {
        const FileSizeLimit diskFull(512);
        built = Workbook::build(PricedTables::calculated("defaults"), PriceList(), calculatedInputs());
    }
    QVERIFY(!built);
    const QString reason = built.failure().reason;
    QVERIFY2(reason.contains(QStringLiteral("в папке временных файлов «%1»")
                                 .arg(QDir::toNativeSeparators(QDir::tempPath()))),
             qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("файл слишком велик")), qPrintable(reason));
    // The library's own name for the error must not show through in the text meant for the user.
    QVERIFY2(!reason.contains(QStringLiteral("ZIP_ERRNO")), qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
