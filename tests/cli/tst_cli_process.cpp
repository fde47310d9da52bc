// The built oblinor-cli as a user or a script runs it: exit statuses, the
// bytes on standard output and standard error, the files it leaves.
#include "clioutput.h"

#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/poppler.h"
#include "drawing/pdfreport.h"
#include "drawing/reportexport.h"
#include "io/inputfile.h"
#include "spec/calculation.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace CliOutput;

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           const QString &standardOutputFile = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(QStringLiteral(OBLINOR_CLI_PATH), arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning() << "oblinor-cli did not end normally:" << process.errorString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The twelve lines as the program's Save writes them.
QByteArray savedFile(const InputFile::FieldTexts &texts)
{
    QByteArray bytes;
    if (InputFile::encode(texts, bytes) != -1)
        qFatal("fixture texts do not fit Windows-1251");
    return bytes;
}

InputFile::FieldTexts inputTexts(const QList<double> &inputs)
{
    InputFile::FieldTexts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = NumberToText(inputs[i]);
    return texts;
}

const InputFile::FieldTexts kSavedWithComma = {"56", "0,1", "2", "3", "5,5", "3"};

SpecTable calculatedTable(const QList<double> &inputs)
{
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    SpecTable table;
    table.setUp();
    if (!CalculateQuantities(input, table))
        qFatal("fixture inputs do not calculate");
    return table;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

class TestCliProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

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
    void defaultLocaleIsTheUsers_data();
    void defaultLocaleIsTheUsers();
    void versionAndHelp();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The program's own report, exported to the desktop folder of a home it is given.
    QByteArray programReport(const SpecTable &table);

    QTemporaryDir m_dir;
};

void TestCliProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Read, it would block for ever; written, it would be replaced by a file.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo.txt")).constData(), 0600), 0);
    QVERIFY(QFileInfo(QStringLiteral(OBLINOR_CLI_PATH)).isExecutable());
}

void TestCliProcess::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QFile::remove(path("house.txt"));
    QFile::remove(path("out.dxf"));
    QFile::remove(path("out.pdf"));
}

QByteArray TestCliProcess::programReport(const SpecTable &table)
{
    const QString home = path("home");
    QDir().mkpath(home + QStringLiteral("/Рабочий стол"));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("HOMEDRIVE");
    qunsetenv("HOMEPATH");
    FormDXF canvas;
    std::optional<Notice> notice;
    exportSpecificationReport(canvas, table, [&](const Notice &n) { notice = n; });
    const QByteArray bytes = Files::bytes(reportPath());
    qputenv("HOME", savedHome);
    if (!notice || notice->icon != Notice::Icon::Information || !QFile::exists(reportPath()))
        qWarning() << "the program's export failed:" << (notice ? notice->text : QString());
    return bytes;
}

void TestCliProcess::badInputGetsItsMessageAndStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("house"); // written to house.txt unless null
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
    QTest::newRow("option value not a number")
        << QStringList{"--panel", "abc", "--dxf", outDxf} << QByteArray() << 2
        << QStringList{"--panel", "«abc» не является числом"};
    QTest::newRow("comma value in a full-stop locale")
        << QStringList{"--locale", "en_US", "--insulation", "0,1"} << QByteArray() << 2
        << QStringList{"--insulation", "«0,1»", "«.»"};
    QTest::newRow("unknown format") << QStringList{"--format", "xml"} << QByteArray() << 2
                                    << QStringList{"неизвестный формат «xml»"};
    QTest::newRow("unknown locale")
        << QStringList{"--locale", "nonsense"} << QByteArray() << 2 << QStringList{"«nonsense»"};
    QTest::newRow("two input files") << QStringList{house, path("other.txt")} << saved << 2
                                     << QStringList{QStringLiteral("«%1»").arg(path("other.txt"))};

    const QString missing = path("missing.txt");
    // The system's reasons in Russian, as every message around them is.
    QTest::newRow("missing file")
        << QStringList{missing, "--dxf", outDxf} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»: нет такого файла или папки").arg(missing)};
    QTest::newRow("folder for a file")
        << QStringList{m_dir.path()} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»: открываемый файл является каталогом").arg(m_dir.path())};

    QTest::newRow("eleven lines") << QStringList{"--locale", "ru_RU", house}
                                  << saved.left(saved.lastIndexOf("\r\n", saved.size() - 3) + 2) << 4
                                  << QStringList{house, "должно быть 12 строк", "в нём 11 строк"};
    QTest::newRow("empty file") << QStringList{"--locale", "ru_RU", house} << QByteArray("") << 4
                                << QStringList{"должно быть 12 строк", "в нём 0 строк"};
    QTest::newRow("one line") << QStringList{house} << QByteArray("a\r\n") << 4
                              << QStringList{"в нём 1 строка"};
    QTest::newRow("two lines") << QStringList{house} << QByteArray("a\r\nb") << 4
                               << QStringList{"в нём 2 строки"};
    QTest::newRow("five lines") << QStringList{house} << QByteArray("a\nb\nc\nd\ne\n") << 4
                                << QStringList{"в нём 5 строк"};
    QTest::newRow("a line over the limit")
        << QStringList{house} << saved.chopped(3) + QByteArray(InputFile::MaxLineLength + 1, '3')
        << 4 << QStringList{house, "строка 12", "длиннее 32767"};
    QTest::newRow("over the size limit")
        << QStringList{house} << saved + QByteArray(InputFile::MaxFileSize, '\n') << 4
        << QStringList{house, "больше 1048576 байт"};
    const QString fifo = path("fifo.txt");
    QTest::newRow("FIFO for a file")
        << QStringList{fifo, "--dxf", outDxf} << QByteArray() << 3
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
    QTest::newRow("drawing onto a FIFO")
        << QStringList{"--dxf", fifo} << QByteArray() << 6
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
    QTest::newRow("saved with commas, read with full stops")
        << QStringList{"--locale", "en_US", house, "--dxf", outDxf} << saved << 4
        << QStringList{house, "строка 4", Catalogue::inputCaption(1), "«0,1» не является числом"};
    InputFile::FieldTexts wordy = kSavedWithComma;
    wordy[5] = QStringLiteral("три");
    QTest::newRow("last value a word") << QStringList{"--locale", "ru_RU", house}
                                       << savedFile(wordy) << 4 << QStringList{"строка 12", "«три»"};

    QTest::newRow("calculation fails")
        << QStringList{"--height", "0", "--dxf", outDxf} << QByteArray() << 5
        << QStringList{"Ошибка в исходных данных!"};
    QTest::newRow("calculation fails, PDF asked")
        << QStringList{"--height", "0", "--pdf", path("out.pdf")} << QByteArray() << 5
        << QStringList{"Ошибка в исходных данных!"};

    const QString noFolder = path("no such folder/out.dxf");
    QTest::newRow("drawing in a missing folder")
        << QStringList{"--dxf", noFolder} << QByteArray() << 6
        << QStringList{QStringLiteral("«%1»: нет такого файла или папки").arg(noFolder)};
    // The drawing is good, the page is not: neither replaces a file.
    const QString noFolderPdf = path("no such folder/out.pdf");
    QTest::newRow("PDF in a missing folder")
        << QStringList{"--dxf", outDxf, "--pdf", noFolderPdf} << QByteArray() << 6
        << QStringList{"PDF", QStringLiteral("«%1»: нет такого файла или папки").arg(noFolderPdf)};
    QTest::newRow("PDF onto a FIFO")
        << QStringList{"--pdf", fifo} << QByteArray() << 6
        << QStringList{QStringLiteral("«%1»").arg(fifo), "не обычный файл"};
}

void TestCliProcess::badInputGetsItsMessageAndStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, house);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    if (!house.isNull())
        Files::write(path("house.txt"), house);

    const Run run = runCli(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(isUtf8(run.err));
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.startsWith(QStringLiteral("oblinor-cli: ")) && message.endsWith(u'\n'),
             qPrintable(message));
    for (const QString &part : said)
        QVERIFY2(message.contains(part), qPrintable(message + QStringLiteral(" lacks ") + part));
    QVERIFY2(!QFile::exists(path("out.dxf")), "a failed run wrote a drawing");
    QVERIFY2(!QFile::exists(path("out.pdf")), "a failed run wrote a PDF");
    QFileInfo fifo(path("fifo.txt"));
    QVERIFY2(fifo.exists() && !fifo.isFile(), "the FIFO was replaced");
    QCOMPARE(QDir(m_dir.path())
                 .entryList({"*.dxf*", "*.pdf*", "fifo*"},
                            QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{"fifo.txt"});
}

void TestCliProcess::unwritableDrawingLeavesTheOldFile()
{
    const QByteArray old = "the drawing of an earlier run\r\n";
    Files::write(path("out.dxf"), old);
    Run run;
    {
        // A report is several kilobytes: the disk fills up in the middle of it.
        FileSizeLimit limit(1024);
        run = runCli({"--format", "csv", "--dxf", path("out.dxf")});
    }
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("не удаётся записать чертеж"), run.err.constData());
    QCOMPARE(Files::bytes(path("out.dxf")), old);
    QCOMPARE(QDir(m_dir.path()).entryList({"out.dxf*"}, QDir::Files | QDir::Hidden),
             QStringList{"out.dxf"});
}

void TestCliProcess::refusedStandardOutputIsAFailure()
{
    const Run run = runCli({"--format", "json"}, QProcessEnvironment::systemEnvironment(),
                           QStringLiteral("/dev/full"));
    QCOMPARE(run.status, 7);
    QVERIFY2(run.err.startsWith("oblinor-cli: не удаётся вывести результат"), run.err.constData());
}

void TestCliProcess::closedStandardStreams_data()
{
    QTest::addColumn<QString>("redirections"); // for the shell
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<int>("status");
    QTest::newRow("standard output closed") << ">&-" << false << 7;
    // Qt opens files of its own for the drawing (fonts): none may become
    // standard output and receive the table.
    QTest::newRow("standard output closed, with a drawing") << ">&-" << true << 7;
    QTest::newRow("standard output full, with a drawing") << ">/dev/full" << true << 7;
    QTest::newRow("standard input and error closed") << "<&- 2>&- >\"$OUT\"" << true << 0;
}

void TestCliProcess::closedStandardStreams()
{
    QFETCH(QString, redirections);
    QFETCH(bool, drawing);
    QFETCH(int, status);
    const QString printed = path("printed.txt");
    QFile::remove(printed);
    QStringList arguments{"--format", "csv"};
    if (drawing)
        arguments << "--dxf" << path("out.dxf");

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OUT", printed);
    shell.setProcessEnvironment(environment);
    shell.start("/bin/sh", QStringList{"-c", QStringLiteral("exec \"$0\" \"$@\" %1").arg(redirections),
                                       QStringLiteral(OBLINOR_CLI_PATH)}
                               + arguments);
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), status);
    const QByteArray err = shell.readAllStandardError();
    if (status == 0) {
        QCOMPARE(Files::bytes(printed), runCli({"--format", "csv"}).out);
        QVERIFY(!drawing || Files::bytes(path("out.dxf")).startsWith("  0\r\nSECTION"));
        return;
    }
    QVERIFY2(err.startsWith("oblinor-cli: не удаётся вывести результат"), err.constData());
    // Nothing is written unless the table could be.
    QVERIFY(!QFile::exists(path("out.dxf")));
    QCOMPARE(QDir(m_dir.path()).entryList({"out.dxf*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestCliProcess::moreThanTwelveLinesAreReadAsOpenDoes()
{
    const QByteArray saved = savedFile(kSavedWithComma);
    Files::write(path("house.txt"), saved);
    const Run twelve = runCli({"--locale", "ru_RU", "--format", "csv", path("house.txt")});
    QCOMPARE(twelve.status, 0);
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

void TestCliProcess::fileToCsvRoundTrip()
{
    QFETCH(QString, localeName);
    QFETCH(QString, tag);
    const CalculationCases::Case c = caseTagged(qPrintable(tag));
    QLocale::setDefault(QLocale(localeName));
    Files::write(path("house.txt"), savedFile(inputTexts(c.inputs)));

    const Run run = runCli({path("house.txt"), "--locale", localeName, "--format", "csv"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    std::optional<Rows> rows = parseCsv(QString::fromUtf8(run.out));
    QVERIFY2(rows, run.out.constData());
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
    inFile[0] = 0;
    inFile[5] = 0;
    Files::write(path("house.txt"), savedFile(inputTexts(inFile)));

    const Run run = runCli({"--locale", "ru_RU", "--format", "csv", "--area", NumberToText(c.inputs[0]),
                            path("house.txt"), "--panel", NumberToText(c.inputs[5])});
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
    const QByteArray expected = programReport(calculatedTable(c.inputs));
    QVERIFY(!expected.isEmpty());

    const Run run = runCli(QStringList{"--locale", localeName, "--dxf", path("out.dxf")}
                           + inputOptions(c.inputs));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(parseTable(QString::fromUtf8(run.out))); // the table is printed beside the drawing
    const QByteArray written = Files::bytes(path("out.dxf"));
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
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable(c.inputs));
    const QString expected = path("expected.pdf");
    QVERIFY(writeSpecificationPdfFile(
        canvas, {ReportInputs::State::Calculated, input, QDate::currentDate()}, expected));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    const Run run = runCli(QStringList{"--locale", localeName, "--pdf", path("out.pdf")}
                               + inputOptions(c.inputs),
                           environment);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(parseTable(QString::fromUtf8(run.out))); // the table is printed beside the page
    // The same page, read as a reader reads it (the files differ in their creation time).
    const QString written = Poppler::layoutText(path("out.pdf"));
    QVERIFY2(written.contains(QStringLiteral("Спецификация элементов")), qPrintable(written));
    QVERIFY(written.contains(NumberToText(c.inputs[5])));
    QCOMPARE(written, Poppler::layoutText(expected));
    QVERIFY(Poppler::info(path("out.pdf")).contains(QStringLiteral("595 x 842 pts (A4)")));
    QVERIFY(QFile::remove(path("out.pdf")));
    QVERIFY(QFile::remove(expected));
}

void TestCliProcess::drawingNeedsNoDisplay()
{
    const QByteArray expected = programReport(calculatedTable(caseTagged("defaults").inputs));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));

    const Run run = runCli({"--locale", "C", "--dxf", path("out.dxf")}, environment);
    QCOMPARE(run.err, QByteArray()); // no notes of Qt's about the platform either
    QCOMPARE(run.status, 0);
    QVERIFY(Files::bytes(path("out.dxf")) == expected);

    // A display that is set but gone does not stop the drawing either.
    environment.insert("DISPLAY", ":12345");
    QVERIFY(QFile::remove(path("out.dxf")));
    const Run stale = runCli({"--locale", "C", "--dxf", path("out.dxf")}, environment);
    QCOMPARE(stale.status, 0);
    QVERIFY(Files::bytes(path("out.dxf")) == expected);
}

void TestCliProcess::textFormatsNeedNoDisplayAtAll()
{
    QProcessEnvironment unreachable = QProcessEnvironment::systemEnvironment();
    unreachable.insert("DISPLAY", ":12345");
    unreachable.insert("QT_QPA_PLATFORM", "xcb");
    const Run run = runCli({"--format", "csv"}, unreachable);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, runCli({"--format", "csv"}).out);
}

void TestCliProcess::defaultLocaleIsTheUsers_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("Russian user") << "ru_RU.UTF-8"
                                  << "ru_RU";
    QTest::newRow("C user") << "C"
                            << "C";
}

void TestCliProcess::defaultLocaleIsTheUsers()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, localeName);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", lcAll);
    const Run run = runCli({"--format", "csv"}, environment);
    QCOMPARE(run.status, 0);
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
    for (const Cli::InputOption &option : Cli::kInputOptions)
        QVERIFY2(text.contains(QStringLiteral("--%1 ").arg(QLatin1String(option.option))),
                 option.option);
    for (const char *option : {"--format", "--dxf", "--locale", "--help", "--version"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // Every status the tool ends with is explained, and the defaults are
    // shown as the chosen locale writes them.
    for (int status : {0, 2, 3, 4, 5, 6, 7})
        QVERIFY2(text.contains(QStringLiteral("\n  %1  ").arg(status)),
                 qPrintable(QString::number(status)));
    QVERIFY(text.contains(QStringLiteral("по умолчанию 0,1")));
}

QTEST_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
