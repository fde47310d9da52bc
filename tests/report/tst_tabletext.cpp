// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/pricedtables.h"
#include "report/estimatetable.h"
#include "report/tabletext.h"
#include "spec/calculation.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The order of the copied columns; the tests use an index into it as the cell index in a grid row.
constexpr SpecColumn kColumns[] = {SpecColumn::Mark, SpecColumn::Designation, SpecColumn::Name,
                                   SpecColumn::Unit, SpecColumn::Quantity};

using Grid = QList<QStringList>;

// The grid a reader of the plain text gets: a line per CR LF, a cell per tab.
Grid parsePlain(const QString &text)
{
    Grid grid;
    if (!text.endsWith(QStringLiteral("\r\n")))
        return {{QStringLiteral("<not ended with CR LF>")}};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting "a CR LF" gives "a" and an empty piece; that last piece is no line of the table.
    lines.removeLast(); // after the last line end
    for (const QString &line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            return {{QStringLiteral("<a lone CR or LF>")}};
        // Empty cells are kept, so "x" followed by a tab gives two cells.
        grid << line.split(u'\t');
    }
    return grid;
}

// The grid of the HTML table, read as XML: an unescaped text breaks it.
// Header cells are marked, so that they cannot pass for data cells.
Grid parseHtml(const QString &html)
{
    Grid grid;
    QXmlStreamReader xml(html);
    int tables = 0;
    while (!xml.atEnd()) {
        // Only opening tags matter here: readElementText() below moves the reader past the end of
        // its cell.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("table"))
            ++tables;
        else if (xml.name() == QLatin1String("tr"))
            grid.append(QStringList());
        else if (xml.name() == QLatin1String("th") && !grid.isEmpty())
            grid.last() << QStringLiteral("th:") + xml.readElementText();
        else if (xml.name() == QLatin1String("td") && !grid.isEmpty())
            grid.last() << xml.readElementText();
    }
    if (xml.hasError())
        return {{QStringLiteral("<not well formed: %1>").arg(xml.errorString())}};
    if (tables != 1)
        return {{QStringLiteral("<%1 tables>").arg(tables)}};
    return grid;
}

// The five header texts as the window shows them, less the blank after
// "Обазначение".
QStringList headers()
{
    // Typed out here, so that the expectation does not come from the code under test.
    return {QStringLiteral("Марка"), QStringLiteral("Обазначение"), QStringLiteral("Наименование"),
            QStringLiteral("Ед. изм."), QStringLiteral("Кол-во")};
}

Grid expectedGrid(const SpecTable &table)
{
    Grid grid{headers()};
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QStringList cells;
        for (SpecColumn column : kColumns)
            cells << table[row].cell(column);
        grid << cells;
    }
    return grid;
}

// A kind other than the two named below, such as "set up", gives the table before calculation with
// its quantities empty.
SpecTable tableFor(const QString &kind, const NumberFormat &format = NumberFormat::c())
{
    SpecTable table;
    table.setUp();
    if (kind == QLatin1String("calculated"))
        CalculateQuantities(InputData{56, 0.1, 2.5, 3, 5.5, 2.5}, table, format);
    if (kind == QLatin1String("markup")) {
        // Texts an HTML reader would take for markup or entities, and blanks.
        table[0].Mark = QStringLiteral("<b>жирный</b>");
        // Holds an entity already: it has to be escaped again, or the reader would get a bare
        // ampersand back.
        table[1].Designation = QStringLiteral("A & B &amp; \"C\" 'D'");
        table[2].Name = QStringLiteral("  с пробелами  ");
        // A lone blank differs from an empty cell and has to survive as one.
        table[3].Quantity = QStringLiteral(" ");
        // Left unescaped, this would close the table in the middle of a row.
        table[4].Unit = QStringLiteral("</td></tr></table>");
    }
    return table;
}

} // namespace

// Each format is parsed back into a grid and compared with one built straight from the table's
// cells, so the tests do not depend on how the text was put together.
class TestTableText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, also after a failed one, so the default locale
    // set by the estimate test does not leak into others.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void plainTextIsTheHeaderThenEveryRow_data();
    void plainTextIsTheHeaderThenEveryRow();
    void plainColumnsAreTheColumnCopies();
    void headerIsTheWindowsTextsTrimmed();
    void htmlHoldsTheSameCells_data();
    void htmlHoldsTheSameCells();
    void htmlNamesItsCharset();
    void theEstimatesTextsAreItsGrid();
};

void TestTableText::plainTextIsTheHeaderThenEveryRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("locale");
    QTest::newRow("before calculation") << QStringLiteral("set up") << QStringLiteral("C");
    QTest::newRow("calculated, full stop") << QStringLiteral("calculated") << QStringLiteral("C");
    QTest::newRow("calculated, ru_RU") << QStringLiteral("calculated") << QStringLiteral("ru_RU");
    QTest::newRow("markup and blanks") << QStringLiteral("markup") << QStringLiteral("C");
}

void TestTableText::plainTextIsTheHeaderThenEveryRow()
{
    QFETCH(QString, kind);
    QFETCH(QString, locale);
    const SpecTable table = tableFor(kind, Formats::named(locale));

    const QString text = TableText::plainText(table);
    const Grid grid = parsePlain(text);
    QCOMPARE(grid.size(), 1 + SpecTable::RowCount);
    QCOMPARE(grid, expectedGrid(table));
    QCOMPARE(text.count(QStringLiteral("\r\n")), 1 + SpecTable::RowCount);
    // Five cells a line are parted by four tabs; a tab inside a cell would raise the count.
    QCOMPARE(text.count(u'\t'), (1 + SpecTable::RowCount) * (SpecColumnCount - 1));
    if (kind == QLatin1String("set up")) {
        // Empty quantities still take their cell: every line ends with a tab.
        QCOMPARE(grid[1].size(), SpecColumnCount);
        QVERIFY(text.contains(QStringLiteral("\tшт\t\r\n")));
    }
    if (kind == QLatin1String("calculated") && locale == QLatin1String("ru_RU"))
        QCOMPARE(grid[1 + 7][4], QStringLiteral("7,5")); // the corner trim of 2,5 corners
}

void TestTableText::plainColumnsAreTheColumnCopies()
{
    // Pasting a column of the whole-table copy gives what its copy button gives.
    const SpecTable table = tableFor(QStringLiteral("calculated"));
    const Grid grid = parsePlain(TableText::plainText(table));
    QCOMPARE(grid.size(), 1 + SpecTable::RowCount);
    for (int c = 0; c < SpecColumnCount; ++c) {
        // Rebuilt without the header line and with a line end after every cell, the last included,
        // as the column copy has it.
        QString column;
        for (int row = 1; row < grid.size(); ++row)
            column += grid[row].value(c, QStringLiteral("<missing>")) + QStringLiteral("\r\n");
        QCOMPARE(column, table.columnText(kColumns[c]));
    }
}

void TestTableText::headerIsTheWindowsTextsTrimmed()
{
    SpecTable table;
    table.setUp();
    const QStringList header = parsePlain(TableText::plainText(table)).first();
    QCOMPARE(header.size(), SpecColumnCount);
    // Without this the test would still pass if no header had a blank to trim, and would prove
    // nothing about trimming.
    bool someWasTrimmed = false;
    for (int c = 0; c < SpecColumnCount; ++c) {
        const QString shown = Catalogue::columnHeader(kColumns[c]);
        QVERIFY(!header[c].isEmpty());
        QCOMPARE(header[c], shown.trimmed());
        someWasTrimmed = someWasTrimmed || header[c] != shown;
    }
    // The window's designation header carries a blank; the copy does not.
    QVERIFY(someWasTrimmed);
}

// The same rows serve both formats, so a case added there is tried in HTML as well.
void TestTableText::htmlHoldsTheSameCells_data() { plainTextIsTheHeaderThenEveryRow_data(); }

void TestTableText::htmlHoldsTheSameCells()
{
    QFETCH(QString, kind);
    QFETCH(QString, locale);
    const SpecTable table = tableFor(kind, Formats::named(locale));

    Grid expected = expectedGrid(table);
    // parseHtml() marks header cells, so a header written with plain data cells would not match.
    for (QString &cell : expected.first())
        cell.prepend(QStringLiteral("th:"));
    const QString html = TableText::html(table);
    QCOMPARE(parseHtml(html), expected);
    if (kind == QLatin1String("markup")) {
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        // The cell's own "&amp;" has its ampersand escaped once more, which gives this text.
        QVERIFY(html.contains(QStringLiteral("&amp;amp;")));
    }
}

void TestTableText::htmlNamesItsCharset()
{
    SpecTable table;
    table.setUp();
    const QString html = TableText::html(table);
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    // The charset has to stand before the cells, so that a reader knows it when it meets the
    // Cyrillic. A missing table fails here too, as its index would be −1.
    QVERIFY(html.indexOf(QStringLiteral("charset=utf-8")) < html.indexOf(QStringLiteral("<table>")));
}

void TestTableText::theEstimatesTextsAreItsGrid()
{
    // Has to come before the table is calculated.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); // the table's quantities in ru_RU
    PriceList prices;
    // The price is in hundredths: 123456 stands for 1234,56, and 1478 × 1234,56 = 1824679,68, the
    // total expected below. The other rows stay without a price and are counted in the total's
    // caption.
    prices.setPriceOfRow(14, 123456); // 1478 screws at 1 234,56
    const Estimate estimate(PricedTables::calculated("defaults"), prices, true, Formats::ru());
    const Grid grid = estimate.grid();

    const QString plain = EstimateTable::plainText(estimate);
    // Both texts are compared with the estimate's own grid, so the two copies cannot drift apart
    // from it or from each other.
    QCOMPARE(parsePlain(plain), grid);
    QVERIFY(plain.contains(QStringLiteral("\t\tИтого (без цены: 15 поз.)\t\t\t\t\t\t\t1824679,68\r\n")));
    Grid expected = grid;
    for (QString &cell : expected.first())
        cell.prepend(QStringLiteral("th:"));
    QCOMPARE(parseHtml(EstimateTable::html(estimate)), expected);
}

// Runs with a core application, without a GUI one, so it needs no display.
QTEST_GUILESS_MAIN(TestTableText)
#include "tst_tabletext.moc"
