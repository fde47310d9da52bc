// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>

// Numbers as the user sees and types them: in the decimal form of the
// default QLocale (the system's unless a test has set another).
//
// The locale's decimal point, minus sign and exponent letter are looked up
// once and kept; a change of the default QLocale (QLocale::setDefault) is
// noticed on the next call. A change of the system's own settings while the
// program runs is not visible that cheaply: whoever receives
// QEvent::LocaleChange calls refreshNumberLocale(). Like the windows, these
// are for one thread: the marks kept are not guarded.

// At most 15 significant digits, no digit grouping, no trailing zeros;
// exponent form only for very large or very small magnitudes. Digits are
// 0 to 9 in every locale; the decimal point and a leading minus sign are the
// locale's own. Every text it writes for a finite value reads back with
// TextToNumber, in every locale.
QString NumberToText(double value);

// The whole text must be one finite number in the locale's form: an
// optional sign (the locale's, "-", "+" or U+2212), digits (0 to 9 or the
// locale's own) with at most one decimal point of the locale, an optional
// exponent (e, E or the locale's exponent mark, an optional sign, digits).
// Empty text, digit grouping, surrounding blanks, trailing letters, "inf",
// "nan", and a value beyond the range of a double give no value.
std::optional<double> TextToNumber(const QString &text);

// The number TextToNumber reads from the text, in plain ASCII ("-1234.5e-7"),
// digit for digit as typed: for whoever must compute with the decimal itself
// rather than with the nearest double. None where TextToNumber gives none.
std::optional<std::string> NumberTextAscii(const QString &text);

// Forgets the decimal point and signs looked up so far, so that the next
// conversion takes them from the locale as it is now.
void refreshNumberLocale();
