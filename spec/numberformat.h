// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLocale;

// The marks that differ between the ways users write numbers: what the rules
// are handed wherever a number becomes a text for a user or is read from one.
// The rules never read a locale themselves; the windows make this from the
// user's locale and the command line from its --locale. The program's own
// files never use it: they are written in ASCII whatever the user's format;
// only the price list, a spreadsheet's file, is written and read in it.
struct NumberFormat
{
    QString decimalPoint = QStringLiteral(".");
    QString negativeSign = QStringLiteral("-");
    QString positiveSign = QStringLiteral("+");
    QString exponential = QStringLiteral("e");
    char32_t zeroDigit = U'0'; // the locale's own digits are read, never written
    // Money's digit grouping: the separator, the size of the lowest group and
    // of every group above it (3 and 3 nearly everywhere; 3 and 2 in India).
    QString groupSeparator = QStringLiteral(",");
    int lowestGroup = 3;
    int higherGroups = 3;

    // The C locale's: "-1234.5", money "1,234.50".
    static NumberFormat c() { return {}; }
    // The locale's marks and grouping, taken once.
    static NumberFormat of(const QLocale &locale);

    // The exponent letter written: the locale's when it is one character,
    // else E.
    QChar writtenExponent() const
    {
        return exponential.size() == 1 ? exponential.front() : QChar(u'E');
    }

    friend bool operator==(const NumberFormat &, const NumberFormat &) = default;
};
