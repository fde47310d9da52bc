// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/pricedtables.h"
#include "spec/estimate.h"
#include "spec/project.h"

#include <QSignalSpy>
#include <QtTest>

// Puts Vat::Setting into Qt's meta-type system, so that the data rows of vatLinesFollowTheSetting
// can hold it in a typed column and QFETCH can take it back out. The macro has to stand at global
// scope, which is why it comes before the unnamed namespace.
Q_DECLARE_METATYPE(Vat::Setting)

namespace {

// The two lists run in parallel: entry i of both comes from the same summary line, in the order
// the estimate gives them.
struct Summary
{
    QStringList captions, amounts;
};

Summary summaryOf(const Estimate &estimate)
{
    Summary summary;
    for (const Estimate::SummaryLine &line : estimate.summary()) {
        summary.captions << line.caption;
        summary.amounts << line.plain;
    }
    return summary;
}

} // namespace

// The order in the estimate: what to order of each position, its cost per
// purchase unit, the extra lines, the VAT lines and the amount due.
class TestEstimate : public QObject
{
    Q_OBJECT

private slots:
    // The shared tables are calculated in the default locale's format.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Runs after a failed comparison too, when the test has returned early, so the ru_RU default
    // set in one test can't reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void aNewEstimateBuysGuidesInPiecesAndPricesPerPiece();
    void theAllowanceSkipsWhatIsUnticked();
    void extraLinesEnterTheTotal();
    void vatLinesFollowTheSetting_data();
    void vatLinesFollowTheSetting();
    void anIncompleteTotalSaysSoWhereItStands();
    void theProjectsEstimateHasTheOrderAndTheHeader();
    void anOrderChangeIsBeyondTheSixValues();
    void worksAloneAreAnEstimateOfTheirOwn_data();
    void worksAloneAreAnEstimateOfTheirOwn();
    void anOrderThatCannotBeHeldIsTooLargeNotLeftOut();
};

void TestEstimate::worksAloneAreAnEstimateOfTheirOwn_data()
{
    // Both rows expect the same figures: the quantities of the extra lines come from the order,
    // not from the table, so the flag must make no difference.
    QTest::addColumn<bool>("calculated");
    QTest::newRow("after a calculation") << true;
    QTest::newRow("before one: works need none") << false;
}

void TestEstimate::worksAloneAreAnEstimateOfTheirOwn()
{
    QFETCH(bool, calculated);
    OrderSettings order;
    // False puts the VAT on top of the sum rather than inside it, hence the three lines without
    // VAT, VAT and with VAT below.
    order.vat = {20, false};
    // The quantity is 216.51, a mantissa of 21651 with two decimals, and the price is 45000
    // kopecks. The second line has no price at all, which is not the same as a price of zero.
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(21651, -2), 45000},
                    {QStringLiteral("Вывоз"), QStringLiteral("рейс"), Decimal(1), std::nullopt}};
    const Estimate estimate(PricedTables::calculated("defaults"), PriceList(), order, calculated,
                            NumberFormat::c());
    QVERIFY(estimate.isPriced());
    // The static form answers from the prices and the order alone, without a table, and has to
    // agree with the estimate built above.
    QVERIFY(Estimate::isPriced(PriceList(), order));
    QVERIFY(estimate.worksOnly());
    QCOMPARE(estimate.unpriced(), 1); // the work without a price; no position is missing
    const Summary summary = summaryOf(estimate);
    // The first line is a note and carries no count of missing prices. The amount due is spelled
    // out in its caption, so the words are checked here and not among the amounts.
    QCOMPARE(summary.captions,
             QStringList({QStringLiteral("Материалы в смету не включены"),
                          QStringLiteral("Итого без НДС (без цены: 1 поз.)"),
                          QStringLiteral("НДС 20 % (без цены: 1 поз.)"),
                          QStringLiteral("Всего с НДС (без цены: 1 поз.)"),
                          QStringLiteral("Всего к оплате (без цены: 1 поз.): Сто шестнадцать тысяч "
                                         "девятьсот пятнадцать рублей 40 копеек")}));
    // 216.51 × 450.00 = 97429.50, 20 % of it is 19485.90, and together they make 116915.40. The
    // note before these three and the amount due after them are left out.
    QCOMPARE(summary.amounts.mid(1, 3), QStringList({"97429.50", "19485.90", "116915.40"}));

    // A price for a position makes it an estimate of materials again.
    PriceList one;
    one.setPrice(u"ККУ", 3820);
    const Estimate both(PricedTables::calculated("defaults"), one, order, true, NumberFormat::c());
    QVERIFY(!both.worksOnly());
    // One of the 16 positions now has a price, which leaves 15, and the unpriced extra line makes
    // 16. The positions count as missing only once the estimate is no longer one of works alone.
    QCOMPARE(both.unpriced(), 16);
    QVERIFY(!Estimate::isPriced(PriceList(), OrderSettings()));
}

void TestEstimate::aNewEstimateBuysGuidesInPiecesAndPricesPerPiece()
{
    // The table takes its number format from this default and the estimate is given Formats::ru(),
    // so both must use the decimal comma. Otherwise the quantity would not read 149,33.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    PriceList prices;
    prices.setPrice(u"КПГ", 51000); // per piece of 3 м.п.
    prices.setPrice(u"TYVEK", 10050);
    const Estimate estimate(PricedTables::calculated("defaults"), prices, OrderSettings(), true,
                            Formats::ru());
    // Lines are indexed by table row from zero, so 4 is the fifth position, КПГ.
    const Estimate::Line &guides = estimate.lines()[4];
    QCOMPARE(guides.quantity, QStringLiteral("149,33"));
    // 149,33 divided into pieces of 3 gives 49,78, which is ordered as 50 whole pieces. The
    // quantity above keeps the table's figure.
    QCOMPARE(guides.text(Estimate::Field::Order, false), QStringLiteral("50"));
    QCOMPARE(guides.text(Estimate::Field::OrderUnit, false), QStringLiteral("шт"));
    QCOMPARE(guides.text(Estimate::Field::Pack, false), QStringLiteral("3"));
    // The cost follows the 50 pieces ordered and not the 149,33 measured: 2550000 kopecks.
    QCOMPARE(guides.cost->kopecks, 50 * 51000);
    const Estimate::Line &film = estimate.lines()[2];
    QCOMPARE(film.text(Estimate::Field::Order, false), QStringLiteral("56"));
    // Film may be ordered in fractions, unlike the pieces above; the allowance test gets 61.6 for
    // this same row.
    QVERIFY(film.hundredths);
    // 2550000 + 562800 = 3112800 kopecks. Positions without a price add nothing and don't keep the
    // total from being formed.
    QCOMPARE(estimate.total().kopecks, 50 * 51000 + 56 * 10050);

    // The same prices per the table's unit: today's figures.
    const Estimate before(PricedTables::calculated("defaults"), prices, true, Formats::ru());
    QCOMPARE(before.lines()[4].cost->kopecks, Kopecks(7615830)); // 149,33 × 510
}

void TestEstimate::theAllowanceSkipsWhatIsUnticked()
{
    OrderSettings order;
    // The allowance is a percentage: 10 turns 79 into 86,9.
    order.allowance = Decimal(10);
    // The ticks are indexed by table row, like the lines, so this one and lines()[13] below are
    // the same position.
    order.withAllowance[13] = false; // the anchors
    const Estimate estimate(PricedTables::calculated("defaults"), PriceList(), order, true,
                            NumberFormat::c());
    QCOMPARE(estimate.lines()[13].quantity, QStringLiteral("79"));
    QCOMPARE(estimate.lines()[13].text(Estimate::Field::Order, false), QStringLiteral("79"));
    QCOMPARE(estimate.lines()[3].text(Estimate::Field::Order, false), QStringLiteral("87")); // 86,9
    // With the allowance 18,67 becomes 20,54, and the order counts packs of it, so it is 7 and not
    // 21.
    QCOMPARE(estimate.lines()[5].text(Estimate::Field::Order, false), QStringLiteral("7")); // 18,67
    // 56 × 1,1 = 61,6 stays as it is, since this row is not ordered in whole units.
    QCOMPARE(estimate.lines()[2].text(Estimate::Field::Order, false), QStringLiteral("61.6"));
    // Before a calculation there is nothing to order.
    const Estimate none(PricedTables::calculated("defaults"), PriceList(), order, false,
                        NumberFormat::c());
    QVERIFY(!none.lines()[3].order);
}

void TestEstimate::extraLinesEnterTheTotal()
{
    OrderSettings order;
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000},
                    {QStringLiteral("Доставка"), QStringLiteral("рейс"), Decimal(1), 350000},
                    {QStringLiteral("Вывоз мусора"), QString(), Decimal(1), std::nullopt}};
    PriceList prices;
    prices.setPrice(u"АКП", 1000);
    const Estimate estimate(PricedTables::calculated("defaults"), prices, order, true,
                            NumberFormat::c());
    QCOMPARE(estimate.extras().size(), 3);
    // Numbering goes on from the 16 positions of the table, so the first extra line is 17.
    QCOMPARE(estimate.extras()[0].number, 17);
    QCOMPARE(estimate.extras()[0].cost->kopecks, 56 * 45000);
    // 79000 + 2520000 + 350000 = 2949000 kopecks; the line without a price is left out of the sum
    // and counted in unpriced() instead.
    QCOMPARE(estimate.total().kopecks, 79 * 1000 + 56 * 45000 + 350000);
    QCOMPARE(estimate.unpriced(), 15 + 1);
    const QList<QStringList> grid = estimate.grid();
    // The grid has one row more than the 16 positions before this caption, which puts the caption
    // at index 17 and the first extra line at 18.
    QCOMPARE(grid[17][2], Estimate::extrasCaption());
    QCOMPARE(grid[18].mid(0, 5), (QStringList{"17", "", "Монтаж", "м2", "56"}));
    QCOMPARE(grid[18][9], QStringLiteral("25200.00"));
}

void TestEstimate::vatLinesFollowTheSetting_data()
{
    // The amounts hold one entry more than the captions: the last is the amount due in words,
    // which the summary shows inside its final caption.
    QTest::addColumn<Vat::Setting>("vat");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("amounts");
    // VAT inside the price is taken out of the sum: 10000.00 × 22 / 122 = 1803.28, and the amount
    // due stays 10000.00.
    QTest::newRow("22 % included")
        << Vat::Setting{22, true} << QStringList{"Итого", "в т. ч. НДС 22 %"}
        << QStringList{"10000.00", "1803.28", "Десять тысяч рублей 00 копеек"};
    QTest::newRow("20 % on top") << Vat::Setting{20, false}
                                 << QStringList{"Итого без НДС", "НДС 20 %", "Всего с НДС"}
                                 << QStringList{"10000.00", "2000.00", "12000.00",
                                                "Двенадцать тысяч рублей 00 копеек"};
    // No rate is not a rate of zero: the line says that VAT is not charged and its amount is
    // empty.
    QTest::newRow("without VAT") << Vat::Setting{std::nullopt, true}
                                 << QStringList{"Итого", "НДС не облагается"}
                                 << QStringList{"10000.00", "", "Десять тысяч рублей 00 копеек"};
}

void TestEstimate::vatLinesFollowTheSetting()
{
    QFETCH(Vat::Setting, vat);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, amounts);
    OrderSettings order;
    order.vat = vat;
    order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(1), 1000000}};
    // Every position priced at nothing: the total is the extra line's.
    const Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(0), order,
                            true, NumberFormat::c());
    const Summary summary = summaryOf(estimate);
    QCOMPARE(summary.captions.mid(0, captions.size()), captions);
    QCOMPARE(summary.amounts.mid(0, captions.size()), amounts.mid(0, captions.size()));
    // Exactly one line follows the VAT lines, the amount due, so an extra or a missing line fails
    // here.
    QCOMPARE(summary.captions.size(), captions.size() + 1);
    QCOMPARE(summary.captions.last(), QStringLiteral("Всего к оплате: ") + amounts.last());
}

void TestEstimate::anIncompleteTotalSaysSoWhereItStands()
{
    PriceList prices = PricedTables::everyRow(100);
    // Takes the price off one row only, so the count in the captions is 1.
    prices.setPriceOfRow(3, std::nullopt);
    const Estimate estimate(PricedTables::calculated("defaults"), prices, OrderSettings(), true,
                            NumberFormat::c());
    for (const Estimate::SummaryLine &line : estimate.summary()) {
        QVERIFY(line.incomplete);
        QVERIFY2(line.caption.contains(QStringLiteral("(без цены: 1 поз.)")), qPrintable(line.caption));
    }
    const Estimate complete(PricedTables::calculated("defaults"), PricedTables::everyRow(100),
                            OrderSettings(), true, NumberFormat::c());
    for (const Estimate::SummaryLine &line : complete.summary()) {
        QVERIFY(!line.incomplete);
        QVERIFY(!line.caption.contains(QStringLiteral("без цены")));
    }
    QVERIFY(complete.summary().last().caption.startsWith(QStringLiteral("Всего к оплате: ")));
}

void TestEstimate::theProjectsEstimateHasTheOrderAndTheHeader()
{
    Project project(NumberFormat::c());
    ProjectContents contents;
    contents.header.customer = QStringLiteral("Иванов И. И.");
    contents.header.author = QStringLiteral("Петров");
    contents.header.number = QStringLiteral("17");
    contents.order.allowance = Decimal(5);
    project.reset(contents, QString());
    // The lines get an order only after a calculation, so this comes before estimate(); the 83
    // below depends on it.
    QVERIFY(project.calculate());
    const Estimate estimate = project.estimate();
    QCOMPARE(estimate.order().allowance, Decimal(5));
    QCOMPARE(estimate.heading().customer, QStringLiteral("Иванов И. И."));
    QCOMPARE(estimate.heading().author, QStringLiteral("Петров"));
    QCOMPARE(estimate.heading().number, QStringLiteral("17"));
    QCOMPARE(estimate.lines()[3].text(Estimate::Field::Order, false), QStringLiteral("83")); // 79 × 1,05
}

void TestEstimate::anOrderChangeIsBeyondTheSixValues()
{
    Project project(NumberFormat::c());
    // The spy is connected before the first change and counts from zero.
    QSignalSpy changed(&project, &Project::orderChanged);
    QVERIFY(!project.needsSaveQuestion());
    OrderSettings order = project.order();
    // The default order has a rate. If it had none, this would change nothing and the signal count
    // below would stay at 0.
    order.vat.rate.reset();
    project.setOrder(order);
    QCOMPARE(changed.size(), 1);
    QVERIFY(project.needsSaveQuestion());
    project.setOrder(order); // the same again is no change
    QCOMPARE(changed.size(), 1);
    // Going back to the default order clears the question, so the project compares its contents
    // and doesn't just remember that something was once changed.
    project.setOrder(OrderSettings());
    QVERIFY(!project.needsSaveQuestion());
    order = OrderSettings();
    // A change to the pack of a single position has to count as well.
    order.units[0].pack = Decimal(2);
    project.setOrder(order);
    QVERIFY(project.needsSaveQuestion());
}

// Needs only the class definition above, so it may stand before the body of the last test. The
// guiless form starts a QCoreApplication, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestEstimate)
void TestEstimate::anOrderThatCannotBeHeldIsTooLargeNotLeftOut()
{
    // 2,67e45 м.п. of КПГ by the 0,3: a whole number of packs of 46 digits.
    const SpecTable table = PricedTables::calculated({1e45, 0.1, 2, 3, 5.5, 3});
    PriceList prices;
    prices.setPrice(u"КПГ", 100);
    prices.setPrice(u"АКП", 1000);
    OrderSettings order;
    // The pack is 0.3, a mantissa of 3 with one decimal.
    order.units[4] = {QStringLiteral("шт"), Decimal(3, -1)};
    const Estimate estimate(table, prices, order, true, NumberFormat::c());
    const Estimate::Line &guides = estimate.lines()[4];
    // The cost is present with the state TooLarge, not absent. That difference keeps the position
    // among the priced ones and makes the total too large instead of quietly smaller.
    QCOMPARE(guides.cost, std::optional(Money::Amount{Money::Amount::State::TooLarge, 0}));
    QCOMPARE(guides.text(Estimate::Field::Order, false), QStringLiteral("слишком велико"));
    QCOMPARE(guides.text(Estimate::Field::Cost, true), QStringLiteral("слишком велика"));
    QCOMPARE(estimate.total().state, Money::Amount::State::TooLarge);
    QCOMPARE(estimate.totalText(), QStringLiteral("сумма слишком велика"));
    QCOMPARE(estimate.unpriced(), 14); // counted as priced, not as without a price
    QCOMPARE(estimate.due(), std::nullopt);
    // The message numbers positions from one, so row 4 is position 5, and it repeats the table's
    // own quantity text.
    QCOMPARE(estimate.failure(),
             QStringLiteral("«К заказу» позиции 5 «КПГ» (%1 м.п.) слишком велико: стоимость не вычислить")
                 .arg(table[4].Quantity));

    // A cost past the range, and a sum past it, say which.
    PriceList dear;
    // Row 12 needs 449 pieces, so the largest price there is can't be multiplied by the quantity.
    dear.setPriceOfRow(12, Money::Max);
    QCOMPARE(
        Estimate(PricedTables::calculated("defaults"), dear, true, NumberFormat::c()).failure(),
        QStringLiteral("стоимость позиции 13 «%1» слишком велика").arg(Catalogue::rows()[12].mark));
    PriceList summed;
    // Here both products fit and only the sum doesn't: 449 × (Max / 449) falls short of Max by
    // less than 449, and row 14 adds 1478 pieces at one kopeck.
    summed.setPriceOfRow(12, Money::Max / 449);
    summed.setPriceOfRow(14, 1);
    QVERIFY(Estimate(PricedTables::calculated("defaults"), summed, true, NumberFormat::c())
                .failure()
                .startsWith(u"сумма стоимостей слишком велика"));
    // The same prices with the default quantities stay in range, and then the message is empty.
    QCOMPARE(Estimate(PricedTables::calculated("defaults"), prices, true, NumberFormat::c()).failure(),
             QString());
    // Not calculated: no sum asked.
    QCOMPARE(Estimate(table, prices, order, false, NumberFormat::c()).failure(), QString());
}

#include "tst_estimate.moc"
