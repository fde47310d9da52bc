// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/facadetexts.h"

#include "spec/inputfields.h"
#include "spec/numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A value that is not finite becomes an empty text, so a field never shows "nan"; parse() leaves
// such values behind for texts it could not read.
QString numberText(double value, const NumberFormat &format)
{
    return std::isfinite(value) ? NumberToText(value, format) : QString();
}

// Why a text is not a number, naming the other decimal point when that is
// the likeliest slip.
QString notANumber(const QString &text, const NumberFormat &format)
{
    // Only a text of no characters counts as not filled in; one of spaces alone is quoted back as
    // not a number.
    QString reason = text.isEmpty() ? u"не заполнено"_s : u"«"_s + text + u"» — не число"_s;
    if (const std::optional<QString> corrected = InputFields::withLocalePoint(text, format))
        reason += u". "_s + InputFields::decimalPointHint(*corrected, format);
    return reason;
}

} // namespace

FacadeTexts::Texts FacadeTexts::textsOf(const Facade &facade, const NumberFormat &format)
{
    Texts texts;
    texts.name = facade.name;
    texts.count = QString::number(facade.count);
    texts.shape = facade.shape;
    texts.width = numberText(facade.width, format);
    texts.height = numberText(facade.height, format);
    // A rectangle's gable stays blank even if the facade still holds a height for it; parse() does
    // not read that text for a rectangle either.
    texts.gable = facade.shape == Facade::Shape::Gable ? numberText(facade.gable, format) : QString();
    texts.corners = numberText(facade.corners, format);
    texts.insideCorners = numberText(facade.insideCorners, format);
    for (const Opening &opening : facade.openings) {
        // The values follow the member order of OpeningTexts. Width, height and count are all
        // strings, so two of them swapped would still compile.
        texts.openings.append({opening.kind, numberText(opening.width, format),
                               numberText(opening.height, format), QString::number(opening.count),
                               opening.atBase, opening.x ? numberText(*opening.x, format) : QString(),
                               opening.y ? numberText(*opening.y, format) : QString()});
    }
    return texts;
}

// Built as a Facade and passed through textsOf(), so the sizes come out in the locale's form. What
// is not set here keeps the struct's defaults: count 1, a rectangle, no corners, no openings.
FacadeTexts::Texts FacadeTexts::proposed(int index, const NumberFormat &format)
{
    Facade facade;
    facade.name = Facades::proposedName(index);
    facade.width = 10;
    facade.height = 3;
    return textsOf(facade, format);
}

QList<FacadeTexts::OpeningTexts> FacadeTexts::splitOpening(const QList<OpeningTexts> &openings,
                                                           int row, const NumberFormat &format)
{
    QList<OpeningTexts> split;
    for (int i = 0; i < openings.size(); ++i) {
        const std::optional<double> count = TextToNumber(openings[i].count, format);
        const std::optional<int> whole = count ? Facades::countOf(*count) : std::nullopt;
        // Copied unchanged: the other rows, and the chosen one when its count cannot be read or is
        // already 1. A row outside the list therefore changes nothing.
        if (i != row || !whole || *whole <= 1) {
            split.append(openings[i]);
            continue;
        }
        // A count of 3 gives three entries of «1» in the place of the old row, each with its kind,
        // sizes and coordinates, so the rows after it keep their order.
        OpeningTexts one = openings[i];
        one.count = QString::number(1);
        for (int n = 0; n < *whole; ++n)
            split.append(one);
    }
    return split;
}

// Reading goes on after a refusal, so the facade is filled as far as the texts allow: a size that
// cannot be read is NaN, a count 0. The caller must look at `refusal` before using the facade's
// values.
FacadeTexts::Parsed FacadeTexts::parse(const Texts &texts, int index, const NumberFormat &format)
{
    Parsed parsed;
    Facade &facade = parsed.facade;
    facade.name = texts.name;
    facade.shape = texts.shape;
    // Keeps the first refusal and drops later ones, so the order of the reads below decides which
    // text is reported. The message names the facade, which is why its name is set before anything
    // is read.
    const auto refuse = [&](int opening, Facades::Field field, const QString &reason) {
        if (!parsed.refusal)
            parsed.refusal = Facades::refused(facade, index, opening, field, reason);
    };
    const auto number = [&](const QString &text, int opening, Facades::Field field) {
        const std::optional<double> value = TextToNumber(text, format);
        if (!value)
            refuse(opening, field, notANumber(text, format));
        // NaN rather than 0, so that an unreadable text cannot pass for a typed zero.
        return value.value_or(std::nan(""));
    };
    const auto count = [&](const QString &text, int opening, Facades::Field field) {
        const double value = number(text, opening, field);
        const std::optional<int> whole = Facades::countOf(value);
        // A value that is not finite was already refused by number(); this is for readable ones
        // such as 2.5 or 0, which are no count.
        if (!whole && std::isfinite(value))
            refuse(opening, field, u"должно быть целым числом от 1 и больше"_s);
        return whole.value_or(0);
    };

    facade.count = count(texts.count, -1, Facades::Field::Count);
    facade.width = number(texts.width, -1, Facades::Field::Width);
    facade.height = number(texts.height, -1, Facades::Field::Height);
    if (facade.shape == Facade::Shape::Gable)
        facade.gable = number(texts.gable, -1, Facades::Field::Gable);
    facade.corners = number(texts.corners, -1, Facades::Field::Corners);
    // Read apart from the other numbers because the inside corners share Field::Corners with the
    // outside ones: the refusal needs its `inside` flag set and a message that says which corners
    // are meant.
    if (const std::optional<double> inside = TextToNumber(texts.insideCorners, format)) {
        facade.insideCorners = *inside;
    } else {
        facade.insideCorners = std::nan("");
        if (!parsed.refusal) {
            Facades::Refusal refusal = Facades::refused(facade, index, -1, Facades::Field::Corners,
                                                        notANumber(texts.insideCorners, format));
            refusal.inside = true;
            refusal.message = Facades::label(facade, index) + u": число внутренних углов — "_s
                              + refusal.reason;
            parsed.refusal = refusal;
        }
    }
    for (int i = 0; i < texts.openings.size(); ++i) {
        const OpeningTexts &typed = texts.openings[i];
        // Appended before its fields are read, so that a refusal naming opening i finds it in the
        // facade. The reference taken next holds only until the following append.
        facade.openings.append(Opening{typed.kind, 0, 0, 1});
        Opening &opening = facade.openings.last();
        opening.width = number(typed.width, i, Facades::Field::OpeningWidth);
        opening.height = number(typed.height, i, Facades::Field::OpeningHeight);
        opening.count = count(typed.count, i, Facades::Field::OpeningCount);
        opening.atBase = typed.atBase;
        // An empty coordinate leaves the opening unplaced; the facades say
        // what a single one lacks.
        if (!typed.x.trimmed().isEmpty())
            opening.x = number(typed.x, i, Facades::Field::OpeningX);
        // As for x, spaces alone count as empty. A text that is there but unreadable sets the
        // coordinate to NaN, with the refusal recorded.
        if (!typed.y.trimmed().isEmpty())
            opening.y = number(typed.y, i, Facades::Field::OpeningY);
    }
    // The fields' own order: a text that is no number comes first only
    // where it comes first in the window.
    const std::optional<Facades::Refusal> values = Facades::refusal(facade, index, format);
    if (!parsed.refusal)
        parsed.refusal = values;
    return parsed;
}

// Only whether the text is a number is settled here; no range is checked. The field's catalogue
// name must not be empty, as its first letter is raised in place.
FacadeTexts::HouseValue FacadeTexts::parseHouseValue(const QString &text, int inputField,
                                                     const NumberFormat &format)
{
    if (const std::optional<double> value = TextToNumber(text, format))
        return {value, QString()};
    QString name = Catalogue::inputName(inputField);
    name[0] = name[0].toUpper(); // it opens the sentence
    return {std::nullopt, name + u": "_s + notANumber(text, format)};
}
