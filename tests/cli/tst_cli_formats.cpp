// SPDX-License-Identifier: GPL-3.0-or-later
// The tool in-process: every format read back and held to the calculation's
// shared expected figures, under a full-stop and a comma locale.
#include "clioutput.h"
#include "common/clocale.h"

#include "cli/command.h"
#include "cli/formats.h"
#include "io/pricefile.h"
#include "spec/calculation.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace CliOutput;

namespace {

using Run = InProcessRun;
// The tests call the tool through this name with an argument list and read back status, out and
// err; nothing is spawned, so a run shares the test's default QLocale.
constexpr auto runCli = runInProcess;

// Spelled as --format takes them, and also used in row tags. A name added here needs its own
// branch in everyFormatShowsTheCalculatedTable, where whatever is not json, csv or tsv goes to
// parseTable.
const char *const kFormats[] = {"table", "tsv", "csv", "json"};

} // namespace

// Qt Test calls the private slots itself: a slot ending in _data fills the rows, and its namesake
// runs once per row, reading them with QFETCH by column name. All slots run in one process, so the
// default QLocale is state they share; a test that changes it relies on cleanup() to put it back.
class TestCliFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Runs after each row, even one where a failed QCOMPARE has already returned from the test,
    // which a reset at the end of the test body would miss. Without it a ru_RU row would leave
    // later tests reading "2.5" under a comma locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everyFormatShowsTheCalculatedTable_data();
    void everyFormatShowsTheCalculatedTable();
    void failedCalculationPrintsNoQuantities_data();
    void failedCalculationPrintsNoQuantities();
    void jsonCarriesTheInputsAndNumericValues();
    void jsonKeysComeInTheTablesOrder();
    void tsvCellNeverSplitsItsLine();
    void lineCountsInRussian_data();
    void lineCountsInRussian();
    void optionValueWorksWithOrWithoutEquals();
    void localeNames_data();
    void localeNames();
    void theLocaleOptionLeavesTheProcessLocaleAlone_data();
    void theLocaleOptionLeavesTheProcessLocaleAlone();
    void runsInOneProcessEachHaveTheirOwnFormat();
    void csvQuotesEveryFieldThatNeedsIt_data();
    void csvQuotesEveryFieldThatNeedsIt();
    void jsonEscapesEveryControlCharacter();
    void jsonNumbersKeepEveryDigit_data();
    void jsonNumbersKeepEveryDigit();
    void quotedTextIsCutPastItsLimit_data();
    void quotedTextIsCutPastItsLimit();
    void tableFitsANarrowerConsole_data();
    void tableFitsANarrowerConsole();
};

void TestCliFormats::everyFormatShowsTheCalculatedTable_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("caseIndex");
    // The rows carry an index into this list rather than the case itself, so the test must call
    // casesThat with the same argument to land on the case its tag names.
    const QList<CalculationCases::Case> cases = casesThat(true);
    for (const char *format : kFormats) {
        for (const char *localeName : {"en_US", "ru_RU"}) {
            for (int i = 0; i < cases.size(); ++i)
                QTest::addRow("%s %s %s", format, localeName, cases[i].tag)
                    << QString::fromLatin1(format) << QString::fromLatin1(localeName) << i;
        }
    }
}

void TestCliFormats::everyFormatShowsTheCalculatedTable()
{
    QFETCH(QString, format);
    QFETCH(QString, localeName);
    QFETCH(int, caseIndex);
    const CalculationCases::Case c = casesThat(true).at(caseIndex);
    // The run's --locale does not touch the default locale, so the test has to set the same one
    // itself; otherwise the options would be written with one decimal point and read with another.
    QLocale::setDefault(QLocale(localeName)); // for the option texts and the expectations

    const Run run = runCli(QStringList{"--locale", localeName, "--format", format}
                           + inputOptions(c.inputs));
    // Compared before the status, so that a refused run fails with its message in the log and not
    // just with a number.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, int(Cli::Success));

    const QString text = QString::fromUtf8(run.out);
    std::optional<Rows> rows;
    if (format == u"json") {
        rows.emplace();
        // No separate parse check is needed: unreadable JSON gives an empty object, hence an empty
        // array, and the comparison at the end then fails for want of rows.
        const QJsonArray array = QJsonDocument::fromJson(run.out).object().value("rows").toArray();
        for (const QJsonValue &value : array) {
            const QJsonObject row = value.toObject();
            // Takes the "quantity" text and not the numeric "value", because the text is written
            // in the run's locale as in the other formats and can be held to the same expected
            // rows.
            rows->append({row["mark"].toString(), row["designation"].toString(),
                          row["name"].toString(), row["unit"].toString(), row["quantity"].toString()});
        }
    } else {
        // The parsers return no value for text they cannot read, which the check below reports
        // together with the whole output.
        rows = format == u"csv"   ? parseCsv(text)
               : format == u"tsv" ? parseTsv(text)
                                  : parseTable(text);
        QVERIFY2(rows, qPrintable(text));
        // takeFirst() on an empty list is an error in Qt, so emptiness is ruled out first.
        QVERIFY(!rows->isEmpty());
        // Removing the header leaves the same shape as the JSON branch builds, where the keys
        // stand in for the column titles, so one comparison serves all four formats.
        QCOMPARE(rows->takeFirst(), header());
    }
    QCOMPARE(*rows, expectedRows(c));
}

void TestCliFormats::failedCalculationPrintsNoQuantities_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<double>>("inputs");
    for (const char *format : kFormats) {
        for (const CalculationCases::Case &c : casesThat(false))
            QTest::addRow("%s %s", format, c.tag) << QString::fromLatin1(format) << c.inputs;
    }
}

void TestCliFormats::failedCalculationPrintsNoQuantities()
{
    QFETCH(QString, format);
    QFETCH(QList<double>, inputs);
    // The steps before the failing one have written quantities; none may
    // be passed off as a result.
    const Run run = runCli(QStringList{"--format", format} + inputOptions(inputs));
    // The failure has a status of its own, apart from that of a usage error. Output must be empty
    // in JSON too: not even an empty document or a header line goes out.
    QCOMPARE(run.status, int(Cli::CalculationFailed));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("oblinor-cli: Ошибка в исходных данных!\n"));
}

void TestCliFormats::jsonCarriesTheInputsAndNumericValues()
{
    QLocale::setDefault(QLocale("ru_RU"));
    // A case with a fractional input: under ru_RU the option text has a comma, while the JSON
    // number must still read back as 2.5.
    const CalculationCases::Case c = caseTagged("panel length 2.5");
    const Run run = runCli(QStringList{"--locale", "ru_RU", "--format", "json"}
                           + inputOptions(c.inputs));
    QCOMPARE(run.status, int(Cli::Success));

    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject inputs = document["inputs"].toObject();
    // The size together with the lookups by name below rules out both a missing input and an extra
    // one.
    QCOMPARE(inputs.size(), InputData::FieldCount);
    for (int i = 0; i < InputData::FieldCount; ++i) {
        // kInputOptions and the case's inputs share one index, so entry i of the first names value
        // i of the second; reordering one without the other breaks this test.
        const QJsonValue value = inputs[QLatin1String(Cli::kInputOptions[i].fieldName)];
        QVERIFY2(value.isDouble(), Cli::kInputOptions[i].fieldName);
        QCOMPARE(value.toDouble(), c.inputs[i]);
    }
    const QJsonArray rows = document["rows"].toArray();
    QCOMPARE(rows.size(), SpecTable::RowCount);
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        // The text in the comma locale, the number locale-free.
        QCOMPARE(rows[r]["quantity"].toString(), inLocale(c.expected[r]));
        // QString and QByteArray read numbers in the C locale whatever the default is, so the
        // expected figure needs no conversion here. Where it is no number, both sides come to 0,
        // since a JSON null also reads as 0.
        QCOMPARE(rows[r]["value"].toDouble(), c.expected[r].toDouble());
    }
}

void TestCliFormats::jsonKeysComeInTheTablesOrder()
{
    SpecTable table;
    table.setUp();
    QVERIFY(CalculateQuantities(InputData{}, table, NumberFormat::c()));
    // Puts a quote, a backslash, a tab, CR LF and U+0001 into one name. Left unescaped, any of
    // them would make the document invalid or change the name read back.
    table[2].Name = QStringLiteral("кавычка \" и \\, табуляция \t, перевод\r\nстроки, \x01");
    const QByteArray json = Cli::formatJson(NumberFormat::c(), InputData{}, table);
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document["rows"].toArray().at(2).toObject()["name"].toString(), table[2].Name);

    // Walks the raw bytes, because QJsonObject sorts its keys and so cannot tell the order they
    // were written in. Each key is sought from where the previous one was found; the result is the
    // position of the last key, or -1 once one is missing. The quotes and the colon are part of
    // the search, so a writer that put a blank before the colon would fail here.
    const auto inOrder = [&json](qsizetype from, const QStringList &keys) {
        qsizetype at = from;
        for (const QString &key : keys) {
            const qsizetype next = json.indexOf(QStringLiteral("\"%1\":").arg(key).toUtf8(), at);
            if (next < 0)
                return qsizetype(-1);
            at = next;
        }
        return at;
    };
    QStringList fields;
    for (const Cli::InputOption &option : Cli::kInputOptions)
        fields << QLatin1String(option.fieldName);
    QVERIFY(inOrder(json.indexOf("\"inputs\""), fields) >= 0);
    QVERIFY(json.indexOf("\"inputs\"") < json.indexOf("\"rows\""));
    // Every row lists its keys as the table shows its columns.
    const QStringList keys{"mark", "designation", "name", "unit", "quantity", "value"};
    // The search starts past "rows", and at the top of each round `at` stands on the "mark" key of
    // row r.
    qsizetype at = json.indexOf("\"mark\":", json.indexOf("\"rows\""));
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        const qsizetype end = inOrder(at, keys);
        QVERIFY2(end >= 0, qPrintable(QString::number(r)));
        // Bounds the row: without this, a key missing from row r could be found in row r + 1 and
        // the order would still look right. The last row has no next mark, indexOf gives -1, and
        // the check below lets that row through.
        const qsizetype nextMark = json.indexOf("\"mark\":", at + 1);
        QVERIFY2(r == SpecTable::RowCount - 1 || end < nextMark, qPrintable(QString::number(r)));
        at = nextMark;
    }
}

void TestCliFormats::lineCountsInRussian_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The form follows the last digit unless the last two digits are 11 to 14: 21 ends in 1 and
    // takes «строка», 111 ends in 11 and takes «строк»; 22 takes «строки», 112 «строк». The counts
    // above 100 show that the last two digits decide and not the whole number.
    const struct
    {
        int count;
        const char *text;
    } cases[] = {
        {0, "0 строк"},      {1, "1 строка"},    {2, "2 строки"},    {4, "4 строки"},
        {5, "5 строк"},      {11, "11 строк"},   {12, "12 строк"},   {13, "13 строк"},
        {14, "14 строк"},    {21, "21 строка"},  {22, "22 строки"},  {25, "25 строк"},
        {101, "101 строка"}, {111, "111 строк"}, {112, "112 строк"}, {1004, "1004 строки"}};
    for (const auto &c : cases)
        QTest::addRow("%d", c.count) << c.count << QString::fromUtf8(c.text);
}

void TestCliFormats::lineCountsInRussian()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(Cli::lineCount(count), text);
}

void TestCliFormats::tsvCellNeverSplitsItsLine()
{
    SpecTable table;
    table.setUp();
    // A raw tab here would add a cell and a raw line feed a line, so the row and cell counts below
    // catch either.
    table[3].Name = QStringLiteral("с\tтабуляцией\r\nи переводом строки");
    const std::optional<Rows> rows = parseTsv(QString::fromUtf8(Cli::formatTsv(table)));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1 + SpecTable::RowCount);
    for (const QStringList &row : *rows)
        QCOMPARE(row.size(), kColumns);
    // Row 0 is the header, so table row 3 is at 1 + 3, and cell 2 is the name. Each control
    // character becomes one blank: the tab gives one, CR LF gives two.
    QCOMPARE(rows->at(1 + 3).at(2), QStringLiteral("с табуляцией  и переводом строки"));
}

void TestCliFormats::optionValueWorksWithOrWithoutEquals()
{
    // No --locale is given, so 2.5 is read in the process's default locale, which must have the
    // full stop as its decimal point.
    const Run separate = runCli({"--format", "csv", "--area", "0", "--panel", "2.5"});
    const Run joined = runCli({"--format=csv", "--area=0", "--panel=2.5"});
    const Run defaults = runCli({"--format", "csv"});
    QCOMPARE(separate.status, int(Cli::Success));
    QCOMPARE(joined.out, separate.out);
    // Guards against a false pass: if both spellings were ignored, the two outputs would agree
    // with each other, but also with the defaults.
    QVERIFY(joined.out != defaults.out);
}

void TestCliFormats::localeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("decimalPoint");
    QTest::newRow("ru_RU") << "ru_RU" << true << ",";
    QTest::newRow("language only") << "ru" << true << ",";
    QTest::newRow("as LANG has it") << "ru_RU.UTF-8" << true << ",";
    QTest::newRow("en_US") << "en_US" << true << ".";
    QTest::newRow("de_DE") << "de_DE" << true << ",";
    QTest::newRow("C") << "C" << true << ".";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << true << ".";
    QTest::newRow("POSIX") << "POSIX" << true << ".";
    // QLocale itself turns an unknown name into the C locale without complaint, so the refused
    // names are told by the missing value; their decimal point is left empty and not compared.
    QTest::newRow("unknown language") << "xx" << false << "";
    QTest::newRow("nonsense") << "nonsense" << false << "";
    QTest::newRow("a language's English name") << "Russian" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestCliFormats::localeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, decimalPoint);
    const std::optional<QLocale> locale = Cli::localeNamed(name);
    QCOMPARE(locale.has_value(), accepted);
    if (locale)
        QCOMPARE(locale->decimalPoint(), decimalPoint);

    const Result<Cli::Request> parsed = Cli::parseArguments({"--locale", name});
    QCOMPARE(parsed.ok(), accepted);
    if (!parsed) {
        QCOMPARE(parsed.failure().status, std::optional<int>(Cli::UsageError));
        // The message quotes the name as it was given, the empty one included, which shows as «».
        QVERIFY2(parsed.failure().reason.contains(QStringLiteral("«%1»").arg(name)),
                 qPrintable(parsed.failure().reason));
    }
}

void TestCliFormats::theLocaleOptionLeavesTheProcessLocaleAlone_data()
{
    QTest::addColumn<QString>("user"); // the process's default locale
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("otherPoint"); // a number in the point --locale does not read
    QTest::newRow("C, asked for ru_RU") << "C"
                                        << "ru_RU"
                                        << "7.5";
    QTest::newRow("en_US, asked for ru_RU") << "en_US"
                                            << "ru_RU"
                                            << "7.5";
    QTest::newRow("ru_RU, asked for en_US") << "ru_RU"
                                            << "en_US"
                                            << "7,5";
}

// --locale makes the run's format; the process, a window beside it or the
// next run, keeps its own: after a run, --help, and a refusal whose hint
// tries the other point's locale.
void TestCliFormats::theLocaleOptionLeavesTheProcessLocaleAlone()
{
    QFETCH(QString, user);
    QFETCH(QString, asked);
    QFETCH(QString, otherPoint);
    QLocale::setDefault(QLocale(user));
    // A default-constructed QLocale is a copy of the default at this moment, so later changes to
    // the default would show against it.
    const QLocale before;
    // The three ways a run can end: a result, the help text, and a refusal. The last passes a
    // number in the other decimal point, for example 7.5 under ru_RU.
    const QList<QStringList> runs{{"--locale", asked, "--format", "csv", "--explain"},
                                  {"--locale", asked, "--help"},
                                  {"--locale", asked, "--area", otherPoint}};
    for (const QStringList &arguments : runs) {
        const Run run = runCli(arguments);
        // Success covers the first two runs; the third must fail with a message that names
        // --locale, which shows that the hint was in fact produced.
        QVERIFY2(run.status == int(Cli::Success) || run.err.contains("--locale"), run.err.constData());
        QCOMPARE(QLocale(), before);
        QCOMPARE(QLocale().decimalPoint(), before.decimalPoint());
    }
    // The same again without the in-process helper: parsing, deriving the format and running are
    // called one by one, so a locale change in one of these steps could not be hidden by the
    // helper restoring it.
    const Result<Cli::Request> request = Cli::parseArguments({"--locale", asked, "--format", "json"});
    QVERIFY(request);
    QCOMPARE(Cli::numberFormatOf(request.value()), Formats::named(asked));
    QVERIFY(Cli::run(request.value()));
    QCOMPARE(QLocale(), before);
    // And without --locale the run is the user's.
    QCOMPARE(Cli::numberFormatOf(Cli::parseArguments(QStringList()).value()), NumberFormat::of(before));
}

// Two runs of other locales in one process, as a batch or a test driver
// makes them: each writes its numbers and money, and reads its inputs and
// its price list, in its own format, and the first gives the same bytes
// again after the second.
void TestCliFormats::runsInOneProcessEachHaveTheirOwnFormat()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PriceList prices;
    // Prices are whole hundredths: 41000 is printed as 410,00 and 117 as 1,17.
    prices.setPrice(u"МП СК-14*226", 41000);
    prices.setPrice(u"ШС 4,2.16 Ц", 117);
    const QString ruList = dir.filePath(QStringLiteral("ru.csv"));
    const QString enList = dir.filePath(QStringLiteral("en.csv"));
    // One list saved in two number formats, so the two files differ in how they write the prices
    // and not in what the prices are.
    QVERIFY(PriceFile::save(ruList, prices, Formats::ru()));
    QVERIFY(PriceFile::save(enList, prices, Formats::en()));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE"))); // neither's, so that neither follows it

    const QStringList inRussian{"--locale", "ru_RU", "--area", "56,0", "--prices", ruList};
    // The order matters: the en_US run stands between two ru_RU runs, so a format left behind by
    // one run would show in the next.
    const Run ruCsv = runCli(inRussian + QStringList{"--format", "csv"});
    const Run enTable = runCli({"--locale", "en_US", "--area", "56.0", "--prices", enList});
    const Run ruTable = runCli(inRussian);
    QCOMPARE(ruCsv.err, QByteArray());
    QCOMPARE(enTable.err, QByteArray());
    QCOMPARE(ruTable.err, QByteArray());
    const std::optional<Rows> ruRows = parseCsv(QString::fromUtf8(ruCsv.out));
    const std::optional<Rows> enRows = parseTable(QString::fromUtf8(enTable.out));
    const std::optional<Rows> ruTableRows = parseTable(QString::fromUtf8(ruTable.out));
    QVERIFY2(ruRows, ruCsv.out.constData());
    QVERIFY2(enRows, enTable.out.constData());
    QVERIFY2(ruTableRows, ruTable.out.constData());
    // The insulation's 5,6 m³; the panels at 410,00, 83 of them; the screws at 1,17.
    QCOMPARE(ruRows->at(2).at(4), QStringLiteral("5,6"));
    QCOMPARE(enRows->at(2).at(4), QStringLiteral("5.6"));
    // mid() takes everything from that cell to the end of the row, so the comparison fixes the
    // number of cells as well: kColumns + 5, the last two being price and cost. 83 × 410,00 =
    // 34030,00.
    QCOMPARE(ruRows->at(1).mid(kColumns + 3), (QStringList{"410,00", "34030,00"}));
    QCOMPARE(enRows->at(1).mid(kColumns + 3), (QStringList{"410.00", "34030.00"}));
    // 1478 × 1,17 = 1729,26, a sum with a fraction, so the decimal point shows in the cost too.
    QCOMPARE(ruRows->at(15).mid(kColumns + 3), (QStringList{"1,17", "1729,26"}));
    QCOMPARE(enRows->at(15).mid(kColumns + 3), (QStringList{"1.17", "1729.26"}));
    // Cut to the header and the table's own rows; what may follow them is not compared between the
    // two formats.
    QCOMPARE(ruTableRows->mid(0, 1 + SpecTable::RowCount), ruRows->mid(0, 1 + SpecTable::RowCount));
    QCOMPARE(runCli(inRussian + QStringList{"--format", "csv"}).out, ruCsv.out);

    // Each list is refused in the other's format, with the locale that reads it whole.
    const Run enReadsRu = runCli({"--locale", "en_US", "--prices", ruList});
    QCOMPARE(enReadsRu.status, int(Cli::FileMalformed));
    QVERIFY2(enReadsRu.err.contains("Десятичный разделитель — точка: 410.00; список цен читается "
                                    "целиком с --locale ru_RU"),
             enReadsRu.err.constData());
    const Run ruReadsEn = runCli({"--locale", "ru_RU", "--prices", enList});
    QCOMPARE(ruReadsEn.status, int(Cli::FileMalformed));
    QVERIFY2(ruReadsEn.err.contains("Десятичный разделитель — запятая: 410,00; список цен читается "
                                    "целиком с --locale en_US"),
             ruReadsEn.err.constData());
    QCOMPARE(QLocale(), QLocale(QStringLiteral("de_DE")));
}

void TestCliFormats::csvQuotesEveryFieldThatNeedsIt_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("quoted");
    QTest::newRow("lone CR") << QStringLiteral("до\rпосле") << true;
    QTest::newRow("lone LF") << QStringLiteral("до\nпосле") << true;
    QTest::newRow("CR LF") << QStringLiteral("до\r\nпосле") << true;
    QTest::newRow("comma") << QStringLiteral("1,5") << true;
    QTest::newRow("quote") << QStringLiteral("\"ВЕЛСТОН\"") << true;
    QTest::newRow("ends in CR") << QStringLiteral("до\r") << true;
    // Blanks and tabs need no quotes in CSV, but they must come back untrimmed, at the ends of the
    // cell too.
    QTest::newRow("blanks and a tab") << QStringLiteral(" до\tпосле ") << false;
}

void TestCliFormats::csvQuotesEveryFieldThatNeedsIt()
{
    QFETCH(QString, cell);
    QFETCH(bool, quoted);
    SpecTable table;
    table.setUp();
    table[5].Name = cell;
    const QString csv = QString::fromUtf8(Cli::formatCsv(table));
    const std::optional<Rows> rows = parseCsv(csv);
    QVERIFY2(rows, qPrintable(csv));
    QCOMPARE(rows->size(), 1 + SpecTable::RowCount);
    QCOMPARE(rows->at(1 + 5).at(2), cell);
    // Looks for the cell in its quoted form, inner quotes doubled: "ВЕЛСТОН" with its own quotes
    // becomes """ВЕЛСТОН""". Reading back correctly is not enough, since the parser used here
    // might accept an unquoted field that another reader would split.
    QCOMPARE(csv.contains(QLatin1Char('"') + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"'),
             quoted);
}

void TestCliFormats::jsonEscapesEveryControlCharacter()
{
    SpecTable table;
    table.setUp();
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    // DEL lies above the range JSON requires to be escaped, so it has to survive the round trip
    // but may stand as it is; the count below does not look at it.
    controls += QChar(0x7f);
    table[7].Name = controls;
    const QByteArray json = Cli::formatJson(NumberFormat::c(), InputData{}, table);
    // Between members a line feed; inside a string no control character
    // stands as it is (RFC 8259 asks for every one below U+0020 escaped).
    table[7].Name.clear();
    // The same document with that name empty gives the control characters that belong to the
    // layout. A character written raw inside the name would make its count in json higher than
    // here.
    const QByteArray plain = Cli::formatJson(NumberFormat::c(), InputData{}, table);
    for (char c = 0; c < 0x20; ++c) {
        QCOMPARE(json.count(c), plain.count(c));
    }
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document["rows"].toArray().at(7).toObject()["name"].toString(), controls);
    // Pins the spelling: four digits, lower case. U+0000 is checked as well, because a writer that
    // treats the text as zero-terminated would stop there.
    QVERIFY(json.contains("\\u001f"));
    QVERIFY(json.contains("\\u0000"));
}

void TestCliFormats::jsonNumbersKeepEveryDigit_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<double>("value");
    // The digits rise from row to row: six significant digits, a common default, would already
    // turn 1234.5678 into 1234.57.
    QTest::newRow("eight digits") << "1234.5678" << 1234.5678;
    QTest::newRow("fifteen digits") << "98765.4321012345" << 98765.4321012345;
    // The double next to 0.3: written with 15 or 16 digits it reads back as 0.3, so all 17 are
    // needed.
    QTest::newRow("seventeen digits") << "0.30000000000000004" << 0.30000000000000004;
    QTest::newRow("exponent") << "1.25e+21" << 1.25e21;
}

void TestCliFormats::jsonNumbersKeepEveryDigit()
{
    QFETCH(QString, area);
    QFETCH(double, value);
    const Run run = runCli({"--locale", "C", "--format", "json", "--area", area});
    QCOMPARE(run.status, int(Cli::Success));
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    const QJsonValue read = document["inputs"].toObject()["FacadeArea"];
    QVERIFY(read.isDouble());
    // Exact, not within QCOMPARE's tolerance: a value cut short reads back as another.
    QVERIFY2(read.toDouble() == value, qPrintable(QString::number(read.toDouble(), 'g', 17)));
    // Every row's value is its quantity text, read whole.
    for (const QJsonValue &row : document["rows"].toArray()) {
        const std::optional<double> quantity = TextToNumber(row["quantity"].toString(),
                                                            NumberFormat::c());
        // A quantity that is no number must have null as its value, not 0; any other must equal
        // its text exactly.
        QVERIFY(quantity ? row["value"].toDouble() == *quantity : row["value"].isNull());
    }
}

void TestCliFormats::quotedTextIsCutPastItsLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");
    QTest::newRow("59") << 59 << QString(59, u'x');
    QTest::newRow("60, the limit") << 60 << QString(60, u'x');
    // The limit counts the ellipsis: 61 characters become 59 and «…», 60 in all, while a text of
    // exactly 60 stays whole.
    QTest::newRow("61") << 61 << QString(59, u'x') + u'…';
    QTest::newRow("62") << 62 << QString(59, u'x') + u'…';
    // The cut never leaves half of a character of two UTF-16 units.
    QTest::newRow("a pair across the cut") << 62 << QString(58, u'x') + u'…';
}

void TestCliFormats::quotedTextIsCutPastItsLimit()
{
    QFETCH(int, length);
    QFETCH(QString, shown);
    QString text(length, u'x');
    // The emoji takes two UTF-16 units, 58 and 59, so the length stays 62. A cut after 59 units
    // would keep its first half alone; the cut therefore moves back to 58.
    if (QTest::currentDataTag() == QByteArrayLiteral("a pair across the cut"))
        text.replace(58, 2, QStringLiteral("\U0001F600"));
    // A text that is no number is refused, and the refusal quotes it, so the limit is checked in a
    // real message and then in quoted() itself.
    const Run run = runCli({"--area", text});
    QCOMPARE(run.status, int(Cli::UsageError));
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("«%1»").arg(shown)), qPrintable(message));
    QCOMPARE(Cli::quoted(text), QStringLiteral("«%1»").arg(shown));
}

namespace {

// The run as its entry point makes it, with standard output a console of
// `columns` characters (none: a file or a pipe).
QByteArray tableFor(const QStringList &arguments, std::optional<int> columns)
{
    Result<Cli::Request> parsed = Cli::parseArguments(arguments);
    if (parsed)
        parsed.value().tableWidth = columns;
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    if (Cli::execute(parsed, out, err) != Cli::Success)
        return err.data();
    return out.data();
}

} // namespace

// A console narrower than the table gets it whole in its width, the names
// shortened with «…»; a file or a pipe, and a console wide enough, get the
// full table. Every other cell stays as it was.
void TestCliFormats::tableFitsANarrowerConsole_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("fits"); // the name column alone can make it fit
    const QStringList plain{"--format", "table"};
    const QStringList explained{"--format", "table", "--explain"};
    // `fits` says whether shortening names is enough for the width. At 40 columns it is not, so
    // the test asks just for a table narrower than the full one.
    QTest::newRow("80 columns") << plain << 80 << true;
    QTest::newRow("100 columns, explained") << explained << 100 << true;
    QTest::newRow("as wide as the table") << plain << 1000 << true;
    QTest::newRow("too narrow for any name") << plain << 40 << false;
}

void TestCliFormats::tableFitsANarrowerConsole()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, columns);
    QFETCH(bool, fits);
    const QString full = QString::fromUtf8(tableFor(arguments, std::nullopt));
    const QString fitted = QString::fromUtf8(tableFor(arguments, columns));
    // The table, and what follows it (the explanations), which stays the same.
    const auto split = [](const QString &text) {
        // The first blank line ends the table. Cutting at end + 1 leaves the table its last line
        // feed and starts the rest with the second one; with no blank line the whole text is the
        // table.
        const qsizetype end = text.indexOf(QStringLiteral("\n\n"));
        return end < 0 ? std::pair(text, QString()) : std::pair(text.left(end + 1), text.mid(end + 1));
    };
    const auto [fullTable, fullRest] = split(full);
    const auto [fittedTable, fittedRest] = split(fitted);
    QCOMPARE(fittedRest, fullRest);

    const std::optional<Rows> whole = parseTable(fullTable);
    const std::optional<Rows> shown = parseTable(fittedTable);
    QVERIFY2(whole && shown, qPrintable(fitted));
    QCOMPARE(shown->size(), whole->size());
    const qsizetype wholeWidth = fullTable.split(u'\n').constFirst().size();
    // Strictly less: a table exactly as wide as the console does not count as fitting, because one
    // column stays free. On 80 columns the longest line may have 79 characters.
    if (wholeWidth < columns) {
        QCOMPARE(fitted, full);
        return;
    }
    qsizetype widest = 0;
    for (const QString &line : fittedTable.split(u'\n'))
        widest = std::max(widest, line.size());
    if (fits)
        QVERIFY2(widest < columns, qPrintable(fitted)); // one column spare
    else
        QVERIFY(widest < wholeWidth);
    const qsizetype name = qsizetype(SpecColumn::Name);
    int shortened = 0;
    for (qsizetype r = 0; r < whole->size(); ++r) {
        for (qsizetype c = 0; c < kColumns; ++c) {
            const QString &was = (*whole)[r][c];
            const QString &is = (*shown)[r][c];
            // Outside the name column nothing may change; a name short enough to be left alone is
            // compared here too, and so is the header row.
            if (c != name || is == was) {
                QCOMPARE(is, was);
                continue;
            }
            // A shortened name must be the beginning of the full one followed by «…»; chopped(1)
            // takes the ellipsis off for the comparison.
            QVERIFY2(is.endsWith(u'…') && was.startsWith(is.chopped(1)), qPrintable(is + " / " + was));
            ++shortened;
        }
    }
    // Without this the loop would also pass if nothing had been shortened, although the console is
    // too narrow for the full table at this point.
    QVERIFY(shortened > 0);
}

// The guiless main sets up a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCliFormats)
#include "tst_cli_formats.moc"
