// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/money.h"

#include "spec/decimal.h"
#include "spec/numbers.h"

#include <QLocale>


namespace {

// The default locale with grouping on, made again only when the default
// changes: a keystroke in the estimate writes dozens of amounts.
const QLocale &groupedLocale()
{
    struct Made
    {
        QLocale from{QLocale::c()};
        QLocale grouped{QLocale::c()};
        bool valid = false;
    };
    thread_local Made made;
    const QLocale current;
    if (!made.valid || !(made.from == current)) {
        QLocale locale = current;
        QLocale::NumberOptions options = locale.numberOptions();
        options.setFlag(QLocale::OmitGroupSeparator, false);
        locale.setNumberOptions(options);
        made.grouped = locale;
        made.from = current;
        made.valid = true;
    }
    return made.grouped;
}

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

QString Money::text(Kopecks amount)
{
    const QLocale &locale = groupedLocale();
    const std::uint64_t magnitude = magnitudeOf(amount);
    // The locale's grouping, its decimal point and its minus sign.
    QString text = locale.toString(qulonglong(magnitude / 100)) + locale.decimalPoint()
                   + kopecksText(magnitude);
    if (amount < 0)
        text.prepend(locale.negativeSign());
    return asciiDigits(text, locale);
}

QString Money::plainText(Kopecks amount)
{
    // The file's text with the locale's decimal point and minus sign.
    const QLocale locale;
    QString text = asciiText(amount);
    text.replace(text.size() - 3, 1, locale.decimalPoint());
    if (amount < 0)
        text.replace(0, 1, locale.negativeSign());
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
