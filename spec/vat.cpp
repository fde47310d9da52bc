// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/vat.h"

#include "spec/decimal.h"

#include <algorithm>

namespace {

// numerator × rate / denominator in kopecks, half a kopeck away from zero,
// exactly: 0,03 at 20 % is 0,005 and must come to 0,01.
Kopecks share(Kopecks total, int rate, int denominator)
{
    const Ratio ratio = Decimal(total) * Decimal(rate) / Decimal(denominator);
    // Both within the limit: the share of a total never exceeds it.
    return ratio.rounded(0).scaled(0, Money::Max).value_or(0);
}

} // namespace

bool Vat::isKnownRate(int rate) { return std::ranges::find(Rates, rate) != Rates.end(); }

Kopecks Vat::included(Kopecks total, int rate) { return share(total, rate, 100 + rate); }

Kopecks Vat::onTop(Kopecks total, int rate) { return share(total, rate, 100); }

Vat::Outcome Vat::apply(Kopecks total, const Setting &setting)
{
    if (!setting.rate)
        return {std::nullopt, {Money::Amount::State::Value, total}};
    if (setting.included)
        return {included(total, *setting.rate), {Money::Amount::State::Value, total}};
    const Kopecks tax = onTop(total, *setting.rate);
    if (tax > Money::Max - total)
        return {tax, {Money::Amount::State::TooLarge, 0}};
    return {tax, {Money::Amount::State::Value, total + tax}};
}

QString Vat::rateText(const std::optional<int> &rate)
{
    if (!rate)
        return QStringLiteral("Без НДС");
    return QStringLiteral("%1 %").arg(*rate);
}
