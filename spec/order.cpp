// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/order.h"


// Works out how much of a position to order and what it costs, and keeps the limits on the order's
// own numbers. Arithmetic runs on Decimal and Ratio rather than on doubles: a quantity is rounded
// up once, at the end, and a cost once, to the kopeck. The parse functions read typed text under
// the same limits as the matching checks, which brokenRule() runs over finished settings. What
// cannot be held comes back as an empty optional or as TooLarge, not as a clipped number.
OrderSettings::OrderSettings()
{
    // The header gives these flags no initial value, so without this line they would be
    // indeterminate.
    withAllowance.fill(true);
    for (int row = 0; row < SpecTable::RowCount; ++row)
        units[std::size_t(row)] = catalogueUnitOfRow(row);
}

PurchaseUnit OrderSettings::tableUnitOfRow(int row)
{
    return {Catalogue::rows()[std::size_t(row)].unit.toString(), Decimal(1)};
}

OrderSettings OrderSettings::inTableUnits()
{
    // The constructor has already filled in the catalogue's units; the loop replaces just those,
    // and the other settings stay as the constructor left them.
    OrderSettings settings;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        settings.units[std::size_t(row)] = tableUnitOfRow(row);
    return settings;
}

PurchaseUnit OrderSettings::catalogueUnitOfRow(int row)
{
    const CataloguePurchase purchase = Catalogue::purchaseOfRow(row);
    return {purchase.unit.toString(), Decimal(purchase.pack)};
}

bool Order::inHundredths(const QString &tableUnit, const PurchaseUnit &purchase)
{
    return purchase.unit == tableUnit && purchase.pack == Decimal(1)
           && tableUnit != Catalogue::PieceUnit;
}

std::optional<Decimal> Order::quantity(const QString &tableQuantity, const QString &tableUnit,
                                       const PurchaseUnit &purchase, const Decimal &allowance,
                                       const NumberFormat &format)
{
    const std::optional<Decimal> quantity = Decimal::fromText(tableQuantity, format);
    if (!quantity || !quantity->ok())
        return std::nullopt;
    // Zero is an answer, unlike none: nothing needs buying. Neither the allowance nor the pack is
    // looked at here.
    if (*quantity <= Decimal(0))
        return Decimal(0);
    // One ratio of the typed digits, so that 3 × 1,1 / 0,3 is 11, not a hair above it.
    const Ratio ratio = *quantity * (Decimal(100) + allowance) / (Decimal(100) * purchase.pack);
    if (!ratio.ok())
        return std::nullopt;
    // 101.3 with 5 % allowance is 106.365: in the table's own unit that is 106.37, in packs of 50
    // it is 2.1273 and so 3.
    const Decimal ordered = ratio.ceiled(inHundredths(tableUnit, purchase) ? 2 : 0);
    if (!ordered.ok())
        return std::nullopt;
    return ordered;
}

Money::Amount Order::cost(const Decimal &quantity, Kopecks price)
{
    // The price counts kopecks, so the exponent -2 turns it into roubles, and scaled(2) turns the
    // rounded product back: 2.5 × 1.01 = 2.525, then 2.53, then 253. A result beyond Money::Max
    // has no value.
    const std::optional<Kopecks> kopecks = (quantity * Decimal(price, -2)).rounded(2).scaled(2, Money::Max);
    if (!kopecks)
        return {Money::Amount::State::TooLarge, 0};
    return {Money::Amount::State::Value, *kopecks};
}

namespace {

// Within ±MaxAmount and with at most MaxDecimals decimals.
bool withinAmount(const Decimal &value)
{
    // The limit is counted in millionths, like the scaled value. The factor is 10 to the power
    // MaxDecimals, so the two must change together.
    return value.scaled(Order::MaxDecimals, Order::MaxAmount * 1'000'000).has_value();
}

} // namespace

bool Order::isAllowance(const Decimal &allowance)
{
    // Compared in hundredths of a percent: 12.5 is 1250 and passes, 100.01 is 10001 and exceeds
    // 10000, and 12.345 is no whole number of hundredths.
    return !allowance.isNegative() && allowance.scaled(2, 100 * MaxAllowance).has_value();
}

// Zero is refused because quantity() divides by the pack.
bool Order::isPack(const Decimal &pack) { return pack > Decimal(0) && withinAmount(pack); }

bool Order::isQuantity(const Decimal &quantity)
{
    return quantity.ok() && !quantity.isNegative() && withinAmount(quantity);
}

std::optional<Decimal> Order::parseAllowance(const QString &text, const NumberFormat &format)
{
    // The same digits a price takes: at most two decimals, no sign.
    const std::optional<Kopecks> hundredths = Money::parsePrice(text, format);
    if (!hundredths || *hundredths > MaxAllowance * 100)
        return std::nullopt;
    // The price parser counts hundredths, so a typed 7,5 arrives as 750 and leaves as 7.5 percent.
    return Decimal(*hundredths, -2);
}

QString Order::allowanceRule(const NumberFormat &format)
{
    return QStringLiteral("число от 0 до 100, не более двух знаков после «%1»").arg(format.decimalPoint);
}

std::optional<Decimal> Order::parsePack(const QString &text, const NumberFormat &format)
{
    const std::optional<Decimal> pack = Decimal::fromText(text.trimmed(), format);
    if (!pack || !isPack(*pack))
        return std::nullopt;
    return pack;
}

QString Order::packRule(const NumberFormat &format)
{
    return QStringLiteral("число больше нуля, не более шести знаков после «%1», не больше 1 000 000")
        .arg(format.decimalPoint);
}

std::optional<Decimal> Order::parseQuantity(const QString &text, const NumberFormat &format)
{
    const std::optional<Decimal> quantity = Decimal::fromText(text.trimmed(), format);
    if (!quantity || !isQuantity(*quantity))
        return std::nullopt;
    return quantity;
}

QString Order::quantityRule(const NumberFormat &format)
{
    return QStringLiteral("число не меньше нуля, не более шести знаков после «%1», не больше 1 000 000")
        .arg(format.decimalPoint);
}

QString Order::brokenRule(const OrderSettings &order, const NumberFormat &format)
{
    const auto broken = [&format](const QString &what, const Decimal &value, const QString &rule) {
        // This form of arg() fills all three places in one pass, so a "%2" inside a work's name,
        // already part of `what`, stays as typed.
        return QStringLiteral("%1 %2 — нужно %3")
            .arg(what, value.ok() ? value.text(format) : QStringLiteral("(не число)"), rule);
    };
    if (!isAllowance(order.allowance))
        return broken(QStringLiteral("Запас на подрезку"), order.allowance, allowanceRule(format));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Decimal &pack = order.units[std::size_t(row)].pack;
        if (!isPack(pack))
            return broken(QStringLiteral("«%1» позиции %2 «%3»:")
                              .arg(packHeader())
                              .arg(row + 1)
                              .arg(Catalogue::rows()[std::size_t(row)].mark),
                          pack, packRule(format));
    }
    for (qsizetype i = 0; i < order.extras.size(); ++i) {
        const std::optional<Decimal> &quantity = order.extras[i].quantity;
        // A work without a quantity passes: only a number that is there can break the rule.
        if (quantity && !isQuantity(*quantity))
            return broken(
                QStringLiteral("Количество работы %1 «%2»:").arg(i + 1).arg(order.extras[i].name),
                *quantity, quantityRule(format));
    }
    return QString();
}
