// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/money.h"

#include "spec/decimal.h"
#include "spec/numbers.h"

#include <QLocale>


namespace {

// The default locale with grouping on or off. Made again only when the
// default changes: a keystroke in the estimate writes dozens of amounts.
const QLocale &moneyLocale(bool grouped)
{
    struct Made
    {
        QLocale from{QLocale::c()};
        QLocale locales[2] = {QLocale::c(), QLocale::c()};
        bool valid = false;
    };
    thread_local Made made;
    const QLocale current;
    if (!made.valid || !(made.from == current)) {
        for (const bool group : {false, true}) {
            QLocale locale = current;
            QLocale::NumberOptions options = locale.numberOptions();
            options.setFlag(QLocale::OmitGroupSeparator, !group);
            locale.setNumberOptions(options);
            made.locales[group] = locale;
        }
        made.from = current;
        made.valid = true;
    }
    return made.locales[grouped];
}

// The locale's own digits (Arabic, Persian…) as ASCII ones, which the
// quantities beside the money are written in.
QString asciiDigits(const QString &text, const QLocale &locale)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() != 1 || zero.front() == U'0')
        return text;
    QList<uint> codes = text.toUcs4();
    for (uint &code : codes) {
        if (code >= zero.front() && code <= zero.front() + 9)
            code = U'0' + (code - zero.front());
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()), codes.size());
}

QString moneyText(Kopecks amount, bool grouped)
{
    const QLocale &locale = moneyLocale(grouped);
    // Max is far from the ends of the type, so the magnitude always exists.
    const std::uint64_t magnitude = amount < 0 ? std::uint64_t(-(amount + 1)) + 1
                                               : std::uint64_t(amount);
    const int kopecks = int(magnitude % 100);
    // The locale's grouping, its decimal point and its minus sign.
    QString text = locale.toString(qulonglong(magnitude / 100)) + locale.decimalPoint()
                   + QLatin1Char(char('0' + kopecks / 10)) + QLatin1Char(char('0' + kopecks % 10));
    if (amount < 0)
        text.prepend(locale.negativeSign());
    return asciiDigits(text, locale);
}

} // namespace

std::optional<Kopecks> Money::parsePrice(const QString &text)
{
    // TextToNumber takes a plus sign, which a price has no more than a minus.
    const QString plus = QLocale().positiveSign();
    if (text.startsWith(u'+') || (!plus.isEmpty() && text.startsWith(plus)))
        return std::nullopt;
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
