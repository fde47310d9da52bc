// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/numberformat.h"

#include <QString>

#include <array>
#include <optional>
#include <variant>

// The six inputs as texts: what the input window's fields hold, the input
// data file stores and the command line passes. Field i feeds
// InputData::field(i) and is captioned Catalogue::inputCaption(i).
namespace InputFields {

using Texts = std::array<QString, InputData::FieldCount>;
// Absent texts keep the value of the inputs they are laid over.
using PartialTexts = std::array<std::optional<QString>, InputData::FieldCount>;

// The index of the first field whose text is not a number.
struct NotANumber
{
    int field = -1;
    // The text with the locale's decimal point in place of the other one (a
    // comma for a full stop, or the reverse) when that makes it a number.
    QString withLocalePoint;
};

// The inputs the texts give, or the first field that is not a number.
std::variant<InputData, NotANumber> parse(const Texts &texts, const NumberFormat &format);
std::variant<InputData, NotANumber> parse(const PartialTexts &texts, InputData over,
                                          const NumberFormat &format);

// The text with the format's decimal point for its one full stop or comma,
// when the format's point is the other of the two and the text then reads as
// a number; none otherwise. Only a hint: nothing is read that way.
std::optional<QString> withLocalePoint(const QString &text, const NumberFormat &format);

// "Десятичный разделитель — запятая: 0,15", for a text withLocalePoint gave.
QString decimalPointHint(const QString &corrected, const NumberFormat &format);

} // namespace InputFields
