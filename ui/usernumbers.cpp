// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/usernumbers.h"

#include "spec/numbers.h"

#include <QLocale>

// Takes the number format from the default QLocale, and rewrites a number's text from one format
// into another, keeping the digits as typed where it can.
NumberFormat userNumberFormat() { return NumberFormat::of(QLocale()); }

QString retyped(const QString &text, const NumberFormat &from, const NumberFormat &to)
{
    const std::optional<std::string> ascii = NumberTextAscii(text, from);
    // Text with no ASCII form in the old format comes back untouched.
    if (!ascii || from == to)
        return text;
    // Mark by mark, digit for digit: "5.50" becomes "5,50", not "5,5".
    QString written;
    for (const char c : *ascii) {
        switch (c) {
        case '.': written += to.decimalPoint; break;
        case '-': written += to.negativeSign; break;
        case '+': written += to.positiveSign; break;
        case 'e':
        case 'E': written += to.writtenExponent(); break;
        default: written += QLatin1Char(c);
        }
    }
    const std::optional<double> value = TextToNumber(text, from);
    // The rewritten text stands only if it reads back as the same value; two failed readings also
    // compare equal, as empty optionals, and keep it.
    return TextToNumber(written, to) == value ? written : NumberToText(*value, to);
}
