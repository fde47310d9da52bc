// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/decimal.h"

#include "spec/numbers.h"


#include <algorithm>
#include <charconv>
#include <utility>

namespace {

using Wide = DecimalDigits;

// A Wide holds every power of ten up to 10^38.
constexpr int kMaxPowerOfTen = 38;
// Far beyond any figure of the program, near enough that exponent sums
// never leave an int.
constexpr int kExponentLimit = 1'000'000;

// The caller keeps the exponent within 0 to kMaxPowerOfTen: 10^39 would overflow the signed
// 128-bit integer, which is undefined.
Wide powerOfTen(int exponent)
{
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The builtin returns true on overflow, hence the negation. On false, out holds a wrapped product
// and must not be used.
bool multiply(Wide a, Wide b, Wide &out) { return !__builtin_mul_overflow(a, b, &out); }

// value × 10^exponent, false when it does not fit.
bool shiftUp(Wide value, long long exponent, Wide &out)
{
    // Zero goes first: it fits under any exponent, while the limit below would refuse it.
    if (value == 0) {
        out = 0;
        return true;
    }
    // 10^39 alone is beyond a Wide, so any non-zero value is out of range here. The exponent must
    // not be negative: powerOfTen() would answer 1 and the value would come back unscaled.
    if (exponent > kMaxPowerOfTen)
        return false;
    return multiply(value, powerOfTen(int(exponent)), out);
}

Wide magnitude(Wide value) { return value < 0 ? -value : value; }

// Zero counts as one digit, as digitsText() writes it.
int digitCount(Wide value)
{
    int count = 1;
    for (value = magnitude(value); value >= 10; value /= 10)
        ++count;
    return count;
}

// Euclid's algorithm. With a zero first argument it gives the second, so exact() reduces a zero
// numerator to 0 / 1.
Wide greatestCommonDivisor(Wide a, Wide b)
{
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

// The sign is left out; text() and ascii() write it themselves. std::to_string has no overload for
// a 128-bit integer.
std::string digitsText(Wide value)
{
    std::string text;
    value = magnitude(value);
    // The test comes last so that zero gives "0" and not an empty text.
    do {
        text.insert(text.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

} // namespace

Decimal::Decimal(std::int64_t digits, int exponent)
    : m_digits(digits)
    , m_exponent(exponent)
{
    normalise();
}

// The digits stay zero, so only the flag tells this from a real zero. The operators therefore
// check ok() before their shortcuts for zero.
Decimal Decimal::invalid()
{
    Decimal decimal;
    decimal.m_ok = false;
    return decimal;
}

// Brings a value to its one form: 1200 × 10^-2 becomes 12 × 10^0. operator== compares the fields
// as they are and scaled() tells a fraction by the exponent, so an operation that builds new
// digits or a new exponent has to end here.
void Decimal::normalise()
{
    if (!m_ok)
        return;
    // Without this exit the loop below would never end for zero.
    if (m_digits == 0) {
        m_exponent = 0;
        return;
    }
    while (m_digits % 10 == 0) {
        m_digits /= 10;
        ++m_exponent;
    }
    // Checked last, since taking off zeros raises the exponent.
    if (m_exponent > kExponentLimit || m_exponent < -kExponentLimit)
        *this = invalid();
}

// Gathers the digits as one whole number and counts the point into the exponent: "120.5" goes 1,
// 12, one pending zero, then 12 × 10^2 + 5 = 1205 with exponent -1.
std::optional<Decimal> Decimal::fromAscii(std::string_view ascii)
{
    Decimal out;
    std::size_t at = 0;
    const bool negative = at < ascii.size() && ascii[at] == '-';
    if (negative)
        ++at;
    long long exponent = 0;
    int pendingZeros = 0; // zeros after the last non-zero digit, not yet taken in
    bool fraction = false;
    bool anyDigit = false;
    for (; at < ascii.size(); ++at) {
        const char c = ascii[at];
        if (c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        // Zeros after the point count too, and the pending ones are given back after the loop:
        // "1.500" reaches -3 with two pending and ends as 15 × 10^-1.
        if (fraction)
            --exponent;
        if (c == '0') {
            // Leading zeros are not pending: in "0.05" they only move the exponent.
            if (out.m_digits != 0)
                ++pendingZeros; // kept as an exponent unless a digit follows
            continue;
        }
        Wide digits = 0;
        // Makes room for the pending zeros and the new digit in one step. Trailing zeros thus take
        // up no digits, but a 1, forty zeros and another 1 are refused.
        if (!shiftUp(out.m_digits, pendingZeros + 1, digits))
            return std::nullopt;
        pendingZeros = 0;
        if (__builtin_add_overflow(digits, Wide(c - '0'), &out.m_digits))
            return std::nullopt;
    }
    // An empty text, "-", "." and "e5" end here.
    if (!anyDigit)
        return std::nullopt;
    exponent += pendingZeros;
    if (at < ascii.size() && (ascii[at] == 'e' || ascii[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < ascii.size() && (ascii[at] == '-' || ascii[at] == '+'))
            negativeExponent = ascii[at++] == '-';
        const std::size_t first = at;
        long long written = 0;
        for (; at < ascii.size() && ascii[at] >= '0' && ascii[at] <= '9'; ++at) {
            // The figure stops growing at seven digits, but the loop still consumes the rest, so
            // the text is checked to its end.
            if (written < kExponentLimit) // far past where any value leaves the range
                written = written * 10 + (ascii[at] - '0');
        }
        if (at == first)
            return std::nullopt;
        exponent += negativeExponent ? -written : written;
    }
    // Anything left over, a second point included, refuses the whole text.
    if (at != ascii.size())
        return std::nullopt;
    // Comes before the range check, so "0e9999999" is zero; "-0" loses its sign here.
    if (out.m_digits == 0)
        return Decimal();
    // Makes the cast to int below lossless; normalise() then applies the narrower limit.
    if (exponent > 2 * kExponentLimit || exponent < -2 * kExponentLimit)
        return std::nullopt;
    if (negative)
        out.m_digits = -out.m_digits;
    out.m_exponent = int(exponent);
    out.normalise();
    if (!out.ok())
        return std::nullopt;
    return out;
}

std::optional<Decimal> Decimal::fromText(const QString &text, const NumberFormat &format)
{
    const std::optional<std::string> ascii = NumberTextAscii(text, format);
    if (!ascii)
        return std::nullopt;
    return fromAscii(*ascii);
}

// Adds at the lower exponent, so nothing is rounded: 1.5 + 0.25 is 150 + 25 = 175 × 10^-2.
// Operands too far apart give an invalid sum instead of losing the smaller one.
Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (!a.ok() || !b.ok())
        return Decimal::invalid();
    // Zero has exponent 0, so without these exits adding it to 1 × 10^50 would need a shift of 50
    // places and fail.
    if (a.m_digits == 0)
        return b;
    if (b.m_digits == 0)
        return a;
    const Decimal &high = a.m_exponent >= b.m_exponent ? a : b;
    const Decimal &low = a.m_exponent >= b.m_exponent ? b : a;
    Wide aligned = 0;
    Decimal sum;
    if (!shiftUp(high.m_digits, (long long)high.m_exponent - low.m_exponent, aligned)
        || __builtin_add_overflow(aligned, low.m_digits, &sum.m_digits))
        return Decimal::invalid();
    sum.m_exponent = low.m_exponent;
    sum.normalise();
    return sum;
}

Decimal Decimal::operator-() const
{
    Decimal negated = *this;
    negated.m_digits = -m_digits; // never the type's lowest value: that has 39 digits
    return negated;
}

Decimal operator-(const Decimal &a, const Decimal &b) { return a + -b; }

Decimal operator*(const Decimal &a, const Decimal &b)
{
    if (!a.ok() || !b.ok())
        return Decimal::invalid();
    Decimal product;
    if (!multiply(a.m_digits, b.m_digits, product.m_digits))
        return Decimal::invalid();
    // Both exponents are within kExponentLimit, so the sum fits an int; normalise() makes the
    // product invalid if it is past the limit.
    product.m_exponent = a.m_exponent + b.m_exponent;
    product.normalise();
    return product;
}

// Nothing is divided yet, only the exponents subtracted: 42.525 / 10.5 becomes 42525 × 10^-2 over
// 105.
Ratio operator/(const Decimal &a, const Decimal &b)
{
    Ratio ratio;
    if (!a.ok() || !b.ok() || b.m_digits == 0)
        return ratio;
    // The divisor's sign moves to the numerator, because round() and exact() count on a divisor
    // above zero.
    ratio.m_numerator.m_digits = b.m_digits < 0 ? -a.m_digits : a.m_digits;
    ratio.m_numerator.m_exponent = a.m_exponent - b.m_exponent;
    ratio.m_numerator.normalise();
    ratio.m_divisor = magnitude(b.m_digits);
    ratio.m_ok = ratio.m_numerator.ok();
    return ratio;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    // Normalised: one value, one form.
    return a.ok() && b.ok() && a.m_digits == b.m_digits && a.m_exponent == b.m_exponent;
}

std::partial_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (!a.ok() || !b.ok())
        return std::partial_ordering::unordered;
    const int signA = a.m_digits < 0 ? -1 : a.m_digits > 0;
    const int signB = b.m_digits < 0 ? -1 : b.m_digits > 0;
    // Past this point neither side is zero, whose digit count would say nothing of its size.
    if (signA != signB || signA == 0)
        return signA <=> signB;
    // Same sign: the order of magnitude first, then the digits aligned.
    const long long magnitudeA = (long long)digitCount(a.m_digits) + a.m_exponent;
    const long long magnitudeB = (long long)digitCount(b.m_digits) + b.m_exponent;
    // 12 gives 2 and 9.5 gives 1, so the leading digit's place settles it without a shift. Between
    // negatives the order turns round.
    if (magnitudeA != magnitudeB)
        return signA > 0 ? magnitudeA <=> magnitudeB : magnitudeB <=> magnitudeA;
    // A side that no longer fits once aligned is the larger in magnitude.
    const std::partial_ordering larger = signA > 0 ? std::partial_ordering::greater
                                                   : std::partial_ordering::less;
    const std::partial_ordering smaller = signA > 0 ? std::partial_ordering::less
                                                    : std::partial_ordering::greater;
    // At most one side is shifted, the one with the higher exponent: 5 × 10^1 against 47 compares
    // 50 with 47.
    Wide alignedA = a.m_digits;
    Wide alignedB = b.m_digits;
    if (a.m_exponent > b.m_exponent && !shiftUp(a.m_digits, a.m_exponent - b.m_exponent, alignedA))
        return larger;
    if (b.m_exponent > a.m_exponent && !shiftUp(b.m_digits, b.m_exponent - a.m_exponent, alignedB))
        return smaller;
    return alignedA <=> alignedB;
}

// Goes through a ratio over 1, the default divisor, to share Ratio::round(). The flag has to be
// copied, since a Ratio starts out not ok.
Decimal Decimal::rounded(int decimals) const
{
    Ratio whole;
    whole.m_numerator = *this;
    whole.m_ok = m_ok;
    return whole.rounded(decimals);
}

Decimal Decimal::ceiled(int decimals) const
{
    Ratio whole;
    whole.m_numerator = *this;
    whole.m_ok = m_ok;
    return whole.ceiled(decimals);
}

// Nothing is rounded: 12.5 to 2 places is 125 shifted up by one, 1250, while 12.345 would need a
// shift of -1 and gives none.
std::optional<std::int64_t> Decimal::scaled(int decimals, std::int64_t limit) const
{
    if (!m_ok)
        return std::nullopt;
    if (m_digits == 0)
        return 0;
    const long long up = (long long)m_exponent + decimals;
    Wide value = 0;
    // Normalised: with places left after the point, it is no whole number.
    if (up < 0 || !shiftUp(m_digits, up, value) || magnitude(value) > Wide(limit))
        return std::nullopt;
    return std::int64_t(value);
}

QString Decimal::text(const NumberFormat &format) const
{
    if (!m_ok)
        return QString();
    Decimal shown = *this;
    const int digits = digitCount(m_digits);
    // Leaves 15 digits: 17 digits with exponent -2 are rounded to -(-2 + 17 - 15) = 0 places.
    if (digits > 15)
        shown = rounded(-(m_exponent + digits - 15));
    // The power of ten of the leading digit, counted from the rounded value: a carry or dropped
    // zeros may have changed its length.
    const long long magnitude = (long long)digitCount(shown.m_digits) - 1 + shown.m_exponent;
    // The sign appended, not prepended: GCC's -O3 takes the prepend's copy
    // for one past any object's size (-Wstringop-overflow).
    std::string ascii(shown.m_digits < 0 ? 1 : 0, '-');
    ascii += digitsText(shown.m_digits);
    if (magnitude >= -300 && magnitude <= 300) {
        // Fifteen digits and a double's range: the double holds them all, and
        // NumberToText writes exactly these digits back.
        char exponent[16];
        const char *exponentEnd =
            std::to_chars(exponent, exponent + sizeof exponent, shown.m_exponent).ptr;
        const std::string exact = ascii + 'e'
                                  + std::string(exponent, std::size_t(exponentEnd - exponent));
        double value = 0;
        std::from_chars(exact.data(), exact.data() + exact.size(), value);
        return NumberToText(value, format);
    }
    // Beyond a double: the same exponent form, written here.
    const std::string plain = digitsText(shown.m_digits);
    // One digit stands before the point and the rest after it: 15 × 10^399 has magnitude 400 and
    // is written as 1, the point, 5, the exponent mark and +400.
    QString text;
    if (shown.m_digits < 0)
        text += format.negativeSign;
    text += QLatin1Char(plain[0]);
    if (plain.size() > 1)
        text += format.decimalPoint + QString::fromLatin1(plain.substr(1));
    text += format.writtenExponent();
    text += magnitude < 0 ? u'-' : u'+';
    text += QString::number(magnitude < 0 ? -magnitude : magnitude);
    return text;
}

std::string Decimal::ascii() const
{
    if (!m_ok)
        return std::string();
    std::string digits = digitsText(m_digits);
    if (m_exponent >= 0) {
        if (m_digits != 0)
            digits.append(std::size_t(m_exponent), '0');
    } else {
        const std::size_t places = std::size_t(-m_exponent);
        // Pads so that a digit is left before the point: 5 × 10^-2 goes from "5" to "005" to
        // "0.05".
        if (digits.size() <= places)
            digits.insert(0, places - digits.size() + 1, '0');
        digits.insert(digits.size() - places, 1, '.');
    }
    return (m_digits < 0 ? "-" : "") + digits;
}

Decimal Ratio::rounded(int decimals) const { return round(decimals, Mode::HalfAway); }

Decimal Ratio::ceiled(int decimals) const { return round(decimals, Mode::Ceiling); }

// Truncates towards zero, then moves by one unit where the mode asks for it. 149.33 / 3 up to a
// whole: 14933 / 3 gives 4977, split into 49 and a dropped 77, so the ceiling is 50.
Decimal Ratio::round(int decimals, Mode mode) const
{
    if (!m_ok)
        return Decimal::invalid();
    const Wide digits = m_numerator.m_digits;
    const long long up = (long long)m_numerator.m_exponent + decimals;
    if (m_divisor == 1 && up >= 0)
        return m_numerator; // already within the places asked for
    // Taken from the digits, as the quotient may already be zero: -0.7 truncates to 0 and must
    // still round to -1.
    const bool negative = digits < 0;
    Wide quotient = 0;
    bool half = false;     // the part dropped is half a unit or more
    bool fraction = false; // anything is dropped at all
    if (up >= 0) {
        Wide numerator = 0;
        if (!shiftUp(digits, up, numerator))
            return Decimal::invalid();
        quotient = numerator / m_divisor;
        const Wide remainder = magnitude(numerator % m_divisor);
        // Compares twice the remainder with the divisor without doubling, which could overflow.
        // For 2 / 3 to 2 places, 200 / 3 leaves 66 and 2; as 2 >= 1, the result is 0.67.
        half = remainder >= m_divisor - remainder;
        fraction = remainder != 0;
    } else {
        // digits / divisor / 10^down: the whole quotient first, then its
        // last `down` places, below which the remainder can no longer make
        // half a unit of its own (the unit being even).
        const long long down = -up;
        const Wide whole = digits / m_divisor;
        const bool remainder = digits % m_divisor != 0;
        if (down > kMaxPowerOfTen) {
            quotient = 0; // fewer than 39 digits: below half of 10^39
            fraction = digits != 0;
        } else {
            const Wide unit = powerOfTen(int(down));
            quotient = whole / unit;
            const Wide dropped = magnitude(whole % unit);
            half = dropped >= unit - dropped;
            fraction = dropped != 0 || remainder;
        }
    }
    // Truncation has already moved a negative quotient up, so the ceiling adds a unit only above
    // zero: -2.5 gives -2.
    if (mode == Mode::HalfAway && half)
        quotient += negative ? -1 : 1;
    else if (mode == Mode::Ceiling && fraction && !negative)
        quotient += 1;
    Decimal result;
    result.m_digits = quotient;
    result.m_exponent = -decimals;
    result.normalise();
    return result;
}

std::optional<Decimal> Ratio::exact() const
{
    if (!m_ok)
        return std::nullopt;
    // A quotient ends only if its reduced divisor has no prime factors but 2 and 5, so common
    // factors go first: 42525 over 105 becomes 405 over 1.
    const Wide common = greatestCommonDivisor(magnitude(m_numerator.m_digits), m_divisor);
    Wide digits = m_numerator.m_digits / common;
    Wide divisor = m_divisor / common;
    int twos = 0;
    int fives = 0;
    for (; divisor % 2 == 0; divisor /= 2)
        ++twos;
    for (; divisor % 5 == 0; divisor /= 5)
        ++fives;
    if (divisor != 1)
        return std::nullopt; // the quotient's places never end
    // a / (2^twos 5^fives) = a 2^(k - twos) 5^(k - fives) / 10^k
    const int places = std::max(twos, fives);
    // The scarcer factor is made up until the divisor is a power of ten: 1 / 8 has three twos and
    // no fives, so the digits become 5^3 = 125 and the exponent -3.
    for (int i = twos; i < places; ++i) {
        if (!multiply(digits, 2, digits))
            return std::nullopt;
    }
    for (int i = fives; i < places; ++i) {
        if (!multiply(digits, 5, digits))
            return std::nullopt;
    }
    Decimal result;
    result.m_digits = digits;
    result.m_exponent = m_numerator.m_exponent - places;
    result.normalise();
    if (!result.ok())
        return std::nullopt;
    return result;
}
