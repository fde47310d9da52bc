// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/localetext.h"
#include "spec/calculation.h"
#include "spec/house.h"
#include "spec/numbers.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using CalculationCases::inputsOf;

const QString kBefore = CalculationCases::Before;

SpecTable tableBefore()
{
    SpecTable table;
    table.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row)
        table[row].Quantity = kBefore;
    table[0].Name = kBefore;
    return table;
}

QStringList texts(const SpecTable &table)
{
    QStringList all;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        all << table[row].Name << table[row].Quantity;
    return all;
}

Facade rectangle(double width, double height, int count = 1, double corners = 0)
{
    Facade facade;
    facade.width = width;
    facade.height = height;
    facade.count = count;
    facade.corners = corners;
    return facade;
}

} // namespace

class TestHouse : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void oneFacadeOfCountOneIsTheDesign_data();
    void oneFacadeOfCountOneIsTheDesign();
    void oneDrawnFacadeIsTheDesignForItsShownInputs_data() { addLocaleRows(); }
    void oneDrawnFacadeIsTheDesignForItsShownInputs();
    void sumsAreRoundedOnce();
    void explanationsListContributionsSumAndRounding();
    void failingFacadeLeavesTheTableAndIsNamed();
    void refusedOrEmptyHouseLeavesTheTable();
};

void TestHouse::oneFacadeOfCountOneIsTheDesign_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<bool>("completes");
    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : CalculationCases::all()) {
            QTest::addRow("%s %s", localeName, c.tag)
                << QString::fromLatin1(localeName) << c.inputs << c.completes;
        }
    }
}

void TestHouse::oneFacadeOfCountOneIsTheDesign()
{
    QFETCH(QString, localeName);
    QFETCH(QList<double>, inputs);
    QFETCH(bool, completes);
    QLocale::setDefault(QLocale(localeName));
    const InputData input = inputsOf(inputs);

    SpecTable design = tableBefore();
    const Calculation::Outcome expected = Calculation::calculate(input, design);
    QCOMPARE(expected.completed, completes);

    SpecTable house = tableBefore();
    const House::Outcome outcome = House::calculate({House::Part{u"Фасад 1"_s, 1, input}},
                                                    input.PanelLength, house);
    QCOMPARE(outcome.completed, completes);
    if (completes) {
        QCOMPARE(texts(house), texts(design));
        QCOMPARE(outcome.failedFacade, -1);
    } else {
        // The six-input calculation stops half way; the house writes nothing of a failed bill.
        QCOMPARE(texts(house), texts(tableBefore()));
        QCOMPARE(outcome.failedFacade, 0);
        QCOMPARE(outcome.failedRow, expected.failedRow);
        QCOMPARE(outcome.failure, u"Фасад 1: "_s + expected.failure);
    }
}

void TestHouse::oneDrawnFacadeIsTheDesignForItsShownInputs()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    QList<Facade> shapes;
    Facade gable = rectangle(10.5, 3, 1, 1);
    gable.shape = Facade::Shape::Gable;
    gable.gable = 2.1;
    gable.openings = {Opening{Opening::Kind::Window, 1.2, 1.4, 2}};
    shapes << gable;
    // 3 × 2,7 / 3 is 2.7000000000000006 in doubles.
    Facade noisy = rectangle(3, 2, 1, 0.5);
    noisy.shape = Facade::Shape::Gable;
    noisy.gable = 1.4;
    noisy.openings = {Opening{Opening::Kind::Door, 0.9, 2.1, 1},
                      Opening{Opening::Kind::Window, 0.7, 0.7, 3}};
    shapes << noisy;
    shapes << rectangle(17.3, 2.9, 1, 2.5);

    for (const Facade &facade : shapes) {
        const Facades::Derived derived = Facades::derive(facade, 0.15, 2.5);
        InputData shown;
        for (int i = 0; i < InputData::FieldCount; ++i)
            shown.field(i) = TextToNumber(derived.texts[i]).value();
        SpecTable design = tableBefore();
        QVERIFY(CalculateQuantities(shown, design));
        SpecTable house = tableBefore();
        QVERIFY(House::calculate({facade}, 0.15, 2.5, house).completed);
        QCOMPARE(texts(house), texts(design));
    }
}

void TestHouse::sumsAreRoundedOnce()
{
    // Two long walls of 10 × 3 and one of 5 × 3: 75 m² in all.
    const QList<Facade> facades = {rectangle(10, 3, 2, 1), rectangle(5, 3, 1, 0.5)};
    SpecTable house = tableBefore();
    QVERIFY(House::calculate(facades, 0.1, 3, house).completed);
    QCOMPARE(house[0].Name, u"Сайдинг МП СК-14*226х3000"_s);
    // ДС: 2 × 240 + 120 = 600, one piece to spare for the house, not one a facade.
    QCOMPARE(house[12].Quantity, u"601"_s);
    QCOMPARE(house[2].Quantity, u"75"_s);
    QCOMPARE(house[7].Quantity, u"7.5"_s); // 2 × 1 × 3 + 0,5 × 3
    // МП: 2 × 44.2477876106195 + 22.1238938053097 = 110.6194690265487 → 111.
    QCOMPARE(house[0].Quantity, u"111"_s);
    // Each facade's own first-pass text, read back, times its count.
    SpecTable one;
    one.setUp();
    QVERIFY(Calculation::firstPass(Facades::derive(facades[0], 0.1, 3).values, one).completed);
    const double first = TextToNumber(one[14].Quantity).value();
    QVERIFY(Calculation::firstPass(Facades::derive(facades[1], 0.1, 3).values, one).completed);
    const double second = TextToNumber(one[14].Quantity).value();
    QCOMPARE(house[14].Quantity, NumberToText(Calculation::roundPieces(2 * first + second)));

    // Row 0's name follows the house's panel length.
    QVERIFY(House::calculate(facades, 0.1, 2.5, house).completed);
    QCOMPARE(house[0].Name, u"Сайдинг МП СК-14*226х2500"_s);
}

void TestHouse::explanationsListContributionsSumAndRounding()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    Facade end = rectangle(5, 3, 1, 0.5);
    end.name = u"Торец"_s;
    const QList<Facade> facades = {rectangle(10, 3, 2, 1), end};
    SpecTable house = tableBefore();
    const House::Outcome outcome = House::calculate(facades, 0.1, 3, house);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.rows[12].line(),
             u"ДС = площадь облицовки фасада × 8: Фасад 1: 2 × 240; Фасад 2 «Торец»: 120 — сумма "
             "600 → 601 шт (штучная позиция: +0,6 и до целого)"_s);
    QCOMPARE(outcome.rows[2].line(),
             u"TYVEK = площадь облицовки фасада: Фасад 1: 2 × 30; Фасад 2 «Торец»: 15 — сумма 75 → "
             "75 (до сотых)"_s);
    QVERIFY(outcome.rows[14].note.contains(u"ККУ"_s));
}

void TestHouse::failingFacadeLeavesTheTableAndIsNamed()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    SpecTable house = tableBefore();
    InputData flat = inputsOf({56, 0.1, 2, 0, 5.5, 3});
    const House::Outcome outcome = House::calculate(
        {House::Part{u"Фасад 1"_s, 2, inputsOf({56, 0.1, 2, 3, 5.5, 3})},
         House::Part{u"Фасад 2"_s, 1, flat}},
        3, house);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failedFacade, 1);
    QCOMPARE(outcome.failedRow, 3);
    QCOMPARE(outcome.failure, u"Фасад 2: деление на ноль: высота отделки фасада = 0"_s);
    QCOMPARE(texts(house), texts(tableBefore()));
    QVERIFY(outcome.rows[0].working.contains(outcome.failure));

    // The house's panel length of 0 fails the first facade, in row 0.
    const House::Outcome panel = House::calculate({rectangle(4, 3)}, 0.1, 0, house);
    QCOMPARE(panel.failedFacade, 0);
    QCOMPARE(panel.failedRow, 0);
    QVERIFY(panel.failure.startsWith(u"Фасад 1: деление на ноль"_s));
    QCOMPARE(texts(house), texts(tableBefore()));
}

void TestHouse::refusedOrEmptyHouseLeavesTheTable()
{
    SpecTable house = tableBefore();
    House::Outcome outcome = House::calculate(QList<Facade>{}, 0.1, 3, house);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failure, u"в доме нет ни одного фасада"_s);
    outcome = House::calculate({rectangle(4, 3), rectangle(4, 0)}, 0.1, 3, house);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failedFacade, 1);
    QCOMPARE(outcome.failure, u"Фасад 2: высота — должна быть больше нуля"_s);
    QCOMPARE(texts(house), texts(tableBefore()));
}

QTEST_GUILESS_MAIN(TestHouse)
#include "tst_house.moc"
