// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/money.h"

#include "spec/decimal.h"
#include "spec/numbers.h"


namespace {

// Max is far from the ends of the type, so the magnitude always exists.
std::uint64_t magnitudeOf(Kopecks amount)
{
    return amount < 0 ? std::uint64_t(-(amount + 1)) + 1 : std::uint64_t(amount);
}

// The kopecks after the decimal mark, two digits.
QString kopecksText(std::uint64_t magnitude)
{
    const int kopecks = int(magnitude % 100);
    const QChar digits[2] = {QChar(u'0' + kopecks / 10), QChar(u'0' + kopecks % 10)};
    return QString(digits, 2);
}

} // namespace

std::optional<Kopecks> Money::parsePrice(const QString &text, const NumberFormat &format)
{
    // TextToNumber takes a plus sign, which a price has no more than a minus.
    const QString &plus = format.positiveSign;
    if (text.startsWith(u'+') || (!plus.isEmpty() && text.startsWith(plus)))
        return std::nullopt;
    const std::optional<std::string> ascii = NumberTextAscii(text, format);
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

QString Money::priceRule(const NumberFormat &format)
{
    return QStringLiteral("число не меньше нуля, не более двух знаков после «%1»").arg(format.decimalPoint);
}


std::optional<Money::Amount> Money::cost(const QString &quantity, Kopecks price,
                                         const NumberFormat &format)
{
    const std::optional<std::string> ascii = NumberTextAscii(quantity, format);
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

QString Money::text(Kopecks amount, const NumberFormat &format)
{
    const std::uint64_t magnitude = magnitudeOf(amount);
    const QString whole = QString::number(magnitude / 100);
    QString text;
    if (amount < 0)
        text += format.negativeSign;
    // The groups from the left: what is left over the lowest group, cut into
    // the higher groups' size.
    const qsizetype lowest = format.lowestGroup;
    const qsizetype higher = format.higherGroups;
    const bool grouped = !format.groupSeparator.isEmpty() && lowest > 0 && higher > 0;
    qsizetype above = whole.size() - lowest; // digits over the lowest group
    if (!grouped || above <= 0) {
        text += whole;
    } else {
        qsizetype at = above % higher;
        if (at == 0)
            at = higher;
        text += QStringView(whole).first(at);
        for (; at <= above; at += higher) {
            text += format.groupSeparator;
            text += QStringView(whole).sliced(at, at < above ? higher : lowest);
        }
    }
    return text + format.decimalPoint + kopecksText(magnitude);
}

QString Money::plainText(Kopecks amount, const NumberFormat &format)
{
    // The file's text with the format's decimal point and minus sign.
    QString text = asciiText(amount);
    text.replace(text.size() - 3, 1, format.decimalPoint);
    if (amount < 0)
        text.replace(0, 1, format.negativeSign);
    return text;
}

QString Money::asciiText(Kopecks amount)
{
    const std::uint64_t magnitude = magnitudeOf(amount);
    QString text = QString::number(magnitude / 100) + u'.' + kopecksText(magnitude);
    if (amount < 0)
        text.prepend(u'-');
    return text;
}
