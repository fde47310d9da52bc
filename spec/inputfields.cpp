// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/inputfields.h"

#include "spec/numbers.h"

#include <QLocale>

// Lays the given texts over a set of values. A field without a text keeps what `over` holds, and
// the first text that is not a number ends the work with its index and a corrected spelling, empty
// if none is found. `over` is a copy, so a failure leaves the caller's values alone.
std::variant<InputData, InputFields::NotANumber> InputFields::parse(const PartialTexts &texts,
                                                                    InputData over)
{
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (!texts[i])
            continue;
        const std::optional<double> value = TextToNumber(*texts[i]);
        if (!value)
            return NotANumber{i, withLocalePoint(*texts[i]).value_or(QString())};
        over.field(i) = *value;
    }
    return over;
}

std::variant<InputData, InputFields::NotANumber> InputFields::parse(const Texts &texts)
{
    // Every field is given a text here, so none of the default values remains in a successful
    // result.
    PartialTexts all;
    for (int i = 0; i < InputData::FieldCount; ++i)
        all[i] = texts[i];
    return parse(all, InputData{});
}

std::optional<QString> InputFields::withLocalePoint(const QString &text)
{
    const QString point = QLocale().decimalPoint();
    QChar other;
    if (point == u",")
        other = u'.';
    else if (point == u".")
        other = u',';
    else
        return std::nullopt; // a locale of a third kind: no likely slip to point out
    // Exactly one foreign point is taken as a slip: where the comma is the rule, "1.5" becomes
    // "1,5", but "1.234.5" gets no suggestion.
    if (text.count(other) != 1)
        return std::nullopt;
    QString corrected = text;
    corrected.replace(other, point);
    // A correction is offered only if it reads as a number.
    if (!TextToNumber(corrected))
        return std::nullopt;
    return corrected;
}

QString InputFields::decimalPointHint(const QString &corrected)
{
    const QString point = QLocale().decimalPoint();
    const QString name = point == u","   ? QStringLiteral("запятая")
                         : point == u"." ? QStringLiteral("точка")
                                         : QStringLiteral("«%1»").arg(point);
    return QStringLiteral("Десятичный разделитель — %1: %2").arg(name, corrected);
}
