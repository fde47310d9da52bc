// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli where the disk, the temporary folder or the files given fail
// it: nothing the user had is lost, nothing partial passes for a result, and
// the status and message say what happened.
#include "clirun.h"

#include "common/files.h"
#include "io/inputfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace {

// Serves twice: as the bytes given on standard input, and as what that file must still hold after
// the run. Texts that will not encode end the whole test program, since no test could go on
// without them.
QByteArray inputFile()
{
    const Result<QByteArray> bytes = InputFile::encode({"56", "0.1", "2", "3", "5.5", "3"});
    if (!bytes)
        qFatal("fixture texts do not fit Windows-1251");
    return bytes.value();
}

// Fields are split by semicolons, so a decimal comma needs no quotes: "ДС;;;3,2" is a mark, an
// empty name, an empty unit and the price 3,2.
const QByteArray kPriceHeader = "Марка;Наименование;Ед. изм.;Цена, руб.\r\n";

#ifndef Q_OS_WIN
// oblinor-cli with the test shim preloaded, reads of files whose path ends
// with `suffix` failing with EIO.
QProcessEnvironment failingReads(const QString &suffix)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(OBLINOR_SYNC_SHIM));
    // AddressSanitizer stops a program when another library is loaded ahead of its runtime, as a
    // preloaded one is. The option turns that check off, and is appended so that settings already
    // in the environment stay.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS")
                                           + QStringLiteral(":verify_asan_link_order=0"));
    environment.insert("OBLINOR_READ_FAIL", suffix);
    return environment;
}
#endif

} // namespace

// Each test lays out its files, runs the program, then checks the exit status, both output streams
// and what is left on disk. The status tells the failures apart: 2 for a refused command line, 3
// for a list that cannot be read, 4 for one that is malformed, 6 for a report that cannot be
// written.
class TestCliReliability : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each data row as well as each plain test. Replacing the pointer destroys the
        // previous QTemporaryDir, which deletes its folder, so names such as link.txt are free
        // again for the next row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void aWorkbookThatCannotBeReadBackReplacesNothing();
    void aFullTemporaryFolderIsNamedWithTheReason();
    void aReportOntoStandardInputIsRefused_data();
    void aReportOntoStandardInputIsRefused();
    void aPriceListThatCannotBeReadIsUnreadable();
    void anUnquotedDecimalCommaRefusesTheList();
    void manyUnknownMarksGiveABoundedWarning();
    void aNameTooLongIsRefusedBeforeAnythingIsPrinted();
    void aRunEndedBySigtermLeavesNoTemporaryFile_data();
    void aRunEndedBySigtermLeavesNoTemporaryFile();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir; // one for each test
};

void TestCliReliability::aWorkbookThatCannotBeReadBackReplacesNothing()
{
#ifdef Q_OS_WIN
    QSKIP("no preloaded library on Windows to fail a read");
#else
    const QString old = path(QStringLiteral("old.xlsx"));
    const QByteArray kept = "the user's workbook, kept whole";
    Files::write(old, kept);
    // The suffix starts with a slash, so it matches a file named exactly workbook.xlsx and leaves
    // old.xlsx, the report's own target, out of the failure.
    const Run run = runCli({QStringLiteral("--xlsx"), old},
                           failingReads(QStringLiteral("/workbook.xlsx")));
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out, QByteArray()); // nothing printed
    QCOMPARE(Files::bytes(old), kept);
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("ошибка ввода-вывода")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("папки временных файлов")), qPrintable(message));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});
#endif
}

void TestCliReliability::aFullTemporaryFolderIsNamedWithTheReason()
{
#ifdef Q_OS_WIN
    QSKIP("Windows cannot limit the size of the files one process writes");
#else
    const QString temporary = path(QStringLiteral("temporary"));
    QVERIFY(QDir().mkpath(temporary));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt takes its temporary folder from TMPDIR on Unix. A folder of the test's own lets the
    // expected message name it exactly.
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    const QString book = path(QStringLiteral("book.xlsx"));
    // The library's files are the first to meet the limit; a pipe has none.
    const Run run = runCli({QStringLiteral("--xlsx"), book}, environment, {}, {}, [] {
        // Only the soft limit is lowered; the hard one is passed back as getrlimit gave it. A
        // write past 512 bytes raises SIGXFSZ, which by default ends the process. The write fails
        // with EFBIG only where that signal is ignored or handled, so status 6 below also shows
        // that the signal did not end the run.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFileInfo::exists(book));
    // One line, ours: none of the library's English ones.
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: не удаётся записать книгу XLSX «%1»: книгу Excel не удалось "
                            "составить в папке временных файлов «%2»: файл слишком велик\n")
                 .arg(book, temporary));
#endif
}

void TestCliReliability::aReportOntoStandardInputIsRefused_data()
{
    // The run is told only "-", so the refusal cannot come from comparing two paths on the command
    // line. The rows reach the file behind descriptor 0 by its name, by a symbolic link and by the
    // system's names for the descriptor.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target"); // relative to the folder, or absolute
    QTest::newRow("the same file") << "--dxf"
                                   << "h.txt";
#ifndef Q_OS_WIN // where QFile::link makes a shortcut, a file of its own
    QTest::newRow("a link to it") << "--pdf"
                                  << "link.txt";
    QTest::newRow("/dev/stdin") << "--xlsx"
                                << "/dev/stdin";
    QTest::newRow("/proc/self/fd/0") << "--dxf"
                                     << "/proc/self/fd/0";
    QTest::newRow("/dev/fd/0") << "--dxf"
                               << "/dev/fd/0";
#endif
}

void TestCliReliability::aReportOntoStandardInputIsRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, target);
    const QString input = path(QStringLiteral("h.txt"));
    Files::write(input, inputFile());
#ifndef Q_OS_WIN
    // Made for each row, though one row uses it. A failure here stops the test before a missing
    // link could be taken for an ordinary new report.
    QVERIFY(QFile::link(input, path(QStringLiteral("link.txt"))));
#endif
    const QString report = QDir::isAbsolutePath(target) ? target : path(target);
    const Run run = runCli({QStringLiteral("-"), option, report},
                           QProcessEnvironment::systemEnvironment(), {}, input);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    // Opening the report for writing would truncate the input, so the bytes are compared as well
    // as the status.
    QCOMPARE(Files::bytes(input), inputFile());
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("стандартный ввод: отчёт заменил бы его")),
             qPrintable(message));
}

void TestCliReliability::aPriceListThatCannotBeReadIsUnreadable()
{
#ifdef Q_OS_WIN
    QSKIP("no preloaded library on Windows to fail a read");
#else
    const QString prices = path(QStringLiteral("prices.csv"));
    // The list itself is well formed, so the failing read is the one thing wrong with it, and
    // status 3 is not confused with the 4 of a malformed list.
    Files::write(prices, kPriceHeader + "ДС;;;3,2\r\n");
    const Run run = runCli({QStringLiteral("--prices"), prices},
                           failingReads(QStringLiteral("/prices.csv")));
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: не удаётся прочитать список цен «%1»: ошибка ввода-вывода\n")
                 .arg(prices));
#endif
}

void TestCliReliability::anUnquotedDecimalCommaRefusesTheList()
{
    const QString prices = path(QStringLiteral("prices.csv"));
    // The header has four fields, as the quotes keep "Цена, руб." whole. The row splits into five,
    // because 151,21 becomes 151 and 21. Reading just the first four would quietly price the
    // bracket at 151.
    Files::write(prices, "Марка,Наименование,Ед. изм.,\"Цена, руб.\"\r\nККУ,Кронштейн,шт,151,21\r\n");
    const Run run = runCli({QStringLiteral("--prices"), prices});
    QCOMPARE(run.status, 4);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: список цен «%1»: строка 2: полей больше, чем в заголовке — "
                            "возможно, десятичная запятая без кавычек\n")
                 .arg(prices));
}

void TestCliReliability::manyUnknownMarksGiveABoundedWarning()
{
    // One known mark comes first, so the expected count of 20 000 shows that it is not counted
    // among the unknown ones.
    QByteArray list = kPriceHeader + "ДС;;;3,2\r\n";
    for (int i = 0; i < 20000; ++i)
        list += "Х-" + QByteArray::number(i) + ";;;1\r\n";
    const QString prices = path(QStringLiteral("supplier.csv"));
    Files::write(prices, list);
    const Run run = runCli(
        {QStringLiteral("--locale"), QStringLiteral("ru_RU"), QStringLiteral("--prices"), prices});
    // Unknown marks are a warning and not a failure. The message names the first ten in the list's
    // order, Х-0 to Х-9, and gives the rest only as a number, so its length does not grow with the
    // list.
    QCOMPARE(run.status, 0);
    QStringList named;
    for (int i = 0; i < 10; ++i)
        named << QStringLiteral("«Х-%1»").arg(i);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: в списке цен «%1» не найдено в каталоге 20 000 марок, "
                            "например: %2; их строки пропущены\n")
                 .arg(prices, named.join(QStringLiteral(", "))));
}

void TestCliReliability::aNameTooLongIsRefusedBeforeAnythingIsPrinted()
{
    // Too long by either measure in common use: 304 characters, or 604 bytes in UTF-8, where д
    // takes two, against the usual limit of 255 for one name.
    const QString name = QString(300, u'д') + QStringLiteral(".dxf");
    const QString report = path(name);
    const Run run = runCli({QStringLiteral("--dxf"), report});
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out, QByteArray());
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("слишком длинное имя файла")), qPrintable(message));
    // No file stood at this path, so the message must not say that an old one was left as it was.
    QVERIFY2(!message.contains(QStringLiteral("остался прежним")), qPrintable(message));
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // seen.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestCliReliability::aRunEndedBySigtermLeavesNoTemporaryFile_data()
{
    // Each shim entry is a NAME=value pair that the test puts into the program's environment.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("shim"); // what makes the signal come, and when
    // On a file system without unnamed files, while the report's file is synced.
    QTest::newRow("beside the report")
        << "--dxf" << QStringList{"OBLINOR_NO_TMPFILE=1", "OBLINOR_SYNC_SIGNAL=1"};
    QTest::newRow("beside the report, unnamed") << "--pdf" << QStringList{"OBLINOR_SYNC_SIGNAL=1"};
    // While the finished workbook is read back from the library's folder.
    QTest::newRow("the workbook's folder")
        << "--xlsx" << QStringList{"OBLINOR_READ_FAIL=/workbook.xlsx", "OBLINOR_READ_SIGNAL=1"};
}

void TestCliReliability::aRunEndedBySigtermLeavesNoTemporaryFile()
{
#ifdef Q_OS_WIN
    QSKIP("no signals to end a run with on Windows, nor a preloaded library");
#else
    QFETCH(QString, option);
    QFETCH(QStringList, shim);
    // The report and the temporary files get separate folders, so a leftover shows which of the
    // two places was not cleaned.
    const QString reports = path(QStringLiteral("reports"));
    const QString temporary = path(QStringLiteral("temporary"));
    QVERIFY(QDir().mkpath(reports));
    QVERIFY(QDir().mkpath(temporary));
    const QString report = QDir(reports).filePath(QStringLiteral("old.report"));
    Files::write(report, "kept");
    // Taken for the preloaded library and the sanitizer option only. The read setting is removed
    // at once and comes back just in the row that lists it.
    QProcessEnvironment environment = failingReads(QString());
    environment.remove(QStringLiteral("OBLINOR_READ_FAIL"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    // Else Qt makes its runtime folder in TMPDIR, which is not the run's to clean.
    const QString runtime = path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // Qt accepts a runtime folder only with mode 0700, while mkpath leaves what the umask allows,
    // often 0755.
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Splits at the first equals sign: OBLINOR_READ_FAIL=/workbook.xlsx gives the name and
    // /workbook.xlsx. Any later equals sign stays in the value.
    for (const QString &setting : shim)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OBLINOR_CLI_PATH), {option, report});
    // False if the program never started or still runs after 30 seconds; QProcess then kills it as
    // it goes out of scope.
    QVERIFY(process.waitForFinished(30000));
    // On Unix CrashExit means that a signal ended the process. A handler that cleaned up and then
    // called exit would give NormalExit and fail here.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit); // ended by the signal, as it asked
    QCOMPARE(Files::bytes(report), QByteArray("kept"));
    // Folders, hidden entries and special files all count as leftovers, since the library works in
    // a folder of its own. Without NoDotAndDotDot the entries "." and ".." would be in both lists.
    const auto names = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot);
    };
    QCOMPARE(names(reports), QStringList{QStringLiteral("old.report")});
    QCOMPARE(names(temporary), QStringList());
#endif
}

// Starts a QCoreApplication, so no display is needed. The class is defined in this source file, so
// its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCliReliability)
#include "tst_cli_reliability.moc"
