// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/hosttool.h"
#include "common/pricedtables.h"
#include "io/pricefile.h"
#include "report/pdfdocument.h"
#include "report/workbook.h"
#include "spec/clock.h"
#include "spec/estimate.h"
#include "spec/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

Q_DECLARE_METATYPE(ReportInputs::State)

// The workbook read back by real readers: openpyxl for what the file holds,
// LibreOffice Calc for what its formulas come to.

namespace {

const QDateTime kNow(QDate(2026, 12, 22), QTime(20, 58, 7), Qt::UTC);

// A reader's output; a placeholder no check matches when it fails.
QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    const HostTool::Output output = HostTool::run(program, arguments, timeoutMs);
    if (output.status != 0) {
        qWarning().noquote() << program << arguments << QString::fromUtf8(output.err);
        return QByteArray("{}");
    }
    return output.out;
}

QJsonObject readWithOpenpyxl(const QString &path)
{
    return QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON),
                                       {QStringLiteral(OBLINOR_SCRIPTS "/read_xlsx.py"), path}))
        .object();
}

// The cells of a sheet; none when the reader could not read the book.
QJsonObject cellsOf(const QJsonObject &book, int sheet)
{
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    if (sheet >= sheets.size())
        return QJsonObject();
    return sheets[sheet].toObject()[QStringLiteral("cells")].toObject();
}

// A cell of a grid read from CSV; a placeholder where the grid has none.
QString field(const QJsonArray &rows, int row, int column)
{
    const QJsonArray cells = rows.at(row).toArray(); // empty beyond the last row
    return column < cells.size() ? cells.at(column).toString() : QStringLiteral("<missing>");
}

double roubles(Kopecks kopecks) { return double(kopecks) / 100; }

ReportInputs inputsOf(ReportInputs::State state, const InputData &values = InputData())
{
    ReportInputs inputs;
    inputs.state = state;
    inputs.values = values;
    return inputs;
}

QString saved(const QString &path, const SpecTable &table, const PriceList &prices,
              const ReportInputs &inputs)
{
    const Result<Saved> written = Workbook::save(path, table, prices, inputs);
    if (!written)
        qWarning("%s", qPrintable(written.failure().reason));
    return path;
}

// A plain number as LibreOffice writes an unformatted value: "2955.26", "0".
QString calcNumber(Kopecks kopecks)
{
    QString text = QString::number(kopecks / 100) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(kopecks % 100, 2, 10, QLatin1Char('0'));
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
        QVERIFY(m_dir.isValid());
        Clock::setFixed(kNow);
    }
    void cleanup()
    {
        Clock::setFixed(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    void cellsHoldNumbersFormulasAndFormats();
    void inputsSheetTellsWhatTheTableWasCalculatedFrom_data();
    void inputsSheetTellsWhatTheTableWasCalculatedFrom();
    void numbersStayNumbersUnderACommaLocale();
    void theCommandLinesWorkbookUnderACommaLocale();
    void libreOfficeRecalculatesToTheProgramsTotal();
    void savedAsCsvByLibreOfficeItReadsBackAsThePriceList_data();
    void savedAsCsvByLibreOfficeItReadsBackAsThePriceList();

private:
    QTemporaryDir m_dir;
};

void TestWorkbookReaders::cellsHoldNumbersFormulasAndFormats()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const SpecTable table = PricedTables::calculated("defaults");
    const PriceList prices = PricedTables::inTurn({117, 123456, std::nullopt, 0});
    const Estimate estimate(table, prices, true);
    const QJsonObject book = readWithOpenpyxl(saved(m_dir.filePath(QStringLiteral("book.xlsx")),
                                                    table, prices,
                                                    inputsOf(ReportInputs::State::Calculated)));

    QCOMPARE(book[QStringLiteral("title")].toString(), QStringLiteral("Спецификация элементов"));
    QCOMPARE(book[QStringLiteral("creator")].toString(), pdfCreator());
    QCOMPARE(book[QStringLiteral("created")].toString(), QStringLiteral("2026-12-22T20:58:07"));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject sheet = sheets[0].toObject();
    QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("Спецификация"));
    QCOMPARE(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A2")); // the header stays
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    const auto cell = [&cells](const QString &at) { return cells[at].toObject(); };

    const QStringList headers = {"Марка",  "Обозначение", "Наименование",   "Ед. изм.",
                                 "Кол-во", "Цена, руб.",  "Стоимость, руб."};
    for (int column = 0; column < headers.size(); ++column) {
        const QJsonObject header = cell(QChar(u'A' + column) + QStringLiteral("1"));
        QCOMPARE(header[QStringLiteral("value")].toString(), headers[column]);
        QVERIFY(header[QStringLiteral("bold")].toBool());
    }

    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const QString r = QString::number(row + 2);
        QCOMPARE(cell("A" + r)[QStringLiteral("value")].toString(), table[row].Mark);
        QCOMPARE(cell("B" + r)[QStringLiteral("value")].toString(), table[row].Designation);
        QCOMPARE(cell("C" + r)[QStringLiteral("value")].toString(), table[row].Name);
        QCOMPARE(cell("D" + r)[QStringLiteral("value")].toString(), table[row].Unit);
        const QJsonObject quantity = cell("E" + r);
        QCOMPARE(quantity[QStringLiteral("type")].toString(), QStringLiteral("n"));
        QCOMPARE(quantity[QStringLiteral("value")].toDouble(), *TextToNumber(table[row].Quantity));

        const Estimate::Line &line = estimate.lines()[row];
        const QJsonObject price = cell("F" + r);
        if (line.price) {
            QCOMPARE(price[QStringLiteral("type")].toString(), QStringLiteral("n"));
            QCOMPARE(price[QStringLiteral("value")].toDouble(), roubles(*line.price));
            QCOMPARE(price[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
        } else {
            QVERIFY2(price.isEmpty(), "a position without a price has an empty price cell");
        }
        const QJsonObject cost = cell("G" + r);
        QCOMPARE(cost[QStringLiteral("type")].toString(), QStringLiteral("f"));
        QCOMPARE(cost[QStringLiteral("value")].toString(), QStringLiteral("=ROUND(E%1*F%1,2)").arg(r));
        QCOMPARE(cost[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
        QCOMPARE(cost[QStringLiteral("stored")].toDouble(),
                 line.cost ? roubles(line.cost->kopecks) : 0.0);
    }

    QCOMPARE(cell("A18")[QStringLiteral("value")].toString(), QStringLiteral("Итого"));
    QVERIFY(cell("A18")[QStringLiteral("bold")].toBool());
    QCOMPARE(cell("G18")[QStringLiteral("value")].toString(), QStringLiteral("=SUM(G2:G17)"));
    QCOMPARE(cell("G18")[QStringLiteral("stored")].toDouble(), roubles(estimate.total().kopecks));
    QCOMPARE(cell("G18")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    QVERIFY(cell("A19")[QStringLiteral("value")].toString().contains(
        QStringLiteral("COUNTBLANK(F2:F17)")));
    QCOMPARE(cell("A19")[QStringLiteral("stored")].toString(), QStringLiteral("без цены: 4 поз."));

    // Wide enough for the longest text of each column, and not as wide as the page.
    const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
    const QString longestName = Catalogue::rows()[9].name.toString();
    QVERIFY(widths[QStringLiteral("C")].toDouble() >= longestName.size());
    QVERIFY(widths[QStringLiteral("C")].toDouble() < 2 * longestName.size());
    QVERIFY(widths[QStringLiteral("F")].toDouble() >= PriceList::priceHeader().size());
    QVERIFY(widths[QStringLiteral("A")].toDouble() >= QStringLiteral("ШС 4,2.16 Ц").size());
}

void TestWorkbookReaders::inputsSheetTellsWhatTheTableWasCalculatedFrom_data()
{
    QTest::addColumn<ReportInputs::State>("state");
    QTest::addColumn<QStringList>("notes"); // before the six inputs, or instead of them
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
    const InputData input{123.5, 0.15, 2.5, 3.25, 7.125, 2.75};
    SpecTable table;
    table.setUp();
    const QJsonObject book = readWithOpenpyxl(saved(m_dir.filePath(QStringLiteral("inputs.xlsx")),
                                                    table, PriceList(), inputsOf(state, input)));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[1].toObject()[QStringLiteral("name")].toString(),
             QStringLiteral("Исходные данные"));
    const QJsonObject cells = cellsOf(book, 1);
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
    QCOMPARE(date[QStringLiteral("value")].toString(), QStringLiteral("2026-12-22T00:00:00"));
    QCOMPARE(date[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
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
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale was not generated");
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    const QByteArray printed = probe;
    const SpecTable table = PricedTables::calculated("defaults");
    const QString path = m_dir.filePath(QStringLiteral("comma.xlsx"));
    const Result<Saved> written = Workbook::save(path, table, PricedTables::everyRow(117),
                                                 inputsOf(ReportInputs::State::Calculated));
    std::setlocale(LC_ALL, saved.constData());
    QCOMPARE(printed, QByteArray("1,50")); // the locale did take effect
    QVERIFY(written);

    const QJsonObject cells = cellsOf(readWithOpenpyxl(path), 0);
    QCOMPARE(cells[QStringLiteral("E6")].toObject()[QStringLiteral("value")].toDouble(), 149.33);
    QCOMPARE(cells[QStringLiteral("F6")].toObject()[QStringLiteral("value")].toDouble(), 1.17);
    QCOMPARE(cells[QStringLiteral("G6")].toObject()[QStringLiteral("stored")].toDouble(), 174.72);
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
    Files::write(prices, PriceFile::encode(PricedTables::everyRow(117)));
    const QString book = m_dir.filePath(QStringLiteral("cli-comma.xlsx"));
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
    QVERIFY(cli.waitForFinished(30000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    const QByteArray table = cli.readAllStandardOutput();
    QVERIFY2(table.contains("149,33"), table.constData()); // the child's locale did take effect

    const QJsonObject read = readWithOpenpyxl(book);
    const QJsonObject cells = cellsOf(read, 0);
    QCOMPARE(cells[QStringLiteral("E6")].toObject()[QStringLiteral("value")].toDouble(), 149.33);
    QCOMPARE(cells[QStringLiteral("F6")].toObject()[QStringLiteral("value")].toDouble(), 1.17);
    QCOMPARE(cells[QStringLiteral("G6")].toObject()[QStringLiteral("stored")].toDouble(), 174.72);
    QCOMPARE(cellsOf(read, 1)[QStringLiteral("B2")].toObject()[QStringLiteral("value")].toDouble(),
             0.1);
}

void TestWorkbookReaders::libreOfficeRecalculatesToTheProgramsTotal()
{
    struct Book
    {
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
    books[2].prices.setPriceOfRow(14, 117);
    QStringList arguments{QStringLiteral(OBLINOR_SCRIPTS "/recalc.py"), m_dir.filePath("calc")};
    for (Book &book : books) {
        book.path = saved(m_dir.filePath(QString::fromLatin1(book.tag) + QStringLiteral(".xlsx")),
                          book.table, book.prices, inputsOf(ReportInputs::State::Calculated));
        arguments << book.path;
    }
    const QJsonObject calc =
        QJsonDocument::fromJson(run(QStringLiteral(OBLINOR_PYTHON), arguments, 240000)).object();

    for (const Book &book : books) {
        const Estimate estimate(book.table, book.prices, true);
        QVERIFY(estimate.total().ok());
        const QJsonObject grids = calc[HostTool::hostPath(book.path)].toObject();
        for (const QString &kind : {QStringLiteral("written"), QStringLiteral("spoiled")}) {
            const QJsonArray rows = grids[kind].toArray();
            for (int row = 0; row < SpecTable::RowCount; ++row) {
                const std::optional<Money::Amount> &cost = estimate.lines()[row].cost;
                QCOMPARE(field(rows, row + 1, 6), calcNumber(cost ? cost->kopecks : 0));
            }
            QCOMPARE(field(rows, 17, 6), calcNumber(estimate.total().kopecks));
            QCOMPARE(field(rows, 18, 0), estimate.unpricedText());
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
    QLocale::setDefault(QLocale(locale));
    const PriceList prices = PricedTables::inTurn({123456, 5, std::nullopt, 0, 99999999999});
    const QString book = saved(m_dir.filePath(locale + QStringLiteral(".xlsx")),
                               PricedTables::calculated("defaults"), prices,
                               inputsOf(ReportInputs::State::Calculated));
    // As a user saves it: Calc in the same locale, comma-separated UTF-8,
    // the cells as shown (the last option).
    const QString folder = m_dir.filePath(QStringLiteral("csv-") + locale);
    const QString profile = m_dir.filePath(QStringLiteral("profile-") + locale);
    run(QStringLiteral("env"),
        {QStringLiteral("LC_ALL=%1.UTF-8").arg(locale), QStringLiteral("LANG=%1.UTF-8").arg(locale),
         QStringLiteral("soffice"), QStringLiteral("--headless"),
         QStringLiteral("-env:UserInstallation=file://") + HostTool::hostPath(profile),
         QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
         QStringLiteral("--outdir"), folder, book},
        240000);

    QFile csv(folder + u'/' + locale + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const Result<PriceFile::Contents> read = PriceFile::read(csv);
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE(read.value().prices, prices);
}

QTEST_GUILESS_MAIN(TestWorkbookReaders)
#include "tst_workbook_readers.moc"
