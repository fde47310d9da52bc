// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QString>

#include <cstdint>
#include <optional>

// Money in whole kopecks, exact: a price as typed, a cost as quantity × price
// rounded to the kopeck, a total as the sum of the rounded costs. Nothing
// passes through a double on the way.
using Kopecks = std::int64_t;

namespace Money {

// The largest amount the program keeps, 9 999 999 999 999,99 roubles: fifteen
// digits, so that a spreadsheet's double shows every kopeck of it. A price, a
// cost or a total beyond it cannot be held.
inline constexpr Kopecks Max = 999'999'999'999'999;

// A price as the user types it, in the user's format (its decimal point and
// digits, as TextToNumber reads them): zero or more, at most two decimals, no
// sign (neither minus nor plus), exponent or digit grouping, at most Max.
// None for any other text, the empty one included.
std::optional<Kopecks> parsePrice(const QString &text, const NumberFormat &format);

// What a price must be, for a message: "число не меньше нуля, не более двух
// знаков после «,»" with the format's decimal point.
QString priceRule(const NumberFormat &format);

// What a cost or a total came to.
struct Amount
{
    enum class State {
        Value,    // `kopecks` holds it
        TooLarge, // beyond ±Max: nothing is shown for it, and it says so
    };
    State state = State::Value;
    Kopecks kopecks = 0;

    bool ok() const { return state == State::Value; }
    friend bool operator==(const Amount &, const Amount &) = default;
};

// quantity × price to the kopeck, half a kopeck away from zero, computed
// exactly from the quantity's decimal digits (a NumberToText text: up to 15
// significant digits, exponent form included, in the format given). None
// when the text is not a number by TextToNumber.
std::optional<Amount> cost(const QString &quantity, Kopecks price, const NumberFormat &format);

// The sum of amounts, TooLarge as soon as one of them is or the sum passes Max.
class Sum
{
public:
    void add(const Amount &amount);
    Amount result() const { return m_sum; }

private:
    Amount m_sum;
};

// Money as shown: two decimals and the format's digit grouping (ru_RU
// "3 812,03"), its own minus sign. The digits are ASCII in every format, as
// NumberToText writes the quantities beside it.
QString text(Kopecks amount, const NumberFormat &format);

// Money for a spreadsheet, the command line or a price field: two decimals,
// the format's decimal point, no grouping ("3812,03"), as parsePrice reads it
// back.
QString plainText(Kopecks amount, const NumberFormat &format);

// Money for a file, whatever the locale: ASCII digits, a full stop, two
// decimals, no grouping, a hyphen-minus before a negative amount
// ("-3812.03"). The project file and the command line's JSON write this, and
// plainText is this in the format's marks.
QString asciiText(Kopecks amount);

} // namespace Money
