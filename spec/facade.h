// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/numberformat.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// A wall of the house as the builder measures it: its outline, a gable on
// top if it has one, its openings and its share of the house's corners.
// Lengths in metres, as typed.

struct Opening
{
    enum class Kind { Window, Door };

    Kind kind = Kind::Window;
    double width = 0;
    double height = 0;
    int count = 1;
    // A door standing on the base, which it interrupts; false for a balcony
    // door. A window's is not read.
    bool atBase = true;
    // Where it is, when placed: from the facade's left edge to the opening's
    // left edge and from the base to its bottom, in metres. Unplaced unless
    // both are set; a placed opening is one.
    std::optional<double> x = std::nullopt;
    std::optional<double> y = std::nullopt;

    bool placed() const { return x.has_value() && y.has_value(); }

    friend bool operator==(const Opening &, const Opening &) = default;
};

struct Facade
{
    enum class Shape { Rectangle, Gable };

    QString name;
    int count = 1; // identical walls: two end walls are one facade × 2
    Shape shape = Shape::Rectangle;
    double width = 0;
    double height = 0; // to the eaves for a gable wall
    double gable = 0;  // the triangle's height above the eaves; a gable wall's only
    // Each corner of the house counted once, on one of its two walls or half
    // on each: fractions allowed, as the six inputs allow them. Outside
    // corners take the outside trim, inside ones the inside trim, each the
    // eaves height long.
    double corners = 0;
    double insideCorners = 0;
    QList<Opening> openings;

    friend bool operator==(const Facade &, const Facade &) = default;
};

namespace Facades {

// «Фасад 3», the name proposed for the facade at this index.
QString proposedName(int index);
// How messages name the facade at this index: «Фасад 2», or «Фасад 2 «Торец»»
// when it is named otherwise.
QString label(const Facade &facade, int index);
// «Окно», «Дверь».
QString kindName(Opening::Kind kind);
// «Прямоугольный», «С фронтоном».
QString shapeName(Facade::Shape shape);

// The fields a refusal can name.
enum class Field {
    Name,
    Count,
    Width,
    Height,
    Gable,
    Corners,
    OpeningWidth,
    OpeningHeight,
    OpeningCount,
    OpeningX,
    OpeningY
};

// Why a facade list cannot be applied: which facade, which opening (-1 for
// the facade's own fields, or where the openings together are at fault) and
// field, and the message that names them («Фасад 2, окно 1: ширина …»).
struct Refusal
{
    int facade = -1;
    int opening = -1;
    Field field = Field::Width;
    QString reason; // the reason alone: «ширина окна 12 больше ширины фасада 10,5»
    QString message; // the reason with the facade and the field named
    // Of Field::Corners: the inside corners' field, not the outside ones'.
    bool inside = false;
};

// A refusal of the field, its message naming the facade (and the opening).
Refusal refused(const Facade &facade, int index, int opening, Field field, const QString &reason);

// The first refusal of a facade's values, in the order the window lists
// its fields; none when the facade can be calculated.
std::optional<Refusal> refusal(const Facade &facade, int index, const NumberFormat &format);
std::optional<Refusal> refusal(const QList<Facade> &facades, const NumberFormat &format);

// The whole number a count's text gives: at least 1; none otherwise.
std::optional<int> countOf(double value);

// Σ corners over the facades, each times its count: a box of four walls
// with one corner each is 4. The outside corners, or the inside ones.
double houseCorners(const QList<Facade> &facades);
double houseInsideCorners(const QList<Facade> &facades);

// «Углов в доме: внешних 4, внутренних 1», as the facades window shows them;
// a dash for a count that is not known (a facade refused for its corners or
// its count, or a sum that cannot be held).
QString houseCornersText(const QList<Facade> &facades, const NumberFormat &format);

// The most outside or inside corners a facade may hold, as for its counts.
inline constexpr int MaxCorners = 1000000;

// Sizes that are possible but more likely a slip (100 typed for 10): the
// facade is accepted, and the window shows the warning beside it.
inline constexpr double UnlikelyWidth = 50;
inline constexpr double UnlikelyHeight = 30;
inline constexpr double UnlikelyOpening = 6;
struct Warning
{
    int opening = -1; // -1 for the facade's own fields
    Field field = Field::Width;
    QString message; // «Фасад 2: ширина 105 м — больше 50 м; проверьте, не лишняя ли цифра»
};
QList<Warning> warnings(const Facade &facade, int index, const NumberFormat &format);
QList<Warning> warnings(const QList<Facade> &facades, const NumberFormat &format);

// What the house's bill still leaves to the builder, as the facades window
// and «Смета» list it.
QString uncountedNote();

// The six inputs a facade gives the calculation, worked out in exact
// decimals from its dimensions and shown with NumberToText; the
// calculation receives TextToNumber of those texts, so the texts shown and
// the numbers calculated with are one.
struct Derived
{
    InputData values;
    std::array<QString, InputData::FieldCount> texts;
    // How each was reached («39,165 = 42,525 − 3,36 …»), in input field order.
    std::array<QString, InputData::FieldCount> explanations;
    // The facade's own sizes behind them, in the same exact decimals, as texts.
    QString grossArea;
    QString openingsArea;
};

// For a facade that refusal() lets through, with the house's insulation
// thickness and panel length; the explanations are left empty unless `explain`.
Derived derive(const Facade &facade, double insulationThickness, double panelLength,
               const NumberFormat &format, bool explain = true);

// The lengths a facade knows exactly, which its own rows of the bill take
// in place of what the six inputs average, as exact decimal texts.
struct Lengths
{
    QString base;          // the bottom edge less the doors standing on it
    QString dripPerimeter; // the windows' perimeter and the doors' heads
    QString trimPerimeter; // the windows' perimeter and the doors' heads and jambs
    QString windowPerimeter;
    // The working in words, for the explanations: «10 − 0,9», «5,2 + 0,9».
    QString baseWords, dripWords, trimWords;
};
Lengths lengths(const Facade &facade, const NumberFormat &format);

// The house: every facade's totals times its count, summed exactly. When a
// sum needs more digits than a decimal holds, `held` is false, `failure`
// says which, and the texts are empty: no document shows a 0 for it.
struct Totals
{
    QString grossArea;
    QString openingsArea;
    QString netArea;
    QString windowPerimeter;
    QString doorPerimeter; // head and both jambs: Σ count × (width + 2 × height)
    QString corners;       // outside
    QString insideCorners;
    bool held = true;
    QString failure;
};
Totals totals(const QList<Facade> &facades, const NumberFormat &format);

// The house's totals with the thickness and the panel length, captioned, as
// every document lists them.
struct TotalLine
{
    QString caption;
    QString text;
};
QList<TotalLine> totalLines(const Totals &totals, double insulationThickness, double panelLength,
                            const NumberFormat &format);

// The first refusal of where the facade's openings are placed: both
// coordinates or neither, a count of 1, within the exact outline (the
// gable's slopes included) and over no other placed opening. refusal()
// asks it last.
std::optional<Refusal> placementRefusal(const Facade &facade, int index, const NumberFormat &format);

} // namespace Facades
