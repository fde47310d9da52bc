// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/catalogue.h"

#include <QRegularExpression>
#include <QtTest>

// Pins the fixed texts that SpecTable::setUp() puts into the table, the lookup from a mark to its
// row, and the default inputs. Expected texts are written out here rather than taken from the
// catalogue, so a change there has to be repeated here. Each test prepares its own table, so edits
// made in one do not reach another. The row number ties everything together: the table,
// Catalogue::rows() and the lists below all use the same order.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void setUpGivesTheCatalogueAndEmptyQuantities();
    void designationsOfTheFixedRows_data();
    void designationsOfTheFixedRows();
    void latinLettersOnlyInTradeNames();
    void fillCatalogueKeepsQuantitiesAndOtherDesignations();
    void inputDataDefaultsInFieldOrder();
    void everyMarkFindsItsOwnRow();
};

void TestCatalogue::everyMarkFindsItsOwnRow()
{
    // The mark is the key by which prices, explanations and formulas find a
    // row: two rows with one mark would make one of them unreachable.
    SpecTable table;
    table.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Table and catalogue must agree row by row, since rowOf() returns a number that is then
        // used as an index into the table.
        QCOMPARE(Catalogue::rows()[row].mark, QStringView(table[row].Mark));
        // This also catches duplicates: rowOf() gives one row per mark, so the other row with the
        // same mark would fail here.
        QCOMPARE(Catalogue::rowOf(table[row].Mark), row);
    }
    QCOMPARE(Catalogue::rowOf(u"ШС 4,2.20"), -1); // a mark's beginning is not the mark
    // Case counts too: this is the mark of row 15 except for its small letters. An unknown or
    // empty mark gives -1, which callers must check before indexing.
    QCOMPARE(Catalogue::rowOf(u"шс 4,2.20 ц"), -1);
    QCOMPARE(Catalogue::rowOf(u""), -1);
}

void TestCatalogue::setUpGivesTheCatalogueAndEmptyQuantities()
{
    SpecTable table;
    table.setUp();
    QCOMPARE(table[0].Mark, QStringLiteral("МП СК-14*226"));
    QCOMPARE(table[0].Name, QStringLiteral("Сайдинг МП СК-14*226х3000"));
    QCOMPARE(table[1].Name, QStringLiteral("Утеплитель Rockwool \"ЛАЙТ БАТТС\""));
    QCOMPARE(table[15].Name, QStringLiteral("Саморез IRIUS 4.2х20 c ЭПДМ прокладкой"));
    QCOMPARE(table[15].Mark, QStringLiteral("ШС 4,2.20 Ц"));
    // One unit per row, in row order. These texts also steer the calculation: "шт" selects
    // rounding to whole pieces, so a changed unit changes the quantity as well.
    const QStringList units = {"шт",   "м3", "м2", "шт", "м.п.", "м.п.", "м.п.", "м.п.",
                               "м.п.", "м2", "м2", "м2", "шт",   "шт",   "шт",   "шт"};
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QCOMPARE(table[row].Unit, units[row]);
        QVERIFY(table[row].Quantity.isEmpty());
        QVERIFY(!table[row].Mark.isEmpty());
        QVERIFY(!table[row].Name.isEmpty());
    }
}

void TestCatalogue::designationsOfTheFixedRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("designation");
    const QString velston = QStringLiteral("\"ВЕЛСТОН\" г.Ловатск");
    // These eleven rows share one designation; with the five below, each of the 16 rows is covered
    // once.
    for (int row : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        QTest::addRow("row %d", row) << row << velston;
    QTest::newRow("row 1, without quotes") << 1 << QStringLiteral("ТУ 5762-004-45757203-99");
    QTest::newRow("row 2") << 2 << QStringLiteral("\"TYVEK House-Wrap\"");
    QTest::newRow("row 13") << 13 << QStringLiteral("\"SORMAT\"");
    QTest::newRow("row 14") << 14 << QStringLiteral("\"KenneR\"");
    QTest::newRow("row 15") << 15 << QStringLiteral("\"KenneR\"");
}

void TestCatalogue::designationsOfTheFixedRows()
{
    QFETCH(int, row);
    QFETCH(QString, designation);
    SpecTable table;
    table.setUp();
    QCOMPARE(table[row].Designation, designation);
}

// Cyrillic and Latin letters look alike; a wrong one breaks searches in the
// drawing and in pasted columns. Only the trade names are Latin.
void TestCatalogue::latinLettersOnlyInTradeNames()
{
    SpecTable table;
    table.setUp();
    QStringList latin;
    // Matches unaccented Latin letters only, so Cyrillic look-alikes are skipped. Any other
    // character ends a run: "House-Wrap" yields "House" and "Wrap".
    const QRegularExpression latinRun(QStringLiteral("[A-Za-z]+"));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Every column is searched, and the order of the finds is part of the check. In row 15 the
        // designation cell comes before the name, so "KenneR" precedes "IRIUS".
        for (int column = 0; column < SpecColumnCount; ++column) {
            auto it = latinRun.globalMatch(table[row].cell(SpecColumn(column)));
            while (it.hasNext())
                latin << it.next().captured();
        }
    }
    // Adding or rewording a catalogue text with Latin letters means updating this list at the
    // matching place. The final "c" is the Latin letter in the name of row 15.
    const QStringList expected = {"Rockwool", "TYVEK",  "TYVEK",  "House",  "Wrap",
                                  "L",        "t",      "t",      "SORMAT", "S",
                                  "KA",       "KenneR", "KenneR", "IRIUS",  "c"};
    QCOMPARE(latin, expected);
    // Every "х" between dimensions is Cyrillic.
    QVERIFY(table[0].Name.contains(QStringLiteral("226\u04453000")));
    QVERIFY(table[14].Name.contains(QStringLiteral("4,2\u044516")));
    QCOMPARE(table[1].Unit, QStringLiteral("\u043c3"));
}

// FillCatalogue() can run on a table already in use: the quantity and the edited designation of
// row 4 survive, while the designation of row 13 is set back to the catalogue text.
void TestCatalogue::fillCatalogueKeepsQuantitiesAndOtherDesignations()
{
    SpecTable table;
    table.setUp();
    table[4].Designation = QStringLiteral("changed");
    table[4].Quantity = QStringLiteral("12");
    table[13].Designation = QStringLiteral("changed");
    table.FillCatalogue();
    QCOMPARE(table[4].Designation, QStringLiteral("changed"));
    QCOMPARE(table[4].Quantity, QStringLiteral("12"));
    QCOMPARE(table[13].Designation, QStringLiteral("\"SORMAT\""));
}

// field(i) reaches the named members by position, and code that fills inputs in a loop relies on
// that order. Reordering the fields would silently swap values.
void TestCatalogue::inputDataDefaultsInFieldOrder()
{
    const InputData input;
    const double defaults[InputData::FieldCount] = {56, 0.1, 2, 3, 5.5, 3};
    for (int i = 0; i < InputData::FieldCount; ++i)
        QCOMPARE(input.field(i), defaults[i]);
    InputData changed;
    // field() gives access to the member itself, not a copy: 2.5 written at index 2 must show up
    // in CornerCount, whose default is 2.
    changed.field(2) = 2.5;
    QCOMPARE(changed.CornerCount, 2.5);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
