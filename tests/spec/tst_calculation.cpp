// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/numberformats.h"
#include "formattext.h"
#include "spec/calculation.h"

#include <QtTest>

namespace {
// Marker put into every quantity before a run. A row that still holds it afterwards was left alone
// by the calculation.
const QString kBefore = CalculationCases::Before;

// Collects the column in row order, so one QCOMPARE covers the whole table and reports the first
// row that differs.
QStringList quantities(const SpecTable &table)
{
    QStringList texts;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        texts << table[row].Quantity;
    return texts;
}
} // namespace

// Runs CalculateQuantities() on a freshly set up SpecTable and compares the texts it leaves there,
// then checks the two rounding functions on their own. Shared cases are written once in a neutral
// number form and go through inFormat() before the comparison, so one list serves several locales.
// Qt Test pairs a test with its rows by the "_data" ending, so both names have to change together.
class TestCalculation : public QObject
{
    Q_OBJECT

private slots:
    void quantitiesForInputs_data();
    void quantitiesForInputs();
    void runningTwiceGivesTheSameTexts();
    void rowThirteenCopiesRowThreeCharacterForCharacter();
    void pieceRounding_data();
    void pieceRounding();
    void hundredthsRounding_data();
    void hundredthsRounding();
    void roundingFollowsTheUnitTextsOfTheTable();
};

void TestCalculation::quantitiesForInputs_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<QString>("nameSuffix");
    // Full stop and "e"; kBefore where the row must keep its earlier text.
    QTest::addColumn<QStringList>("expected");

    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : CalculationCases::all()) {
            QTest::addRow("%s %s", localeName, c.tag)
                << QString::fromLatin1(localeName) << c.inputs << c.completes
                << QString::fromLatin1(c.nameSuffix) << c.expected;
        }
    }
}

void TestCalculation::quantitiesForInputs()
{
    QFETCH(QString, localeName);
    QFETCH(QList<double>, inputs);
    QFETCH(bool, completes);
    QFETCH(QString, nameSuffix);
    QFETCH(QStringList, expected);
    const NumberFormat format = Formats::named(localeName);

    InputData input;
    // Each case has to supply at least FieldCount values, in the order of field(i).
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    SpecTable table;
    table.setUp();
    // Comes after setUp(), so the marker replaces whatever that call leaves in the quantities.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        table[row].Quantity = kBefore;

    // A false return does not end the test: the rows are still compared, which fixes how far an
    // incomplete run gets.
    QCOMPARE(CalculateQuantities(input, table, format), completes);

    QStringList inFormatForm;
    // The marker must skip inFormat(), which would change any full stop or "e" in it and break the
    // match.
    for (const QString &text : expected)
        inFormatForm << (text == kBefore ? text : inFormat(text, format));
    QCOMPARE(quantities(table), inFormatForm);
    QCOMPARE(table[0].Name, QStringLiteral("Сайдинг МП СК-14*226х") + inFormat(nameSuffix, format));
    // Nothing but row 0's name and the quantities is ever written.
    SpecTable catalogue;
    // A second, uncalculated table serves as the reference for the texts that must stay as they
    // were.
    catalogue.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QCOMPARE(table[row].Mark, catalogue[row].Mark);
        QCOMPARE(table[row].Designation, catalogue[row].Designation);
        QCOMPARE(table[row].Unit, catalogue[row].Unit);
        if (row > 0)
            QCOMPARE(table[row].Name, catalogue[row].Name);
    }
}

void TestCalculation::runningTwiceGivesTheSameTexts()
{
    // Rows 14 and 15 read rows 3, 4, 5 and 11 back: a second run must read
    // its own first-pass texts, not the rounded ones of the run before.
    const InputData input;
    SpecTable table;
    table.setUp();
    QVERIFY(CalculateQuantities(input, table, NumberFormat::c()));
    const QStringList first = quantities(table);
    QVERIFY(CalculateQuantities(input, table, NumberFormat::c()));
    QCOMPARE(quantities(table), first);
    // Two equal runs could be equally wrong, so one row is also held to a fixed text.
    QCOMPARE(first[14], QStringLiteral("1478"));
}

void TestCalculation::rowThirteenCopiesRowThreeCharacterForCharacter()
{
    InputData input;
    input.FinishHeight = 7;
    SpecTable table;
    table.setUp();
    QVERIFY(CalculateQuantities(input, table, NumberFormat::c()));
    // Compares the texts, not their values, so a copy that was rounded or formatted again would
    // show.
    QCOMPARE(table[13].Quantity, table[3].Quantity);
}

// The expected values fit adding 0.6 and rounding to the nearest whole, halves to even: 448
// becomes 448.6 and gives 449, -448 becomes -447.4 and gives -447.
void TestCalculation::pieceRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("a whole count gains one") << 448.0 << 449.0;
    QTest::newRow("fraction below .9") << 77.9666666666667 << 79.0;
    QTest::newRow("9.9 + 0.6 is halfway, goes to even 10") << 9.9 << 10.0;
    QTest::newRow("10.9 + 0.6 is halfway, goes to even 12") << 10.9 << 12.0;
    QTest::newRow("fraction above .9") << 3.95 << 5.0;
    QTest::newRow("zero gives one") << 0.0 << 1.0;
    QTest::newRow("negative") << -448.0 << -447.0;
}

void TestCalculation::pieceRounding()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Calculation::roundPieces(value), expected);
}

// 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 hundredths are true halves and go to the
// even 12 and 38.
void TestCalculation::hundredthsRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("up") << 0.6875 << 0.69;
    QTest::newRow("down") << 149.333333333333 << 149.33;
    QTest::newRow("halfway to even below") << 0.125 << 0.12;
    QTest::newRow("halfway to even above") << 0.375 << 0.38;
    QTest::newRow("negative") << -0.6875 << -0.69;
    QTest::newRow("huge values stay") << 1e300 << 1e300;
}

void TestCalculation::hundredthsRounding()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Calculation::roundHundredths(value), expected);
}

// Swaps the units of two rows to show that the text in Unit, compared with its case, picks the
// rounding, not the row's position.
void TestCalculation::roundingFollowsTheUnitTextsOfTheTable()
{
    SpecTable table;
    table.setUp();
    table[2].Unit = QStringLiteral("шт"); // 56 pieces then gain one
    table[0].Unit = QStringLiteral("ШТ"); // not "шт": two decimals
    QVERIFY(CalculateQuantities(InputData{}, table, NumberFormat::c()));
    QCOMPARE(table[2].Quantity, QStringLiteral("57"));
    QCOMPARE(table[0].Quantity, QStringLiteral("82.6"));
}

QTEST_GUILESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
