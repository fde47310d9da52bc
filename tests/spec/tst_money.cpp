// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/pricedtables.h"
#include "spec/estimate.h"
#include "spec/money.h"

#include <QtTest>

namespace {

// What a quantity and a price text come to: the cost in kopecks, or why none.
const QString kRefused = QStringLiteral("price refused");
// These words can't be mistaken for a cost, which outcome() writes as digits with at most a minus
// sign, so one text column can expect either.
const QString kNoCost = QStringLiteral("no cost");
const QString kTooLarge = QStringLiteral("too large");

// Runs the two steps in the order they depend on each other: the price text becomes whole kopecks,
// then the quantity text is multiplied by them. A bad price is therefore reported before the
// quantity is looked at. For 0.55 at 1.17 the price is 117, the product 64.35 and the result "64".
QString outcome(const QString &quantity, const QString &price, const NumberFormat &format)
{
    const std::optional<Kopecks> kopecks = Money::parsePrice(price, format);
    if (!kopecks)
        return kRefused;
    const std::optional<Money::Amount> cost = Money::cost(quantity, *kopecks, format);
    if (!cost)
        return kNoCost;
    // An amount can be present and still hold no usable number, so its state is checked before
    // kopecks is read.
    if (!cost->ok())
        return kTooLarge;
    return QString::number(cost->kopecks);
}

} // namespace

// Covers money in two layers. The first tests call Money alone on texts and kopecks: parsing,
// multiplying, rounding, writing. The others build an Estimate from a calculated table and a price
// list and look at its lines, total and grid. The limit on both sides is Money::Max, and an amount
// past it becomes a state of its own, not a clipped number.
class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // The tables are calculated in the default locale's format.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Some tests make ru_RU the default locale. This runs after each test, a failed one too, so
    // the setting does not reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void costIsExactToTheKopeck_data();
    void costIsExactToTheKopeck();
    void moneyIsShownWithTwoDecimalsAndGrouping_data();
    void moneyIsShownWithTwoDecimalsAndGrouping();
    void totalIsTheSumOfTheRoundedCosts();
    void unpricedPositionsAreLeftOutAndCounted();
    void withoutACompletedCalculationNothingIsPriced();
    void aCostBeyondTheRangeMakesTheTotalTooLarge();
    void theGridHoldsNumbersASpreadsheetCanAdd();
    void thePriceRuleNamesTheLocalesDecimalPoint_data();
    void thePriceRuleNamesTheLocalesDecimalPoint();
    void aHugeQuantityIsPricedTooLargeAndSaysSo();
    void aSumPastTheLimitEitherWayIsTooLarge_data();
    void aSumPastTheLimitEitherWayIsTooLarge();
};

// Each case is written once and run in two locales. "expected" holds kopecks as digits or one of
// the three words above, and is the same in both, since the locale may change the spelling of the
// input but not the cost.
void TestMoney::costIsExactToTheKopeck_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quantity"); // full stop and "e"; shown in the locale's form
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("expected");

    // Halves round away from zero, and the product must be exact until then: 1.5e-7 at 99999
    // roubles is 1.499985 kopecks, so 1. The limit is tested after rounding: 9999999999999.995 at
    // 1 rouble is 999999999999999.5 kopecks, which rounds up to one past the largest cost. A price
    // of zero gives zero even for 1e+100, so size alone does not make a quantity too large.
    const struct
    {
        const char *tag;
        const char *quantity;
        const char *price;
        QString expected;
    } rows[] = {
        {"half a kopeck goes up", "0.5", "0.01", QStringLiteral("1")},
        {"just under half goes down", "0.4999", "0.01", QStringLiteral("0")},
        {"negative half goes away from zero", "-0.5", "0.01", QStringLiteral("-1")},
        {"negative under half goes to zero", "-0.49", "0.01", QStringLiteral("0")},
        // The double 1.005 lies below 1.005: a double product rounds to 1,00.
        {"1.005 roubles rounds up exactly", "1.005", "1", QStringLiteral("101")},
        {"2.675 roubles rounds up exactly", "2.675", "1", QStringLiteral("268")},
        {"3259 pieces at 1.17", "3259", "1.17", QStringLiteral("381303")},
        {"0.55 m at 1.17 is 0.6435", "0.55", "1.17", QStringLiteral("64")},
        {"fifteen digits", "123456789012.345", "1", QStringLiteral("12345678901235")},
        {"fifteen digits times cents", "0.123456789012345", "99.99", QStringLiteral("1234")},
        {"small exponent form", "1.5e-7", "99999", QStringLiteral("1")},
        {"exponent form far below a kopeck", "1e-300", "99999", QStringLiteral("0")},
        {"exponent form within range", "1.5e+3", "2", QStringLiteral("300000")},
        {"largest cost held", "9999999999999.99", "1", QStringLiteral("999999999999999")},
        {"one kopeck more is too large", "9999999999999.995", "1", kTooLarge},
        {"exponent form beyond range", "1.47492625368732e+300", "1", kTooLarge},
        {"large price and quantity", "1000000", "99999999", kTooLarge},
        {"zero price", "83", "0", QStringLiteral("0")},
        {"zero with decimals", "83", "0.00", QStringLiteral("0")},
        {"zero quantity", "0", "5", QStringLiteral("0")},
        {"one decimal", "2", "0.5", QStringLiteral("100")},
        {"no digit before the point", "1", ".5", QStringLiteral("50")},
        {"empty quantity", "", "1", kNoCost},
        {"quantity not a number", "abc", "1", kNoCost},
        {"quantity nan", "nan", "1", kNoCost},
        {"empty price", "83", "", kRefused},
        {"three decimals", "83", "1.005", kRefused},
        {"negative price", "83", "-1", kRefused},
        {"negative zero price", "83", "-0", kRefused},
        {"exponent price", "83", "1e2", kRefused},
        {"grouped price", "83", "1 234", kRefused},
        {"price with blanks", "83", " 5", kRefused},
        {"price beyond range", "1", "10000000000000", kRefused},
        {"largest price", "1", "9999999999999.99", QStringLiteral("999999999999999")},
        {"price not a number", "83", "руб", kRefused},
        {"plus sign price", "83", "+5", kRefused},
        // Within the digits a decimal holds, beyond what money keeps.
        {"twenty-digit price", "1", "10000000000000000101", kRefused},
        {"price past the limit by a kopeck", "1", "10000000000000.00", kRefused},
        {"a quantity of 1e+100", "1e+100", "0.01", kTooLarge},
        {"a quantity of 1e+100 at no price", "1e+100", "0", QStringLiteral("0")},
    };
    for (const char *locale : {"en_US", "ru_RU"}) {
        const QLocale form(QString::fromLatin1(locale));
        // Rewrites the neutral spelling into the locale's: in ru_RU "0.55" becomes "0,55". Signs
        // and digits stay as they are. Texts meant to be refused pass through here too, so "1.005"
        // as a price reaches ru_RU with a comma and is refused for its three decimals, not for its
        // decimal mark.
        const auto inForm = [&form](const char *text) {
            return QString::fromUtf8(text)
                .replace(QLatin1Char('.'), form.decimalPoint())
                .replace(QLatin1Char('e'), form.exponential());
        };
        for (const auto &row : rows) {
            // The locale goes into the tag because every case is added twice and would otherwise
            // appear under the same name.
            QTest::addRow("%s: %s", locale, row.tag)
                << QString::fromLatin1(locale) << inForm(row.quantity) << inForm(row.price)
                << row.expected;
        }
    }
    // Each locale's decimal point is its own: the other one is no price.
    QTest::newRow("ru_RU: a full stop is no price")
        << QStringLiteral("ru_RU") << QStringLiteral("2") << QStringLiteral("1.17") << kRefused;
    // Here the comma is the grouping mark, so a lenient reader would take 1,17 for 117 roubles.
    // These rows bypass inForm, which would have put in the right mark.
    QTest::newRow("en_US: a comma is no price")
        << QStringLiteral("en_US") << QStringLiteral("2") << QStringLiteral("1,17") << kRefused;
}

void TestMoney::costIsExactToTheKopeck()
{
    QFETCH(QString, locale);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, expected);
    const NumberFormat format = Formats::named(locale);

    QCOMPARE(outcome(quantity, price, format), expected);
    // A price reads back from the text it is written as.
    if (const std::optional<Kopecks> kopecks = Money::parsePrice(price, format))
        QCOMPARE(Money::parsePrice(Money::plainText(*kopecks, format), format), kopecks);
}

// Three spellings of one amount: "shown" is grouped for reading, "plain" has the locale's decimal
// point but no grouping, and "file" has a full stop in any locale.
void TestMoney::moneyIsShownWithTwoDecimalsAndGrouping_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("file"); // whatever the locale

    const QString nbsp(QChar(0x00A0)); // what QLocale groups ru_RU digits with
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << qint64(381203)
                           << QStringLiteral("3") + nbsp + QStringLiteral("812,03")
                           << QStringLiteral("3812,03") << QStringLiteral("3812.03");
    // The largest amount has thirteen rouble digits, so it shows that neither grouping nor the two
    // decimals lose a digit at the limit.
    QTest::newRow("ru_RU largest")
        << QStringLiteral("ru_RU") << qint64(Money::Max)
        << QStringList{"9", "999", "999", "999", "999,99"}.join(nbsp)
        << QStringLiteral("9999999999999,99") << QStringLiteral("9999999999999.99");
    QTest::newRow("ru_RU whole") << QStringLiteral("ru_RU") << qint64(100) << QStringLiteral("1,00")
                                 << QStringLiteral("1,00") << QStringLiteral("1.00");
    // The rouble part of -5 kopecks is 0, which carries no sign of its own; the minus must still
    // appear.
    QTest::newRow("ru_RU negative kopecks")
        << QStringLiteral("ru_RU") << qint64(-5) << QStringLiteral("-0,05")
        << QStringLiteral("-0,05") << QStringLiteral("-0.05");
    QTest::newRow("en_US") << QStringLiteral("en_US") << qint64(123456789)
                           << QStringLiteral("1,234,567.89") << QStringLiteral("1234567.89")
                           << QStringLiteral("1234567.89");
    QTest::newRow("en_US zero") << QStringLiteral("en_US") << qint64(0) << QStringLiteral("0.00")
                                << QStringLiteral("0.00") << QStringLiteral("0.00");
    // ASCII digits, as the quantities beside the money have them, with the
    // locale's decimal point and grouping.
    QTest::newRow("ar_EG digits") << QStringLiteral("ar_EG") << qint64(5) << QStringLiteral("0٫05")
                                  << QStringLiteral("0٫05") << QStringLiteral("0.05");
    QTest::newRow("fa_IR digits") << QStringLiteral("fa_IR") << qint64(123456789)
                                  << QStringLiteral("1٬234٬567٫89") << QStringLiteral("1234567٫89")
                                  << QStringLiteral("1234567.89");
}

void TestMoney::moneyIsShownWithTwoDecimalsAndGrouping()
{
    QFETCH(QString, locale);
    QFETCH(qint64, kopecks);
    QFETCH(QString, shown);
    QFETCH(QString, plain);
    QFETCH(QString, file);
    const NumberFormat format = Formats::named(locale);

    QCOMPARE(Money::text(kopecks, format), shown);
    QCOMPARE(Money::plainText(kopecks, format), plain);
    QCOMPARE(Money::asciiText(kopecks), file);
    // Only amounts from zero up are read back: parsePrice refuses a minus sign, so -0,05 can be
    // written but is no price.
    if (kopecks >= 0)
        QCOMPARE(Money::parsePrice(Money::plainText(kopecks, format), format),
                 std::optional<Kopecks>(kopecks));
}

void TestMoney::totalIsTheSumOfTheRoundedCosts()
{
    // The default locale has to be set before calculated() runs, because the table writes its
    // quantities in it and the estimate reads them back with the format passed in. If the two
    // differed, a quantity with decimals would not be read as a number.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(117), true,
                            Formats::ru());
    // Sixteen costs each rounded first: 6,552 is 6,55 and 174,7161 is 174,72.
    QCOMPARE(estimate.lines()[1].cost, std::optional(Money::Amount{Money::Amount::State::Value, 655}));
    QCOMPARE(estimate.lines()[4].cost,
             std::optional(Money::Amount{Money::Amount::State::Value, 17472}));
    // The total adds the kopecks of the lines as rounded, so it agrees with what a reader gets by
    // adding up the printed costs.
    QCOMPARE(estimate.total(), (Money::Amount{Money::Amount::State::Value, 295526}));
    QCOMPARE(estimate.totalText(), QStringLiteral("2\u00A0955,26"));
    QCOMPARE(estimate.unpriced(), 0);
    QCOMPARE(estimate.unpricedText(), QString());
}

void TestMoney::unpricedPositionsAreLeftOutAndCounted()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    PriceList prices = PricedTables::everyRow(117);
    // A price is taken away by row here and by mark on the next line; both must leave the position
    // without a cost, not with a cost of zero.
    prices.setPriceOfRow(1, std::nullopt);
    QVERIFY(prices.setPrice(u"ДС", std::nullopt)); // row 12
    prices.setPriceOfRow(2, 0);                    // a zero price is a price
    const Estimate estimate(PricedTables::calculated("defaults"), prices, true, Formats::ru());
    QCOMPARE(estimate.lines()[1].cost, std::nullopt);
    QCOMPARE(estimate.lines()[12].cost, std::nullopt);
    QCOMPARE(estimate.lines()[2].cost, std::optional(Money::Amount{Money::Amount::State::Value, 0}));
    // At 117 kopecks each, row 1 had cost 655, row 12 had 449 × 117 = 52533 and row 2 had 56 × 117
    // = 6552. All three leave the total, but only the two without a price count as unpriced; row 2
    // has a cost, and it is zero.
    QCOMPARE(estimate.total().kopecks, 295526 - 655 - 52533 - 6552);
    QCOMPARE(estimate.unpriced(), 2);
    QCOMPARE(estimate.unpricedText(), QStringLiteral("без цены: 2 поз."));
}

void TestMoney::withoutACompletedCalculationNothingIsPriced()
{
    // After a failed calculation the rows still hold numbers, some of them
    // the previous calculation's: none of them is priced.
    const Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(117),
                            false, NumberFormat::c());
    for (const Estimate::Line &line : estimate.lines())
        QCOMPARE(line.cost, std::nullopt);
    // The total gives way to a request to run the calculation, so a sum of nothing is not shown as
    // 0.00.
    QCOMPARE(estimate.totalText(), QStringLiteral("Выполните расчёт"));

    // The flag says completed this time, but the table has only been set up. Its quantities are
    // still empty, and an empty quantity gives no cost even where a price exists.
    SpecTable fresh;
    fresh.setUp();
    const Estimate before(fresh, PricedTables::everyRow(117), true, NumberFormat::c());
    QCOMPARE(before.lines()[0].cost, std::nullopt); // an empty quantity is no number
}

void TestMoney::aCostBeyondTheRangeMakesTheTotalTooLarge()
{
    const SpecTable huge = PricedTables::calculated("huge area stays in exponent form");
    const Estimate estimate(huge, PricedTables::everyRow(1), true, NumberFormat::c());
    // The state tells the two apart: a cost that is too large is present, with kopecks at 0, while
    // an unpriced line has no cost at all.
    QCOMPARE(estimate.lines()[0].cost, std::optional(Money::Amount{Money::Amount::State::TooLarge, 0}));
    QCOMPARE(Estimate::costText(estimate.lines()[0].cost, NumberFormat::c()),
             QStringLiteral("слишком велика"));
    QCOMPARE(estimate.total().state, Money::Amount::State::TooLarge);
    QCOMPARE(estimate.totalText(), QStringLiteral("сумма слишком велика"));

    // Costs each within the range whose sum is not.
    PriceList prices;
    // Integer division keeps row 12 just inside the limit: 449 × 2227171492204 is 999999999999596,
    // which is 403 kopecks short of it. Row 14 adds 1478, so each cost fits and the sum does not.
    prices.setPriceOfRow(12, Money::Max / 449); // 449 pieces
    prices.setPriceOfRow(14, 1);                // 1478 pieces
    const Estimate summed(PricedTables::calculated("defaults"), prices, true, NumberFormat::c());
    QVERIFY(summed.lines()[12].cost->ok());
    QVERIFY(summed.lines()[14].cost->ok());
    QCOMPARE(summed.total().state, Money::Amount::State::TooLarge);
}

// Money in the grid is written without grouping, since a no-break space inside a number would keep
// a spreadsheet from adding it. 1478 × 123456 is 182467968 kopecks, which must appear as
// 1824679,68.
void TestMoney::theGridHoldsNumbersASpreadsheetCanAdd()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    PriceList prices;
    prices.setPriceOfRow(14, 123456); // 1478 screws at 1 234,56
    const Estimate estimate(PricedTables::calculated("defaults"), prices, true, Formats::ru());
    const QList<QStringList> grid = estimate.grid();
    // The total, the VAT the prices include and the amount due in words.
    QCOMPARE(grid.size(), 1 + SpecTable::RowCount + 3);
    QCOMPARE(grid[0], (QStringList{"№", "Марка", "Наименование", "Ед. изм.", "Кол-во", "К заказу",
                                   "Ед. закупки", "Кратность", "Цена, руб.", "Стоимость, руб."}));
    // Row 14 of the table is grid[15], because the header takes index 0; its printed number is 15
    // as well. Mark and name come from the catalogue, so rewording them there does not break this
    // test.
    const CatalogueRow &screws = Catalogue::rows()[14];
    QCOMPARE(grid[15], (QStringList{"15", screws.mark.toString(), screws.name.toString(), "шт",
                                    "1478", "1478", "шт", "1", "1234,56", "1824679,68"}));
    // Columns 8 and 9 are price and cost. Without a price both stay empty; a zero would claim that
    // the position is free.
    QCOMPARE(grid[1].mid(8), (QStringList{QString(), QString()}));
    // The header and sixteen positions fill 0 to 16, so the total is at 17. Only one position has
    // a price, hence fifteen without.
    QCOMPARE(grid[17],
             (QStringList{"", "", "Итого (без цены: 15 поз.)", "", "", "", "", "", "", "1824679,68"}));
    // The tax is contained in the total, not added to it: 1824679,68 × 22 / 122 is 329040,598,
    // rounded to the kopeck.
    QCOMPARE(grid[18][9], QStringLiteral("329040,60"));
}

void TestMoney::thePriceRuleNamesTheLocalesDecimalPoint_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("rule");
    QTest::newRow("en_US") << "en_US"
                           << "число не меньше нуля, не более двух знаков после «.»";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "число не меньше нуля, не более двух знаков после «,»";
}

// The rule shown to the user must name the mark that parsePrice accepts in the same format; with
// the wrong one it would ask for a price that is then refused.
void TestMoney::thePriceRuleNamesTheLocalesDecimalPoint()
{
    QFETCH(QString, locale);
    QFETCH(QString, rule);
    QCOMPARE(Money::priceRule(Formats::named(locale)), rule);
}

void TestMoney::aHugeQuantityIsPricedTooLargeAndSaysSo()
{
    SpecTable table = PricedTables::calculated("defaults");
    // The quantity is replaced after the calculation, so only this text changes. Even at one
    // kopeck, 1e+100 is far past the limit, while row 12 keeps an ordinary cost of 449 × 100.
    table[14].Quantity = QStringLiteral("1e+100");
    PriceList prices;
    prices.setPriceOfRow(14, 1);
    prices.setPriceOfRow(12, 100);
    const Estimate estimate(table, prices, true, NumberFormat::c());
    const Money::Amount tooLarge{Money::Amount::State::TooLarge, 0};
    QCOMPARE(estimate.lines()[14].cost, std::optional(tooLarge));
    // The words are the same for both values of the last argument, as there is no number to write
    // in either form.
    QCOMPARE(estimate.lines()[14].text(Estimate::Field::Cost, false), QStringLiteral("слишком велика"));
    QCOMPARE(estimate.lines()[14].text(Estimate::Field::Cost, true), QStringLiteral("слишком велика"));
    QVERIFY(estimate.lines()[12].cost->ok());
    // One cost that is too large spoils the whole total; adding up only the costs that fit would
    // show a sum that looks valid and is too small.
    QCOMPARE(estimate.total(), tooLarge);
    QCOMPARE(estimate.totalText(), QStringLiteral("сумма слишком велика"));
    // The summary leaves its number out instead of giving the 0 stored beside the state, which
    // could be taken for a real total.
    QCOMPARE(estimate.summary().front().kopecks, std::nullopt);
    // The last grid row is the amount in words, and it too must say that the sum is too large.
    QCOMPARE(estimate.grid().last().last(), QStringLiteral("сумма слишком велика"));
}

// "sum" is compared only where "held" is true; the zeros in the other rows are fillers.
void TestMoney::aSumPastTheLimitEitherWayIsTooLarge_data()
{
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<bool>("held");
    QTest::addColumn<qint64>("sum");
    const qint64 max = Money::Max;
    QTest::newRow("up to the limit") << QList<qint64>{max - 1, 1} << true << max;
    QTest::newRow("past it") << QList<qint64>{max, 1} << false << qint64(0);
    QTest::newRow("down to minus the limit") << QList<qint64>{-max + 1, -1} << true << -max;
    QTest::newRow("past minus the limit") << QList<qint64>{-max, -1} << false << qint64(0);
    // Max is odd and the division drops the half, so each amount is -499999999999999 - 1. Both
    // fit, but together they make -1000000000000000, one kopeck past the lower limit.
    QTest::newRow("two halves below it")
        << QList<qint64>{-max / 2 - 1, -max / 2 - 1} << false << qint64(0);
    // The first two amounts pass the limit and the third brings the sum back to -max. The result
    // must stay too large, so the excess has to be remembered while adding and can't be judged
    // from the final value alone.
    QTest::newRow("back inside is still too large")
        << QList<qint64>{-max, -max, max} << false << qint64(0);
    QTest::newRow("either sign, within") << QList<qint64>{max, -max, -5} << true << qint64(-5);
}

void TestMoney::aSumPastTheLimitEitherWayIsTooLarge()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(bool, held);
    QFETCH(qint64, sum);
    Money::Sum total;
    // The amounts go in one at a time in the order given, which matters for rows whose running sum
    // leaves the range before the end.
    for (const qint64 amount : amounts)
        total.add({Money::Amount::State::Value, amount});
    QCOMPARE(total.result().ok(), held);
    if (held)
        QCOMPARE(total.result().kopecks, sum);
}

// No application object is created, so tests added here can't rely on one, for example for an
// event loop.
QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
