// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"

#include <QList>
#include <QString>

#include <optional>

// The house as the user types it: every size a text in the locale's form,
// read into facades by the rules the facades keep. A window holds these
// while they are edited and hands the facades they give to the project.
namespace FacadeTexts {

struct OpeningTexts
{
    Opening::Kind kind = Opening::Kind::Window;
    QString width, height, count;
    bool atBase = true; // a door's: it stands on the base
    QString x, y;       // both empty: not placed

    friend bool operator==(const OpeningTexts &, const OpeningTexts &) = default;
};

struct Texts
{
    QString name, count;
    Facade::Shape shape = Facade::Shape::Rectangle;
    QString width, height, gable, corners, insideCorners;
    QList<OpeningTexts> openings;

    friend bool operator==(const Texts &, const Texts &) = default;
};

// A facade's texts as the window shows them.
Texts textsOf(const Facade &facade, const NumberFormat &format);
// The facade proposed at this index: «Фасад 3», 10 × 3 m.
Texts proposed(int index, const NumberFormat &format);
// The opening in row `row` of `count` split into that many rows of one,
// each to be placed; the others as they are.
QList<OpeningTexts> splitOpening(const QList<OpeningTexts> &openings, int row,
                                 const NumberFormat &format);

struct Parsed
{
    Facade facade;
    std::optional<Facades::Refusal> refusal;
};
// The facade the texts give, or the first refusal in the fields' order, a
// text that is no number included; the facade is at `index` in the list.
Parsed parse(const Texts &texts, int index, const NumberFormat &format);

// The house's insulation thickness and panel length, as typed beside the
// facades: a number each, or the reason it is not one («Толщина
// утеплителя: «0.1» — не число…»).
struct HouseValue
{
    std::optional<double> value;
    QString refusal; // empty when `value` is set
};
HouseValue parseHouseValue(const QString &text, int inputField, const NumberFormat &format);

} // namespace FacadeTexts
