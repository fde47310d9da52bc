#include "common/localetext.h"
#include "spec/calculation.h"

#include <QtTest>

namespace {
// Marks a quantity the calculation must not have touched.
const QString kBefore = QStringLiteral("<before>");

QStringList quantities(const SpecTable &table)
{
    QStringList texts;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        texts << table[row].Quantity;
    return texts;
}
} // namespace

class TestCalculation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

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

    const QString b = kBefore;
    const struct
    {
        const char *tag;
        QList<double> inputs;
        bool completes;
        const char *nameSuffix;
        QStringList expected;
    } cases[] = {
        {"defaults", {56, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "6", "18.67", "0.69", "0.69",
          "0.55", "449", "79", "1478", "83"}},
        {"facade area 0", {0, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"1", "0", "0", "4", "0", "0", "0", "6", "0", "0.69", "0.69", "0.55", "1", "4", "7",
          "21"}},
        {"panel length 2.5", {56, 0.1, 2, 3, 5.5, 2.5}, true, "2500",
         {"100", "5.6", "56", "86", "156.8", "18.67", "22.4", "6", "18.67", "0.69", "0.69",
          "0.55", "449", "86", "1559", "83"}},
        {"window perimeter 1: 0.125 goes to the even 0.12", {56, 0.1, 2, 3, 1, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "6", "18.67", "0.12", "0.12",
          "0.1", "449", "79", "1478", "66"}},
        {"corner count keeps its fraction", {56, 0.1, 2.5, 3, 5.5, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "7.5", "18.67", "0.69", "0.69",
          "0.55", "449", "79", "1478", "83"}},
        {"negative inputs", {-56, -0.1, -2, -3, -5.5, -3}, true, "-3000",
         {"83", "5.6", "-56", "72", "-74.67", "18.67", "18.67", "6", "18.67", "-0.69", "-0.69",
          "0", "-447", "72", "-517", "44"}},
        {"huge area stays in exponent form", {1e300, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"1.47492625368732e+300", "1e+299", "1e+300", "1.33333333333333e+300",
          "2.66666666666667e+300", "3.33333333333333e+299", "3.33333333333333e+299", "6",
          "3.33333333333333e+299", "0.69", "0.69", "0.55", "8e+300", "1.33333333333333e+300",
          "2.62654867256637e+301", "1.11111111111111e+300"}},
        {"finish height 0 fails in row 3", {56, 0.1, 2, 0, 5.5, 3}, false, "3000",
         {"82.5958702064897", "5.6", "56", b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"panel length 0 fails in row 0 after the name", {56, 0.1, 2, 3, 5.5, 0}, false, "0",
         {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"0/0 fails too", {0, 0.1, 2, 3, 5.5, 0}, false, "0",
         {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"overflow fails in row 3", {1e308, 0.1, 2, 3, 5.5, 3}, false, "3000",
         {"1.47492625368732e+308", "1e+307", "1e+308", b, b, b, b, b, b, b, b, b, b, b, b, b}},
    };
    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const auto &c : cases) {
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
    QLocale::setDefault(QLocale(localeName));

    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    SpecTable table;
    table.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row)
        table[row].Quantity = kBefore;

    QCOMPARE(CalculateQuantities(input, table), completes);

    QStringList inLocaleForm;
    for (const QString &text : expected)
        inLocaleForm << (text == kBefore ? text : inLocale(text));
    QCOMPARE(quantities(table), inLocaleForm);
    QCOMPARE(table[0].Name, QStringLiteral("Сайдинг МП СК-14*226х") + inLocale(nameSuffix));
    // Nothing but row 0's name and the quantities is ever written.
    SpecTable catalogue;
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
    QVERIFY(CalculateQuantities(input, table));
    const QStringList first = quantities(table);
    QVERIFY(CalculateQuantities(input, table));
    QCOMPARE(quantities(table), first);
    QCOMPARE(first[14], QStringLiteral("1478"));
}

void TestCalculation::rowThirteenCopiesRowThreeCharacterForCharacter()
{
    InputData input;
    input.FinishHeight = 7;
    SpecTable table;
    table.setUp();
    QVERIFY(CalculateQuantities(input, table));
    QCOMPARE(table[13].Quantity, table[3].Quantity);
}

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

void TestCalculation::roundingFollowsTheUnitTextsOfTheTable()
{
    SpecTable table;
    table.setUp();
    table[2].Unit = QStringLiteral("шт"); // 56 pieces then gain one
    table[0].Unit = QStringLiteral("ШТ"); // not "шт": two decimals
    QVERIFY(CalculateQuantities(InputData{}, table));
    QCOMPARE(table[2].Quantity, QStringLiteral("57"));
    QCOMPARE(table[0].Quantity, QStringLiteral("82.6"));
}

QTEST_GUILESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
