// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli with prices (--prices) and the workbook (--xlsx), run as the
// built executable: statuses, the bytes printed, the files left.
#include "clioutput.h"
#include "clirun.h"

#include "common/clocale.h"
#include "common/fifo.h"
#include "common/files.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "io/pricefile.h"
#include "report/source.h"
#include "report/workbook.h"
#include "spec/clock.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>


using namespace CliOutput;

namespace {

// 83 panels at 410, 1478 screws at 1,17 and 449 insulation fasteners at 0.
PriceList somePrices()
{
    // Prices are whole hundredths of a rouble: 41000 is 410,00 and 117 is 1,17. A price of 0 is
    // still a price, so these three leave 13 of the table's 16 rows unpriced, the number the
    // totals below quote.
    PriceList prices;
    prices.setPrice(u"МП СК-14*226", 41000);
    prices.setPrice(u"ШС 4,2.16 Ц", 117);
    prices.setPrice(u"ДС", 0);
    return prices;
}

} // namespace

// Most checks start the built program through runCli() and look at its status, its two outputs and
// the files it leaves. The temporary folder is shared by all the tests and their data rows, so a
// file written by one is still there for the next unless it is removed or overwritten.
class TestCliEstimate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        REQUIRE_C_LOCALE_OF_ENVIRONMENT();
        QVERIFY(m_dir.isValid());
    }
    // Runs after each test and data row, even one that a failed check left early. Some tests
    // change the default locale or fix the clock for this whole process, and neither may reach the
    // next one.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        Clock::setFixed(std::nullopt);
    }

    void pricesAddTwoColumnsAndATotal_data();
    void pricesAddTwoColumnsAndATotal();
    void jsonCarriesPriceCostAndTotal();
    void explanationsStayTheLastColumn();
    void aPriceListRefusedEndsAsAnInputFileDoes_data();
    void aPriceListRefusedEndsAsAnInputFileDoes();
    void unknownMarksAreAWarning();
    void workbookIsTheProgramsWorkbook();
    void unwritableWorkbookWritesNoReport();
    void aWorkbookOntoAnotherFileIsABadCommandLine_data();
    void aWorkbookOntoAnotherFileIsABadCommandLine();
    void pdfWithPricesHasTheEstimatesPage();
    void estimatePdfIsTheEstimateAlone();
    void oneRequestIsTheSameDocumentEveryRun();
    void helpNamesTheNewOptions();
    void anAmountThatCannotBeHeldIsAFailure_data();
    void anAmountThatCannotBeHeldIsAFailure();
    void csvOutputReadsBackAsThePriceList_data();
    void csvOutputReadsBackAsThePriceList();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The price list as the estimate window saves it, in the user's format.
    QString savedPrices(const PriceList &prices, const NumberFormat &format)
    {
        const QString file = path(QStringLiteral("prices.csv"));
        if (!PriceFile::save(file, prices, format))
            qWarning("the price list was not saved");
        return file;
    }

    QTemporaryDir m_dir;
};

// Two locales by three formats give six rows. The locale changes how the numbers are spelt, the
// format only how the cells are set apart.
void TestCliEstimate::pricesAddTwoColumnsAndATotal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    for (const char *locale : {"en_US", "ru_RU"}) {
        for (const char *format : {"table", "tsv", "csv"})
            QTest::addRow("%s %s", locale, format) << locale << format;
    }
}

void TestCliEstimate::pricesAddTwoColumnsAndATotal()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    // inLocale() and the expected rows follow this process's default locale. The child process
    // does not see it and is told through --locale, so both must name the same one.
    QLocale::setDefault(QLocale(locale)); // for the expectations
    const Run run = runCli({"--locale", locale, "--format", format, "--prices",
                            savedPrices(somePrices(), Formats::named(locale))});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QString text = QString::fromUtf8(run.out);
    // Each parser returns nothing when the text breaks its format's rules, so a misaligned table
    // or a badly quoted field fails here, with the whole output as the message.
    const std::optional<Rows> rows = format == u"csv"   ? parseCsv(text)
                                     : format == u"tsv" ? parseTsv(text)
                                                        : parseTable(text);
    // That makes 20 rows: the headers at 0, the positions at 1 to 16, the total at 17, the VAT at
    // 18 and the words at 19. The index of a position is therefore its table row plus one.
    QVERIFY2(rows, qPrintable(text));
    // The total, the VAT the prices include, the amount due in words.
    QCOMPARE(rows->size(), 1 + SpecTable::RowCount + 3);
    QCOMPARE(rows->front(), header() << QStringLiteral("К заказу") << QStringLiteral("Ед. закупки")
                                     << QStringLiteral("Кратность") << QStringLiteral("Цена, руб.")
                                     << QStringLiteral("Стоимость, руб."));
    // The command line gave no inputs, so the quantities must be those of the case tagged
    // "defaults".
    const Rows expected = expectedRows(caseTagged("defaults"));
    for (int r = 0; r < SpecTable::RowCount; ++r)
        QCOMPARE(rows->at(r + 1).mid(0, kColumns), expected[r]); // the five columns as before
    // A list saved without units: each position in its own, one at a time.
    QCOMPARE(rows->at(1).mid(kColumns),
             (QStringList{"83", "шт", "1", inLocale("410.00"), inLocale("34030.00")}));
    // 1478 × 1.17 = 1729.26, exact to the hundredth, so no rounding enters the cost.
    QCOMPARE(rows->at(15).mid(kColumns),
             (QStringList{"1478", "шт", "1", inLocale("1.17"), inLocale("1729.26")}));
    // A price of 0 is printed as 0.00 with a cost of 0.00, unlike a missing price, which leaves
    // both cells empty as in the next check.
    QCOMPARE(rows->at(13).mid(kColumns),
             (QStringList{"449", "шт", "1", inLocale("0.00"), inLocale("0.00")}));
    // A row without a price still says what to order, in which unit and pack. Only the two money
    // cells are blank.
    QCOMPARE(rows->at(2).mid(kColumns),
             (QStringList{inLocale("5.6"), "м3", "1", QString(), QString()}));
    // 34030.00 + 1729.26 + 0.00 = 35759.26. The label stands in the third column and the sum in
    // the last; the cells between them are empty but present, so the row is as wide as the others.
    QCOMPARE(rows->at(17), (QStringList{"", "", "Итого (без цены: 13 поз.)", "", "", "", "", "", "",
                                        inLocale("35759.26")}));
    // The tax is already inside the prices, so it is taken out of the total and not added:
    // 35759.26 × 22 / 122 = 6448.39.
    QCOMPARE(rows->at(18), (QStringList{"", "", "в т. ч. НДС 22 % (без цены: 13 поз.)", "", "", "",
                                        "", "", "", inLocale("6448.39")}));
    QVERIFY(rows->last()[2].startsWith(
        QStringLiteral("Всего к оплате (без цены: 13 поз.): Тридцать пять тысяч")));
}

void TestCliEstimate::jsonCarriesPriceCostAndTotal()
{
    const NumberFormat ru = Formats::ru();
    const Run run = runCli(
        {"--locale", "ru_RU", "--format", "json", "--prices", savedPrices(somePrices(), ru)});
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject::keys() gives the names sorted, so this compares the complete set, and a key
    // added to or dropped from the output fails here whatever its place in the text.
    QCOMPARE(json.keys(), (QStringList{"due", "dueInWords", "extras", "inputs", "rows", "total",
                                       "unpriced", "vat"}));
    const QJsonArray rows = json[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), SpecTable::RowCount);
    // Amounts keep a full stop and carry no thousands separator even under ru_RU, unlike the text
    // formats. The rows count from 0 here, having no header before them.
    QCOMPARE(rows[0].toObject()[QStringLiteral("price")].toString(), QStringLiteral("410.00"));
    QCOMPARE(rows[0].toObject()[QStringLiteral("cost")].toString(), QStringLiteral("34030.00"));
    QCOMPARE(rows[0].toObject()[QStringLiteral("order")].toDouble(), 83.0);
    QCOMPARE(rows[0].toObject()[QStringLiteral("orderUnit")].toString(), QStringLiteral("шт"));
    QCOMPARE(rows[0].toObject()[QStringLiteral("pack")].toDouble(), 1.0);
    // A missing price is an explicit null. An absent key would read as undefined, for which
    // isNull() is false, so the key itself has to be there.
    QVERIFY(rows[1].toObject()[QStringLiteral("price")].isNull());
    QVERIFY(rows[1].toObject()[QStringLiteral("cost")].isNull());
    QCOMPARE(rows[14].toObject()[QStringLiteral("cost")].toString(), QStringLiteral("1729.26"));
    QCOMPARE(json[QStringLiteral("total")].toString(), QStringLiteral("35759.26"));
    // The included tax is only reported: the amount due below stays equal to the total.
    QCOMPARE(json[QStringLiteral("vat")].toObject(),
             (QJsonObject{{"rate", 22}, {"included", true}, {"amount", "6448.39"}}));
    QCOMPARE(json[QStringLiteral("due")].toString(), QStringLiteral("35759.26"));
    QCOMPARE(json[QStringLiteral("extras")].toArray(), QJsonArray());
    QVERIFY(json[QStringLiteral("dueInWords")].toString().startsWith(
        QStringLiteral("Тридцать пять тысяч семьсот пятьдесят девять рублей 26 копеек")));
    // An incomplete total says so, as the table's words do: thirteen lines left out.
    QCOMPARE(json[QStringLiteral("unpriced")].toInt(), 13);
    QVERIFY2(json[QStringLiteral("dueInWords")].toString().endsWith(
                 QStringLiteral("копеек (без цены: 13 поз.)")),
             qPrintable(json[QStringLiteral("dueInWords")].toString()));
    // Money as strings of exact digits, with their two places, not through a double.
    QVERIFY(run.out.contains("\"price\": \"410.00\","));
    // No comma follows, so the cost is the last member of its row when nothing is explained. The
    // bytes are searched because a parsed object keeps neither the order nor the layout.
    QVERIFY(run.out.contains("\"cost\": \"1729.26\"\n"));

    // On top at 20 % with an allowance: each order rounded up, the tax added.
    const Run onTop = runCli({"--locale", "ru_RU", "--format", "json", "--allowance", "10,5", "--vat",
                              "20", "--vat-excluded", "--prices", savedPrices(somePrices(), ru)});
    QCOMPARE(onTop.status, 0);
    const QJsonObject top = QJsonDocument::fromJson(onTop.out).object();
    // 83 × 1,105 = 91,715 panels: 92 at 410; 1478 × 1,105 = 1633,19 screws: 1634 at 1,17.
    QCOMPARE(top[QStringLiteral("rows")].toArray()[0].toObject()[QStringLiteral("order")].toDouble(),
             92.0);
    // 92 × 410,00 = 37720,00 and 1634 × 1,17 = 1911,78, together 39631,78. At 20 % on top the tax
    // is 7926,356, rounded to 7926,36, and the amount due is 47558,14.
    QCOMPARE(top[QStringLiteral("total")].toString(), QStringLiteral("39631.78"));
    QCOMPARE(top[QStringLiteral("vat")].toObject(),
             (QJsonObject{{"rate", 20}, {"included", false}, {"amount", "7926.36"}}));
    QCOMPARE(top[QStringLiteral("due")].toString(), QStringLiteral("47558.14"));
    // With no tax asked for, "vat" is null and not an object with a rate of 0.
    const Run none = runCli(
        {"--format", "json", "--vat", "none", "--prices", savedPrices(somePrices(), ru)});
    QVERIFY(QJsonDocument::fromJson(none.out).object()[QStringLiteral("vat")].isNull());
    // A rate that is not offered and an allowance above the limit are both errors of the command
    // line, hence status 2, with no price list needed to find them.
    QCOMPARE(runCli({"--vat", "18"}).status, 2);
    QCOMPARE(runCli({"--allowance", "101"}).status, 2);

    // Without prices the JSON is as it always was: no price, cost or total.
    const Run plain = runCli({"--locale", "ru_RU", "--format", "json"});
    QCOMPARE(plain.status, 0);
    QVERIFY(!plain.out.contains("\"price\""));
    QVERIFY(!plain.out.contains("\"total\""));
}

void TestCliEstimate::explanationsStayTheLastColumn()
{
    const Run run = runCli({"--locale", "ru_RU", "--format", "csv", "--explain", "--prices",
                            savedPrices(somePrices(), Formats::ru())});
    QCOMPARE(run.status, 0);
    const std::optional<Rows> rows = parseCsv(QString::fromUtf8(run.out));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1 + SpecTable::RowCount + 3);
    // The summary rows count too: five table columns, five for ordering and money, and one for the
    // explanation make 11 cells in every row.
    for (const QStringList &row : *rows)
        QCOMPARE(row.size(), kColumns + 6);
    QCOMPARE(rows->front().mid(kColumns),
             (QStringList{"К заказу", "Ед. закупки", "Кратность", "Цена, руб.", "Стоимость, руб.",
                          "Как посчитано"}));
    QCOMPARE(rows->at(1).mid(kColumns + 3, 2), (QStringList{"410,00", "34030,00"}));
    QVERIFY(!rows->at(1).last().isEmpty());
    // The total stays under the cost column, and the explanation's cell after it is empty, so the
    // last column holds nothing but explanations.
    QCOMPARE(rows->at(17).mid(kColumns),
             (QStringList{QString(), QString(), QString(), QString(), "35759,26", QString()}));
}

void TestCliEstimate::aPriceListRefusedEndsAsAnInputFileDoes_data()
{
    QTest::addColumn<QString>("file");
    // Null and empty differ here: a null array means that the test writes no file, leaving the
    // path missing or making something else of it.
    QTest::addColumn<QByteArray>("bytes"); // written to the file unless null
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    const QByteArray header = "Марка;Наименование;Ед. изм.;Цена, руб.\r\n";
    // Status 3 is for a path that cannot be read as a file; status 4, further down, is for a file
    // that was read but whose contents are refused.
    QTest::newRow("missing") << "missing.csv" << QByteArray() << 3 << "missing.csv";
    QTest::newRow("a folder") << "folder" << QByteArray() << 3 << "folder";
    QTest::newRow("a FIFO") << "fifo.csv" << QByteArray() << 3 << "fifo.csv";
    QTest::newRow("a mark twice") << "twice.csv" << header + "ДС;;;1\r\nДС;;;2\r\n"
                                  << 4 << "марка «ДС» повторяется: строки 2 и 3";
    // A price has at most two decimals. 1,005 is refused rather than rounded, which would quietly
    // change the amount.
    QTest::newRow("three decimals") << "decimals.csv" << header + "КПГ;;;1,005\r\n"
                                    << 4 << "строка 2: «1,005» — не цена";
    QTest::newRow("no header") << "noheader.csv" << QByteArray("ДС;;;1\r\n") << 4 << "не заголовок";
    // The input file's hint, and the locale the whole list reads in.
    QTest::newRow("a full stop") << "stop.csv" << header + "ДС;;;1.50\r\nКПГ;;;412.50\r\n"
                                 << 4
                                 << "строка 2: «1.50» — не цена. Десятичный разделитель — "
                                    "запятая: 1,50; список цен читается целиком с --locale en_US";
    // The list mixes both separators, so the text expected here gives only the corrected number
    // and does not point to another locale. The first line is valid, and the complaint is about
    // 4.5.
    QTest::newRow("a full stop, and a comma") << "both.csv" << header + "ДС;;;1,50\r\nКПГ;;;4.5\r\n"
                                              << 4 << "Десятичный разделитель — запятая: 4,5";
}

void TestCliEstimate::aPriceListRefusedEndsAsAnInputFileDoes()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QString target = path(file);
    if (!bytes.isNull())
        Files::write(target, bytes);
    if (file == u"folder")
        QVERIFY(QDir().mkpath(target));
    // Opening a FIFO that has no writer normally blocks. A program that tried would run into the
    // time limit of runProgram() and come back with status -1 instead of 3. The row is skipped
    // where no FIFO can be made.
    if (file == u"fifo.csv" && !QFileInfo::exists(target)) {
        SKIP_UNLESS_FIFO();
        QVERIFY(makeFifo(target));
    }
    const QString xlsx = path(QStringLiteral("refused.xlsx"));
    // Asking for a workbook as well shows that the refusal comes before any output: neither the
    // table nor the file may appear.
    const Run run = runCli({"--locale", "ru_RU", "--prices", target, "--xlsx", xlsx});
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());   // nothing printed
    QVERIFY(!QFileInfo::exists(xlsx)); // nor written
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.startsWith(QStringLiteral("oblinor-cli: ")), qPrintable(message));
    // The message must name the full path as it was given, besides the reason.
    QVERIFY2(message.contains(target), qPrintable(message));
    QVERIFY2(message.contains(said), qPrintable(message));
}

void TestCliEstimate::unknownMarksAreAWarning()
{
    const QString file = path(QStringLiteral("supplier.csv"));
    // A list with only a mark and a price is enough; the name and unit columns may be missing. Two
    // of its three marks are not in the table, and the price 3,2 has a single decimal.
    Files::write(file, "Марка;Цена, руб.\r\nГВЛ;410\r\nДС;3,2\r\nПрофиль;7\r\n");
    const Run run = runCli({"--locale", "ru_RU", "--format", "tsv", "--prices", file});
    QCOMPARE(run.status, 0);
    // Compared whole, so the warning is one line naming each skipped mark, in the list's order.
    // The status stays 0 and the specification is still printed.
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("oblinor-cli: в списке цен «%1» есть марки, которых нет в спецификации; "
                            "их строки пропущены: «ГВЛ», «Профиль»\n")
                 .arg(file));
    const std::optional<Rows> rows = parseTsv(QString::fromUtf8(run.out));
    QVERIFY(rows);
    // The known mark is priced although the lines around it were skipped: 449 × 3,20 = 1436,80.
    QCOMPARE(rows->at(13).mid(kColumns), (QStringList{"449", "шт", "1", "3,20", "1436,80"}));
}

void TestCliEstimate::workbookIsTheProgramsWorkbook()
{
    // Half an hour before midnight in UTC, so a zone an hour ahead already has 22 December. The
    // document carries a date, and both sides must arrive at the same one.
    const QDateTime moment(QDate(2026, 12, 21), QTime(23, 30), Qt::UTC);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program takes its moment from this variable, while this process gets the same one from
    // Clock::setFixed() below. The files are compared byte for byte, so the two must agree.
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(moment.toSecsSinceEpoch()));
    for (const bool withPrices : {false, true}) {
        const PriceList prices = withPrices ? somePrices() : PriceList();
        const QString xlsx = path(QStringLiteral("out.xlsx"));
        QStringList arguments{"--locale", "ru_RU", "--xlsx", xlsx};
        if (withPrices)
            arguments << "--prices" << savedPrices(prices, Formats::ru());
        const Run run = runCli(arguments, environment);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        // The workbook is written besides the usual table, not instead of it: standard output must
        // still parse.
        QVERIFY(parseTable(QString::fromUtf8(run.out)));

        // The command line's document: the list's prices and the units it
        // was saved with, every position's own, one at a time.
        Clock::setFixed(moment);
        // The same document is put together in this process from default inputs, calculated, and
        // passed to the workbook builder directly. The bytes then match only if the program adds
        // or leaves out nothing on its way there.
        ProjectContents contents;
        contents.prices = prices;
        if (withPrices)
            contents.order.units = OrderSettings::inTableUnits().units;
        Project project(Formats::ru());
        project.reset(contents, QString());
        QVERIFY(project.calculate());
        const Report::Source document = Report::sourceOf(project, Clock::now().date());
        const Result<QByteArray> expected = Workbook::build(
            document.table, document.estimate, document.inputs, document.header, document.facades);
        Clock::setFixed(std::nullopt);
        QVERIFY(expected);
        QCOMPARE(Files::bytes(xlsx), expected.value());
        // The pass with prices starts with no file at this path, so it cannot be comparing the
        // workbook of the pass before.
        QVERIFY(QFile::remove(xlsx));
    }
}

void TestCliEstimate::unwritableWorkbookWritesNoReport()
{
    // A drawing already in place is the witness: the run asks for it as well, and its old bytes
    // show whether anything was replaced before the workbook failed.
    const QString dxf = path(QStringLiteral("kept.dxf"));
    Files::write(dxf, "the old drawing");
    const QString xlsx = path(QStringLiteral("no such folder/out.xlsx"));
    const Run run = runCli({"--dxf", dxf, "--xlsx", xlsx});
    // Status 6 stands for an output that cannot be written. The folder in the path does not exist,
    // and the program does not create it.
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(
        run.err.startsWith(
            QStringLiteral("oblinor-cli: не удаётся записать книгу XLSX «%1»: ").arg(xlsx).toUtf8()),
        run.err.constData());
    QCOMPARE(Files::bytes(dxf), QByteArray("the old drawing")); // no report is put in place
}

void TestCliEstimate::aWorkbookOntoAnotherFileIsABadCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // with --xlsx same.xlsx
    QTest::addColumn<QString>("said");
    // Each row gives the file a second role beside that of the workbook: another output, the price
    // list, or the plain argument that is the input file. "same.xlsx" is a placeholder that the
    // test replaces.
    QTest::newRow("the PDF's file")
        << QStringList{"--pdf", "same.xlsx"} << "--pdf и --xlsx указывают на один файл";
    QTest::newRow("the price list")
        << QStringList{"--prices", "same.xlsx"} << "--xlsx указывает на список цен";
    QTest::newRow("the input file")
        << QStringList{"same.xlsx"} << "--xlsx указывает на файл исходных данных";
}

void TestCliEstimate::aWorkbookOntoAnotherFileIsABadCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QString same = path(QStringLiteral("same.xlsx"));
    // These bytes are a readable price list, so in that row the contents give no reason to refuse.
    // Only the clash of the two paths does.
    const QByteArray old = "Марка;Цена, руб.\r\nДС;1\r\n";
    Files::write(same, old);
    // The placeholder becomes the full path in the temporary folder. Both options then name the
    // same file, which exists already and would be lost if the run went ahead.
    arguments.replaceInStrings(QStringLiteral("same.xlsx"), same);
    const Run run = runCli(arguments + QStringList{"--xlsx", same});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(said), run.err.constData());
    QCOMPARE(Files::bytes(same), old); // untouched
}

void TestCliEstimate::pdfWithPricesHasTheEstimatesPage()
{
    const QString pdf = path(QStringLiteral("priced.pdf"));
    const Run run = runCli(
        {"--locale", "ru_RU", "--pdf", pdf, "--prices", savedPrices(somePrices(), Formats::ru())});
    QCOMPARE(run.status, 0);
    // One page for the specification and one for the estimate. The same request without prices, at
    // the end of this test, has a single page.
    QVERIFY(Poppler::info(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QString page = Poppler::layoutText(pdf);
    QVERIFY2(page.contains(QStringLiteral("Лист 2 из 2")), qPrintable(page));
    // The thousands separator may be a no-break space, which \s is sure to match only with Unicode
    // properties switched on.
    QVERIFY2(page.contains(
                 QRegularExpression(QStringLiteral("Итого \\(без цены: 13 поз\\.\\)\\s+35\\s759,26"),
                                    QRegularExpression::UseUnicodePropertiesOption)),
             qPrintable(page));

    const QString plain = path(QStringLiteral("plain.pdf"));
    QCOMPARE(runCli({"--pdf", plain}).status, 0);
    QVERIFY(Poppler::info(plain).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// The customer's estimate on its own; none, and nothing written, without prices.
void TestCliEstimate::estimatePdfIsTheEstimateAlone()
{
    const QString pdf = path(QStringLiteral("smeta.pdf"));
    const Run run = runCli({"--locale", "ru_RU", "--estimate-pdf", pdf, "--prices",
                            savedPrices(somePrices(), Formats::ru())});
    QCOMPARE(run.status, 0);
    QVERIFY(Poppler::info(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QVERIFY(Poppler::info(pdf).contains(QStringLiteral("Смета")));
    const QString page = Poppler::layoutText(pdf);
    // The estimate must open the page. The two checks after it make sure that neither the
    // specification nor the inputs come along.
    QVERIFY2(page.trimmed().startsWith(QStringLiteral("Смета")), qPrintable(page));
    QVERIFY(!page.contains(QStringLiteral("Спецификация элементов")));
    QVERIFY(!page.contains(QStringLiteral("Исходные данные")));
    QVERIFY(page.contains(QStringLiteral("Заказчик ________________")));

    const QString none = path(QStringLiteral("none.pdf"));
    // Without prices the option is refused as a command line error, and even the CSV, which could
    // have been made, is not printed.
    const Run unpriced = runCli({"--estimate-pdf", none, "--format", "csv"});
    QCOMPARE(unpriced.status, 2);
    QCOMPARE(unpriced.out, QByteArray());
    QVERIFY(!QFileInfo::exists(none));
    QVERIFY2(unpriced.err.startsWith("oblinor-cli: --estimate-pdf: нет ни одной цены"),
             unpriced.err.constData());
    QVERIFY(unpriced.err.contains("ничего не записано"));
    // A list that prices no position of the table is no estimate either (its
    // marks are a supplier's, none of the table's).
    const QString file = path(QStringLiteral("others.csv"));
    // A well-formed list with unknown marks is only a warning elsewhere, as in
    // unknownMarksAreAWarning(). Here nothing is left to estimate, so the same kind of list ends
    // the run with status 2.
    Files::write(file, "Марка;Цена, руб.\r\nГВЛ;410\r\n");
    const Run others = runCli({"--locale", "ru_RU", "--estimate-pdf", none, "--prices", file});
    QCOMPARE(others.status, 2);
    QVERIFY(!QFileInfo::exists(none));
    QVERIFY2(others.err.contains("нет ни одной цены"), others.err.constData());
}

// The PDF writer lays its fonts out in the order of a hash table, which a
// process's own hash seed would shuffle: a batch run with its clock fixed must
// give the same bytes each time, the estimate's two faces and all.
void TestCliEstimate::oneRequestIsTheSameDocumentEveryRun()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    // A seed set in the environment would give every run the same hash order, and the comparison
    // would then prove nothing.
    environment.remove(QStringLiteral("QT_HASH_SEED"));
    const QString prices = savedPrices(somePrices(), Formats::ru()); // as --locale reads it
    QByteArray first;
    // Each pass is a process of its own and so gets a hash seed of its own. One repeat could match
    // by luck; seven are compared with the first. The bytes are read before the next pass
    // overwrites the file.
    for (int run = 0; run < 8; ++run) {
        const QString pdf = path(QStringLiteral("again.pdf"));
        QCOMPARE(runCli({"--locale", "ru_RU", "--vat", "20", "--pdf", pdf, "--prices", prices}, environment)
                     .status,
                 0);
        const QByteArray bytes = Files::bytes(pdf);
        if (run == 0)
            first = bytes;
        else
            QVERIFY2(bytes == first,
                     qPrintable(QStringLiteral("run %1 differs from the first").arg(run + 1)));
    }
}

void TestCliEstimate::helpNamesTheNewOptions()
{
    const Run help = runCli({"--help"});
    QCOMPARE(help.status, 0);
    const QString text = QString::fromUtf8(help.out);
    QVERIFY(text.contains(QStringLiteral("--prices ФАЙЛ")));
    QVERIFY(text.contains(QStringLiteral("--xlsx ПУТЬ")));
    QVERIFY(text.contains(QStringLiteral("--allowance ПРОЦЕНТ")));
    QVERIFY(text.contains(QStringLiteral("--vat СТАВКА")));
    QVERIFY(text.contains(QStringLiteral("--vat-excluded")));
}

void TestCliEstimate::csvOutputReadsBackAsThePriceList_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("ru_RU") << "ru_RU";
}

void TestCliEstimate::csvOutputReadsBackAsThePriceList()
{
    QFETCH(QString, locale);
    const NumberFormat format = Formats::named(locale);
    // Money with decimals and thousands, a price of 0, rows without one.
    const PriceList prices = PricedTables::inTurn({123456, 5, std::nullopt, 0, 99999999999});
    const Run run = runCli(
        {"--locale", locale, "--format", "csv", "--prices", savedPrices(prices, format)});
    QCOMPARE(run.status, 0);

    // The printed bytes go straight into the reader. They hold more than a saved list does, with
    // quantities, orders, costs and summary rows, and the reader has to find its own columns among
    // them.
    QBuffer output;
    output.setData(run.out);
    QVERIFY(output.open(QIODevice::ReadOnly));
    const Result<PriceFile::Contents> read = PriceFile::read(output, format);
    // The reason is asked for only when reading failed, since a successful result has no failure
    // to describe.
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE(read.value().prices, prices);
    // The summary lines stand in the name's column: no mark is unknown.
    QCOMPARE(read.value().unknownMarks, QStringList());
    // And the units and packs the list was saved with, under their own headers.
    QVERIFY(read.value().hasUnits);
    // Each row's unit must be present as well as equal: an empty optional differs from one that
    // holds the table's own unit.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(read.value().units[std::size_t(row)],
                 std::optional(OrderSettings::tableUnitOfRow(row)));
}

void TestCliEstimate::anAmountThatCannotBeHeldIsAFailure_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // One line of a price list, not a path: the test writes it under a header and puts the file's
    // name in its place. It must therefore stay the last argument of each row. The guides are
    // bought by the piece in packs of 0,3.
    const QString guides = QStringLiteral("КПГ;Вертикальная направляющая;м.п.;1,00;шт;0,3\r\n");
    // Two failures at different steps, in each of four formats. An area of 1e45 already makes an
    // order that cannot be held; with 1e14 the order passes and its cost at 1,00 is what grows too
    // large.
    for (const char *format : {"table", "tsv", "csv", "json"}) {
        QTest::addRow("an order of 46 digits, %s", format)
            << QStringList{"--format", format, "--area", "1e45", "--prices", guides}
            << "«К заказу» позиции 5 «КПГ»";
        QTest::addRow("a cost past the range, %s", format)
            << QStringList{"--format", format, "--area", "1e14", "--prices", guides}
            << "стоимость позиции 5 «КПГ» слишком велика";
    }
}

// Never a total of 0 or an empty cell passed off as the sum: the run fails,
// names what could not be held, and prints and writes nothing.
void TestCliEstimate::anAmountThatCannotBeHeldIsAFailure()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString list = m_dir.filePath(QStringLiteral("guides.csv"));
    Files::write(
        list,
        ("Марка;Наименование;Ед. изм.;Цена, руб.;Ед. закупки;Кратность\r\n" + arguments.last()).toUtf8());
    arguments.last() = list;
    const QString dxf = m_dir.filePath(QStringLiteral("held.dxf"));
    // The drawing needs no prices, yet it must not appear either: one amount that cannot be held
    // stops the entire run.
    const Run run = runCli(QStringList{"--locale", "ru_RU", "--dxf", dxf} + arguments);
    // Status 5 sets this apart from a refused list (4) and a bad command line (2): the list and
    // the options are valid, but the result cannot be held.
    QCOMPARE(run.status, 5);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).startsWith(
                 QStringLiteral("oblinor-cli: смета не составлена: ") + message),
             run.err.constData());
    QVERIFY(!QFile::exists(dxf));
}

// No GUI application is created here. The program under test runs in processes of its own, and the
// expected workbook is built without a window.
QTEST_GUILESS_MAIN(TestCliEstimate)
#include "tst_cli_estimate.moc"
