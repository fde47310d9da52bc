// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/money.h"

#include "spec/decimal.h"
#include "spec/numbers.h"

#include <QLocale>


namespace {

QLocale moneyLocale(bool grouped)
{
    QLocale locale;
    QLocale::NumberOptions options = locale.numberOptions();
    options.setFlag(QLocale::OmitGroupSeparator, !grouped);
    locale.setNumberOptions(options);
    return locale;
}

QString moneyText(Kopecks amount, bool grouped)
{
    const QLocale locale = moneyLocale(grouped);
    // Max is far from the ends of the type, so the magnitude always exists.
    const std::uint64_t magnitude = amount < 0 ? std::uint64_t(-(amount + 1)) + 1
                                               : std::uint64_t(amount);
    QString kopecks = locale.toString(qulonglong(magnitude % 100));
    if (magnitude % 100 < 10)
        kopecks.prepend(locale.zeroDigit());
    QString text = locale.toString(qulonglong(magnitude / 100)) + locale.decimalPoint() + kopecks;
    if (amount < 0)
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace

std::optional<Kopecks> Money::parsePrice(const QString &text)
{
    const std::optional<std::string> ascii = NumberTextAscii(text);
    if (!ascii)
        return std::nullopt;
    int decimals = -1; // none before the point
    for (const char c : *ascii) {
        if (c == '.')
            decimals = 0;
        else if (c < '0' || c > '9')
            return std::nullopt; // a sign or an exponent
        else if (decimals >= 0 && ++decimals > 2)
            return std::nullopt;
    }
    const std::optional<Decimal> price = Decimal::fromAscii(*ascii);
    if (!price)
        return std::nullopt;
    return price->scaled(2, Max);
}

QString Money::priceRule()
{
    return QStringLiteral("число не меньше нуля, не более двух знаков после «%1»")
        .arg(QLocale().decimalPoint());
}

QString Money::priceText(Kopecks price) { return plainText(price); }

std::optional<Money::Amount> Money::cost(const QString &quantity, Kopecks price)
{
    const std::optional<std::string> ascii = NumberTextAscii(quantity);
    if (!ascii)
        return std::nullopt;
    constexpr Amount tooLarge{Amount::State::TooLarge, 0};
    // A number whose digits cannot be held cannot be priced to the kopeck.
    const std::optional<Decimal> decimal = Decimal::fromAscii(*ascii);
    if (!decimal)
        return tooLarge;
    const std::optional<Kopecks> kopecks = (*decimal * Decimal(price, -2)).rounded(2).scaled(2, Max);
    if (!kopecks)
        return tooLarge;
    return Amount{Amount::State::Value, *kopecks};
}

void Money::Sum::add(const Amount &amount)
{
    if (!m_sum.ok())
        return;
    if (!amount.ok()) {
        m_sum = amount;
        return;
    }
    // Both within ±Max: the sum cannot leave the type.
    const Kopecks sum = m_sum.kopecks + amount.kopecks;
    if (sum > Max || sum < -Max)
        m_sum = Amount{Amount::State::TooLarge, 0};
    else
        m_sum.kopecks = sum;
}

QString Money::text(Kopecks amount) { return moneyText(amount, true); }

QString Money::plainText(Kopecks amount) { return moneyText(amount, false); }
