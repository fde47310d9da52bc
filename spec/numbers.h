#pragma once

#include <QString>

#include <optional>

// Numbers as the user sees and types them: in the decimal form of the
// default QLocale (the system's unless a test has set another).

// At most 15 significant digits, no digit grouping, no trailing zeros;
// exponent form only for very large or very small magnitudes.
// Every text it writes reads back with TextToNumber.
QString NumberToText(double value);

// The whole text must be one finite number in the locale's form. Empty
// text, digit grouping, surrounding blanks, trailing letters, "inf" and
// "nan" give no value.
std::optional<double> TextToNumber(const QString &text);
