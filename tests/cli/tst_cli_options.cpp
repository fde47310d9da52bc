// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in-process: an option given twice, empty names, report
// paths in another case, and the help's columns.
#include "cli/command.h"
#include "clioutput.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Its messages as text, for the comparisons below.
struct Run
{
    int status;
    QByteArray out;
    // Decoded from UTF-8 for comparing with Russian text, while out stays raw bytes because file
    // formats and whole outputs are compared exactly.
    QString err;
};

Run runCli(const QStringList &arguments)
{
    // The command runs inside the test's own process, so process-wide state it changes outlives
    // the call; see cleanup().
    const CliOutput::InProcessRun run = CliOutput::runInProcess(arguments);
    return {run.status, run.out, QString::fromUtf8(run.err)};
}

// The lines of the help from `heading` up to the next empty line.
QStringList section(const QString &heading)
{
    const QStringList lines = Cli::helpText(NumberFormat::c()).split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(heading);
    // A missing heading yields one line that names it. The caller's check for more than three
    // lines then fails and prints that line.
    if (start < 0)
        return {QStringLiteral("<no section %1>").arg(heading)};
    QStringList found;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        found << lines[i];
    return found;
}

// Where the text of a line begins after `indent` spaces and a first word
// (the option, or the code) followed by at least two spaces; -1 for a line
// that is neither such an entry nor a continuation under `column`.
qsizetype descriptionColumn(const QString &line, qsizetype indent, qsizetype column)
{
    // Does not check the line's length, so both callers below compare the size first.
    const auto blanks = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (line[i] != QLatin1Char(' '))
                return false;
        }
        return true;
    };
    // A continuation line is blank up to the column and has its text exactly there. Text that
    // starts further right gives -1.
    if (line.size() > column && blanks(0, column))
        return line[column] != QLatin1Char(' ') ? column : -1;
    if (line.size() <= indent || !blanks(0, indent) || line[indent] == QLatin1Char(' '))
        return -1;
    // Single spaces inside the entry do not end it; the first pair does. For "  0  text" with
    // indent 2 the gap is at 3 and the text at 5.
    const qsizetype gap = line.indexOf(QStringLiteral("  "), indent);
    if (gap < 0)
        return -1;
    qsizetype text = gap;
    while (text < line.size() && line[text] == QLatin1Char(' '))
        ++text;
    // Nothing but trailing spaces after the entry means there is no description.
    return text < line.size() ? text : -1;
}

} // namespace

class TestCliOptions : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row. The default locale belongs to the whole
    // process, so one left by a --locale run would change how the next test reads and prints
    // numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void theLastOfARepeatedOptionCounts_data();
    void theLastOfARepeatedOptionCounts();
    void anEmptyPriceListNameIsABadCommandLine_data();
    void anEmptyPriceListNameIsABadCommandLine();
    void reportPathsThatDifferInCase();
    void helpKeepsItsColumns_data();
    void helpKeepsItsColumns();
};

void TestCliOptions::theLastOfARepeatedOptionCounts_data()
{
    QTest::addColumn<QStringList>("repeated");
    QTest::addColumn<QStringList>("once");
    QTest::newRow("area") << QStringList{"--area", "10", "--area", "20"}
                          << QStringList{"--area", "20"};
    QTest::newRow("panel, the second with =")
        << QStringList{"--panel", "2", "--panel=6"} << QStringList{"--panel", "6"};
    // The test itself puts --format tsv in front, so here the option is given three times and csv
    // still has to win.
    QTest::newRow("format") << QStringList{"--format", "table", "--format", "csv"}
                            << QStringList{"--format", "csv"};
    // The comma in 7,5 is a decimal one in ru_RU but not in en_US. The area stands before the
    // locale that counts, so values may be read only after the whole line has been scanned for the
    // locale.
    QTest::newRow("locale") << QStringList{"--locale", "en_US",    "--area",
                                           "7,5",      "--locale", "ru_RU"}
                            << QStringList{"--locale", "ru_RU", "--area", "7,5"};
}

void TestCliOptions::theLastOfARepeatedOptionCounts()
{
    QFETCH(QStringList, repeated);
    QFETCH(QStringList, once);
    const Run twice = runCli(QStringList{"--format", "tsv"} + repeated);
    const Run single = runCli(QStringList{"--format", "tsv"} + once);
    QCOMPARE(single.status, int(Cli::Success));
    QCOMPARE(twice.status, int(Cli::Success));
    QCOMPARE(twice.err, QString());
    QCOMPARE(twice.out, single.out);
    // Guards against a value that has no effect: if the output equalled that of a run without the
    // option, the comparison above would prove nothing. The format row is exempt.
    QVERIFY(twice.out != runCli({"--format", "tsv"}).out || repeated.contains("--format"));
}

void TestCliOptions::anEmptyPriceListNameIsABadCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("separate") << QStringList{"--prices", ""};
    QTest::newRow("with =") << QStringList{"--prices="};
    // The earlier name does not stand in for the empty one: the last value counts even when it is
    // empty.
    QTest::newRow("the last of two") << QStringList{"--prices", "prices.csv", "--prices", ""};
}

void TestCliOptions::anEmptyPriceListNameIsABadCommandLine()
{
    QFETCH(QStringList, arguments);
    const Run run = runCli(arguments);
    QCOMPARE(run.status, int(Cli::UsageError));
    QCOMPARE(run.out, QByteArray());
    // The whole error text is compared, so an extra warning would fail the test too.
    QCOMPARE(run.err, QStringLiteral("oblinor-cli: пустое имя списка цен (--prices)\n"
                                     "Справка: oblinor-cli --help\n"));
}

// Linux names two files by them; Windows one, which the second would replace.
void TestCliOptions::reportPathsThatDifferInCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names have no extension, so the kind of file has to follow from the option alone.
    const QString lower = dir.filePath(QStringLiteral("отчёт"));
    const QString upper = dir.filePath(QStringLiteral("ОТЧЁТ"));
    const Run run = runCli({"--format", "csv", "--xlsx", lower, "--dxf", upper});
#ifdef Q_OS_WIN
    QCOMPARE(run.status, int(Cli::UsageError));
    QVERIFY2(run.err.contains(QStringLiteral("--xlsx и --dxf указывают на один файл")),
             qPrintable(run.err));
    // Neither report may be written before the clash is found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
#else
    QCOMPARE(run.status, int(Cli::Success));
    QCOMPARE(run.err, QString());
    QFile book(lower);
    QFile dxf(upper);
    QVERIFY(book.open(QIODevice::ReadOnly));
    QVERIFY(dxf.open(QIODevice::ReadOnly));
    // An xlsx book is a ZIP archive and starts with its signature. Had both names led to one file,
    // one of these two checks would fail.
    QVERIFY(book.readAll().startsWith("PK\x03\x04"));
    QVERIFY(dxf.readAll().startsWith("  0\r\nSECTION"));
#endif
}

void TestCliOptions::helpKeepsItsColumns_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("indent"); // of the option or code
    QTest::addColumn<int>("column"); // of every description line
    QTest::newRow("inputs") << "Исходные данные:" << 2 << 24;
    QTest::newRow("output") << "Вывод:" << 2 << 24;
    // Columns count from 0: an indent of 2, a code of one character and two spaces put the text at
    // 5.
    QTest::newRow("exit statuses") << "Коды завершения:" << 2 << 5;
}

void TestCliOptions::helpKeepsItsColumns()
{
    QFETCH(QString, heading);
    QFETCH(int, indent);
    QFETCH(int, column);
    const QStringList lines = section(heading);
    QVERIFY2(lines.size() > 3, qPrintable(lines.join(u'\n')));
    int entries = 0;
    for (const QString &line : lines) {
        // This paragraph follows the codes without an empty line, so section() returns it too, and
        // it does not keep to the columns.
        if (heading == u"Коды завершения:" && line.startsWith(QStringLiteral("Сообщение")))
            break; // the closing paragraph
        QVERIFY2(descriptionColumn(line, indent, column) == column,
                 qPrintable(QStringLiteral("«%1» is not in the column %2").arg(line).arg(column)));
        // The size counts UTF-16 units, so a Cyrillic letter is one and not two as in UTF-8 bytes.
        QVERIFY2(line.size() <= 79, qPrintable(line));
        // Indexing is within bounds, since the check above found text at column, which lies beyond
        // indent. Continuation lines are blank here and are not counted.
        if (line[indent] != QLatin1Char(' '))
            ++entries;
    }
    // Keeps the test from passing on a section made up mostly of continuation lines.
    QVERIFY(entries >= 3);
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
