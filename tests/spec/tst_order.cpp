// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numberformats.h"
#include "spec/numbers.h"
#include "spec/order.h"
#include "spec/vat.h"

#include <QtTest>

namespace {

// A full-stop decimal written in the format's form.
QString localised(const QString &ascii, const NumberFormat &format)
{
    // replace() edits the string in place, so it works on a copy and the row's own text stays in
    // full-stop form.
    QString text = ascii;
    return text.replace(u'.', format.decimalPoint);
}

// The text-based rows run under both names, so a parser that handles only one decimal mark fails
// in the other's rows.
const QStringList kLocales = {QStringLiteral("C"), QStringLiteral("ru_RU")};

} // namespace

// Checks order quantities, the default settings, the limits on typed numbers and the VAT sums. Qt
// Test calls a function ending in _data first and then runs the slot of the same name once per
// row, so the two names must keep matching. Typed numbers are stored as full-stop decimals and
// pass through localised() just before parsing, which lets one table serve both locales.
class TestOrder : public QObject
{
    Q_OBJECT

private slots:
    void orderedQuantityIsOneExactRatioRoundedUp_data();
    void orderedQuantityIsOneExactRatioRoundedUp();
    void guidesAndTrimsAreBoughtInThreeMetrePieces();
    void theDefaultsAreTheCataloguesAndKeepTodaysFigures();
    void allowanceAndPackAreRefusedLikeAPrice_data();
    void allowanceAndPackAreRefusedLikeAPrice();
    void vatIsExactToTheKopeck_data();
    void vatIsExactToTheKopeck();
    void vatOnTopBeyondTheLimitMakesTheDueTooLarge();
};

void TestOrder::orderedQuantityIsOneExactRatioRoundedUp_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quantity"); // full stop; typed in the locale's form
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("orderUnit");
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("allowance");
    QTest::addColumn<QString>("expected"); // full stop, or "none"

    // The rows expect quantity × (1 + allowance / 100) / pack, rounded up once: 18.67 × 1.1 / 3 =
    // 6.8457 gives 7. Rounding goes to hundredths where need and order share a unit, that unit is
    // not "шт" and the pack is 1, so 12.341 gives 12.35. Elsewhere it goes to wholes: 12.5 in
    // packs of 10 gives 2. A zero or negative need gives 0, and text that is no number gives no
    // result.
    const struct
    {
        const char *tag;
        const char16_t *quantity, *unit, *orderUnit, *pack, *allowance, *expected;
    } rows[] = {
        {"149.33 m in 3 m pieces", u"149.33", u"м.п.", u"шт", u"3", u"0", u"50"},
        {"18.67 m with 10 % in 3 m pieces", u"18.67", u"м.п.", u"шт", u"3", u"10", u"7"},
        {"6 m is two pieces exactly", u"6", u"м.п.", u"шт", u"3", u"0", u"2"},
        // In doubles 3 × 1.1 / 0.3 is 11.000000000000002 and would order 12.
        {"3 with 10 % in packs of 0.3", u"3", u"м2", u"уп", u"0.3", u"10", u"11"},
        {"a hair above a whole piece", u"6.0001", u"м.п.", u"шт", u"3", u"0", u"3"},
        {"own unit not pieces to hundredths", u"12.341", u"м2", u"м2", u"1", u"0", u"12.35"},
        {"own unit to hundredths with allowance", u"10", u"м3", u"м3", u"1", u"2.5", u"10.25"},
        {"own unit in hundredths stays", u"56", u"м2", u"м2", u"1", u"0", u"56"},
        {"pieces with pack 1 to wholes", u"3259", u"шт", u"шт", u"1", u"0", u"3259"},
        {"pieces with allowance to wholes", u"3259", u"шт", u"шт", u"1", u"5", u"3422"},
        {"own unit but another pack to wholes", u"12.5", u"м2", u"м2", u"10", u"0", u"2"},
        {"other unit with pack 1 to wholes", u"12.2", u"м2", u"рул", u"1", u"0", u"13"},
        {"boxes of 200 screws", u"1601", u"шт", u"уп", u"200", u"0", u"9"},
        {"zero orders zero", u"0", u"м.п.", u"шт", u"3", u"10", u"0"},
        {"negative orders zero", u"-4.5", u"м.п.", u"шт", u"3", u"10", u"0"},
        {"full allowance doubles", u"3", u"м.п.", u"шт", u"3", u"100", u"2"},
        {"exponent form", u"1.5e-7", u"м2", u"м2", u"1", u"0", u"0.01"},
        {"not a number", u"", u"м.п.", u"шт", u"3", u"0", u"none"},
    };
    for (const QString &locale : kLocales) {
        for (const auto &row : rows) {
            QTest::addRow("%s, %s", qPrintable(locale), row.tag)
                << locale << QString::fromUtf16(row.quantity) << QString::fromUtf16(row.unit)
                << QString::fromUtf16(row.orderUnit) << QString::fromUtf16(row.pack)
                << QString::fromUtf16(row.allowance) << QString::fromUtf16(row.expected);
        }
    }
}

void TestOrder::orderedQuantityIsOneExactRatioRoundedUp()
{
    QFETCH(QString, locale);
    QFETCH(QString, quantity);
    QFETCH(QString, unit);
    QFETCH(QString, orderUnit);
    QFETCH(QString, pack);
    QFETCH(QString, allowance);
    QFETCH(QString, expected);
    const NumberFormat format = Formats::named(locale);

    const std::optional<Decimal> packValue = Order::parsePack(localised(pack, format), format);
    const std::optional<Decimal> allowanceValue = Order::parseAllowance(localised(allowance, format),
                                                                        format);
    // Both optionals are dereferenced in the call below. QVERIFY returns from the function when it
    // fails, so an empty one never gets that far.
    QVERIFY(packValue);
    QVERIFY(allowanceValue);
    const std::optional<Decimal> ordered = Order::quantity(
        localised(quantity, format), unit, {orderUnit, *packValue}, *allowanceValue, format);
    // ascii() takes no format, so one expected text serves both locales. An empty result becomes
    // "none".
    QCOMPARE(ordered ? QString::fromStdString(ordered->ascii()) : QStringLiteral("none"), expected);
    if (ordered) // shown in the locale's form
        QCOMPARE(ordered->text(format), localised(expected, format));
}

void TestOrder::guidesAndTrimsAreBoughtInThreeMetrePieces()
{
    const OrderSettings settings;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const CatalogueRow &position = Catalogue::rows()[std::size_t(row)];
        const PurchaseUnit &unit = settings.units[std::size_t(row)];
        // Indices count from zero, so these are the fifth to the ninth rows. The remaining rows
        // are bought in their own unit with a pack of 1.
        if (row >= 4 && row <= 8) {
            QCOMPARE(position.unit, u"м.п.");
            // The outer parentheses are needed: braces do not shield commas from the preprocessor,
            // which would split the value into two macro arguments.
            QCOMPARE(unit, (PurchaseUnit{QStringLiteral("шт"), Decimal(3)}));
        } else {
            QCOMPARE(unit, (PurchaseUnit{position.unit.toString(), Decimal(1)}));
        }
        // This holds for rows 4 to 8 as well: the table keeps the catalogue's unit whatever the
        // purchase unit is.
        QCOMPARE(OrderSettings::tableUnitOfRow(row),
                 (PurchaseUnit{position.unit.toString(), Decimal(1)}));
    }
    // The marks pin both ends of the range, so a catalogue change that shifts either end fails
    // here.
    QCOMPARE(Catalogue::rows()[4].mark, u"КПГ");
    QCOMPARE(Catalogue::rows()[8].mark, u"СЦ.Ц");
}

void TestOrder::theDefaultsAreTheCataloguesAndKeepTodaysFigures()
{
    const OrderSettings settings;
    QVERIFY(settings.allowance.isZero());
    QVERIFY(std::ranges::all_of(settings.withAllowance, [](bool on) { return on; }));
    QCOMPARE(settings.vat.rate, std::optional<int>(22));
    QVERIFY(settings.vat.included);
    QVERIFY(settings.extras.isEmpty());
    QCOMPARE(settings, OrderSettings());
    OrderSettings other;
    // Row 4 starts with a pack of 3, so 2 is a real difference, and == has to look inside the
    // array to see it.
    other.units[4].pack = Decimal(2);
    QVERIFY(!(other == settings));
}

void TestOrder::allowanceAndPackAreRefusedLikeAPrice_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text"); // full stop; typed in the locale's form
    QTest::addColumn<bool>("allowance");
    QTest::addColumn<bool>("pack");
    QTest::addColumn<bool>("quantity"); // a work's
    for (const QString &locale : kLocales) {
        const auto row = [&](const char *text, bool allowance, bool pack, bool quantity) {
            QTest::addRow("%s, \"%s\"", qPrintable(locale), text)
                << locale << QString::fromLatin1(text) << allowance << pack << quantity;
        };
        // Zero is a valid allowance and a valid quantity, but the pack is a divisor and has to be
        // above zero.
        row("0", true, false, true);
        row("10", true, true, true);
        row("2.75", true, true, true);
        row("100", true, true, true);
        // 100 is still accepted as an allowance, so 100.01 is out of range. The next row, 0.125,
        // lies within the range and is refused for its third decimal, where 2.75 passes.
        row("100.01", false, true, true);
        row("0.125", false, true, true);
        row("-1", false, false, false);
        row("", false, false, false);
        row("abc", false, false, false);
        row("0.3", true, true, true);
        // Six decimals and a million at most: what a save writes back digit for digit.
        row("0.000001", false, true, true);
        // One decimal more than the row above, and refused rather than rounded to zero.
        row("0.0000001", false, false, false);
        row("1E-310", false, false, false);
        row("1.23456789E-30", false, false, false);
        row("1000000", false, true, true);
        row("999999.999999", false, true, true);
        row("1000000.000001", false, false, false);
        row("1E7", false, false, false);
    }
}

void TestOrder::allowanceAndPackAreRefusedLikeAPrice()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, allowance);
    QFETCH(bool, pack);
    QFETCH(bool, quantity);
    const NumberFormat format = Formats::named(locale);
    const QString typed = localised(text, format);
    QCOMPARE(Order::parseAllowance(typed, format).has_value(), allowance);
    QCOMPARE(Order::parsePack(typed, format).has_value(), pack);
    QCOMPARE(Order::parseQuantity(typed, format).has_value(), quantity);
    // The same rules for a number read from a file.
    if (const std::optional<Decimal> value = Decimal::fromAscii(text.toStdString())) {
        // Reached only by text that gives a Decimal. These checks have to agree with the parsers,
        // or a value accepted when typed could be refused when read back.
        QCOMPARE(Order::isAllowance(*value), allowance);
        QCOMPARE(Order::isPack(*value), pack);
        QCOMPARE(Order::isQuantity(*value), quantity);
        OrderSettings order;
        order.units[3].pack = *value;
        // The other settings keep their defaults, so this pack is the only one that can break a
        // rule. Index 3 appears in the message as position 4.
        QCOMPARE(Order::brokenRule(order, format).isEmpty(), pack);
        if (!pack)
            QCOMPARE(Order::brokenRule(order, format),
                     QStringLiteral("«Кратность» позиции 4 «ККУ»: %1 — нужно %2")
                         .arg(value->text(format), Order::packRule(format)));
    }
    for (const QString &rule :
         {Order::allowanceRule(format), Order::packRule(format), Order::quantityRule(format)})
        QVERIFY(rule.contains(QStringLiteral("«%1»").arg(QLocale(locale).decimalPoint())));
}

void TestOrder::vatIsExactToTheKopeck_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("rate"); // -1: «Без НДС»
    QTest::addColumn<bool>("included");
    QTest::addColumn<qint64>("vat"); // -1: none
    QTest::addColumn<qint64>("due");

    // The halves that exist: 0,005 and 0,055 go up.
    QTest::newRow("0.03 with 20 % included") << qint64(3) << 20 << true << qint64(1) << qint64(3);
    // On top, VAT is total × rate / 100: 25 × 22 / 100 = 5.5 goes up to 6, and the due becomes 25
    // + 6 = 31.
    QTest::newRow("0.25 with 22 % on top") << qint64(25) << 22 << false << qint64(6) << qint64(31);
    QTest::newRow("0.05 with 10 % on top") << qint64(5) << 10 << false << qint64(1) << qint64(6);
    // Included VAT is total × rate / (100 + rate): 2 × 20 / 120 = 0.33 goes down to 0, and the due
    // stays the total.
    QTest::newRow("0.02 with 20 % included") << qint64(2) << 20 << true << qint64(0) << qint64(2);
    QTest::newRow("122.00 with 22 % included")
        << qint64(12200) << 22 << true << qint64(2200) << qint64(12200);
    QTest::newRow("100.00 with 22 % on top")
        << qint64(10000) << 22 << false << qint64(2200) << qint64(12200);
    QTest::newRow("1 000.00 with 7 % included")
        << qint64(100000) << 7 << true << qint64(6542) << qint64(100000);
    QTest::newRow("1 000.00 with 5 % included")
        << qint64(100000) << 5 << true << qint64(4762) << qint64(100000);
    QTest::newRow("0 % on top") << qint64(12345) << 0 << false << qint64(0) << qint64(12345);
    QTest::newRow("without VAT") << qint64(12345) << -1 << true << qint64(-1) << qint64(12345);
    QTest::newRow("without VAT, excluded")
        << qint64(12345) << -1 << false << qint64(-1) << qint64(12345);
    // Total × 22 is about 2.2e16 here, above 2^53, where a double no longer holds every integer.
    QTest::newRow("largest total included")
        << qint64(Money::Max) << 22 << true << qint64(180327868852459) << qint64(Money::Max);
}

void TestOrder::vatIsExactToTheKopeck()
{
    QFETCH(qint64, total);
    QFETCH(int, rate);
    QFETCH(bool, included);
    QFETCH(qint64, vat);
    QFETCH(qint64, due);
    // The column's -1 becomes an empty rate here, and value_or(-1) below turns an empty amount
    // back into -1. That keeps "no VAT" apart from a 0 % rate, whose amount is 0.
    Vat::Setting setting{rate < 0 ? std::nullopt : std::optional<int>(rate), included};
    const Vat::Outcome outcome = Vat::apply(total, setting);
    QCOMPARE(outcome.amount.value_or(-1), vat);
    QVERIFY(outcome.due.ok());
    QCOMPARE(outcome.due.kopecks, due);
}

void TestOrder::vatOnTopBeyondTheLimitMakesTheDueTooLarge()
{
    const Vat::Outcome outcome = Vat::apply(Money::Max, {22, false});
    // Max plus 22 % passes the limit. At 0 % the due is Max itself, which is still accepted, so
    // the limit is inclusive.
    QVERIFY(!outcome.due.ok());
    QVERIFY(Vat::apply(Money::Max, {0, false}).due.ok());
}

QTEST_GUILESS_MAIN(TestOrder)
#include "tst_order.moc"
