// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QString>

#include <optional>
#include <string>

// Numbers as the user sees and types them, in the user's number format,
// which the caller hands in.

// At most 15 significant digits, no digit grouping, no trailing zeros;
// exponent form only for very large or very small magnitudes. Digits are
// 0 to 9 in every format; the decimal point and a leading minus sign are the
// format's own. Every text it writes for a finite value reads back with
// TextToNumber in the same format.
QString NumberToText(double value, const NumberFormat &format);

// The whole text must be one finite number in the format's form: an
// optional sign (the format's, "-", "+" or U+2212), digits (0 to 9 or the
// format's own) with at most one decimal point of the format, an optional
// exponent (e, E or the format's exponent mark, an optional sign, digits).
// Empty text, digit grouping, surrounding blanks, trailing letters, "inf",
// "nan", and a value beyond the range of a double give no value.
std::optional<double> TextToNumber(const QString &text, const NumberFormat &format);

// The value to exactly `decimals` places — the double's exact value, a tie
// away from zero (0.125 → "0.13", 2.675, a hair below, → "2.67") — with the
// format's decimal point and minus sign and no grouping: "12,50".
QString NumberToFixedText(double value, int decimals, const NumberFormat &format);

// The number TextToNumber reads from the text, in plain ASCII ("-1234.5e-7"),
// digit for digit as typed: for whoever must compute with the decimal itself
// rather than with the nearest double. None where TextToNumber gives none.
std::optional<std::string> NumberTextAscii(const QString &text, const NumberFormat &format);
