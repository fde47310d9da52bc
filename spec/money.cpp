// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/money.h"

#include "spec/numbers.h"

#include <QLocale>

#include <string_view>

namespace {

// GCC and Clang both have it; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef __int128 Wide;

// The decimal a NumberToText text stands for: sign × digits × 10^exponent.
struct Decimal
{
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// More digits than this would not leave the product with a price room in a
// Wide; NumberToText writes fifteen at most.
constexpr int kMaxDigits = 18;
// A Wide holds every power of ten up to 10^38.
constexpr int kMaxPowerOfTen = 38;

enum class Read { Ok, NotANumber, TooManyDigits };

Read readDecimal(std::string_view ascii, Decimal &out)
{
    std::size_t at = 0;
    if (at < ascii.size() && ascii[at] == '-') {
        out.negative = true;
        ++at;
    }
    int significant = 0;
    int pendingZeros = 0; // zeros after the last non-zero digit, not yet taken in
    bool fraction = false;
    bool anyDigit = false;
    for (; at < ascii.size(); ++at) {
        const char c = ascii[at];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        if (fraction)
            --out.exponent;
        if (c == '0') {
            if (significant > 0)
                ++pendingZeros; // kept as an exponent unless a digit follows
            continue;
        }
        if (significant + pendingZeros + 1 > kMaxDigits)
            return Read::TooManyDigits;
        significant += pendingZeros + 1;
        for (; pendingZeros > 0; --pendingZeros)
            out.digits *= 10;
        out.digits = out.digits * 10 + std::uint64_t(c - '0');
    }
    if (!anyDigit)
        return Read::NotANumber;
    out.exponent += pendingZeros;
    if (at < ascii.size() && (ascii[at] == 'e' || ascii[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < ascii.size() && (ascii[at] == '-' || ascii[at] == '+'))
            negativeExponent = ascii[at++] == '-';
        int exponent = 0;
        for (; at < ascii.size() && ascii[at] >= '0' && ascii[at] <= '9'; ++at) {
            if (exponent < 100000) // far past where any product leaves the range
                exponent = exponent * 10 + (ascii[at] - '0');
        }
        out.exponent += negativeExponent ? -exponent : exponent;
    }
    return at == ascii.size() ? Read::Ok : Read::NotANumber;
}

Wide powerOfTen(int exponent)
{
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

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
    Kopecks kopecks = 0;
    int decimals = -1; // none before the point
    for (const char c : *ascii) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt; // a sign or an exponent
        if (decimals >= 0 && ++decimals > 2)
            return std::nullopt;
        kopecks = kopecks * 10 + (c - '0');
        if (kopecks > Max)
            return std::nullopt;
    }
    for (int i = decimals < 0 ? 0 : decimals; i < 2; ++i) {
        kopecks *= 10;
        if (kopecks > Max)
            return std::nullopt;
    }
    return kopecks;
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
    Decimal decimal;
    switch (readDecimal(*ascii, decimal)) {
    case Read::NotANumber: return std::nullopt;
    case Read::TooManyDigits: return Amount{Amount::State::TooLarge, 0};
    case Read::Ok: break;
    }
    // Below 10^18 × 10^15: room to spare in a Wide.
    Wide product = Wide(decimal.digits) * Wide(price < 0 ? -price : price);
    if (product != 0 && decimal.exponent >= 0) {
        for (int i = 0; i < decimal.exponent; ++i) {
            product *= 10;
            if (product > Max)
                return Amount{Amount::State::TooLarge, 0};
        }
    } else if (product != 0) {
        const int down = -decimal.exponent;
        if (down > kMaxPowerOfTen) {
            product = 0; // less than a thousandth of a kopeck
        } else {
            const Wide divisor = powerOfTen(down);
            const Wide remainder = product % divisor;
            product /= divisor;
            if (2 * remainder >= divisor) // half a kopeck and more: away from zero
                ++product;
        }
    }
    if (product > Max)
        return Amount{Amount::State::TooLarge, 0};
    const bool negative = decimal.negative != (price < 0);
    const Kopecks kopecks = Kopecks(product);
    return Amount{Amount::State::Value, negative ? -kopecks : kopecks};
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
