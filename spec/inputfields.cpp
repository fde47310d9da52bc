// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/inputfields.h"

#include "spec/numbers.h"

// Reads the input texts into InputData and prepares the hint for a mistyped decimal point. Both
// parse() forms end in this one, which lays the present texts over a copy of the given inputs and
// stops at the first bad field, so the caller's own inputs never end up half changed.
std::variant<InputData, InputFields::NotANumber>
InputFields::parse(const PartialTexts &texts, InputData over, const NumberFormat &format)
{
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (!texts[i])
            continue;
        const std::optional<double> value = TextToNumber(*texts[i], format);
        // An empty suggestion means that swapping the point would not help.
        if (!value)
            return NotANumber{i, withLocalePoint(*texts[i], format).value_or(QString())};
        over.field(i) = *value;
    }
    return over;
}

std::variant<InputData, InputFields::NotANumber> InputFields::parse(const Texts &texts,
                                                                    const NumberFormat &format)
{
    PartialTexts all;
    for (int i = 0; i < InputData::FieldCount; ++i)
        all[i] = texts[i];
    return parse(all, InputData{}, format);
}

std::optional<QString> InputFields::withLocalePoint(const QString &text, const NumberFormat &format)
{
    const QString &point = format.decimalPoint;
    QChar other;
    if (point == u",")
        other = u'.';
    else if (point == u".")
        other = u',';
    else
        return std::nullopt; // a locale of a third kind: no likely slip to point out
    // With a comma as the point, "0.15" becomes "0,15", while "1.234.5" has two candidates and
    // gets no suggestion.
    if (text.count(other) != 1)
        return std::nullopt;
    QString corrected = text;
    corrected.replace(other, point);
    if (!TextToNumber(corrected, format))
        return std::nullopt;
    return corrected;
}

QString InputFields::decimalPointHint(const QString &corrected, const NumberFormat &format)
{
    const QString &point = format.decimalPoint;
    const QString name = point == u","   ? QStringLiteral("запятая")
                         : point == u"." ? QStringLiteral("точка")
                                         : QStringLiteral("«%1»").arg(point);
    // Both values go into one arg() call, so a percent sign in the text cannot be taken for a
    // placeholder.
    return QStringLiteral("Десятичный разделитель — %1: %2").arg(name, corrected);
}
