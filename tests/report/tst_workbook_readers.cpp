// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "common/files.h"
#include "common/hosttool.h"
#include "common/pricedtables.h"
#include "io/pricefile.h"
#include "report/layoutdxf.h"
#include "report/pdfdocument.h"
#include "report/workbook.h"
#include "spec/clock.h"
#include "spec/estimate.h"
#include "spec/house.h"
#include "spec/houselayout.h"
#include "spec/numbers.h"

#include "spec/calculation.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <memory>

// The state is a column of a data-driven test below, and QTest stores such values by their
// metatype, so the type has to be declared before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(ReportInputs::State)

// The workbook read back by real readers: openpyxl for what the file holds,
// LibreOffice Calc for what its formulas come to.

namespace {

// The seconds are not zero, so the creation time can be checked to the second, while the inputs
// sheet's date has to come out as midnight of the same day.
const QDateTime kNow(QDate(2026, 12, 22), QTime(20, 58, 7), Qt::UTC);

// A reader's output; a placeholder no check matches when it fails.
QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    const HostTool::Output output = HostTool::run(program, arguments, timeoutMs);
    // The placeholder is still valid JSON: it parses to an empty object, so the callers can chain
    // their lookups without a check of their own, and the comparisons at the end of the chain
    // fail. The reader's error text goes to the log, the only place where the cause can be seen.
    if (output.status != 0) {
        qWarning().noquote() << program << arguments << QString::fromUtf8(output.err);
        return QByteArray("{}");
    }
    return output.out;
}

// `file` saved by LibreOffice Calc as CSV into `folder`, in `locale` and a
// profile of its own, with Calc's CSV options `csv` (and an import filter
// when one is given); the saved file, opened.
std::unique_ptr<QFile> savedAsCsvByCalc(const QString &file, const QString &locale,
                                        const QString &profile, const QString &folder,
                                        const QString &csv, const QStringList &importFilter = {})
{
    run(QStringLiteral("env"),
        QStringList{QStringLiteral("LC_ALL=%1.UTF-8").arg(locale),
                    QStringLiteral("LANG=%1.UTF-8").arg(locale), QStringLiteral("soffice"),
                    QStringLiteral("--headless"),
                    QStringLiteral("-env:UserInstallation=file://") + HostTool::hostPath(profile)}
            + importFilter
            + QStringList{QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):") + csv,
                          QStringLiteral("--outdir"), folder, file},
        240000);
    // LibreOffice names the result after the source, with the new extension: ru_RU.xlsx becomes
    // ru_RU.csv in `folder`. The caller owns the file; it comes in a pointer because a QFile can
    // be neither copied nor moved.
    auto saved = std::make_unique<QFile>(folder + u'/' + QFileInfo(file).completeBaseName()
                                         + QStringLiteral(".csv"));
    // A missing file is only reported here. The pointer is not null even then, so the callers
    // check isOpen() before they read.
    if (!saved->open(QIODevice::ReadOnly))
        qWarning().noquote() << "Calc saved no" << saved->fileName();
    return saved;
}

QJsonObject readWithOpenpyxl(const QString &path)
{
    // The interpreter and the scripts' folder are string macros set by the build, and the script's
    // name is joined to the folder at compile time. Output that is no JSON gives a null document,
    // whose object() is empty, the same as for a failed run.
    return QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON),
                                       {QStringLiteral(OBLINOR_SCRIPTS "/read_xlsx.py"), path}))
        .object();
}

// The cells of a sheet; none when the reader could not read the book.
QJsonObject cellsOf(const QJsonObject &book, int sheet)
{
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    // Sheets are counted from 0. A book that could not be read has an empty array here, so the
    // result is an empty object and a lookup of a cell in it gives an empty value.
    if (sheet >= sheets.size())
        return QJsonObject();
    return sheets[sheet].toObject()[QStringLiteral("cells")].toObject();
}

// A cell of a grid read from CSV; a placeholder where the grid has none.
QString field(const QJsonArray &rows, int row, int column)
{
    // Rows and columns count from 0, unlike the sheet's: K23 is row 22, column 10. The placeholder
    // differs from the empty string, so a check that expects an empty cell still fails when the
    // grid is too short to have one.
    const QJsonArray cells = rows.at(row).toArray(); // empty beyond the last row
    return column < cells.size() ? cells.at(column).toString() : QStringLiteral("<missing>");
}

// 117 gives 1.17. A single division of a whole number yields the double nearest to the decimal,
// which is also what a reader gets from the text "1.17", so the two can be compared.
double roubles(Kopecks kopecks) { return double(kopecks) / 100; }

// In the default locale's format, as a project made under it writes its texts.
ReportInputs inputsOf(ReportInputs::State state, const InputData &values = InputData())
{
    // The format is taken at the moment of the call, so a test that wants the Russian one has to
    // call QLocale::setDefault first.
    ReportInputs inputs;
    inputs.format = Formats::current();
    inputs.state = state;
    inputs.values = values;
    return inputs;
}

QString saved(const QString &path, const SpecTable &table, const PriceList &prices,
              const ReportInputs &inputs)
{
    // The path is returned even when the save failed, so that the call can stand inside the
    // reader's. The reason is logged, and the reader then finds no book to match the checks,
    // unless an earlier one is still at that path.
    const Result<Saved> written = Workbook::save(path, table, prices, inputs);
    if (!written)
        qWarning("%s", qPrintable(written.failure().reason));
    return path;
}

// A plain number as LibreOffice writes an unformatted value: "2955.26", "0".
QString calcNumber(Kopecks kopecks)
{
    // Takes amounts from zero up. 295526 gives "2955.26", 1750 goes from "17.50" to "17.5", and 5
    // gives "0.05" thanks to the padding to two digits.
    QString text = QString::number(kopecks / 100) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(kopecks % 100, 2, 10, QLatin1Char('0'));
    // The full stop ends the loop, which keeps the zeros of the whole part: 50000 goes from
    // "500.00" to "500." and then to "500", not "5". It is cut off last, so 0 ends as "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

class TestWorkbookReaders : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folder belongs to the test object, not to one test: files stay from test to test,
        // and one saved under a name already used replaces the older file. Without a folder no
        // test can work, so this comes before each.
        QVERIFY(m_dir.isValid());
        Clock::setFixed(kNow);
    }
    void cleanup()
    {
        // Both settings are global to the process. A test that does not set a locale relies on the
        // previous one's having been put back to C here, and this runs even when a check has
        // returned early.
        Clock::setFixed(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    void cellsHoldNumbersFormulasAndFormats();
    void theOrderAndVatOnTopAreFormulasOfTheirCells();
    void aPriceTheAllowanceAndTheRateChangedInCalcGiveTheProgramsDue();
    void unpricedLinesAreCountedAsTheProgramCountsThem();
    void everySheetPrintsOnA4OnePageWideWithItsOwnNumbers();
    void inputsSheetTellsWhatTheTableWasCalculatedFrom_data();
    void inputsSheetTellsWhatTheTableWasCalculatedFrom();
    void numbersStayNumbersUnderACommaLocale();
    void theCommandLinesWorkbookUnderACommaLocale();
    void libreOfficeRecalculatesToTheProgramsTotal();
    void aPriceListImportedAndSavedByLibreOfficeReadsBack_data();
    void aPriceListImportedAndSavedByLibreOfficeReadsBack();
    void failedCalculationPricesNothingAndSaysSo();
    void houseSheetHasItsAreasAsFormulas();
    void housesPositionsArePricedFormulasAfterTheSixteen();
    void savedAsCsvByLibreOfficeItReadsBackAsThePriceList_data();
    void savedAsCsvByLibreOfficeItReadsBackAsThePriceList();
    void theHousesInputsHaveEachValueBesideItsCaption();
    void cuttingSheetHasARowPerStockPanel();

private:
    QTemporaryDir m_dir;
};

void TestWorkbookReaders::cellsHoldNumbersFormulasAndFormats()
{
    // Must come before the table is calculated: the quantities are kept as texts in the current
    // format, and the same format reads them back further down.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    // Four prices repeated over sixteen rows leave the third of every four without one: rows 9,
    // 13, 17 and 21 of the sheet. The zero is a price, which is why the total's caption says 4
    // positions without a price and not 8.
    const PriceList prices = PricedTables::inTurn({117, 123456, std::nullopt, 0});
    // The program's own answer to the same table and prices; the numbers stored in the sheet are
    // held against it rather than against figures copied into the test.
    const Estimate estimate(table, prices, true, Formats::current());
    const QJsonObject book = readWithOpenpyxl(saved(m_dir.filePath(QStringLiteral("book.xlsx")),
                                                    table, prices,
                                                    inputsOf(ReportInputs::State::Calculated)));

    QCOMPARE(book[QStringLiteral("title")].toString(), QStringLiteral("Спецификация элементов"));
    QCOMPARE(book[QStringLiteral("creator")].toString(), pdfCreator());
    QCOMPARE(book[QStringLiteral("application")].toString(), pdfCreator()); // not Excel's
    QCOMPARE(book[QStringLiteral("created")].toString(), QStringLiteral("2026-12-22T20:58:07"));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject sheet = sheets[0].toObject();
    QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("Спецификация"));
    // The title and the settings above, the columns' header frozen under them.
    QCOMPARE(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A7"));
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    const auto cell = [&cells](const QString &at) { return cells[at].toObject(); };
    QCOMPARE(cell("A1")[QStringLiteral("value")].toString(), QStringLiteral("Смета"));
    QCOMPARE(cell("D3")[QStringLiteral("value")].toString(), QStringLiteral("Запас на подрезку, %"));
    // E3 and E4 hold the allowance and the VAT rate as plain numbers. The formulas below refer to
    // them as $E$3 and $E$4, so a change to either cell reaches the rows that use it.
    QCOMPARE(cell("E3")[QStringLiteral("value")].toDouble(), 0.0);
    QCOMPARE(cell("E4")[QStringLiteral("value")].toDouble(), 22.0);

    const QStringList headers = {"№",         "Марка",      "Обозначение",    "Наименование",
                                 "Ед. изм.",  "Кол-во",     "К заказу",       "Ед. закупки",
                                 "Кратность", "Цена, руб.", "Стоимость, руб."};
    // The letter is counted on from A, so eleven headers run from A to K. This works for
    // single-letter columns only.
    for (int column = 0; column < headers.size(); ++column) {
        const QJsonObject header = cell(QChar(u'A' + column) + QStringLiteral("6"));
        QCOMPARE(header[QStringLiteral("value")].toString(), headers[column]);
        QVERIFY(header[QStringLiteral("bold")].toBool());
    }

    // The table's row 0 is the sheet's row 7, under the header in row 6; the sixteenth is row 22.
    // The ranges J7:J22 and K7:K22 in the summary rest on this.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const QString r = QString::number(row + 7);
        QCOMPARE(cell("A" + r)[QStringLiteral("value")].toDouble(), double(row + 1));
        QCOMPARE(cell("B" + r)[QStringLiteral("value")].toString(), table[row].Mark);
        QCOMPARE(cell("C" + r)[QStringLiteral("value")].toString(), table[row].Designation);
        QCOMPARE(cell("D" + r)[QStringLiteral("value")].toString(), table[row].Name);
        QCOMPARE(cell("E" + r)[QStringLiteral("value")].toString(), table[row].Unit);
        // The type is checked apart from the value, since a number written as text would look the
        // same on the screen but be left out of Calc's sums.
        const QJsonObject quantity = cell("F" + r);
        QCOMPARE(quantity[QStringLiteral("type")].toString(), QStringLiteral("n"));
        QCOMPARE(quantity[QStringLiteral("value")].toDouble(),
                 *TextToNumber(table[row].Quantity, Formats::current()));

        const Estimate::Line &line = estimate.lines()[row];
        const QJsonObject order = cell("G" + r);
        // A quantity of zero or less orders nothing. Otherwise the allowance is added, the result
        // divided by the pack and rounded up, to hundredths or to whole units as the line says.
        // КПГ has 149.33 with no allowance and a pack of 1: to hundredths the order stays 149.33,
        // to whole units it would be 150.
        QCOMPARE(order[QStringLiteral("value")].toString(),
                 QStringLiteral("=IF(F%1<=0,0,ROUNDUP(F%1*(1+$E$3/100)/I%1,%2))")
                     .arg(r)
                     .arg(line.hundredths ? 2 : 0));
        // A formula cell also carries its last result, which is what a viewer that does not
        // calculate shows. The file has to bring the program's number there, not a zero.
        QCOMPARE(order[QStringLiteral("stored")].toDouble(),
                 *TextToNumber(line.order->text(Formats::current()), Formats::current()));
        QCOMPARE(cell("H" + r)[QStringLiteral("value")].toString(), line.purchase.unit);
        QCOMPARE(cell("I" + r)[QStringLiteral("value")].toDouble(), 1.0);

        const QJsonObject price = cell("J" + r);
        // Money formatted with two decimals, an empty cell too.
        QCOMPARE(price[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
        const QJsonObject cost = cell("K" + r);
        QCOMPARE(cost[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
        // The two cases differ in more than the amount: with a price there is a number and a
        // formula, without one both cells are blank. A zero price takes the first branch, so its
        // cost is a formula whose stored result is 0.
        if (line.price) {
            QCOMPARE(price[QStringLiteral("type")].toString(), QStringLiteral("n"));
            QCOMPARE(price[QStringLiteral("value")].toDouble(), roubles(*line.price));
            QCOMPARE(cost[QStringLiteral("type")].toString(), QStringLiteral("f"));
            QCOMPARE(cost[QStringLiteral("value")].toString(),
                     QStringLiteral("=ROUND(G%1*J%1,2)").arg(r));
            QCOMPARE(cost[QStringLiteral("stored")].toDouble(), roubles(line.cost->kopecks));
        } else {
            // The price cell must be truly blank and not hold an empty text or a zero: the summary
            // counts the unpriced rows by the blank cells of column J.
            QVERIFY2(price[QStringLiteral("value")].isNull(), "no price: an empty price cell");
            QVERIFY2(cost[QStringLiteral("value")].isNull(), "no price: an empty cost, not 0,00");
        }
    }

    // An incomplete total says so in its caption, counted by the sheet too.
    QVERIFY(cell("J23")[QStringLiteral("value")].toString().contains(
        QStringLiteral("COUNTBLANK(J7:J22)")));
    // The stored text is what the caption shows before any recalculation; four of the sixteen rows
    // have no price.
    QCOMPARE(cell("J23")[QStringLiteral("stored")].toString(),
             QStringLiteral("Итого (без цены: 4 поз.)"));
    // The caption of an incomplete total is not bold; the next test has a price on each line and
    // expects it bold.
    QVERIFY(!cell("J23")[QStringLiteral("bold")].toBool());
    QCOMPARE(cell("K23")[QStringLiteral("value")].toString(), QStringLiteral("=SUM(K7:K22)"));
    QCOMPARE(cell("K23")[QStringLiteral("stored")].toDouble(), roubles(estimate.total().kopecks));
    QCOMPARE(cell("K23")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    QCOMPARE(cell("J24")[QStringLiteral("stored")].toString(),
             QStringLiteral("в т. ч. НДС 22 % (без цены: 4 поз.)"));
    // The prices contain the VAT here, so the tax is taken out of the total: rate over 100 plus
    // rate. At 22 %, a total of 122 has 22 of tax in it.
    QCOMPARE(cell("K24")[QStringLiteral("value")].toString(),
             QStringLiteral("=ROUND(K23*$E$4/(100+$E$4),2)"));
    QCOMPARE(cell("K24")[QStringLiteral("stored")].toDouble(), roubles(*estimate.vat()));
    QCOMPARE(cell("A25")[QStringLiteral("value")].toString(), estimate.summary().last().caption);

    // One page wide on A4 landscape, the header on every page, the page numbered.
    const QJsonObject print = sheet[QStringLiteral("print")].toObject();
    QCOMPARE(print[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    // 9 is the spreadsheet format's code for A4. The height fitted to 0 pages leaves the number of
    // pages down open, so a long table runs on to further pages and is not squeezed into one.
    QCOMPARE(print[QStringLiteral("paperSize")].toInt(), 9);
    QVERIFY(print[QStringLiteral("fitToPage")].toBool());
    QVERIFY(print[QStringLiteral("fitToWidth")].isNull()
            || print[QStringLiteral("fitToWidth")].toInt() == 1);
    QCOMPARE(print[QStringLiteral("fitToHeight")].toInt(), 0);
    QCOMPARE(print[QStringLiteral("titleRows")].toString(), QStringLiteral("$6:$6"));
    QVERIFY(print[QStringLiteral("footer")].toString().contains(QStringLiteral("&P")));

    // Wide enough for the longest text of each column, and not as wide as the page.
    const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
    const QString longestName = Catalogue::rows()[9].name.toString();
    // Column widths are measured in characters, so they can be held against the length of a text.
    // The upper bound catches a column stretched far beyond its contents.
    QVERIFY(widths[QStringLiteral("D")].toDouble() >= longestName.size());
    QVERIFY(widths[QStringLiteral("D")].toDouble() < 2 * longestName.size());
    QVERIFY(widths[QStringLiteral("J")].toDouble() >= PriceList::priceHeader().size());
    QVERIFY(widths[QStringLiteral("B")].toDouble() >= QStringLiteral("ШС 4,2.16 Ц").size());
}

void TestWorkbookReaders::theOrderAndVatOnTopAreFormulasOfTheirCells()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    const PriceList prices = PricedTables::everyRow(1000);
    OrderSettings order; // the guides and trims in pieces of 3 м.п.
    // Three settings, each seen in its own cells: the allowance goes to E3, row 13 is left out of
    // it and gets a shorter formula in G20, and the VAT comes on top of the prices, which changes
    // the caption in D4 and adds a third closing row.
    order.allowance = Decimal(10);
    order.withAllowance[13] = false;
    order.vat = {20, false};
    // 56 units at 450,00 are 25 200,00, the result expected in K24. Extras are not among the
    // sixteen rows; they follow in rows of their own.
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000}};
    const Estimate estimate(table, prices, order, true, Formats::current());
    const QString path = m_dir.filePath(QStringLiteral("order.xlsx"));
    // Saved from a ready estimate rather than from a price list, since the order's settings live
    // in the estimate.
    QVERIFY(Workbook::save(path, table, estimate, inputsOf(ReportInputs::State::Calculated)));
    const QJsonObject cells = cellsOf(readWithOpenpyxl(path), 0);
    const auto cell = [&cells](const QString &at) { return cells[at].toObject(); };

    QCOMPARE(cell("D4")[QStringLiteral("value")].toString(),
             QStringLiteral("Ставка НДС (сверх цен), %"));
    QCOMPARE(cell("E3")[QStringLiteral("value")].toDouble(), 10.0);
    // КПГ: 149,33 × 1,1 / 3 = 54,75… → 55 pieces.
    QCOMPARE(cell("G11")[QStringLiteral("value")].toString(),
             QStringLiteral("=IF(F11<=0,0,ROUNDUP(F11*(1+$E$3/100)/I11,0))"));
    QCOMPARE(cell("G11")[QStringLiteral("stored")].toDouble(), 55.0);
    QCOMPARE(cell("H11")[QStringLiteral("value")].toString(), QStringLiteral("шт"));
    QCOMPARE(cell("I11")[QStringLiteral("value")].toDouble(), 3.0);
    // АКП without the allowance.
    QCOMPARE(cell("G20")[QStringLiteral("value")].toString(),
             QStringLiteral("=IF(F20<=0,0,ROUNDUP(F20/I20,0))"));
    // The extra line under its heading, and in the total.
    QCOMPARE(cell("D23")[QStringLiteral("value")].toString(), QStringLiteral("Работы и услуги"));
    QCOMPARE(cell("D24")[QStringLiteral("value")].toString(), QStringLiteral("Монтаж"));
    QCOMPARE(cell("K24")[QStringLiteral("stored")].toDouble(), 25200.0);
    // The sum runs on over the heading in row 23, whose text SUM ignores, to the extra in row 24.
    // With one extra the closing rows stand two lower than in a plain table: 25 and not 23.
    QCOMPARE(cell("K25")[QStringLiteral("value")].toString(), QStringLiteral("=SUM(K7:K24)"));
    QCOMPARE(cell("J25")[QStringLiteral("stored")].toString(), QStringLiteral("Итого без НДС"));
    QVERIFY(cell("J25")[QStringLiteral("bold")].toBool());
    // The tax is added to prices that do not contain it, so it is rate over 100: at 20 %, 100
    // gives 20, where the formula for VAT inside the prices would give 16.67.
    QCOMPARE(cell("K26")[QStringLiteral("value")].toString(), QStringLiteral("=ROUND(K25*$E$4/100,2)"));
    QCOMPARE(cell("K26")[QStringLiteral("stored")].toDouble(), roubles(*estimate.vat()));
    // The amount to pay is a sum of the two cells above, so it follows them without a rounding of
    // its own.
    QCOMPARE(cell("K27")[QStringLiteral("value")].toString(), QStringLiteral("=K25+K26"));
    QCOMPARE(cell("K27")[QStringLiteral("stored")].toDouble(), roubles(*estimate.due()));
}

void TestWorkbookReaders::aPriceTheAllowanceAndTheRateChangedInCalcGiveTheProgramsDue()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    // Six prices in turn over sixteen rows. КПГ, row 4 of the table and J11 in the sheet, starts
    // at 999,99, and that is the price changed below; the rows left without a price stay so
    // through the change.
    PriceList prices = PricedTables::inTurn({117, 50, 123456, std::nullopt, 99999, 1});
    OrderSettings order;
    order.vat = {22, false};
    const QString path = m_dir.filePath(QStringLiteral("changed.xlsx"));
    // Saved before the prices and the settings are altered: the file has to hold the old values,
    // which Calc then changes cell by cell.
    QVERIFY(Workbook::save(path, table, Estimate(table, prices, order, true, Formats::current()),
                           inputsOf(ReportInputs::State::Calculated)));

    // What the program says of the same changes: КПГ at 2 000,00, 7,5 %, 10 %.
    prices.setPriceOfRow(4, 200000);
    // 75 with an exponent of -1 is 7.5, the value typed into E3. The three changes made here and
    // the three in the script's argument must stay the same, or the two sides calculate different
    // orders.
    order.allowance = Decimal(75, -1);
    order.vat.rate = 10;
    const Estimate changed(table, prices, order, true, Formats::current());
    QVERIFY(changed.due());

    // The script gets a work folder and then the book, with the cells to change listed after an @.
    // Its answer is looked up by the book's plain path, without that list.
    const QJsonObject calc = QJsonDocument::fromJson(
                                 run(QStringLiteral(OBLINOR_PYTHON),
                                     {QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"),
                                      m_dir.filePath("calc-changed"),
                                      path + QStringLiteral("@J11=2000,E3=7.5,E4=10")},
                                     240000))
                                 .object();
    const QJsonObject grids = calc[HostTool::hostPath(path)].toObject();
    // The script returns two grids for a book, and both have to show the program's figures.
    for (const QString &kind : {QStringLiteral("written"), QStringLiteral("spoiled")}) {
        const QJsonArray rows = grids[kind].toArray();
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            const Estimate::Line &line = changed.lines()[row];
            // Column 6 is G, the order, and column 10 is K, the cost. The program's text has a
            // decimal comma under this locale and the grid a full stop, so the comma is replaced
            // before the comparison. An unpriced row must have an empty cost, not a missing one.
            QCOMPARE(field(rows, row + 6, 6), line.order->text(Formats::current()).replace(u',', u'.'));
            QCOMPARE(field(rows, row + 6, 10), line.cost ? calcNumber(line.cost->kopecks) : QString());
        }
        // No extras here, so the summary follows the sixteen rows at once: total, VAT on top and
        // amount to pay in rows 23, 24 and 25 of the sheet.
        QCOMPARE(field(rows, 22, 10), calcNumber(changed.total().kopecks));
        QCOMPARE(field(rows, 23, 10), calcNumber(*changed.vat()));
        QCOMPARE(field(rows, 24, 10), calcNumber(*changed.due()));
        // The captions the program gives the changed estimate: the rate from its cell.
        const QList<Estimate::SummaryLine> summary = changed.summary();
        // The captions in column J are formulas too: the VAT's must show the 10 typed into E4, not
        // the 22 the file was saved with.
        QCOMPARE(field(rows, 22, 9), summary[0].caption);
        QCOMPARE(field(rows, 23, 9), summary[1].caption);
        QVERIFY2(summary[1].caption.startsWith(QStringLiteral("НДС 10 %")),
                 qPrintable(summary[1].caption));
        // The words were written for the old amount, and the row under them says so.
        OrderSettings before;
        // `order` and `prices` have been changed by now, so the estimate as it was saved is built
        // again from the first values. Its closing caption, the amount in words, must still stand
        // in A26 unchanged.
        before.vat = {22, false};
        const Estimate written(table, PricedTables::inTurn({117, 50, 123456, std::nullopt, 99999, 1}),
                               before, true, Formats::current());
        QCOMPARE(field(rows, 25, 0), written.summary().last().caption);
        // Calc cannot write the new amount in words, so the row below, A27, tells the reader that
        // the words are out of date and which sum they were written for.
        QCOMPARE(field(rows, 26, 0),
                 QStringLiteral("Сумма прописью написана для %1 руб.; сумма к оплате изменилась — "
                                "напишите её прописью заново")
                     .arg(Money::text(*written.due(), Formats::current())));
    }
}

// Before any change the words stand alone, and a work with a price but no
// quantity is counted as the program counts it.
void TestWorkbookReaders::unpricedLinesAreCountedAsTheProgramCountsThem()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    OrderSettings order;
    // Three works for three cases: the first has both quantity and price, the second a price of 3
    // 000,00 but no quantity, the third a quantity but no price.
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000},
                    {QStringLiteral("Доставка"), QStringLiteral("рейс"), std::nullopt, 300000},
                    {QStringLiteral("Леса"), QStringLiteral("м2"), Decimal(20), std::nullopt}};
    // Three prices in turn with the second missing: the table's rows 2, 5, 8, 11 and 14 have no
    // price.
    const Estimate estimate(table, PricedTables::inTurn({117, std::nullopt, 50}), order, true,
                            Formats::current());
    // Guards the test itself: the count has to be more than the works could bring about alone, so
    // that unpriced table rows are in it as well.
    QVERIFY(estimate.unpriced() > 2);
    const QString path = m_dir.filePath(QStringLiteral("works.xlsx"));
    QVERIFY(Workbook::save(path, table, estimate, inputsOf(ReportInputs::State::Calculated)));
    const QJsonObject calc = QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON),
                                                         {QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"),
                                                          m_dir.filePath("calc-works"), path},
                                                         240000))
                                 .object();
    const QJsonArray rows = calc[HostTool::hostPath(path)].toObject()[QStringLiteral("written")].toArray();
    const QString note = QStringLiteral("(%1)").arg(estimate.unpricedText());
    int captions = 0;
    bool stale = false, words = false;
    // The whole grid is searched, since the closing rows move down with the number of works.
    // Twelve columns take in A to K and one more, and a cell the grid does not have comes back as
    // a placeholder that matches none of the beginnings.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 12; ++c) {
            const QString text = field(rows, int(r), c);
            // endsWith counts as 1 or 0, so only captions that carry exactly the program's count
            // add up to the 2 expected below.
            if (text.startsWith(QStringLiteral("Итого")) || text.startsWith(QStringLiteral("в т. ч.")))
                captions += text.endsWith(note);
            words = words || text.startsWith(QStringLiteral("Всего к оплате"));
            // The warning that the words are out of date must not show in a book whose amount has
            // not been changed.
            stale = stale || text.startsWith(QStringLiteral("Сумма прописью"));
        }
    }
    QCOMPARE(captions, 2); // the total and the VAT, each with the program's count
    QVERIFY(words);
    QVERIFY(!stale);
}

void TestWorkbookReaders::inputsSheetTellsWhatTheTableWasCalculatedFrom_data()
{
    QTest::addColumn<ReportInputs::State>("state");
    QTest::addColumn<QStringList>("notes"); // before the six inputs, or instead of them
    // False where the sheet lists no inputs at all: a table that was not calculated has no values
    // it came from.
    QTest::addColumn<bool>("values");
    QTest::newRow("calculated") << ReportInputs::State::Calculated << QStringList() << true;
    QTest::newRow("failed") << ReportInputs::State::Failed
                            << QStringList{"Расчёт закончился сообщением «Ошибка в исходных данных!».",
                                           "Расчёт выполнялся со значениями:"}
                            << true;
    QTest::newRow("not calculated")
        << ReportInputs::State::NotCalculated << QStringList{"Расчёт не выполнен"} << false;
}

void TestWorkbookReaders::inputsSheetTellsWhatTheTableWasCalculatedFrom()
{
    QFETCH(ReportInputs::State, state);
    QFETCH(QStringList, notes);
    QFETCH(bool, values);
    // Six different numbers, so two fields written in each other's place would be noticed.
    const InputData input{123.5, 0.15, 2.5, 3.25, 7.125, 2.75};
    // The table is only set up, not calculated: the second sheet tells about the inputs and the
    // state, whatever the quantities are.
    SpecTable table;
    table.setUp();
    const QJsonObject book = readWithOpenpyxl(saved(m_dir.filePath(QStringLiteral("inputs.xlsx")),
                                                    table, PriceList(), inputsOf(state, input)));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[1].toObject()[QStringLiteral("name")].toString(),
             QStringLiteral("Исходные данные"));
    const QJsonObject cells = cellsOf(book, 1);
    // The row runs on through the whole sheet: notes, then the six inputs, a blank line and the
    // date. The date lands in row 8 when calculated, row 10 after a failure with its two notes,
    // and row 3 when there is one note and no inputs.
    int row = 1;
    for (const QString &note : notes)
        QCOMPARE(cells[QStringLiteral("A%1").arg(row++)].toObject()[QStringLiteral("value")].toString(),
                 note);
    if (values) {
        for (int i = 0; i < InputData::FieldCount; ++i, ++row) {
            QCOMPARE(
                cells[QStringLiteral("A%1").arg(row)].toObject()[QStringLiteral("value")].toString(),
                Catalogue::inputCaption(i));
            const QJsonObject value = cells[QStringLiteral("B%1").arg(row)].toObject();
            QCOMPARE(value[QStringLiteral("type")].toString(), QStringLiteral("n"));
            QCOMPARE(value[QStringLiteral("value")].toDouble(), input.field(i));
        }
    }
    ++row; // a line apart
    QCOMPARE(cells[QStringLiteral("A%1").arg(row)].toObject()[QStringLiteral("value")].toString(),
             QStringLiteral("Дата"));
    const QJsonObject date = cells[QStringLiteral("B%1").arg(row)].toObject();
    // The clock stands at 20:58:07, but the cell holds the day alone: a real date with a format,
    // not a text, so it can be sorted and calculated with.
    QCOMPARE(date[QStringLiteral("value")].toString(), QStringLiteral("2026-12-22T00:00:00"));
    QCOMPARE(date[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
    // Counts the sheet's cells, to catch any that the checks above did not look for: two for each
    // of the six inputs, two for the date and one for each note. That makes 14, 16 and 3 for the
    // three rows of data.
    QCOMPARE(cells.size(), notes.size() + (values ? 12 : 0) + 2);
}

void TestWorkbookReaders::numbersStayNumbersUnderACommaLocale()
{
    // As the program runs for a Russian user: Qt has set the C library's
    // locale from the environment, and printf writes "149,33". The locale
    // comes from the test's own locale folder (LOCPATH).
#ifdef Q_OS_WIN
    QSKIP("Qt sets no C library locale on Windows: the C runtime's numbers keep their full stop");
#endif
    // setlocale returns a pointer into storage that the next call may overwrite, so the name is
    // copied before the locale is changed.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale was not generated");
    char probe[16];
    // Printed while the locale is in force but compared after it has been put back. A failed check
    // returns from the test at once, and made here it would leave the comma locale to the tests
    // that follow.
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    const QByteArray printed = probe;
    const SpecTable table = PricedTables::calculated("defaults");
    const QString path = m_dir.filePath(QStringLiteral("comma.xlsx"));
    const Result<Saved> written = Workbook::save(path, table, PricedTables::everyRow(117),
                                                 inputsOf(ReportInputs::State::Calculated));
    // From here on the checks may fail freely; the save above was the only part that needed the
    // comma.
    std::setlocale(LC_ALL, saved.constData());
    QCOMPARE(printed, QByteArray("1,50")); // the locale did take effect
    QVERIFY(written);

    const QJsonObject cells = cellsOf(readWithOpenpyxl(path), 0);
    QCOMPARE(cells[QStringLiteral("F11")].toObject()[QStringLiteral("value")].toDouble(), 149.33);
    QCOMPARE(cells[QStringLiteral("J11")].toObject()[QStringLiteral("value")].toDouble(), 1.17);
    // 149.33 × 1.17 = 174.7161, rounded to 174.72. A comma written into the file's XML would leave
    // the reader no number to find here.
    QCOMPARE(cells[QStringLiteral("K11")].toObject()[QStringLiteral("stored")].toDouble(), 174.72);
    // The second sheet goes through the same writing of numbers, so one of its fractions is
    // checked as well.
    QCOMPARE(cellsOf(readWithOpenpyxl(path), 1)[QStringLiteral("B2")]
                 .toObject()[QStringLiteral("value")]
                 .toDouble(),
             0.1);
}

// oblinor-cli started by a Russian user's shell: the C library's locale is
// the environment's from the first line of main(), not one set in-process.
void TestWorkbookReaders::theCommandLinesWorkbookUnderACommaLocale()
{
#ifdef Q_OS_WIN
    QSKIP("Windows takes the number format from the account's settings, not LC_ALL");
#endif
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); // the list as the user's window saves it
    const QString prices = m_dir.filePath(QStringLiteral("cli-prices.csv"));
    // The list is encoded in the Russian format by name, whatever the current one is, since the
    // child started below is to read it with decimal commas.
    Files::write(prices, PriceFile::encode(PricedTables::everyRow(117), Formats::ru()));
    const QString book = m_dir.filePath(QStringLiteral("cli-comma.xlsx"));
    // The child starts from the test's own environment, which it needs to find its libraries and
    // the locale folder; only the two locale variables are replaced. LC_ALL outweighs any other
    // LC_ variable that may be set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    QProcess cli;
    cli.setProcessEnvironment(environment);
    // Prices and inputs with decimal commas: the child reads them in its locale.
    cli.start(QStringLiteral(OBLINOR_CLI_PATH),
              {QStringLiteral("--format"), QStringLiteral("tsv"), QStringLiteral("--insulation"),
               QStringLiteral("0,1"), QStringLiteral("--prices"), prices, QStringLiteral("--xlsx"),
               book});
    // False both when the program could not be started and when it takes more than 30 seconds; the
    // exit code is worth reading only after this.
    QVERIFY(cli.waitForFinished(30000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    const QByteArray table = cli.readAllStandardOutput();
    QVERIFY2(table.contains("149,33"), table.constData()); // the child's locale did take effect

    const QJsonObject read = readWithOpenpyxl(book);
    const QJsonObject cells = cellsOf(read, 0);
    // The guide's row (КПГ, 149,33 m), wherever the sheet's heading ends.
    int row = 1;
    // Stops at row 60, so a sheet without the mark does not keep the loop going. The lookups then
    // find an empty row and the comparisons fail.
    while (row < 60
           && cells[QStringLiteral("B%1").arg(row)].toObject()[QStringLiteral("value")].toString()
                  != u"КПГ")
        ++row;
    // Captures by reference and is made after the search, so it reads the row that was found.
    const auto cell = [&](char column) {
        return cells[QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row)].toObject();
    };
    QCOMPARE(cell('F')[QStringLiteral("value")].toDouble(), 149.33);
    QCOMPARE(cell('J')[QStringLiteral("value")].toDouble(), 1.17);
    // The cost of what is ordered: a number too, not a text of the locale.
    const double ordered = cell('G')[QStringLiteral("stored")].toDouble();
    QVERIFY(ordered > 0);
    // The expected cost is worked out from the order the sheet itself holds, in kopecks and
    // rounded once. With 149.33 ordered: 149.33 × 117 = 17471.61, rounded to 17472, that is
    // 174.72.
    QCOMPARE(cell('K')[QStringLiteral("stored")].toDouble(), std::round(ordered * 117) / 100);
    QCOMPARE(cellsOf(read, 1)[QStringLiteral("B2")].toObject()[QStringLiteral("value")].toDouble(),
             0.1);
}

// The partial quantities of a failed calculation are no result: no price or
// cost goes with them, and the first row of each sheet says why.
void TestWorkbookReaders::failedCalculationPricesNothingAndSaysSo()
{
    SpecTable table;
    table.setUp();
    InputData failing;
    // A height of zero makes the calculation fail. The check below proves that it did, since the
    // rest of the test means nothing for a table that was calculated.
    failing.FinishHeight = 0;
    QVERIFY(!CalculateQuantities(failing, table, Formats::current()));
    PriceList prices;
    // A price of 100,00 on each row, so that any price let through would show in the sum at the
    // end.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        prices.setPriceOfRow(row, 10000);
    ReportInputs inputs = inputsOf(ReportInputs::State::Failed, failing);
    inputs.failure = QStringLiteral("ККУ: деление на ноль");
    ProjectHeader header;
    header.object = QStringLiteral("Дом на Лесной");
    header.author = QStringLiteral("Петров");
    // The save is written out here and called on the spot, because the shared helper has no
    // argument for the project's header.
    const QJsonObject book = readWithOpenpyxl([&] {
        const QString path = m_dir.filePath(QStringLiteral("failed.xlsx"));
        const Result<Saved> written = Workbook::save(path, table, prices, inputs, header);
        if (!written)
            qWarning("%s", qPrintable(written.failure().reason));
        return path;
    }());
    // With a header given, the document's title and creator are the project's object and author,
    // not the general title and the program's name.
    QCOMPARE(book[QStringLiteral("title")].toString(), header.object);
    QCOMPARE(book[QStringLiteral("creator")].toString(), header.author);
    for (int sheet = 0; sheet < 2; ++sheet) {
        const QString first =
            cellsOf(book, sheet)[QStringLiteral("A1")].toObject()[QStringLiteral("value")].toString();
        QVERIFY2(first.startsWith(QStringLiteral("Расчёт не выполнен: ККУ: деление на ноль")),
                 qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Количества не окончательные")), qPrintable(first));
    }
    const QJsonObject cells = cellsOf(book, 0);
    double priced = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // Picks the money cells by their format, wherever they are. A plain number counts by its
        // value, a formula by its stored result, and a blank cell adds 0. Prices and costs are not
        // negative here, so the amounts cannot cancel out and a sum of 0 means that each is 0.
        const QJsonObject cell = it->toObject();
        if (cell[QStringLiteral("format")].toString() == QStringLiteral("0.00"))
            priced += cell[QStringLiteral("value")].isDouble()
                          ? cell[QStringLiteral("value")].toDouble()
                          : cell[QStringLiteral("stored")].toDouble();
    }
    QCOMPARE(priced, 0.0); // no price, no cost, no total
}

void TestWorkbookReaders::houseSheetHasItsAreasAsFormulas()
{
    const Facade gable = FacadeCases::gableWall(QStringLiteral("Торец"), 2, true);
    const Facade wall = FacadeCases::plainWall(QStringLiteral("Фасад 2"));
    SpecTable table;
    table.setUp();
    ReportInputs inputs = inputsOf(ReportInputs::State::Calculated);
    const QString path = m_dir.filePath(QStringLiteral("house.xlsx"));
    // The facades come after the header, which is left empty; giving them is what adds the third
    // sheet.
    QVERIFY(Workbook::save(path, table, PriceList(), inputs, {}, {gable, wall}));
    const QJsonObject book = readWithOpenpyxl(path);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 3);
    QCOMPARE(sheets[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Фасады"));
    const QJsonObject cells = cellsOf(book, 2);
    const auto cell = [&](const char *at) { return cells[QLatin1String(at)].toObject(); };
    // The facade, then a row per opening under it, then the next facade.
    QCOMPARE(cell("A2")[QStringLiteral("value")].toString(), QStringLiteral("Фасад 1 «Торец»"));
    // The wall's rectangle plus the gable's triangle: width × height + width × gable height / 2.
    QCOMPARE(cell("H2")[QStringLiteral("value")].toString(), QStringLiteral("=D2*E2+D2*F2/2"));
    QCOMPARE(cell("H2")[QStringLiteral("stored")].toDouble(), 42.525);
    QCOMPARE(cell("C3")[QStringLiteral("value")].toString(), QStringLiteral("Окно"));
    // An opening's area is width × height × number, so several windows of one size take one row.
    QCOMPARE(cell("H3")[QStringLiteral("value")].toString(), QStringLiteral("=D3*E3*G3"));
    QCOMPARE(cell("C4")[QStringLiteral("value")].toString(), QStringLiteral("Дверь"));
    // The sum spans exactly the rows of this facade's openings, 3 and 4. 42.525 less 3.36 and 1.89
    // leaves 37.275.
    QCOMPARE(cell("I2")[QStringLiteral("value")].toString(), QStringLiteral("=H2-SUM(H3:H4)"));
    QCOMPARE(cell("I2")[QStringLiteral("stored")].toDouble(), 42.525 - 3.36 - 1.89);
    // The first facade takes row 2 and its two openings rows 3 and 4, so the second begins at row
    // 5.
    QVERIFY(cell("A5")[QStringLiteral("value")].toString().startsWith(QStringLiteral("Фасад 2")));
    // With no openings under the facade there is no range to subtract, so its net area is simply
    // the gross one.
    QCOMPARE(cell("I5")[QStringLiteral("value")].toString(), QStringLiteral("=H5"));
    QCOMPARE(cell("I5")[QStringLiteral("stored")].toDouble(), 24.0);
}

// A house's own positions under their heading after the sixteen, their
// order and cost formulas of their cells, the total over them, as openpyxl
// reads them and LibreOffice recalculates them, a price typed there too.
void TestWorkbookReaders::housesPositionsArePricedFormulasAfterTheSixteen()
{
    Facade eaves = FacadeCases::plainWall(QStringLiteral("Длинный"), 1);
    eaves.count = 2;
    eaves.width = 10;
    eaves.insideCorners = 0.5;
    Facade gable = FacadeCases::plainWall(QStringLiteral("Торец"), 1);
    gable.count = 2;
    gable.shape = Facade::Shape::Gable;
    gable.gable = 2.5;
    SpecTable table;
    table.setUp();
    const House::Outcome house = House::calculate({eaves, gable}, 0.1, 3, table, Formats::current());
    // The positions are worth comparing only if the calculation ran to its end.
    QVERIFY(house.completed);
    PriceList prices;
    // Prices are set by mark, as the house's positions lie outside the sixteen rows. ПJ is left
    // without one on purpose, so the total is incomplete and its caption has to say so.
    prices.setPrice(u"ПУВ", 25000);
    prices.setPrice(u"ПФ", 19990);
    prices.setPrice(u"ДС", 300);
    OrderSettings order;
    order.allowance = Decimal(10);
    const Estimate estimate(table, house.positions, prices, order, true, Formats::current());
    const QString path = m_dir.filePath(QStringLiteral("house.xlsx"));
    QVERIFY(Workbook::save(path, table, estimate, inputsOf(ReportInputs::State::Calculated)));

    const QJsonObject cells = cellsOf(readWithOpenpyxl(path), 0);
    const auto cell = [&cells](const char *column, int row) {
        return cells[QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)].toObject();
    };
    const QString value = QStringLiteral("value");
    // The header at row 6, the sixteen at 7 to 22, the heading at 23.
    QCOMPARE(cell("D", 23)[value].toString(), Estimate::houseCaption());
    QVERIFY(cell("D", 23)[QStringLiteral("bold")].toBool());
    const QStringList marks = {QStringLiteral("ПУВ"), QStringLiteral("ПJ"), QStringLiteral("ПФ")};
    const QList<double> quantities = {3, 18.87, 20};
    // With 10 % added and pieces of 3: 3 × 1.1 / 3 = 1.1 gives 2, 18.87 × 1.1 / 3 = 6.919 gives 7,
    // and 20 × 1.1 / 3 = 7.33 gives 8.
    const QList<double> orders = {2, 7, 8};
    for (int i = 0; i < 3; ++i) {
        const int r = 24 + i;
        // The numbering goes on from the sixteen, so the first of these is 17 although the heading
        // between them takes a row.
        QCOMPARE(cell("A", r)[value].toDouble(), double(17 + i));
        QCOMPARE(cell("B", r)[value].toString(), marks[i]);
        QCOMPARE(cell("F", r)[value].toDouble(), quantities[i]);
        QCOMPARE(cell("G", r)[value].toString(),
                 QStringLiteral("=IF(F%1<=0,0,ROUNDUP(F%1*(1+$E$3/100)/I%1,0))").arg(r));
        QCOMPARE(cell("G", r)[QStringLiteral("stored")].toDouble(), orders[i]);
        QCOMPARE(cell("H", r)[value].toString(), QStringLiteral("шт"));
        QCOMPARE(cell("I", r)[value].toDouble(), 3.0);
    }
    // 2 pieces at 250,00 are 500, and 8 at 199,90 are 1 599,20.
    QCOMPARE(cell("K", 24)[QStringLiteral("stored")].toDouble(), 500.0);
    QCOMPARE(cell("K", 26)[QStringLiteral("stored")].toDouble(), 1599.2);
    QVERIFY(cell("J", 25)[value].isNull()); // ПJ has no price

    // LibreOffice gives the program's total, and with ПУВ's price retyped
    // there as 300,00, its 2 pieces at that price in the total.
    const QJsonObject calc = QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON),
                                                         {QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"),
                                                          m_dir.filePath("calc-house"), path,
                                                          path + QStringLiteral("@J24=300")},
                                                         240000))
                                 .object();
    // The unchanged book has a run and a folder of its own: the answers are looked up by the
    // book's path, which is the same for the changed one, so one answer could not give both.
    const QJsonObject written = QJsonDocument::fromJson(
                                    run(QStringLiteral(OBLINOR_PYTHON),
                                        {QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"),
                                         m_dir.filePath("calc-house-plain"), path},
                                        240000))
                                    .object();
    const QJsonObject grids = written[HostTool::hostPath(path)].toObject();
    const QJsonObject changed = calc[HostTool::hostPath(path)].toObject();
    for (const QString &kind : {QStringLiteral("written"), QStringLiteral("spoiled")}) {
        const QJsonArray rows = grids[kind].toArray();
        QCOMPARE(field(rows, 23, 10), QStringLiteral("500"));
        QCOMPARE(field(rows, 25, 10), QStringLiteral("1599.2"));
        // Sixteen rows, a heading and three positions put the total in row 27 of the sheet, row 26
        // of the grid.
        QCOMPARE(field(rows, 26, 10), calcNumber(estimate.total().kopecks));
        QCOMPARE(field(rows, 26, 9), estimate.summary().front().caption);
        const QJsonArray typed = changed[kind].toArray();
        QCOMPARE(field(typed, 23, 10), QStringLiteral("600"));
        // 2 pieces at 50,00 more each add 100,00, or 10000 kopecks.
        QCOMPARE(field(typed, 26, 10), calcNumber(estimate.total().kopecks + 10000));
        // The caption stays as it was: one price has been replaced by another, so the number of
        // positions without a price is the same.
        QCOMPARE(field(typed, 26, 9), estimate.summary().front().caption);
    }
}

// Every sheet prints on A4, fitted one page wide, its header row repeated
// and its pages its own; the names wrap; the estimate ends with the parties'
// details and both signatures. Printed by LibreOffice, each sheet numbers
// itself from 1.
void TestWorkbookReaders::everySheetPrintsOnA4OnePageWideWithItsOwnNumbers()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    // Not const, unlike the other estimates, because the heading is set on it afterwards, before
    // the save.
    Estimate estimate(table, PricedTables::everyRow(1000), OrderSettings(), true, Formats::current());
    Estimate::Heading heading;
    heading.contractor = QStringLiteral("ООО «Фасад»");
    heading.customer = QStringLiteral("Иванов И. И.");
    heading.contractorDetails.inn = QStringLiteral("7701234567");
    heading.contractorDetails.bik = QStringLiteral("044525225");
    heading.validUntil = QDate(2027, 2, 1);
    heading.terms = QStringLiteral("предоплата 50 %");
    estimate.setHeading(heading);
    const QString path = m_dir.filePath(QStringLiteral("print.xlsx"));
    QVERIFY(Workbook::save(path, table, estimate, inputsOf(ReportInputs::State::Calculated), {},
                           {FacadeCases::gableWall(QStringLiteral("Торец"), 2, true)}));
    const QJsonObject book = readWithOpenpyxl(path);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 3);
    // One entry per sheet, in the book's order. The estimate repeats its header from row 6, the
    // facades theirs from row 1; the inputs sheet has no header row to repeat.
    const QStringList titleRows = {QStringLiteral("$6:$6"), QString(), QStringLiteral("$1:$1")};
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QJsonObject sheet = sheets[i].toObject();
        const QJsonObject print = sheet[QStringLiteral("print")].toObject();
        const QString name = sheet[QStringLiteral("name")].toString();
        QCOMPARE(print[QStringLiteral("paperSize")].toInt(), 9);
        QVERIFY2(print[QStringLiteral("fitToPage")].toBool(), qPrintable(name));
        QVERIFY(print[QStringLiteral("fitToWidth")].isNull()
                || print[QStringLiteral("fitToWidth")].toInt() == 1);
        QCOMPARE(print[QStringLiteral("fitToHeight")].toInt(), 0);
        QCOMPARE(print[QStringLiteral("titleRows")].toString(), titleRows[i]);
        // In a spreadsheet's footer &A stands for the sheet's name and &P for the page's number,
        // so the same footer serves each sheet and still names it.
        QCOMPARE(print[QStringLiteral("footer")].toString(), QStringLiteral("&A, лист &P"));
        // Without a first number of its own, a sheet printed with the whole book would carry on
        // from the pages before it.
        QVERIFY(print[QStringLiteral("useFirstPageNumber")].toBool());
        // 1 is the attribute's default, which libxlsxwriter leaves unwritten.
        QVERIFY(print[QStringLiteral("firstPageNumber")].isNull()
                || print[QStringLiteral("firstPageNumber")].toInt() == 1);
    }
    // The names wrap; the closing rows carry the terms, the details and the signatures.
    const QJsonObject cells = cellsOf(book, 0);
    QVERIFY(cells[QStringLiteral("D7")].toObject()[QStringLiteral("wrap")].toBool());
    // The closing rows are looked for among the texts of the whole sheet, so the check does not
    // depend on the row they end up in.
    QStringList texts;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        texts << it->toObject()[QStringLiteral("value")].toString();
    for (const QString &wanted :
         {QStringLiteral("Смета действительна до 01.02.2027."),
          QStringLiteral("Условия оплаты: предоплата 50 %"),
          QStringLiteral("Реквизиты исполнителя: ИНН 7701234567; БИК 044525225"),
          QStringLiteral("Исполнитель ________________ / ООО «Фасад» /"),
          QStringLiteral("Заказчик ________________ / Иванов И. И. /")})
        QVERIFY2(texts.contains(wanted), qPrintable(wanted));

    // The skip comes this late on purpose: what openpyxl can tell has been checked by now, and
    // only the printing needs these two programs.
    if (!HostTool::has(QStringLiteral("soffice")) || !HostTool::has(QStringLiteral("pdftotext")))
        QSKIP("LibreOffice or pdftotext is not installed");
    // The PDF takes the workbook's name, print.pdf, and goes into the test's folder, where the
    // next step looks for it. A failure here is only logged; the texts are then not found below.
    run(QStringLiteral("soffice"),
        {QStringLiteral("--headless"),
         QStringLiteral("-env:UserInstallation=file://")
             + HostTool::hostPath(m_dir.filePath(QStringLiteral("print-profile"))),
         QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
         HostTool::hostPath(m_dir.path()), HostTool::hostPath(path)},
        240000);
    // The dash sends the text to standard output. -layout keeps what stands on one line together,
    // so a footer can be found as one string.
    const QString printed = QString::fromUtf8(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"),
             HostTool::hostPath(m_dir.filePath(QStringLiteral("print.pdf"))), QStringLiteral("-")}));
    for (const QString &sheet : {QStringLiteral("Спецификация"), QStringLiteral("Исходные данные"),
                                 QStringLiteral("Фасады")})
        QVERIFY2(printed.contains(sheet + QStringLiteral(", лист 1")), qPrintable(printed));
    QVERIFY(!printed.contains(QStringLiteral("лист 2"))); // each sheet a page of its own here
}

void TestWorkbookReaders::libreOfficeRecalculatesToTheProgramsTotal()
{
    struct Book
    {
        // The tag names the book's file and must differ from book to book, or one would replace
        // another before Calc reads them.
        const char *tag;
        SpecTable table;
        PriceList prices;
        QString path;
    };
    // Prices of 0,50 put many costs on a half kopeck (18,67 × 0,50 = 9,335).
    QList<Book> books = {
        {"defaults",
         PricedTables::calculated("defaults"),
         PricedTables::inTurn({117, 50, 123456, std::nullopt, 99999, 1}),
         {}},
        {"many digits",
         PricedTables::calculated(PricedTables::ManyDigitInputs),
         PricedTables::inTurn({50, 123457, 15, 9999, std::nullopt, 333}),
         {}},
        {"one price", PricedTables::calculated("defaults"), PricedTables::inTurn({std::nullopt}), {}},
    };
    // Adds the single price of the third book: row 14 of the table, row 21 of the sheet. The other
    // fifteen stay blank, so nearly the whole cost column is empty while the total is not.
    books[2].prices.setPriceOfRow(14, 117);
    // All the books go into one run of the script, since starting LibreOffice takes long; the
    // answers are told apart by path.
    QStringList arguments{QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"), m_dir.filePath("calc")};
    for (Book &book : books) {
        book.path = saved(m_dir.filePath(QString::fromLatin1(book.tag) + QStringLiteral(".xlsx")),
                          book.table, book.prices, inputsOf(ReportInputs::State::Calculated));
        arguments << book.path;
    }
    const QJsonObject calc =
        QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON), arguments, 240000)).object();

    for (const Book &book : books) {
        const Estimate estimate(book.table, book.prices, true, Formats::current());
        // Checked before the amounts are used: a total that could not be worked out has no figure
        // to compare.
        QVERIFY(estimate.total().ok());
        const QJsonObject grids = calc[HostTool::hostPath(book.path)].toObject();
        for (const QString &kind : {QStringLiteral("written"), QStringLiteral("spoiled")}) {
            const QJsonArray rows = grids[kind].toArray();
            // The header at row 6, the positions under it, the summary after them.
            for (int row = 0; row < SpecTable::RowCount; ++row) {
                const std::optional<Money::Amount> &cost = estimate.lines()[row].cost;
                // Compares the kopecks exactly. A cost that falls on half a kopeck has to be
                // rounded the same way by the formula and by the program, or the row differs by
                // 0.01 here.
                QCOMPARE(field(rows, row + 6, 10), cost ? calcNumber(cost->kopecks) : QString());
            }
            QCOMPARE(field(rows, 22, 10), calcNumber(estimate.total().kopecks));
            QCOMPARE(field(rows, 23, 10), calcNumber(*estimate.vat()));
            QCOMPARE(field(rows, 22, 9), estimate.summary().front().caption);
        }
    }
}

void TestWorkbookReaders::savedAsCsvByLibreOfficeItReadsBackAsThePriceList_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("ru_RU") << "ru_RU";
}

void TestWorkbookReaders::savedAsCsvByLibreOfficeItReadsBackAsThePriceList()
{
    QFETCH(QString, locale);
    // One locale serves throughout: the book is written in it, Calc runs in it, and the price list
    // is read back in its format.
    QLocale::setDefault(QLocale(locale));
    // From 5 kopecks to 999 999 999,99 roubles, with a gap and a zero between. The gap and the
    // zero must come back as different things: no price, and a price of 0.
    const PriceList prices = PricedTables::inTurn({123456, 5, std::nullopt, 0, 99999999999});
    const QString book = saved(m_dir.filePath(locale + QStringLiteral(".xlsx")),
                               PricedTables::calculated("defaults"), prices,
                               inputsOf(ReportInputs::State::Calculated));
    // As a user saves it: Calc in the same locale, comma-separated UTF-8,
    // the cells as shown (the last option).
    const QString folder = m_dir.filePath(QStringLiteral("csv-") + locale);
    const QString profile = m_dir.filePath(QStringLiteral("profile-") + locale);
    const std::unique_ptr<QFile> csv = savedAsCsvByCalc(
        book, locale, profile, folder, QStringLiteral("44,34,76,1,,0,false,true,true"));
    // The helper returns a pointer even when Calc saved nothing, so this is where that shows.
    QVERIFY(csv->isOpen());
    // The file is the whole estimate as Calc saved it, with the title, settings and closing rows
    // around the table; the reader has to find the prices among them.
    const Result<PriceFile::Contents> read = PriceFile::read(*csv, Formats::current());
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE(read.value().prices, prices);
    QVERIFY(read.value().hasUnits); // the sheet's unit and pack columns read as the list's
    // The book was saved without any units chosen, so each row has to come back with the table's
    // own.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(read.value().units[std::size_t(row)],
                 std::optional(OrderSettings::tableUnitOfRow(row)));
}

void TestWorkbookReaders::aPriceListImportedAndSavedByLibreOfficeReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    // The separator goes by its character code, as Calc's options want it: 44 is the comma, 59 the
    // semicolon.
    QTest::addColumn<int>("separator");
    for (const char *locale : {"en_US", "ru_RU"}) {
        QTest::addRow("%s, comma", locale) << locale << 44;
        QTest::addRow("%s, semicolon", locale) << locale << 59;
    }
}

void TestWorkbookReaders::aPriceListImportedAndSavedByLibreOfficeReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(int, separator);
    QLocale::setDefault(QLocale(locale));
    // Marks and names with commas, a pack with decimals, money with them.
    const PriceList prices = PricedTables::inTurn({123456, 5, std::nullopt, 0, 99999999999});
    OrderSettings order;
    // A pack of 0.3, written "0,3" under the Russian locale. Between commas as separators it
    // survives only if the field is quoted. The rest of the units keep their defaults.
    order.units[1] = {QStringLiteral("уп"), Decimal(3, -1)};
    const QString tag = locale + QString::number(separator);
    const QString list = m_dir.filePath(tag + QStringLiteral(".csv"));
    QVERIFY(PriceFile::save(list, prices, order.units, Formats::current()));

    // Imported as Calc's dialog proposes it (tab, comma and semicolon, the
    // double quote), then saved in one separator.
    const QString folder = m_dir.filePath(QStringLiteral("list-") + tag);
    // The list and Calc's result have the same name, so the result goes to a folder of its own and
    // does not overwrite its source. The profile is separate for each locale and separator too.
    const std::unique_ptr<QFile> csv = savedAsCsvByCalc(
        list, locale, m_dir.filePath(QStringLiteral("profile-list-") + tag), folder,
        QStringLiteral("%1,34,76,1,,0,false,true,true").arg(separator),
        {QStringLiteral("--infilter=CSV:9/44/59,34,76,1")});
    QVERIFY(csv->isOpen());
    const Result<PriceFile::Contents> read = PriceFile::read(*csv, Formats::current());
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE(read.value().prices, prices);
    QVERIFY(read.value().hasUnits);
    // The changed row has to return with its own unit and pack, and the untouched ones with their
    // defaults.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(read.value().units[std::size_t(row)], std::optional(order.units[std::size_t(row)]));
    // A mark split at its comma would no longer match any of the table's, and would be reported
    // here.
    QVERIFY(read.value().unknownMarks.isEmpty());
}

// A house: its totals, then the thickness and the panel length, each its own.
void TestWorkbookReaders::theHousesInputsHaveEachValueBesideItsCaption()
{
    ReportInputs inputs = inputsOf(ReportInputs::State::Calculated, {78.33, 0.15, 2, 4.05, 20.8, 2.75});
    // Setting the house's totals is what turns the sheet from the plain six inputs to a house's
    // list.
    inputs.house = Facades::totals({FacadeCases::gableWall(QStringLiteral("Торец"), 2)},
                                   Formats::current());
    SpecTable table;
    table.setUp();
    const QJsonObject cells = cellsOf(
        readWithOpenpyxl(
            saved(m_dir.filePath(QStringLiteral("house inputs.xlsx")), table, PriceList(), inputs)),
        1);
    // Gathered by caption, so the checks do not depend on the order of the rows. Only cells that
    // hold a number are taken; captions without one, notes and the date are passed over.
    QMap<QString, double> values;
    for (int row = 1; row < 20; ++row) {
        const QString caption =
            cells[QStringLiteral("A%1").arg(row)].toObject()[QStringLiteral("value")].toString();
        const QJsonObject value = cells[QStringLiteral("B%1").arg(row)].toObject();
        if (value[QStringLiteral("type")].toString() == u"n")
            values.insert(caption, value[QStringLiteral("value")].toDouble());
    }
    QCOMPARE(values.value(QStringLiteral("Толщина утеплителя, м")), 0.15);
    QCOMPARE(values.value(QStringLiteral("Длина панелей, м")), 2.75);
    QCOMPARE(values.value(QStringLiteral("Площадь облицовки, м²")), 78.33);
    QCOMPARE(values.value(QStringLiteral("Число внешних углов, шт")), 2.0);
    QCOMPARE(values.value(QStringLiteral("Число внутренних углов, шт")), 0.0);
    // value() gives 0 for a caption that is not there, so the check above would pass without the
    // row. This one proves that the zero was written.
    QVERIFY(values.contains(QStringLiteral("Число внутренних углов, шт")));
}

// The plan as the crew cuts it: a row per stock panel with its pieces and
// offcut, the counts and the waste under them, printed like the other sheets.
void TestWorkbookReaders::cuttingSheetHasARowPerStockPanel()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const QList<Facade> facades = {FacadeCases::gableWall(QStringLiteral("Торец"), 2),
                                   FacadeCases::plainWall(QStringLiteral("Фасад 2"))};
    // Laid from panels of 3 m; the 3000 that each row has to add up to below is this length in
    // millimetres.
    const Result<Layout::HouseLayout> layout = PanelLayout::lay(facades, 3, Formats::current());
    QVERIFY(layout);
    const Layout::Plan &plan = layout.value().plan;
    // Makes sure that there is enough in the plan for the loop below to mean something.
    QVERIFY(plan.count() > 10);
    SpecTable table;
    table.setUp();
    const QString path = m_dir.filePath(QStringLiteral("cutting.xlsx"));
    // The layout is the last argument, and giving it adds the fourth sheet, after the estimate,
    // the inputs and the facades.
    QVERIFY(Workbook::save(path, table, Estimate(table, PriceList(), true, Formats::current()),
                           inputsOf(ReportInputs::State::Calculated), {}, facades, layout.value()));
    const QJsonObject book = readWithOpenpyxl(path);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 4);
    const QJsonObject sheet = sheets[3].toObject();
    QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("Раскрой"));
    const QJsonObject print = sheet[QStringLiteral("print")].toObject();
    QCOMPARE(print[QStringLiteral("paperSize")].toInt(), 9);
    QCOMPARE(print[QStringLiteral("orientation")].toString(), QStringLiteral("portrait"));
    QVERIFY(print[QStringLiteral("fitToPage")].toBool());
    QCOMPARE(print[QStringLiteral("fitToHeight")].toInt(), 0);
    QCOMPARE(print[QStringLiteral("titleRows")].toString(), QStringLiteral("$1:$1"));
    QCOMPARE(print[QStringLiteral("footer")].toString(), QStringLiteral("&A, лист &P"));

    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    const auto value = [&](const QString &at) {
        return cells[at].toObject()[QStringLiteral("value")].toVariant();
    };
    QCOMPARE(value(QStringLiteral("A1")).toString(), QStringLiteral("№ панели"));
    QCOMPARE(value(QStringLiteral("B1")).toString(), QStringLiteral("Детали, мм"));
    QCOMPARE(value(QStringLiteral("D1")).toString(), QStringLiteral("Остаток, мм"));
    QCOMPARE(value(QStringLiteral("E1")).toString(), QStringLiteral("Куда: фасад, ряды"));
    // The first panel's piece goes to a course of the gable wall or the other one.
    QVERIFY(value(QStringLiteral("E2")).toString().contains(QStringLiteral(": ряд")));
    QVERIFY(cells[QStringLiteral("A1")].toObject()[QStringLiteral("bold")].toBool());
    qint64 cut = 0;
    for (int p = 0; p < plan.count(); ++p) {
        // Panel 0 is in row 2, under the header, and bears the number 1.
        const QString row = QString::number(p + 2);
        const Layout::StockPanel &panel = plan.panels[std::size_t(p)];
        QCOMPARE(value(QStringLiteral("A") + row).toInt(), p + 1);
        QCOMPARE(cells[QStringLiteral("A") + row].toObject()[QStringLiteral("type")].toString(),
                 QStringLiteral("n"));
        // The pieces' lengths, as the crew reads them off, add up with the offcut to the panel.
        const QStringList lengths =
            value(QStringLiteral("B") + row).toString().split(QStringLiteral(" + "));
        QCOMPARE(lengths.size(), qsizetype(panel.pieces.size()));
        int sum = 0;
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            // A part that is no whole number turns into 0 and so does not match the piece's
            // length.
            QCOMPARE(lengths[i].toInt(), panel.pieces[std::size_t(i)].length);
            sum += lengths[i].toInt();
        }
        QCOMPARE(value(QStringLiteral("C") + row).toInt(), int(panel.pieces.size()));
        QCOMPARE(value(QStringLiteral("D") + row).toInt(), panel.offcut);
        // Pieces and offcut make up the whole panel with nothing left over, so a wrong length in
        // either column shows here.
        QCOMPARE(sum + value(QStringLiteral("D") + row).toInt(), 3000);
        QCOMPARE(value(QStringLiteral("E") + row).toString(), Report::placesOf(facades, panel.pieces));
        cut += sum;
    }
    // The rows together hold all that the plan cuts, so no panel is missing and none is listed
    // twice.
    QCOMPARE(cut, plan.pieceLength);
    // A row left blank, then the counts and the waste.
    const int totals = plan.count() + 3;
    // Offsets count down from the first closing row. With 12 panels in rows 2 to 13, row 14 is
    // blank and the counts begin at row 15, which is 12 + 3.
    const auto total = [&](int offset) { return value(QStringLiteral("D%1").arg(totals + offset)); };
    QCOMPARE(value(QStringLiteral("B%1").arg(totals)).toString(),
             QStringLiteral("Панелей по раскладке"));
    QCOMPARE(total(0).toInt(), plan.count());
    QCOMPARE(total(1).toInt(), plan.bound);
    QCOMPARE(total(2).toInt(), plan.freshPanels);
    QVERIFY(qAbs(total(3).toDouble() - plan.wasteArea) < 0.001);
    // The margin lets through a percentage rounded to one decimal, which can be off by 0.05, but
    // not a difference of a whole tenth.
    QVERIFY(qAbs(total(4).toDouble() - plan.wastePercent) < 0.06);
    QVERIFY(plan.wastePercent > 0);

    // Without a layout, no such sheet.
    QVERIFY(Workbook::save(path, table, Estimate(table, PriceList(), true, Formats::current()),
                           inputsOf(ReportInputs::State::Calculated), {}, facades));
    QCOMPARE(readWithOpenpyxl(path)[QStringLiteral("sheets")].toArray().size(), 3);
}

QTEST_GUILESS_MAIN(TestWorkbookReaders)
#include "tst_workbook_readers.moc"
