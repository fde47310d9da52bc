// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/numbers.h"

#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

// The digits come from std::to_chars and go to std::from_chars, which are
// exact and never depend on a locale; only the few marks that differ between
// locales are put in and taken out here. QLocale's own conversions are not
// used: in some locales it writes texts it cannot read back ("1×10^+15", a
// minus sign behind a direction mark), and for the system locale it asks the
// system again on every call.

namespace {

// The ASCII text of the largest 15-digit number below DBL_MAX: the 15-digit
// rounding of the doubles nearest DBL_MAX (…232e+308) would not read back.
constexpr char kLargest[] = "1.79769313486231e+308";

} // namespace

QString NumberToText(double value, const NumberFormat &format)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0.0: "-0" would only puzzle a user
    if (!std::isfinite(value))
        return QString::fromLatin1(std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf");

    // Like printf's %.15g: fixed form for exponents -5 to 14, else d.ddde±XX.
    char ascii[32];
    char *end = std::to_chars(ascii, ascii + sizeof ascii, value, std::chars_format::general, 15).ptr;
    if (std::fabs(value) > 1.7976931348623e308) {
        double back = 0;
        if (std::from_chars(ascii, end, back).ec != std::errc()) {
            char *p = ascii;
            if (value < 0)
                *p++ = '-';
            for (const char c : kLargest)
                *p++ = c; // copies the closing NUL too
            end = p - 1;
        }
    }

    const qsizetype length = end - ascii;
    const QChar exponent = format.writtenExponent();
    // Decimal point and exponent one Latin-1 character, minus "-": the text
    // is the digits' own bytes with two of them swapped.
    if (format.decimalPoint.size() == 1 && format.decimalPoint.front().unicode() < 0x100
        && format.negativeSign == u"-" && exponent.unicode() < 0x100) {
        for (char *p = ascii; p != end; ++p) {
            if (*p == '.')
                *p = char(format.decimalPoint.front().unicode());
            else if (*p == 'e')
                *p = char(exponent.unicode());
        }
        return QString::fromLatin1(ascii, length);
    }
    QString text;
    text.reserve(length + format.negativeSign.size() + format.decimalPoint.size());
    for (const char *p = ascii; p != end; ++p) {
        if (*p == '-' && p == ascii)
            text += format.negativeSign;
        else if (*p == '.')
            text += format.decimalPoint;
        else if (*p == 'e')
            text += exponent;
        else
            text += QLatin1Char(*p); // digits and the exponent's own sign
    }
    return text;
}

QString NumberToFixedText(double value, int decimals, const NumberFormat &format)
{
    // QString::number never takes a locale's marks: only the two put in here.
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-')) {
        const bool zero = std::all_of(text.cbegin() + 1, text.cend(),
                                      [](QChar c) { return c == u'0' || c == u'.'; });
        if (zero)
            text.remove(0, 1); // "-0,00" would only puzzle a user
        else
            text.replace(0, 1, format.negativeSign);
    }
    if (const qsizetype point = text.indexOf(u'.'); point >= 0)
        text.replace(point, 1, format.decimalPoint);
    return text;
}

namespace {

// Reads the text by the format's marks into the plain ASCII form that
// std::from_chars takes, refusing anything else on the way.
class Reader
{
public:
    Reader(QStringView text, const NumberFormat &form, char *out)
        : m_text(text)
        , m_form(form)
        , m_out(out)
    {}

    bool number()
    {
        sign();
        const int whole = digits();
        int fraction = 0;
        if (take(m_form.decimalPoint)) {
            *m_out++ = '.';
            fraction = digits();
        }
        if (whole + fraction == 0)
            return false;
        if (take(m_form.exponential) || take(u"e") || take(u"E")) {
            *m_out++ = 'e';
            sign();
            if (digits() == 0)
                return false;
        }
        return m_at == m_text.size();
    }

    char *end() const { return m_out; }

private:
    bool take(QStringView mark)
    {
        if (mark.isEmpty() || !m_text.sliced(m_at).startsWith(mark))
            return false;
        m_at += mark.size();
        return true;
    }

    void sign()
    {
        if (take(m_form.negativeSign) || take(u"-") || take(u"\u2212"))
            *m_out++ = '-';
        else if (!take(m_form.positiveSign))
            take(u"+");
    }

    int digits()
    {
        int count = 0;
        while (m_at < m_text.size()) {
            const char16_t unit = m_text[m_at].unicode();
            int digit = unit - u'0';
            qsizetype units = 1;
            if (digit < 0 || digit > 9) {
                char32_t code = unit;
                if (QChar::isHighSurrogate(unit) && m_at + 1 < m_text.size()
                    && m_text[m_at + 1].isLowSurrogate()) {
                    code = QChar::surrogateToUcs4(unit, m_text[m_at + 1].unicode());
                    units = 2;
                }
                digit = int(code) - int(m_form.zeroDigit);
                if (m_form.zeroDigit == U'0' || digit < 0 || digit > 9)
                    break;
            }
            *m_out++ = char('0' + digit);
            m_at += units;
            ++count;
        }
        return count;
    }

    QStringView m_text;
    const NumberFormat &m_form;
    char *m_out;
    qsizetype m_at = 0;
};

} // namespace

namespace {

// Reads the text into `ascii`, which holds at least text.size() characters,
// and its value into `value`; false when TextToNumber gives no value.
bool readNumber(const QString &text, const NumberFormat &format, char *ascii, char *&end, double &value)
{
    if (text.isEmpty())
        return false;
    Reader reader(text, format, ascii);
    if (!reader.number())
        return false;
    end = reader.end();
    // Out of range both ways: beyond the largest double, and so small that
    // nothing but zero is left of it.
    const std::from_chars_result read = std::from_chars(ascii, end, value);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

} // namespace

std::optional<double> TextToNumber(const QString &text, const NumberFormat &format)
{
    // Every character read gives at most one ASCII character.
    char small[64];
    std::unique_ptr<char[]> large;
    char *ascii = small;
    if (text.size() > qsizetype(sizeof small))
        ascii = (large = std::make_unique<char[]>(size_t(text.size()))).get();
    char *end = ascii;
    double value = 0;
    if (!readNumber(text, format, ascii, end, value))
        return std::nullopt;
    return value;
}

std::optional<std::string> NumberTextAscii(const QString &text, const NumberFormat &format)
{
    std::string ascii(size_t(text.size()), '\0');
    char *end = ascii.data();
    double value = 0;
    if (!readNumber(text, format, ascii.data(), end, value))
        return std::nullopt;
    ascii.resize(size_t(end - ascii.data()));
    return ascii;
}
