// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// GCC and Clang both have it; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef __int128 DecimalDigits;

class Ratio;

// An exact decimal, digits × 10^exponent, for whatever must not pass through
// a double: money, a quantity rounded up to whole packs, an area summed from
// the user's own figures. Up to 38 significant digits; a result that needs
// more is not held (ok() false), and so is everything computed from it.
class Decimal
{
public:
    constexpr Decimal() = default;
    Decimal(std::int64_t digits, int exponent = 0);

    // A NumberTextAscii text: "-1234.5e-7", as many digits as fit, an
    // exponent of any size. None for any other text.
    static std::optional<Decimal> fromAscii(std::string_view ascii);
    // A number in the format's form, as TextToNumber reads it (a
    // NumberToText text included). None where TextToNumber gives none or
    // the digits do not fit.
    static std::optional<Decimal> fromText(const QString &text, const NumberFormat &format);

    // False once a result needed more digits than are held.
    bool ok() const { return m_ok; }
    bool isZero() const { return m_ok && m_digits == 0; }
    bool isNegative() const { return m_ok && m_digits < 0; }

    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal operator-() const;
    // Exact, as a ratio: round it or ask whether it ends.
    friend Ratio operator/(const Decimal &a, const Decimal &b);

    // By value; both must be ok(), or they compare as unordered.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::partial_ordering operator<=>(const Decimal &a, const Decimal &b);

    // To `decimals` places (negative: to tens, hundreds…), half away from zero.
    Decimal rounded(int decimals) const;
    // Up, towards plus infinity, to `decimals` places: 0 for a whole, 2 for hundredths.
    Decimal ceiled(int decimals) const;

    // The value × 10^decimals when that is a whole number within ±limit.
    std::optional<std::int64_t> scaled(int decimals, std::int64_t limit) const;

    // By NumberToText's rules (at most 15 significant digits, half away from
    // zero beyond them; exponent form for very large or small magnitudes; the
    // format's decimal point and minus sign), so it reads back with
    // TextToNumber. Empty when not ok().
    QString text(const NumberFormat &format) const;
    // Every digit held, in plain ASCII with a full stop and no exponent: "-42.525".
    std::string ascii() const;

private:
    friend class Ratio;
    static Decimal invalid();
    void normalise();

    DecimalDigits m_digits = 0;
    int m_exponent = 0;
    bool m_ok = true;
};

// A quotient of decimals kept exact, numerator / denominator, until it is
// rounded: 149,33 / 3 rounded up is 50, not whatever a double makes of it.
class Ratio
{
public:
    bool ok() const { return m_ok; } // false for a division by zero or an invalid operand

    Decimal rounded(int decimals) const; // half away from zero
    Decimal ceiled(int decimals) const;  // towards plus infinity
    // The quotient when it ends within the digits held (42,525 / 10,5 = 4,05); none else.
    std::optional<Decimal> exact() const;

private:
    friend class Decimal;
    friend Ratio operator/(const Decimal &a, const Decimal &b);
    enum class Mode { HalfAway, Ceiling };
    Decimal round(int decimals, Mode mode) const;

    Decimal m_numerator;         // carries the sign
    DecimalDigits m_divisor = 1; // whole, above zero
    bool m_ok = false;
};
