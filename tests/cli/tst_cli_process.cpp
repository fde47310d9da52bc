// SPDX-License-Identifier: GPL-3.0-or-later
// The built oblinor-cli as a user or a script runs it: exit statuses, the
// bytes on standard output and standard error, the files it leaves.
#include "clioutput.h"
#include "clirun.h"

#include "common/fifo.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/poppler.h"
#include "common/systemreason.h"
#include "io/inputfile.h"
#include "report/messages.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/clock.h"
#include "spec/version.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace CliOutput;
using namespace Qt::StringLiterals;

namespace {

#ifndef Q_OS_WIN // neither a preloaded library nor arguments as bytes there
// oblinor-cli with the sync shim preloaded: its syncs are noted, and those
// of one kind ("data" or "folder") fail; `mkdir` names a folder the shim
// makes in a report's place right after the first report is replaced.
QProcessEnvironment withSyncShim(const QByteArray &failing = {}, const QString &mkdir = {})
{
    // The child starts from a copy of this process's environment, so what the test runner was
    // given still reaches the program. Only the returned copy is changed; the test process itself
    // never loads the shim.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces any LD_PRELOAD that was inherited, so the shim is the one library preloaded into
    // the program.
    environment.insert("LD_PRELOAD", QStringLiteral(OBLINOR_SYNC_SHIM));
    // A sanitizer build's runtime would refuse to come after the shim.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS")
                                           + QStringLiteral(":verify_asan_link_order=0"));
    // With both arguments left empty the shim is still loaded, but neither variable is set here. A
    // test can so ask for a failing sync, for a folder, or for both independently of each other.
    if (!failing.isEmpty())
        environment.insert("OBLINOR_SYNC_FAIL", QString::fromLatin1(failing));
    if (!mkdir.isEmpty())
        environment.insert("OBLINOR_SYNC_MKDIR", mkdir);
    return environment;
}

// Through the shell, for arguments that are bytes rather than text: each of
// `arguments` goes through printf, so \\ooo gives any byte.
Run runCliWithBytes(const QStringList &arguments)
{
    // For two arguments the finished script is: a1=$(printf "x$1"); a1=${a1#x}; a2=$(printf
    // "x$2"); a2=${a2#x}; exec "$0" "$a1" "$a2". The arguments reach printf as its format, so a
    // percent sign in one would be read as a conversion, and the command substitution drops line
    // ends at the end of a value.
    QString script;
    // exec puts the program in the shell's place, so the exit code read below is the program's
    // own. $0 is the program's path because sh -c takes the first word after the script as $0.
    QString call = QStringLiteral("exec \"$0\"");
    for (qsizetype i = 1; i <= arguments.size(); ++i) {
        // The x keeps printf from taking a leading dash for an option of its own.
        script += QStringLiteral("a%1=$(printf \"x$%1\"); a%1=${a%1#x}; ").arg(i);
        // The quotes keep a value with spaces, or an empty one, as exactly one argument of the
        // program.
        call += QStringLiteral(" \"$a%1\"").arg(i);
    }
    script += call;
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), script, QStringLiteral(OBLINOR_CLI_PATH)} + arguments);
    // After 30 seconds, or when the process ended by a signal, the caller gets a default Run with
    // no output read into it. The QProcess destructor then kills a shell that is still running.
    Run run;
    if (!shell.waitForFinished(30000) || shell.exitStatus() != QProcess::NormalExit)
        return run;
    return {shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
}
#endif

// The twelve lines as the program's Save writes them.
QByteArray savedFile(const InputFields::Texts &texts)
{
    // A text that cannot be encoded is a mistake in the test's own fixture, so it aborts the whole
    // test program instead of failing one row with a misleading message.
    const Result<QByteArray> bytes = InputFile::encode(texts);
    if (!bytes)
        qFatal("fixture texts do not fit Windows-1251");
    return bytes.value();
}

// The numbers are written in Formats::current(), so a test that needs a certain decimal point sets
// the default locale before it calls this.
InputFields::Texts inputTexts(const QList<double> &inputs)
{
    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = NumberToText(inputs[i], Formats::current());
    return texts;
}

const InputFields::Texts kSavedWithComma = {"56", "0,1", "2", "3", "5,5", "3"};

// Calculates in this process, without the command line, to give the expected side of the drawing
// and PDF comparisons. The quantities are texts in Formats::current(), so the default locale has
// to be the one the program is run with.
SpecTable calculatedTable(const QList<double> &inputs)
{
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    SpecTable table;
    table.setUp();
    if (!CalculateQuantities(input, table, Formats::current()))
        qFatal("fixture inputs do not calculate");
    return table;
}

// True if the bytes decode as UTF-8 without an error. The program's messages are checked with this
// before fromUtf8, which would replace broken bytes silently and let a later text comparison fail
// for an unclear reason.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder's call operator returns a lazy object, and the bytes are decoded when that is
    // turned into a QString. Without this variable nothing would be decoded and hasError() would
    // have nothing to report.
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and its partner then runs once for each row and takes the values by column name with
// QFETCH. The tests share one temporary folder, so a file left by one is seen by those after it
// unless cleanup() or the test removes it.
class TestCliProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Has to stay ahead of the tests that leave reports behind, such as kept.dxf and kept.pdf: it
    // lists *.dxf* and *.pdf* in the whole shared folder and expects to find none.
    void badInputGetsItsMessageAndStatus_data();
    void badInputGetsItsMessageAndStatus();
    void unwritableDrawingLeavesTheOldFile();
    void refusedStandardOutputIsAFailure();
    void closedStandardStreams_data();
    void closedStandardStreams();
    void moreThanTwelveLinesAreReadAsOpenDoes();
    void fileToCsvRoundTrip_data();
    void fileToCsvRoundTrip();
    void optionsOverrideOnlyTheirOwnFileValues();
    void drawingIsTheProgramsReport_data();
    void drawingIsTheProgramsReport();
    void drawingNeedsNoDisplay();
    void pdfIsTheProgramsPage_data();
    void pdfIsTheProgramsPage();
    void textFormatsNeedNoDisplayAtAll();
    void pdfWithoutItsModuleIsRefusedAndTextNeedsNone();
    void emptyPlatformVariableStillPaintsOffscreen();
    void defaultLocaleIsTheUsers_data();
    void defaultLocaleIsTheUsers();
    void versionAndHelp();
    void refusedCommandLineTouchesNoFile_data();
    void refusedCommandLineTouchesNoFile();
    void failedSyncs_data();
    void failedSyncs();
    void failedReplaceNamesWhatWasReplaced_data();
    void failedReplaceNamesWhatWasReplaced();
    void reportHeldOpenByAnotherProgramIsSaidWithAHint();
    void tableFitsTheTerminalItIsShownIn();
    void namesOutsideTheSystemsEncodingAreRefused_data();
    void namesOutsideTheSystemsEncodingAreRefused();
    void fileSizeLimitGivesTheStatusNotASignal_data();
    void fileSizeLimitGivesTheStatusNotASignal();
    void dashReadsStandardInput();
    void theOtherDecimalPointIsNamedWithTheLocaleThatReadsIt_data();
    void theOtherDecimalPointIsNamedWithTheLocaleThatReadsIt();
    void explainPrintsHowEachQuantityWasReached_data();
    void explainPrintsHowEachQuantityWasReached();
    void explainTellsWhyTheCalculationFailed();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The program's own report, exported to the desktop folder of a home it is given.
    QByteArray programReport(const SpecTable &table);

    // One folder for the whole run, removed with its contents when the test object is destroyed.
    // Only three names are deleted between the rows; printed.txt, for example, stays, which is why
    // tests that use it remove it first.
    QTemporaryDir m_dir;
    bool m_fifo = false; // fifo.txt is there
};

// Runs once before the other slots. If a check fails here, Qt Test does not run the tests at all.
void TestCliProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Read, it would block for ever; written, it would be replaced by a file.
    m_fifo = makeFifo(path("fifo.txt"));
    // Where the platform has FIFOs in folders, failing to make one is an error. Elsewhere m_fifo
    // stays false and the rows that need one are skipped.
    QVERIFY(m_fifo || !FifosInFolders);
    QVERIFY(QFileInfo(QStringLiteral(OBLINOR_CLI_PATH)).isExecutable());
}

// Runs after each test function and after each data row. Tests check that a failed run left no
// out.dxf or out.pdf, and a file of the row before would make that check fail for the wrong
// reason.
void TestCliProcess::cleanup()
{
    // Several tests set the default locale to the one they give the program. Going back to C here
    // lets a test that sets none compare with a run under --locale C.
    QLocale::setDefault(QLocale::c());
    QFile::remove(path("house.txt"));
    QFile::remove(path("out.dxf"));
    QFile::remove(path("out.pdf"));
}

// Gives the bytes of the report that the program's own export writes, as the expected side for
// --dxf. The environment of this process is changed for the time of the export and then put back,
// so nothing else may depend on HOMEDRIVE or HOMEPATH meanwhile.
QByteArray TestCliProcess::programReport(const SpecTable &table)
{
    const QString home = path("home");
    // The export writes into the desktop folder, so the folder has to be there first. mkpath also
    // succeeds when it exists already, which it does from the second call on.
    QDir().mkpath(home + QStringLiteral("/Рабочий стол"));
    // The home through HOMEPATH, which every system's program reads.
    const std::optional<QByteArray> savedDrive = qEnvironmentVariableIsSet("HOMEDRIVE")
                                                     ? std::optional(qgetenv("HOMEDRIVE"))
                                                     : std::nullopt;
    const std::optional<QByteArray> savedPath = qEnvironmentVariableIsSet("HOMEPATH")
                                                    ? std::optional(qgetenv("HOMEPATH"))
                                                    : std::nullopt;
    // HOMEPATH below is a whole path of its own, so a drive set in the environment must not be
    // combined with it.
    qunsetenv("HOMEDRIVE");
    qputenv("HOMEPATH", QFile::encodeName(home));
    FormDXF canvas;
    const std::optional<Notice> notice = Report::drawingNotice(exportSpecificationReport(canvas, table));
    // The path is asked for and the file read while HOMEPATH still names the temporary home. After
    // the restore below, reportPath() would no longer be asked under the same environment as the
    // export.
    const QByteArray bytes = Files::bytes(reportPath());
    const bool written = QFile::exists(reportPath());
    // An unset variable and an empty one are different states, which is why the old values are
    // kept as optionals: no value means the variable is removed again and not set to an empty
    // string.
    const auto restore = [](const char *name, const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    restore("HOMEDRIVE", savedDrive);
    restore("HOMEPATH", savedPath);
    // A warning and not a failed check, because a function that returns a value cannot use
    // QVERIFY, which expands to a plain return. The notice's text in the log tells why the
    // comparison in the calling test fails.
    if (!notice || notice->icon != Notice::Icon::Information || !written)
        qWarning() << "the program's export failed:" << (notice ? notice->text : QString());
    return bytes;
}

void TestCliProcess::badInputGetsItsMessageAndStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("house"); // written to house.txt unless null
    // The status tells which step failed, as the rows show: 2 for the command line, 3 for an input
    // file that cannot be opened or read, 4 for its contents, 5 for the calculation and 6 for a
    // report that cannot be written.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // all of these in the message

    const QString house = path("house.txt");
    const QString outDxf = path("out.dxf");
    const QByteArray saved = savedFile(kSavedWithComma);

    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray() << 2
                                    << QStringList{"неизвестный параметр «--bogus»", "--help"};
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << QByteArray() << 2 << QStringList{"неизвестный параметр «-x»"};
    QTest::newRow("option without its value")
        << QStringList{"--format", "csv", "--area"} << QByteArray() << 2
        << QStringList{"у параметра --area нет значения"};
    QTest::newRow("switch given a value") << QStringList{"--version=2"} << QByteArray() << 2
                                          << QStringList{"--version не принимает значения"};
    // --dxf is given although the run must fail earlier: the checks for a missing out.dxf then
    // show that the refusal came before a drawing was put in place.
    QTest::newRow("option value not a number")
        << QStringList{"--panel", "abc", "--dxf", outDxf} << QByteArray() << 2
        << QStringList{"--panel", "«abc» не является числом"};
    QTest::newRow("comma value in a full-stop locale")
        << QStringList{"--locale", "en_US", "--insulation", "0,1"} << QByteArray() << 2
        << QStringList{"--insulation", "«0,1»", "Десятичный разделитель — точка: 0.1"};
    QTest::newRow("unknown format") << QStringList{"--format", "xml"} << QByteArray() << 2
                                    << QStringList{"неизвестный формат «xml»"};
    QTest::newRow("unknown locale")
        << QStringList{"--locale", "nonsense"} << QByteArray() << 2 << QStringList{"«nonsense»"};
    // The message has to name the second file, the one too many. The first exists and is well
    // formed, so nothing else in the command line can be the cause.
    QTest::newRow("two input files") << QStringList{house, path("other.txt")} << saved << 2
                                     << QStringList{QStringLiteral("«%1»").arg(path("other.txt"))};

    const QString missing = path("missing.txt");
    // The system's reasons in Russian, as every message around them is.
    QTest::newRow("missing file")
        << QStringList{missing, "--dxf", outDxf} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»: %2")
                           .arg(missing, SystemReason::text(QStringLiteral("нет такого файла или папки"),
                                                            SystemReason::FileNotFound))};
    QTest::newRow("folder for a file")
        << QStringList{m_dir.path()} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»: %2")
                           .arg(m_dir.path(),
                                SystemReason::text(QStringLiteral("открываемый файл является каталогом"),
                                                   SystemReason::AccessDenied))};

    QTest::newRow("eleven lines") << QStringList{"--locale", "ru_RU", house}
                                  << saved.left(saved.lastIndexOf("\r\n", saved.size() - 3) + 2) << 4
                                  << QStringList{house, "должно быть 12 строк", "в нём 11 строк"};
    // QByteArray("") is empty but not null, so an empty house.txt is written. With QByteArray()
    // there would be no file, and the status would be 3 and not 4.
    QTest::newRow("empty file") << QStringList{"--locale", "ru_RU", house} << QByteArray("") << 4
                                << QStringList{"должно быть 12 строк", "в нём 0 строк"};
    // The rows with 0, 1, 2, 5 and 11 lines go through the Russian plural forms: 1 строка, 2
    // строки, 5 строк. They also mix the line ends: "a\r\nb" has no line end after its last line
    // and still counts as two, and bare \n separates lines too.
    QTest::newRow("one line") << QStringList{house} << QByteArray("a\r\n") << 4
                              << QStringList{"в нём 1 строка"};
    QTest::newRow("two lines") << QStringList{house} << QByteArray("a\r\nb") << 4
                               << QStringList{"в нём 2 строки"};
    QTest::newRow("five lines") << QStringList{house} << QByteArray("a\nb\nc\nd\ne\n") << 4
                                << QStringList{"в нём 5 строк"};
    // Chopping 3 bytes takes off the last value and its line end, "3\r\n". The 32768 digits put
    // there are one more than the 32767 a line may hold.
    QTest::newRow("a line over the limit")
        << QStringList{house} << saved.chopped(3) + QByteArray(InputFile::MaxLineLength + 1, '3')
        << 4 << QStringList{house, "строка 12", "длиннее 32767"};
    // The added line ends alone are 1048576 bytes, so the file is over the limit by the size of
    // the saved text. The size has to be what is refused, although the first twelve lines are
    // good.
    QTest::newRow("over the size limit")
        << QStringList{house} << saved + QByteArray(InputFile::MaxFileSize, '\n') << 4
        << QStringList{house, "больше 1048576 байт"};
    const QString fifo = path("fifo.txt");
    QTest::newRow("FIFO for a file")
        << QStringList{fifo, "--dxf", outDxf} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
    // The same FIFO gives status 6 here and 3 in the row above: the status follows the part the
    // file plays, a report to write or an input to read.
    QTest::newRow("drawing onto a FIFO")
        << QStringList{"--dxf", fifo} << QByteArray() << 6
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
    QTest::newRow("saved with commas, read with full stops")
        << QStringList{"--locale", "en_US", house, "--dxf", outDxf} << saved << 4
        << QStringList{house, "строка 4", Catalogue::inputCaption(1), "«0,1» не является числом"};
    // \x01 and the tab are two control characters of one argument; the message has to show them as
    // the texts \x01 and \x09. Raw, they could change the state of the terminal that prints the
    // message.
    QTest::newRow("control characters in an argument")
        << QStringList{house, "x\x01\ty", "--format", "x\x1b[31m"} << saved << 2
        << QStringList{"«x\\x01\\x09y»"};
    QTest::newRow("control characters in a format name")
        << QStringList{"--format", "x\x1b[31m"} << QByteArray() << 2 << QStringList{"«x\\x1b[31m»"};
    // On Linux /proc/self/mem can be opened, but a read at its start fails because nothing is
    // mapped at address 0. This gives an error from reading, where the rows above get theirs from
    // opening.
    QTest::newRow("read error") << QStringList{"/proc/self/mem"} << QByteArray() << 3
                                << QStringList{"«/proc/self/mem»: ошибка ввода-вывода"};
    QByteArray controls = saved;
    controls.replace("\r\n3\r\n", QByteArray("\r\n3\x01\x00\x1f\x7f\r\n", 9));
    QTest::newRow("control characters in a value")
        << QStringList{"--locale", "ru_RU", house} << controls << 4
        << QStringList{"строка 8", "«3\\x01\\x00\\x1f\\x7f»"};
    InputFields::Texts wordy = kSavedWithComma;
    wordy[5] = QStringLiteral("три");
    QTest::newRow("last value a word") << QStringList{"--locale", "ru_RU", house}
                                       << savedFile(wordy) << 4 << QStringList{"строка 12", "«три»"};

    // A height of 0 is a good number, so the command line is accepted and the failure comes from
    // the calculation: status 5 and not 2.
    QTest::newRow("calculation fails")
        << QStringList{"--height", "0", "--dxf", outDxf} << QByteArray() << 5
        << QStringList{"Ошибка в исходных данных!"};
    QTest::newRow("calculation fails, PDF asked")
        << QStringList{"--height", "0", "--pdf", path("out.pdf")} << QByteArray() << 5
        << QStringList{"Ошибка в исходных данных!"};

    // The missing folder gets the same Russian words as the missing file above but another code,
    // PathNotFound, because Windows has separate errors for the two.
    const QString noFolder = path("no such folder/out.dxf");
    QTest::newRow("drawing in a missing folder")
        << QStringList{"--dxf", noFolder} << QByteArray() << 6
        << QStringList{
               QStringLiteral("«%1»: %2")
                   .arg(noFolder, SystemReason::text(QStringLiteral("нет такого файла или папки"),
                                                     SystemReason::PathNotFound))};
    // The drawing is good, the page is not: neither replaces a file.
    const QString noFolderPdf = path("no such folder/out.pdf");
    QTest::newRow("PDF in a missing folder")
        << QStringList{"--dxf", outDxf, "--pdf", noFolderPdf} << QByteArray() << 6
        << QStringList{"PDF", QStringLiteral("«%1»: %2")
                                  .arg(noFolderPdf,
                                       SystemReason::text(QStringLiteral("нет такого файла или папки"),
                                                          SystemReason::PathNotFound))};
    // A page is refused for the same reason as a drawing: replacing the FIFO by an ordinary file
    // would take it away from the programs that use it.
    QTest::newRow("PDF onto a FIFO")
        << QStringList{"--pdf", fifo} << QByteArray() << 6
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
}

// Each row must fail the same way: its status, nothing on standard output, one message on standard
// error that begins with the program's name and holds no raw control characters, and no report or
// temporary file left behind.
void TestCliProcess::badInputGetsItsMessageAndStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, house);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    if (!m_fifo && arguments.contains(path("fifo.txt")))
        SKIP_UNLESS_FIFO();
#ifdef Q_OS_WIN
    if (arguments.contains(QStringLiteral("/proc/self/mem")))
        QSKIP("/proc/self/mem, whose reads fail, is Linux's; Windows has no such file");
#endif
    // A row with null bytes runs without house.txt, since cleanup() has removed the one of the row
    // before.
    if (!house.isNull())
        Files::write(path("house.txt"), house);

    const Run run = runCli(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(isUtf8(run.err));
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.startsWith(QStringLiteral("oblinor-cli: ")) && message.endsWith(u'\n'),
             qPrintable(message));
    for (const QChar c : message) {
        QVERIFY2(c == u'\n' || c.category() != QChar::Other_Control,
                 qPrintable(QStringLiteral("a raw U+%1 in: %2")
                                .arg(int(c.unicode()), 4, 16, QLatin1Char('0'))
                                .arg(message)));
    }
    for (const QString &part : said)
        QVERIFY2(message.contains(part), qPrintable(message + QStringLiteral(" lacks ") + part));
    QVERIFY2(!QFile::exists(path("out.dxf")), "a failed run wrote a drawing");
    QVERIFY2(!QFile::exists(path("out.pdf")), "a failed run wrote a PDF");
    // isFile() is false for a FIFO, so existing without being a file means that it is still the
    // FIFO and no report was put in its place.
    QFileInfo fifo(path("fifo.txt"));
    QVERIFY2(!m_fifo || (fifo.exists() && !fifo.isFile()), "the FIFO was replaced");
    // The patterns end in * to catch temporary files written beside a report under a longer name.
    // QDir::System is needed to list a FIFO, and Hidden to list names that begin with a dot.
    QCOMPARE(QDir(m_dir.path())
                 .entryList({"*.dxf*", "*.pdf*", "fifo*"},
                            QDir::AllEntries | QDir::Hidden | QDir::System),
             m_fifo ? QStringList{"fifo.txt"} : QStringList());
}

void TestCliProcess::unwritableDrawingLeavesTheOldFile()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    // Known contents, shorter than the limit below, so that a drawing which was truncated, half
    // written or replaced can be told from one that was left alone.
    const QByteArray old = "the drawing of an earlier run\r\n";
    Files::write(path("out.dxf"), old);
    Run run;
    {
        // A report is several kilobytes: the disk fills up in the middle of it.
        FileSizeLimit limit(1024);
        // The limit is in force for this run alone. It ends with the block, before the checks, so
        // the test's own files and log are not cut off by it.
        run = runCli({"--format", "csv", "--dxf", path("out.dxf")});
    }
    QCOMPARE(run.status, 6);
    // CSV was asked for and would have fitted, but a run whose drawing cannot be written prints no
    // table: a script must not take the output for a complete result.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("не удаётся записать чертёж"), run.err.constData());
    QCOMPARE(Files::bytes(path("out.dxf")), old);
    QCOMPARE(QDir(m_dir.path()).entryList({"out.dxf*"}, QDir::Files | QDir::Hidden),
             QStringList{"out.dxf"});
}

void TestCliProcess::refusedStandardOutputIsAFailure()
{
    // /dev/full accepts the open and fails each write with "no space left on device". This shows
    // that the result of writing is checked, not just that of opening.
    const Run run = runCli({"--format", "json"}, QProcessEnvironment::systemEnvironment(),
                           QStringLiteral("/dev/full"));
    QCOMPARE(run.status, 7);
    QVERIFY2(run.err.startsWith("oblinor-cli: не удаётся вывести результат"), run.err.constData());
}

void TestCliProcess::closedStandardStreams_data()
{
    // Pasted unquoted into the shell's command line, so a row can use any redirection the shell
    // knows; $OUT in it stands for printed.txt.
    QTest::addColumn<QString>("redirections"); // for the shell
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<int>("status");
    QTest::newRow("standard output closed") << ">&-" << false << 7;
    // Qt opens files of its own for the drawing (fonts): none may become
    // standard output and receive the table.
    QTest::newRow("standard output closed, with a drawing") << ">&-" << true << 7;
    QTest::newRow("standard output full, with a drawing") << ">/dev/full" << true << 7;
    // The output is still wanted here, so the run succeeds. With descriptors 0 and 2 closed, files
    // the program opens would get these numbers, since open() returns the lowest free one. The
    // drawing is asked for to make it open some.
    QTest::newRow("standard input and error closed") << "<&- 2>&- >\"$OUT\"" << true << 0;
}

void TestCliProcess::closedStandardStreams()
{
    QFETCH(QString, redirections);
    QFETCH(bool, drawing);
    QFETCH(int, status);
    const QString printed = path("printed.txt");
    // cleanup() does not remove this file, and an older run's table would pass for the output of
    // this one.
    QFile::remove(printed);
    QStringList arguments{"--format", "csv"};
    if (drawing)
        arguments << "--dxf" << path("out.dxf");

    QProcess shell;
#ifdef Q_OS_WIN
    // No shell: the program starts with an invalid handle for each stream the
    // row closes, which its C library sees as a closed stream (Wine would give
    // a null handle the parent's own).
    if (redirections.contains(QStringLiteral("/dev/full")))
        QSKIP("Windows has no device that is always full");
    const bool outputClosed = redirections.startsWith(QStringLiteral(">&-"));
    const bool inputAndErrorClosed = redirections.contains(QStringLiteral("<&-"));
    if (!outputClosed)
        shell.setStandardOutputFile(printed);
    // The modifier runs just before the process is created. STARTF_USESTDHANDLES makes Windows
    // take the three handles from the startup information, where the closed streams are then
    // overwritten.
    shell.setCreateProcessArgumentsModifier([=](QProcess::CreateProcessArguments *created) {
        created->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
        if (outputClosed)
            created->startupInfo->hStdOutput = INVALID_HANDLE_VALUE;
        if (inputAndErrorClosed) {
            created->startupInfo->hStdInput = INVALID_HANDLE_VALUE;
            created->startupInfo->hStdError = INVALID_HANDLE_VALUE;
        }
    });
    shell.start(QStringLiteral(OBLINOR_CLI_PATH), arguments);
#else
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The path goes in through the environment and is expanded inside quotes, so it needs no
    // escaping in the script whatever characters the temporary folder's name holds.
    environment.insert("OUT", printed);
    shell.setProcessEnvironment(environment);
    // "$@" passes the arguments on unchanged, and exec leaves the program itself with the
    // redirected streams and its own exit status.
    shell.start("/bin/sh", QStringList{"-c", QStringLiteral("exec \"$0\" \"$@\" %1").arg(redirections),
                                       QStringLiteral(OBLINOR_CLI_PATH)}
                               + arguments);
#endif
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), status);
    const QByteArray err = shell.readAllStandardError();
    if (status == 0) {
        // Standard error is closed in this row, so nothing could be said there. What shows success
        // is the same table as an ordinary run prints.
        QCOMPARE(Files::bytes(printed), runCli({"--format", "csv"}).out);
        QVERIFY(!drawing || Files::bytes(path("out.dxf")).startsWith("  0\r\nSECTION"));
        return;
    }
    // Standard error stays open in the rows that fail, so the reason can still be read there.
    QVERIFY2(err.startsWith("oblinor-cli: не удаётся вывести результат"), err.constData());
    // Nothing is written unless the table could be.
    QVERIFY(!QFile::exists(path("out.dxf")));
    QCOMPARE(QDir(m_dir.path()).entryList({"out.dxf*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Lines after the twelfth are left out of the calculation and mentioned in a warning: the status
// stays 0, and standard output holds nothing but the table.
void TestCliProcess::moreThanTwelveLinesAreReadAsOpenDoes()
{
    const QByteArray saved = savedFile(kSavedWithComma);
    Files::write(path("house.txt"), saved);
    const Run twelve = runCli({"--locale", "ru_RU", "--format", "csv", path("house.txt")});
    QCOMPARE(twelve.status, 0);
    // The file of exactly twelve lines must give no warning, otherwise the warning expected below
    // would not show that the extra lines caused it.
    QCOMPARE(twelve.err, QByteArray());

    Files::write(path("house.txt"), saved + "13\r\nи ещё\r\n");
    const Run more = runCli({"--locale", "ru_RU", "--format", "csv", path("house.txt")});
    QCOMPARE(more.status, 0);
    QCOMPARE(more.out, twelve.out);
    const QString warning = QString::fromUtf8(more.err);
    QVERIFY2(warning.startsWith(QStringLiteral("oblinor-cli: ")) && warning.endsWith(u'\n'),
             qPrintable(warning));
    QVERIFY2(warning.contains(path("house.txt")) && warning.contains(QStringLiteral("больше 12 строк"))
                 && warning.contains(QStringLiteral("первые 12")),
             qPrintable(warning));
}

void TestCliProcess::fileToCsvRoundTrip_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("tag");
    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : casesThat(true))
            QTest::addRow("%s %s", localeName, c.tag)
                << QString::fromLatin1(localeName) << QString::fromLatin1(c.tag);
    }
}

// The inputs go out as a saved file in one locale, come back through the program under --locale
// with the same name, and the printed table is compared with the expected rows of the case.
void TestCliProcess::fileToCsvRoundTrip()
{
    QFETCH(QString, localeName);
    QFETCH(QString, tag);
    // The pointer from qPrintable lives until the end of this statement, so it may be used in the
    // call but not kept in a variable.
    const CalculationCases::Case c = caseTagged(qPrintable(tag));
    // Set before the file is written: the texts in it follow this process's locale and must use
    // the decimal point the program is told to read.
    QLocale::setDefault(QLocale(localeName));
    Files::write(path("house.txt"), savedFile(inputTexts(c.inputs)));

    const Run run = runCli({path("house.txt"), "--locale", localeName, "--format", "csv"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    std::optional<Rows> rows = parseCsv(QString::fromUtf8(run.out));
    QVERIFY2(rows, run.out.constData());
    // takeFirst also removes the header, so that what is left can be compared with the expected
    // rows as a whole.
    QCOMPARE(rows->takeFirst(), header());
    QCOMPARE(*rows, expectedRows(c));
}

void TestCliProcess::optionsOverrideOnlyTheirOwnFileValues()
{
    // The file's area and panel length would fail the calculation; its
    // corner count differs from the default and must be kept.
    QLocale::setDefault(QLocale("ru_RU"));
    const CalculationCases::Case c = caseTagged("corner count keeps its fraction");
    QList<double> inFile = c.inputs;
    // 0 at index 0 and index 5 has to be replaced by --area and --panel below. If either option
    // were ignored, the run would fail, and if the options replaced the whole file, the corner
    // count would fall back to its default.
    inFile[0] = 0;
    inFile[5] = 0;
    Files::write(path("house.txt"), savedFile(inputTexts(inFile)));

    // One option stands before the file name and one after it, so the test also shows that their
    // order does not matter.
    const Run run = runCli({"--locale", "ru_RU", "--format", "csv", "--area",
                            NumberToText(c.inputs[0], Formats::ru()), path("house.txt"), "--panel",
                            NumberToText(c.inputs[5], Formats::ru())});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    std::optional<Rows> rows = parseCsv(QString::fromUtf8(run.out));
    QVERIFY(rows);
    QCOMPARE(rows->takeFirst(), header());
    QCOMPARE(*rows, expectedRows(c));
}

void TestCliProcess::drawingIsTheProgramsReport_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("tag");
    // Comma quantities and exponents change the centred texts' widths.
    QTest::newRow("en_US defaults") << "en_US"
                                    << "defaults";
    QTest::newRow("ru_RU defaults") << "ru_RU"
                                    << "defaults";
    QTest::newRow("ru_RU panel length 2.5") << "ru_RU"
                                            << "panel length 2.5";
    QTest::newRow("ru_RU huge area") << "ru_RU"
                                     << "huge area stays in exponent form";
}

void TestCliProcess::drawingIsTheProgramsReport()
{
    QFETCH(QString, localeName);
    QFETCH(QString, tag);
    const CalculationCases::Case c = caseTagged(qPrintable(tag));
    QLocale::setDefault(QLocale(localeName));
    // Exported under the row's locale, because the quantities in the drawing are texts with that
    // locale's decimal point.
    const QByteArray expected = programReport(calculatedTable(c.inputs));
    QVERIFY(!expected.isEmpty());

    const Run run = runCli(QStringList{"--locale", localeName, "--dxf", path("out.dxf")}
                           + inputOptions(c.inputs));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(parseTable(QString::fromUtf8(run.out))); // the table is printed beside the drawing
    const QByteArray written = Files::bytes(path("out.dxf"));
    // The sizes are compared first because a difference is then printed as two numbers. The byte
    // comparison uses QVERIFY, which only says that the contents differ and puts no drawing into
    // the log.
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
}

void TestCliProcess::pdfIsTheProgramsPage_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("tag");
    QTest::newRow("defaults, en_US") << "en_US"
                                     << "defaults";
    QTest::newRow("panel length 2.5, ru_RU") << "ru_RU"
                                             << "panel length 2.5";
}

void TestCliProcess::pdfIsTheProgramsPage()
{
    QFETCH(QString, localeName);
    QFETCH(QString, tag);
    const CalculationCases::Case c = caseTagged(qPrintable(tag));
    QLocale::setDefault(QLocale(localeName));
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = c.inputs[i];
    // The expected page is made in this process from the same inputs: the report is drawn on the
    // canvas and the canvas is written as a PDF, with the inputs and the date beside it.
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable(c.inputs));
    // Both clocks stand at one moment, so that the two documents can be the same bytes.
    const QDateTime moment(QDate(2026, 12, 21), QTime(23, 30), Qt::UTC);
    Clock::setFixed(moment);
    const QString expected = path("expected.pdf");
    ReportInputs inputs{ReportInputs::State::Calculated, input, moment.date()};
    inputs.format = Formats::current();
    const Result<Saved> written = writeSpecificationPdfFile(canvas, inputs, expected);
    // Put back before QVERIFY, which returns from the function when it fails. The clock would
    // otherwise stand still for the tests that follow.
    Clock::setFixed(std::nullopt);
    QVERIFY(written);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // Clock::setFixed reaches this process alone; the program is a process of its own and gets the
    // moment through this variable as seconds since 1970, here 1797895800.
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(moment.toSecsSinceEpoch()));
    const Run run = runCli(QStringList{"--locale", localeName, "--pdf", path("out.pdf")}
                               + inputOptions(c.inputs),
                           environment);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(parseTable(QString::fromUtf8(run.out))); // the table is printed beside the page
    // The same page, read as a reader reads it, and the same document.
    const QString page = Poppler::layoutText(path("out.pdf"));
    QVERIFY2(page.contains(QStringLiteral("Спецификация элементов")), qPrintable(page));
    QVERIFY(page.contains(NumberToText(c.inputs[5], Formats::current())));
    // The text is compared before the bytes, since a difference in text can be read in the log
    // while one in a compressed document cannot.
    QCOMPARE(page, Poppler::layoutText(expected));
    QCOMPARE(Files::bytes(path("out.pdf")), Files::bytes(expected));
    QVERIFY(Poppler::info(path("out.pdf")).contains(QStringLiteral("595 x 842 pts (A4)")));
    QVERIFY(QFile::remove(path("out.pdf")));
    // cleanup() does not know this name, and the next row writes its own expected page to the same
    // path.
    QVERIFY(QFile::remove(expected));
}

void TestCliProcess::drawingNeedsNoDisplay()
{
    // No locale is set in this test: cleanup() has left the default at C, which matches --locale C
    // below. Without input options the program calculates its defaults, which is the case of that
    // name.
    const QByteArray expected = programReport(calculatedTable(caseTagged("defaults").inputs));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three have to go. A display or a platform taken over from the session that runs the
    // tests would hide a program that needs one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));

    const Run run = runCli({"--locale", "C", "--dxf", path("out.dxf")}, environment);
    QCOMPARE(run.err, QByteArray()); // no notes of Qt's about the platform either
    QCOMPARE(run.status, 0);
    QVERIFY(Files::bytes(path("out.dxf")) == expected);

    // A display that is set but gone does not stop the drawing either.
    environment.insert("DISPLAY", ":12345");
    // The drawing of the first run has to be gone, or the comparison after the second run could
    // pass without anything being written.
    QVERIFY(QFile::remove(path("out.dxf")));
    const Run stale = runCli({"--locale", "C", "--dxf", path("out.dxf")}, environment);
    QCOMPARE(stale.status, 0);
    QVERIFY(Files::bytes(path("out.dxf")) == expected);
}

void TestCliProcess::textFormatsNeedNoDisplayAtAll()
{
    QProcessEnvironment unreachable = QProcessEnvironment::systemEnvironment();
    unreachable.insert("DISPLAY", ":12345");
    // Naming xcb together with a display that does not answer makes the start of a Qt GUI
    // application abort. Status 0 therefore shows that a text format starts none.
    unreachable.insert("QT_QPA_PLATFORM", "xcb");
    const Run run = runCli({"--format", "csv"}, unreachable);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, runCli({"--format", "csv"}).out);
}

// The PDF is painted by a module beside the program: a program without it,
// or beside a file that is no module, still prints every text format and
// writes every other report, and refuses the PDF as an unwritable report.
void TestCliProcess::pdfWithoutItsModuleIsRefusedAndTextNeedsNone()
{
    const QString folder = path("lone");
    QVERIFY(QDir().mkpath(folder));
    // The name is taken from the built program so that a suffix such as .exe is kept. The copy is
    // alone in its folder, which takes the PDF module away from it without touching the build.
    const QString program = folder + QLatin1Char('/')
                            + QFileInfo(QStringLiteral(OBLINOR_CLI_PATH)).fileName();
    QVERIFY(QFile::copy(QStringLiteral(OBLINOR_CLI_PATH), program));
    const QString module = folder + QStringLiteral("/" OBLINOR_CLI_PDF_MODULE);
    const QStringList text{"--locale", "C", "--format", "csv"};
    // Comes from the complete program, so the copy's table is compared with an independent run and
    // not with itself.
    const QByteArray expected = runCli(text).out;
    QVERIFY(!expected.isEmpty());

    // Null module bytes mean that no file is put beside the program; any others are written there
    // under the module's name. The reason is the part of the message that tells the two cases
    // apart.
    struct Case
    {
        const char *what;
        QByteArray module; // none: no file
        const char *reason;
    };
    const Case cases[] = {
        {"no module", {}, "нет модуля " OBLINOR_CLI_PDF_MODULE},
        {"not a module", "not a library\n", " не загружается: "},
    };
    for (const Case &c : cases) {
        // The loop writes to the same path, so what an earlier case put there is removed first.
        QFile::remove(module);
        if (!c.module.isNull())
            Files::write(module, c.module);
        const Run plain = runProgram(program, text + QStringList{"--dxf", path("out.dxf")});
        QCOMPARE(plain.err, QByteArray());
        QCOMPARE(plain.status, 0);
        QCOMPARE(plain.out, expected);
        QVERIFY(QFileInfo(path("out.dxf")).size() > 0);

        // Gives the refused run something to lose: the check at the end of the loop expects these
        // three letters to be there still.
        Files::write(path("out.pdf"), "old");
        const Run pdf = runProgram(program, text + QStringList{"--pdf", path("out.pdf")});
        // QVERIFY2 with the case's name, because both cases run in one test function and a plain
        // QCOMPARE would not say which of them failed.
        QVERIFY2(pdf.status == 6, c.what); // a report that cannot be written
        QCOMPARE(pdf.out, QByteArray());
        const QString message = QString::fromUtf8(pdf.err);
        QVERIFY2(message.startsWith(QStringLiteral("oblinor-cli: не удаётся записать PDF ")),
                 qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8(c.reason)), qPrintable(message));
        QCOMPARE(Files::bytes(path("out.pdf")), QByteArray("old"));
    }
}

// An empty QT_QPA_PLATFORM names no platform: without a display it would
// have aborted the run.
void TestCliProcess::emptyPlatformVariableStillPaintsOffscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    // Inserting an empty string leaves the variable set, which is a different state from the
    // removed one in the tests above.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    const Run run = runCli({"--locale", "C", "--pdf", path("out.pdf")}, environment);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(Poppler::info(path("out.pdf")).contains(QStringLiteral("595 x 842 pts (A4)")));
}

void TestCliProcess::defaultLocaleIsTheUsers_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("localeName");
#ifdef Q_OS_WIN
    // The account's own settings, as the test process reads them too.
    QTest::newRow("the account's regional settings") << QString() << QLocale::system().name();
#endif
    QTest::newRow("Russian user") << "ru_RU.UTF-8"
                                  << "ru_RU";
    QTest::newRow("C user") << "C"
                            << "C";
}

void TestCliProcess::defaultLocaleIsTheUsers()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, localeName);
#ifdef Q_OS_WIN
    if (!lcAll.isEmpty())
        QSKIP("Windows takes the number format from the account's regional settings, not LC_ALL");
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so the row decides the locale whatever
    // the session running the tests has set.
    if (!lcAll.isEmpty())
        environment.insert("LC_ALL", lcAll);
    const Run run = runCli({"--format", "csv"}, environment);
    QCOMPARE(run.status, 0);
    // The program was given no --locale. Its table is now compared with the rows this process
    // makes in the locale the environment should have led to.
    QLocale::setDefault(QLocale(localeName));
    std::optional<Rows> rows = parseCsv(QString::fromUtf8(run.out));
    QVERIFY(rows);
    QCOMPARE(rows->takeFirst(), header());
    QCOMPARE(*rows, expectedRows(caseTagged("defaults")));
}

void TestCliProcess::versionAndHelp()
{
    const Run version = runCli({"--version"});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QByteArray("oblinor-cli " OBLINOR_VERSION "\n"));
    QCOMPARE(version.err, QByteArray());

    const Run help = runCli({"--help", "--locale", "ru_RU"});
    QCOMPARE(help.status, 0);
    QCOMPARE(help.err, QByteArray());
    QVERIFY(isUtf8(help.out));
    const QString text = QString::fromUtf8(help.out);
    // The list comes from the program's own option table, so a new input option without a help
    // text fails here. The space after the name keeps one option from passing because a longer
    // name begins with the same letters.
    for (const Cli::InputOption &option : Cli::kInputOptions)
        QVERIFY2(text.contains(QStringLiteral("--%1 ").arg(QLatin1String(option.option))),
                 option.option);
    for (const char *option : {"--format", "--dxf", "--locale", "--help", "--version"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // Every status the tool ends with is explained, and the defaults are
    // shown as the chosen locale writes them.
    for (int status : {0, 2, 3, 4, 5, 6, 7, 8})
        QVERIFY2(text.contains(QStringLiteral("\n  %1  ").arg(status)),
                 qPrintable(QString::number(status)));
    // The comma comes from --locale, which stands after --help in this command line: the help must
    // be printed after all arguments are read, not as soon as it is asked for.
    QVERIFY(text.contains(QStringLiteral("по умолчанию 0,1")));
}

void TestCliProcess::refusedCommandLineTouchesNoFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said");
    const QString dxf = path("kept.dxf");
    const QString pdf = path("kept.pdf");
    const QString house = path("house.txt");
    // The first report has a good path and an existing file. The mistake in the second has to be
    // found before the first is replaced.
    QTest::newRow("empty PDF path after a drawing")
        << QStringList{"--dxf", dxf, "--pdf", ""} << QStringList{"у параметра --pdf пустой путь"};
    QTest::newRow("empty drawing path")
        << QStringList{"--dxf", ""} << QStringList{"у параметра --dxf пустой путь"};
    QTest::newRow("empty drawing path with =")
        << QStringList{"--dxf="} << QStringList{"у параметра --dxf пустой путь"};
    QTest::newRow("empty input path")
        << QStringList{"", "--dxf", dxf} << QStringList{"пустое имя файла исходных данных"};
    QTest::newRow("one path for both")
        << QStringList{"--dxf", dxf, "--pdf", dxf}
        << QStringList{QStringLiteral("--dxf и --pdf указывают на один файл «%1»").arg(dxf)};
    // Comparing the two texts would see two different paths here. /./sub/../ leads back to the
    // same folder, so both options name kept.pdf.
    QTest::newRow("one file, another spelling")
        << QStringList{"--pdf", pdf, "--dxf", m_dir.path() + "/./sub/../kept.pdf"}
        << QStringList{"--pdf и --dxf указывают на один файл"};
    QTest::newRow("one file through a link") << QStringList{"--dxf", path("link.pdf"), "--pdf", pdf}
                                             << QStringList{"--dxf и --pdf указывают на один файл"};
    // A report written to this path would destroy the inputs it was calculated from, so the
    // command line is refused before anything is read or written.
    QTest::newRow("report onto the input")
        << QStringList{house, "--pdf", house}
        << QStringList{QStringLiteral("--pdf указывает на файл исходных данных «%1»").arg(house)};
    QTest::newRow("report onto the input through a link")
        << QStringList{path("link.txt"), "--dxf", house}
        << QStringList{"--dxf указывает на файл исходных данных"};
    QTest::newRow("drawing asked twice") << QStringList{"--dxf", path("a.dxf"), "--dxf", dxf}
                                         << QStringList{"параметр --dxf указан 2 раза"};
    // Elsewhere in the command line a dash means a standard stream. For --dxf it is refused, and
    // the message offers «./-» for a file that really has this name.
    QTest::newRow("drawing to standard output")
        << QStringList{"--dxf", "-"} << QStringList{"--dxf", "«./-»"};
}

void TestCliProcess::refusedCommandLineTouchesNoFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
#ifdef Q_OS_WIN
    if (QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("through a link")))
        QSKIP("QFile::link makes a Windows shortcut, a file of its own that no open follows");
#endif
    const QByteArray house = savedFile(kSavedWithComma);
    Files::write(path("kept.dxf"), "old drawing");
    Files::write(path("kept.pdf"), "old page");
    Files::write(path("house.txt"), house);
    // A path through sub/.. is resolved by the file system only if sub exists; one of the rows
    // spells its report's path that way.
    QDir().mkpath(path("sub"));
    // QFile::link fails when the name is taken, and the links of the row before are still there
    // because cleanup() does not remove them.
    QFile::remove(path("link.pdf"));
    QFile::remove(path("link.txt"));
    QVERIFY(QFile::link(path("kept.pdf"), path("link.pdf")));
    QVERIFY(QFile::link(path("house.txt"), path("link.txt")));
    // Taken after the setup and compared as a whole at the end: a file that appears or disappears,
    // hidden or temporary, fails the row even if the three known files kept their contents.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    const Run run = runCli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.startsWith(QStringLiteral("oblinor-cli: ")), qPrintable(message));
    for (const QString &part : said)
        QVERIFY2(message.contains(part), qPrintable(message + QStringLiteral(" lacks ") + part));
    QCOMPARE(Files::bytes(path("kept.dxf")), QByteArray("old drawing"));
    QCOMPARE(Files::bytes(path("kept.pdf")), QByteArray("old page"));
    QCOMPARE(Files::bytes(path("house.txt")), house);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

void TestCliProcess::failedSyncs_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("what");
    // The same two failures are tried for both kinds of report; only the word for the report in
    // the message differs.
    for (const char *option : {"--dxf", "--pdf"}) {
        const QString what = qstrcmp(option, "--dxf") == 0 ? "чертёж" : "PDF";
        QTest::addRow("%s, data sync fails", option) << option << QByteArray("data") << what;
        QTest::addRow("%s, folder sync fails", option) << option << QByteArray("folder") << what;
    }
}

void TestCliProcess::failedSyncs()
{
#ifdef Q_OS_WIN
    QSKIP("Windows flushes files inside its own DLL, which the sync shim cannot wrap");
#else
    QFETCH(QString, option);
    QFETCH(QByteArray, failing);
    QFETCH(QString, what);
    // The name has neither suffix, so the kind of the report can come from nothing but the option.
    const QString report = path("t.report");
    Files::write(report, "old");
    const Run run = runCli({"--format", "csv", option, report}, withSyncShim(failing));
    const QString message = QString::fromUtf8(run.err);
    if (failing == "data") {
        // Not synced, not put in place: the old file stays and nothing is printed.
        QCOMPARE(run.status, 6);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(message,
                 QStringLiteral("oblinor-cli: не удаётся записать %1 «%2»: ошибка ввода-вывода\n")
                     .arg(what, report));
        QCOMPARE(Files::bytes(report), QByteArray("old"));
    } else {
        // In place, but it may not survive a power loss: a warning, and success.
        QCOMPARE(run.status, 0);
        // After a failed folder sync the table is printed in full, since the report does stand
        // under its name with the new contents.
        QCOMPARE(run.out, runCli({"--format", "csv"}).out);
        QCOMPARE(message, QStringLiteral("oblinor-cli: Файл «%1» сохранён, но не записан на диск: "
                                         "ошибка ввода-вывода\n")
                              .arg(report));
        QVERIFY(Files::bytes(report) != "old");
    }
    // A run that gives up after writing its temporary file has to remove it; in both cases the
    // report's own name is all that may be left.
    QCOMPARE(QDir(m_dir.path()).entryList({"t.report*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{"t.report"});
    // cleanup() does not remove this name, so the test does it.
    QFile::remove(report);
#endif
}

void TestCliProcess::failedReplaceNamesWhatWasReplaced_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("replaced"); // the first report, put in place
    // Replacing a file by rename cannot put a file where a folder is. The folder may not be there
    // from the start, because the path would then be refused before the first report is replaced.
    QTest::addColumn<QString>("blocked");  // a folder appears here once the first is in place
    QTest::newRow("drawing, then page") << QStringList{"--dxf", path("a.dxf"), "--pdf", path("b.pdf")}
                                        << path("a.dxf") << path("b.pdf");
    QTest::newRow("page, then drawing") << QStringList{"--pdf", path("b.pdf"), "--dxf", path("a.dxf")}
                                        << path("b.pdf") << path("a.dxf");
}

void TestCliProcess::failedReplaceNamesWhatWasReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("Windows flushes files inside its own DLL, which the sync shim cannot wrap");
#else
    QFETCH(QStringList, arguments);
    QFETCH(QString, replaced);
    QFETCH(QString, blocked);
    // Only the first report has an older file. The second path is left free so that the shim can
    // make its folder there.
    Files::write(replaced, "old");
    const Run run = runCli(QStringList{"--format", "csv"} + arguments, withSyncShim({}, blocked));
    QCOMPARE(run.status, 8);
    // The table is whole although the status is 8. This is why 8 differs from 6: a script can tell
    // that the output is good and only a report is missing.
    QCOMPARE(run.out, runCli({"--format", "csv"}).out); // printed before the replaces
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: результат выведен, но не удаётся заменить файл «%1»: это "
                            "папка; он остался прежним\nуже заменены: «%2»\n")
                 .arg(blocked, replaced));
    const QByteArray written = Files::bytes(replaced);
    // Either beginning will do, since which kind of report comes first depends on the row; what
    // matters is that the old contents were replaced by a report.
    QVERIFY(written.startsWith("%PDF") || written.startsWith("  0\r\nSECTION"));
    QVERIFY(QFileInfo(blocked).isDir());
    QCOMPARE(QDir(m_dir.path()).entryList({"a.dxf*", "b.pdf*"}, QDir::AllEntries | QDir::Hidden),
             QStringList({"a.dxf", "b.pdf"}));
    // The other row uses the same two paths in the opposite order. A folder left here would stand
    // where its first report has to go.
    QVERIFY(QDir(blocked).removeRecursively());
    QVERIFY(QFile::remove(replaced));
#endif
}

// A spreadsheet or a viewer holds the report open, shared for reading only:
// one sentence says why and what to do, with no full stop of the system's
// inside it («….; он остался прежним»).
// A terminal of 80 columns gets the table in 79, its names shortened; a
// pipe, the whole table. (Windows' console: tst_windowsdisplay.)
void TestCliProcess::tableFitsTheTerminalItIsShownIn()
{
#ifdef Q_OS_WIN
    QSKIP("a terminal of its own is made on POSIX systems only");
#else
    // The slave end becomes the program's standard output, and the test reads from the master end
    // what the terminal would show.
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    QCOMPARE(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    // The last argument is run in the child before the program starts: dup2 puts the slave in
    // place of descriptor 1, so the program finds a terminal there and can ask it for its width.
    const Run run = runProgram(QStringLiteral(OBLINOR_CLI_PATH), {"--format", "table"},
                               QProcessEnvironment::systemEnvironment(), {}, {},
                               [slave] { ::dup2(slave, 1); });
    ::close(slave);
    // The master is read after the program has ended, so the whole table has to fit into the
    // terminal's buffer. Non-blocking reads end the loop once the buffer is empty, where an
    // ordinary read could wait for more.
    QByteArray shown;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char chunk[4096];
    for (ssize_t got; (got = ::read(master, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, got);
    ::close(master);
    QCOMPARE(run.status, 0);
    shown.replace("\r\n", "\n"); // the terminal's own line ends
    const QStringList lines = QString::fromUtf8(shown).split(u'\n');
    // The last line ends in a line end, so split() gives an empty nineteenth piece after the
    // eighteen lines of the table.
    QCOMPARE(lines.size(), 19); // the header, the rule, sixteen rows, the end
    // Counts characters of the decoded text and not bytes, since a Cyrillic letter takes two bytes
    // in UTF-8 and one column on the screen.
    for (const QString &line : lines)
        QVERIFY2(line.size() < 80, qPrintable(line));
    QVERIFY(shown.contains("…"));
    const QStringList piped = QString::fromUtf8(runCli({"--format", "table"}).out).split(u'\n');
    QCOMPARE(piped.size(), lines.size());
    // Shows that the names really had to be shortened: the same table sent through a pipe has a
    // header of 80 characters or more.
    QVERIFY2(piped.constFirst().size() >= 80, qPrintable(piped.constFirst()));
#endif
}

void TestCliProcess::reportHeldOpenByAnotherProgramIsSaidWithAHint()
{
#ifndef Q_OS_WIN
    QSKIP("only Windows keeps a file open by another program from being replaced");
#else
    const QString report = path("held.pdf");
    Files::write(report, "old");
    // Sharing for reading alone refuses other programs both writing and deleting while the handle
    // is open, and putting a new file in this one's place needs one of these.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(report.utf16()), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const Run run = runCli({"--format", "csv", "--pdf", report});
    // Closed before the first check. A failing QCOMPARE returns at once, and an open handle would
    // keep the temporary folder from being removed.
    CloseHandle(held);
    QCOMPARE(run.status, 8);
    QCOMPARE(run.out, runCli({"--format", "csv"}).out);
    const QString said = QString::fromUtf8(run.err);
    QVERIFY2(said.startsWith(QStringLiteral("oblinor-cli: результат выведен, но не удаётся заменить "
                                            "файл «%1»: ")
                                 .arg(report)),
             qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral(". Возможно, файл открыт в другой программе — закройте "
                                          "его и повторите; он остался прежним\n")),
             qPrintable(said));
    // Windows ends its own error texts with a full stop. Put into a longer sentence unchanged,
    // that would give «..» or «.;».
    QVERIFY2(!said.contains(QLatin1String(".;")) && !said.contains(QLatin1String("..")),
             qPrintable(said));
    QCOMPARE(Files::bytes(report), QByteArray("old"));
#endif
}

void TestCliProcess::namesOutsideTheSystemsEncodingAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments"); // through printf: \ooo is a byte
    QTest::addColumn<QString>("said");
    // «Дом» in Windows-1251: no UTF-8 text gives these bytes back.
    const QString house = path("\\304\\356\\354.txt");
    // The shell's printf turns the octal \304\356\354 into the bytes C4 EE EC. The message has to
    // show them in hexadecimal, because they cannot be printed as UTF-8 text.
    QTest::newRow("drawing")
        << QStringList{"--dxf", path("\\304\\356\\354.dxf")}
        << QStringLiteral("«%1» не в кодировке системы").arg(path("\\xC4\\xEE\\xEC.dxf"));
    QTest::newRow("page with =") << QStringList{"--pdf=" + path("\\304\\356\\354.pdf")}
                                 << QStringLiteral("\\xC4\\xEE\\xEC.pdf");
    QTest::newRow("input file") << QStringList{house} << QStringLiteral("\\xC4\\xEE\\xEC.txt");
}

void TestCliProcess::namesOutsideTheSystemsEncodingAreRefused()
{
#ifdef Q_OS_WIN
    QSKIP("Windows hands a program its arguments in UTF-16: no name is outside the system's encoding");
#else
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // The input file exists under its byte name: it must not be «not found».
    const QByteArray bytesName = QFile::encodeName(m_dir.path()) + "/\xC4\xEE\xEC.txt";
    {
        // Created through the system call and not through QFile, which encodes a QString and so
        // cannot name these bytes.
        const int fd = ::open(bytesName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        const QByteArray saved = savedFile(kSavedWithComma);
        QCOMPARE(::write(fd, saved.constData(), size_t(saved.size())), ssize_t(saved.size()));
        ::close(fd);
    }
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const Run run = runCliWithBytes(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(said), qPrintable(message));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    // Removed with unlink for the same reason as it was made with open: the name has to be given
    // as bytes.
    QCOMPARE(::unlink(bytesName.constData()), 0);

    // A name in the system's encoding reaches the file system as it is.
    const Run cyrillic = runCliWithBytes({"--dxf", path("\\320\\224\\320\\276\\320\\274.dxf")});
    QCOMPARE(cyrillic.status, 0);
    QVERIFY(QFile::exists(path(QStringLiteral("Дом.dxf"))));
    QVERIFY(QFile::remove(path(QStringLiteral("Дом.dxf"))));
#endif
}

void TestCliProcess::fileSizeLimitGivesTheStatusNotASignal_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A size limit applies to regular files and not to pipes, so the row for standard output sends
    // it to printed.txt. For the drawing the pipe is left as it is, and only the report meets the
    // limit.
    QTest::addColumn<bool>("toFile"); // standard output into a file under the limit
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("drawing")
        << QStringList{"--dxf", path("big.dxf")} << false << 6
        << QStringLiteral("не удаётся записать чертёж «%1»: файл слишком велик").arg(path("big.dxf"));
    QTest::newRow("standard output")
        << QStringList{"--format", "json"} << true << 7
        << QStringLiteral("не удаётся вывести результат: файл слишком велик");
}

void TestCliProcess::fileSizeLimitGivesTheStatusNotASignal()
{
#ifdef Q_OS_WIN
    QSKIP("Windows cannot limit the size of the files one process writes, so no disk fills up");
#else
    QFETCH(QStringList, arguments);
    QFETCH(bool, toFile);
    QFETCH(int, status);
    QFETCH(QString, said);
    // As `ulimit -f` leaves it: the limit set and SIGXFSZ at its default,
    // which would end the process without a word.
    const auto limited = [] {
        std::signal(SIGXFSZ, SIG_DFL);
        // Both the soft and the hard limit are 512 bytes, less than a drawing or the JSON table
        // needs, so the write fails on the way and not at the start.
        const rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    QFile::remove(path("printed.txt"));
    // The function is handed over to be run in the child, so the limit and the signal's default
    // action do not affect this process, which still has to write its files and log.
    const Run run = runCli(arguments, QProcessEnvironment::systemEnvironment(),
                           toFile ? path("printed.txt") : QString(), {}, limited);
    QCOMPARE(run.status, status);
    QVERIFY2(QString::fromUtf8(run.err).contains(said), run.err.constData());
    QVERIFY(!QFile::exists(path("big.dxf")));
#endif
}

void TestCliProcess::dashReadsStandardInput()
{
    Files::write(path("house.txt"), savedFile(kSavedWithComma));
    const Run fromFile = runCli({"--locale", "ru_RU", "--format", "csv", path("house.txt")});
    QCOMPARE(fromFile.status, 0);
    // The fourth argument of runCli names the file that becomes standard input. The program gets
    // the same bytes as by name, so the outputs must be equal.
    const Run fromInput = runCli({"--locale", "ru_RU", "--format", "csv", "-"},
                                 QProcessEnvironment::systemEnvironment(), {}, path("house.txt"));
    QCOMPARE(fromInput.err, QByteArray());
    QCOMPARE(fromInput.status, 0);
    QCOMPARE(fromInput.out, fromFile.out);

    Files::write(path("house.txt"), "");
    const Run empty = runCli({"-"}, QProcessEnvironment::systemEnvironment(), {}, path("house.txt"));
    QCOMPARE(empty.status, 4);
    // Standard input has no file name, so the message calls it «-», as it was given on the command
    // line.
    QCOMPARE(QString::fromUtf8(empty.err),
             QStringLiteral("oblinor-cli: в файле «-» должно быть 12 строк, а в нём 0 строк\n"));
}

void TestCliProcess::theOtherDecimalPointIsNamedWithTheLocaleThatReadsIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("house"); // written to house.txt unless null
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString house = path("house.txt");
    const QByteArray withFullStops = savedFile({"56", "0.1", "2", "3", "5.5", "3"});
    QTest::newRow("a file of full stops read with commas: every line reads in en_US")
        << QStringList{"--locale", "ru_RU", house} << withFullStops << 4
        << QStringLiteral("файл «%1», строка 4 (Толщина утеплителя в метрах): «0.1» не является "
                          "числом. Десятичный разделитель — запятая: 0,1; файл читается целиком с "
                          "--locale en_US")
               .arg(house);
    QTest::newRow("a file of commas read with full stops: in ru_RU")
        << QStringList{"--locale", "en_US", house} << savedFile(kSavedWithComma) << 4
        << QStringLiteral("файл «%1», строка 4 (Толщина утеплителя в метрах): «0,1» не является "
                          "числом. Десятичный разделитель — точка: 0.1; файл читается целиком с "
                          "--locale ru_RU")
               .arg(house);
    // «0.1» fails in ru_RU and «5,5» in en_US. The message still shows how to write the value, but
    // naming a locale would send the user on to the next error.
    QTest::newRow("a file of both: no locale reads it whole")
        << QStringList{"--locale", "ru_RU", house} << savedFile({"56", "0.1", "2", "3", "5,5", "3"})
        << 4
        << QStringLiteral("файл «%1», строка 4 (Толщина утеплителя в метрах): «0.1» не является "
                          "числом. Десятичный разделитель — запятая: 0,1")
               .arg(house);
    QTest::newRow("an option with a full stop")
        << QStringList{"--locale", "ru_RU", "--insulation", "0.15"} << QByteArray() << 2
        << QStringLiteral("значение параметра --insulation: «0.15» не является числом. Десятичный "
                          "разделитель — запятая: 0,15; значения параметров читаются с --locale "
                          "en_US");
    // As with the mixed file: en_US would read 0.15 but not 1,5, so no locale is offered for the
    // options together.
    QTest::newRow("options of both kinds")
        << QStringList{"--locale", "ru_RU", "--insulation", "0.15", "--area", "1,5"} << QByteArray()
        << 2
        << QStringLiteral("значение параметра --insulation: «0.15» не является числом. Десятичный "
                          "разделитель — запятая: 0,15");
    // The comma is right and the unit after the number is what is wrong, so no corrected spelling
    // is given and the message just names the separator.
    QTest::newRow("no slip of the point: as before")
        << QStringList{"--locale", "ru_RU", "--insulation", "0,15 м"} << QByteArray() << 2
        << QStringLiteral("значение параметра --insulation: «0,15 м» не является числом "
                          "(десятичный разделитель — «,»)");
}

void TestCliProcess::theOtherDecimalPointIsNamedWithTheLocaleThatReadsIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, house);
    QFETCH(int, status);
    QFETCH(QString, message);
    if (!house.isNull())
        Files::write(path("house.txt"), house);
    const Run run = runCli(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    QString said = QString::fromUtf8(run.err);
    // Errors in the command line add a line that points to --help. It is taken off here so that
    // the rows can hold the message alone and be compared in full.
    if (status == 2)
        said.remove(QStringLiteral("\nСправка: oblinor-cli --help"));
    QCOMPARE(said, QStringLiteral("oblinor-cli: ") + message + u'\n');
}

void TestCliProcess::explainPrintsHowEachQuantityWasReached_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    // Two locales and four formats give eight rows. The locale matters because the numbers inside
    // the explanations follow it.
    for (const char *locale : {"ru_RU", "en_US"}) {
        for (const char *format : {"table", "tsv", "csv", "json"})
            QTest::addRow("%s %s", locale, format)
                << QString::fromLatin1(locale) << QString::fromLatin1(format);
    }
}

void TestCliProcess::explainPrintsHowEachQuantityWasReached()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    const Run run = runCli({"--locale", locale, "--format", format, "--explain"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const Run plain = runCli({"--locale", locale, "--format", format});
    QCOMPARE(plain.status, 0);

    // The lines the window's tooltips hold, in the locale asked for.
    SpecTable table;
    table.setUp();
    // A default InputData matches the run above, which is given no input options. The table is
    // filled too and serves for the quantities in the JSON check.
    const Calculation::Outcome outcome = Calculation::calculate(InputData{}, table,
                                                                Formats::named(locale));
    QStringList lines;
    for (const Calculation::Explanation &row : outcome.rows)
        lines << row.line();
    // The lines come from the same library the program uses, so this fixed beginning makes sure
    // that they are not simply empty on both sides.
    QCOMPARE(lines[0].startsWith(u"МП СК-14*226 = "), true);

    const QString out = QString::fromUtf8(run.out);
    if (format == u"table") {
        // The same table, then an empty line and one line per row.
        QVERIFY(run.out.startsWith(plain.out));
        // The length is taken from the decoded text because out is decoded too; counted in bytes,
        // the Cyrillic letters would count twice and the cut would fall too late.
        QCOMPARE(out.mid(QString::fromUtf8(plain.out).size()), u'\n' + lines.join(u'\n') + u'\n');
    } else if (format == u"tsv") {
        const QStringList records = out.split(u'\n', Qt::SkipEmptyParts);
        // One header and sixteen rows; the empty piece after the last line end is skipped by
        // split().
        QCOMPARE(records.size(), 17);
        QVERIFY(records[0].endsWith(u"\tКак посчитано"));
        // The explanation is the sixth field, after five ordinary columns. section() from index 5
        // to the end also takes in a tab inside the explanation, so a stray one would show as a
        // difference.
        for (int r = 0; r < SpecTable::RowCount; ++r)
            QCOMPARE(records[r + 1].section(u'\t', 5), lines[r]);
    } else if (format == u"csv") {
        // Every explanation holds a comma or a quote-free text; read back by the CSV rule.
        const QStringList records = out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(records.size(), 17);
        QVERIFY(records[0].endsWith(u",Как посчитано"));
        for (int r = 0; r < SpecTable::RowCount; ++r) {
            QString last = lines[r];
            // A value with a comma or a quote is put into quotes, and quotes inside it are
            // doubled: a, "b" becomes "a, ""b""". In ru_RU a decimal comma in a number is enough
            // to need this.
            if (last.contains(u',') || last.contains(u'"'))
                last = u'"' + last.replace(u"\""_s, u"\"\""_s) + u'"';
            QVERIFY2(records[r + 1].endsWith(u',' + last), qPrintable(records[r + 1]));
        }
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(run.out);
        const QJsonArray rows = document.object().value(u"rows").toArray();
        QCOMPARE(rows.size(), SpecTable::RowCount);
        for (int r = 0; r < SpecTable::RowCount; ++r) {
            const QJsonObject row = rows[r].toObject();
            QCOMPARE(row.value(u"explain").toString(), lines[r]);
            QCOMPARE(row.value(u"quantity").toString(), table[r].Quantity);
        }
        // Without --explain the key is absent altogether, so that readers of the ordinary JSON
        // find the same objects as before.
        QVERIFY(!QJsonDocument::fromJson(plain.out).object().value(u"rows").toArray()[0].toObject().contains(
            u"explain"));
    }
}

void TestCliProcess::explainTellsWhyTheCalculationFailed()
{
    // A height of 0 makes the term area / height impossible. The message has to name the quantity,
    // its formula and the input that was zero, with 1,1 and 0,5 written as ru_RU writes them.
    const Run run = runCli({"--locale", "ru_RU", "--height", "0", "--explain"});
    QCOMPARE(run.status, 5);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: Ошибка в исходных данных!\n"
                            "ККУ = (2 × площадь) / длина панелей + высота × 1,1 + (площадь / высота) / "
                            "0,5: деление на ноль: высота отделки фасада = 0\n"));
    // Without --explain the message stays the program's own.
    QCOMPARE(runCli({"--height", "0"}).err, QByteArray("oblinor-cli: Ошибка в исходных данных!\n"));
}

// The class with Q_OBJECT is declared in this .cpp file, so the code moc makes for it has to be
// included here, after the class. Without it the build fails for want of the class's meta-object.
QTEST_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
