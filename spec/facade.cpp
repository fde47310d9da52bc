// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/facade.h"

#include "spec/decimal.h"
#include "spec/numbers.h"

#include <QStringList>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A count beyond this is a slip of the keyboard, and it keeps every count
// product well inside the digits the sums hold.
constexpr int kLargestCount = 1000000;
// In metres, and accepted itself: exactly 1000 passes. placementRefusal() holds the x and y of a
// placed opening to the same limit.
constexpr double kLongest = 1000;
constexpr double kShortest = 0.001;
// Digits past the point for a mean height that does not end.
constexpr int kQuotientDecimals = 24;

// The exact decimal a typed length stands for: a double read from at most
// 15 typed digits prints back as those digits at its shortest.
Decimal exact(double value)
{
    // The shortest form has at most 17 significant digits: they fit a whole
    // number, and the exponent says where the point goes.
    char buffer[32];
    // With no precision given, to_chars() writes the shortest text that reads back as the same
    // double: 10.5 gives "1.05e+01". The longest such text has 24 characters, so the buffer has
    // room. The value must be finite, since "inf" and "nan" hold no digits to read.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific);
    if (written.ec != std::errc())
        return Decimal(0);
    std::int64_t digits = 0;
    int fraction = 0;
    bool afterPoint = false;
    const char *at = buffer;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    // Takes the digits before the "e" as one whole number and counts those after the point:
    // "1.05e+01" gives digits 105 and fraction 2.
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (*at - '0');
        if (afterPoint)
            ++fraction;
    }
    int exponent = 0;
    // from_chars() takes a minus sign but not a plus, so the "+" is stepped over with the "e",
    // while a "-" is left for it to read.
    if (at < written.ptr)
        std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    // The second argument is a power of ten. For 10.5 it is 1 − 2 = −1, so 105 × 10⁻¹; for 0.001,
    // written "1e-03", it is −3 − 0.
    return Decimal(negative ? -digits : digits, exponent - fraction);
}

Decimal exact(int value) { return Decimal(std::int64_t(value)); }

// Printing goes through exact(), so a length in a message or a working has the very digits the
// sums are made of.
QString text(double value, const NumberFormat &format) { return exact(value).text(format); }

// A count of one is left out of the working: "0,9 × 2,1", but "2 × 1,2 × 1,4" for two.
QString counted(int count, const QString &term)
{
    return count == 1 ? term : QString::number(count) + u" × "_s + term;
}

// The sums of one facade taken once: its own count is not applied here, and totals() multiplies by
// it. The counts of its openings are applied. The wall 10.5 wide and 3 high with a gable of 2.1,
// two windows 1.2 × 1.4 and a door 0.9 × 2.1, as in the words below, is the example followed in
// the comments further down.
struct Areas
{
    // The whole wall with its gable, before the openings are taken off: 31.5 + 11.025 = 42.525 in
    // the example.
    Decimal gross;
    Decimal openings;
    Decimal windowPerimeter;
    Decimal doorPerimeter; // head and jambs: Σ count × (width + 2 × height)
    Decimal doorHeads;     // Σ count × width
    Decimal doorsAtBase;   // Σ count × width of the doors standing on the base
    // Speaks for the gable's triangle alone. The other sums tell by their own ok() whether they
    // are held, so a caller has to ask both.
    bool held = true;      // false when a result needed more digits than a decimal holds
    QString grossWords;    // "10,5 × 3 + 10,5 × 2,1 / 2"
    QString openingWords;  // "2 × 1,2 × 1,4 + 0,9 × 2,1"
    QString windowWords;   // "2 × (1,2 + 1,4) × 2"
};

// The words of the working only where they are shown.
Areas areasOf(const Facade &facade, const NumberFormat &format, bool words = true)
{
    Areas areas;
    const Decimal width = exact(facade.width);
    areas.gross = width * exact(facade.height);
    if (words)
        areas.grossWords = text(facade.width, format) + u" × "_s + text(facade.height, format);
    if (facade.shape == Facade::Shape::Gable) {
        // Half of a product of two decimals always ends.
        const std::optional<Decimal> triangle = (width * exact(facade.gable) / Decimal(2)).exact();
        if (triangle)
            areas.gross = areas.gross + *triangle;
        else
            areas.held = false;
        if (words)
            areas.grossWords += u" + "_s + text(facade.width, format) + u" × "_s
                                + text(facade.gable, format) + u" / 2"_s;
    }
    QStringList openingTerms;
    QStringList windowTerms;
    // The sums go over every opening whether or not words are wanted; the terms of the working are
    // gathered beside them, in the order of the openings.
    for (const Opening &opening : facade.openings) {
        const Decimal w = exact(opening.width);
        const Decimal h = exact(opening.height);
        const Decimal n = exact(opening.count);
        areas.openings = areas.openings + n * w * h;
        if (opening.kind == Opening::Kind::Window) {
            // All four sides of a window count: 2 × (1.2 + 1.4) × 2 = 10.4 in the example.
            areas.windowPerimeter = areas.windowPerimeter + Decimal(2) * (w + h) * n;
        } else {
            // A door has no trim along its bottom, so its height counts twice and its width once:
            // 0.9 + 2 × 2.1 = 5.1. The heads are also summed apart, because lengths() needs them
            // without the jambs.
            areas.doorPerimeter = areas.doorPerimeter + n * (w + Decimal(2) * h);
            areas.doorHeads = areas.doorHeads + n * w;
            // Only a door that stands on the base interrupts it; lengths() takes this sum off the
            // wall's width.
            if (opening.atBase)
                areas.doorsAtBase = areas.doorsAtBase + n * w;
        }
        if (!words)
            continue;
        openingTerms << counted(opening.count, text(opening.width, format) + u" × "_s
                                                   + text(opening.height, format));
        // Here the count comes after the brackets, so counted(), which puts it first, does not
        // serve.
        if (opening.kind == Opening::Kind::Window) {
            QString term = u"2 × ("_s + text(opening.width, format) + u" + "_s
                           + text(opening.height, format) + u')';
            if (opening.count != 1)
                term += u" × "_s + NumberToText(opening.count, format);
            windowTerms << term;
        }
    }
    // Both texts stay empty when words are not wanted. derive() takes empty window words to mean
    // that there are no windows, so it may read them only after asking for the words.
    areas.openingWords = openingTerms.join(u" + "_s);
    areas.windowWords = windowTerms.join(u" + "_s);
    return areas;
}

// An opening's width, height and count share their words with the facade's; refused() puts the
// place before them, which tells them apart. The switch has no default, so a compiler can warn
// when a new field is not named here.
QString fieldName(Facades::Field field)
{
    switch (field) {
    case Facades::Field::Name: return u"название"_s;
    case Facades::Field::Count: return u"количество"_s;
    case Facades::Field::Width: return u"ширина"_s;
    case Facades::Field::Height: return u"высота"_s;
    case Facades::Field::Gable: return u"высота фронтона"_s;
    case Facades::Field::Corners: return u"число углов"_s;
    case Facades::Field::OpeningWidth: return u"ширина"_s;
    case Facades::Field::OpeningHeight: return u"высота"_s;
    case Facades::Field::OpeningCount: return u"количество"_s;
    case Facades::Field::OpeningX: return u"x"_s;
    case Facades::Field::OpeningY: return u"y"_s;
    }
    return QString();
}

// Gives the end of a sentence for refused() to put after the field's name, or nothing when the
// length is accepted. The wording agrees with "ширина" and "высота", so counts and coordinates
// have texts of their own.
std::optional<QString> lengthFault(double value, const NumberFormat &format)
{
    // This test has to come first: a NaN compares false with every bound below and would pass as a
    // good length.
    if (!std::isfinite(value))
        return u"не число"_s;
    if (value <= 0)
        return u"должна быть больше нуля"_s;
    // Beyond a kilometre or below a millimetre a length is a slip of the
    // keyboard; the bounds also keep every area a number a double holds.
    if (value > kLongest)
        return u"больше "_s + NumberToText(kLongest, format) + u" м"_s;
    if (value < kShortest)
        return u"меньше "_s + NumberToText(kShortest, format) + u" м"_s;
    return std::nullopt;
}

} // namespace

// The index counts from 0 and the name from 1: index 0 is "Фасад 1".
QString Facades::proposedName(int index) { return u"Фасад "_s + QString::number(index + 1); }

// A facade is always told by its number, since names may be blank or repeated: "Фасад 2", or
// "Фасад 2 «Север»" when it has a name of its own. A name equal to the proposed one is not said
// twice.
QString Facades::label(const Facade &facade, int index)
{
    const QString number = proposedName(index);
    const QString name = facade.name.trimmed();
    return name.isEmpty() || name == number ? number : number + u" «"_s + name + u'»';
}

// Capitalised to stand alone; refused() and warnings() lower it inside a sentence.
QString Facades::kindName(Opening::Kind kind)
{
    return kind == Opening::Kind::Window ? u"Окно"_s : u"Дверь"_s;
}

QString Facades::shapeName(Facade::Shape shape)
{
    return shape == Facade::Shape::Rectangle ? u"Прямоугольный"_s : u"С фронтоном"_s;
}

// Builds the message from the place, the field and the reason: "Фасад 1, окно 2: ширина — больше
// 1000 м". An opening of −1 means the facade itself; otherwise it must be a valid index into its
// openings. The indices kept in the Refusal count from 0, the numbers in the message from 1.
Facades::Refusal Facades::refused(const Facade &facade, int index, int opening,
                                  Facades::Field field, const QString &reason)
{
    QString where = label(facade, index);
    if (opening >= 0) {
        const Opening::Kind kind = facade.openings[opening].kind;
        where += u", "_s + kindName(kind).toLower() + u' ' + QString::number(opening + 1);
    }
    return Refusal{index, opening, field, reason,
                   where + u": "_s + fieldName(field) + u" — "_s + reason};
}

// Turns a typed number into a count: 3.0 gives 3, while 0, 2.5 and 1000001 give none.
std::optional<int> Facades::countOf(double value)
{
    // The range is tested before the conversion below, because converting a double that an int
    // cannot hold is undefined.
    if (!std::isfinite(value) || value < 1 || value > kLargestCount || value != std::floor(value))
        return std::nullopt;
    return int(value);
}

// Returns the first fault found, or none. The order matters: plain ranges come first, then each
// opening against its wall, then the sums, then the places. The later steps turn the lengths into
// decimals and divide by the gable, so they rely on the finite, positive numbers that the earlier
// ones let through.
std::optional<Facades::Refusal> Facades::refusal(const Facade &facade, int index,
                                                 const NumberFormat &format)
{
    const auto count = [](int value) { return value >= 1 && value <= kLargestCount; };
    const QString wholeCount = u"должно быть целым числом от 1 до "_s + QString::number(kLargestCount);
    if (!count(facade.count))
        return refused(facade, index, -1, Field::Count, wholeCount);
    if (const auto fault = lengthFault(facade.width, format))
        return refused(facade, index, -1, Field::Width, *fault);
    if (const auto fault = lengthFault(facade.height, format))
        return refused(facade, index, -1, Field::Height, *fault);
    // The gable is looked at only where the shape has one; a value left in a rectangular facade
    // does not refuse it.
    if (facade.shape == Facade::Shape::Gable) {
        if (const auto fault = lengthFault(facade.gable, format))
            return refused(facade, index, -1, Field::Gable, *fault);
    }
    // Outside corners first, then inside ones, under the same rules. Zero is accepted, and so is a
    // fraction: nothing here asks for a whole number.
    for (const bool inside : {false, true}) {
        const double corners = inside ? facade.insideCorners : facade.corners;
        QString fault;
        if (!std::isfinite(corners))
            fault = u"не число"_s;
        else if (corners < 0)
            fault = u"не может быть меньше нуля"_s;
        else if (corners > MaxCorners)
            fault = u"больше "_s + QString::number(MaxCorners);
        if (fault.isEmpty())
            continue;
        Refusal found = refused(facade, index, -1, Field::Corners, fault);
        // Both kinds of corner share one field, so the flag tells them apart for the caller, and
        // the message is rewritten because fieldName() has only the common wording.
        if (inside) {
            found.inside = true;
            found.message = label(facade, index) + u": число внутренних углов — "_s + fault;
        }
        return found;
    }

    for (int i = 0; i < facade.openings.size(); ++i) {
        const Opening &opening = facade.openings[i];
        if (const auto fault = lengthFault(opening.width, format))
            return refused(facade, index, i, Field::OpeningWidth, *fault);
        if (const auto fault = lengthFault(opening.height, format))
            return refused(facade, index, i, Field::OpeningHeight, *fault);
        if (!count(opening.count))
            return refused(facade, index, i, Field::OpeningCount, wholeCount);
        // Equality passes: an opening may be exactly as wide as its wall.
        if (opening.width > facade.width)
            return refused(facade, index, i, Field::OpeningWidth,
                           text(opening.width, format) + u" м больше ширины фасада "_s
                               + text(facade.width, format) + u" м"_s);
        // The limit is added in decimals because a sum of doubles can fall just under the typed
        // one: 0.1 + 0.7 comes out below 0.8, and an opening of 0.8 would be refused though it
        // fits exactly.
        if (exact(opening.height)
            > exact(facade.height)
                  + (facade.shape == Facade::Shape::Gable ? exact(facade.gable) : Decimal(0))) {
            const QString limit = facade.shape == Facade::Shape::Gable ? u"высоты фасада с фронтоном "_s
                                                                       : u"высоты фасада "_s;
            return refused(facade, index, i, Field::OpeningHeight,
                           text(opening.height, format) + u" м больше "_s + limit
                               + exact(facade.height).text(format)
                               + (facade.shape == Facade::Shape::Gable
                                      ? QString(u" + "_s + text(facade.gable, format))
                                      : QString())
                               + u" м"_s);
        }
        // Into the gable an opening can reach no wider than the triangle at
        // its top, as for one standing on the base in the middle.
        const Decimal rise = exact(opening.height) - exact(facade.height);
        // Similar triangles: at `rise` above the eaves the gable is width × (gable − rise) / gable
        // wide. For a wall 10 wide and 3 high with a gable of 2, an opening 4 high has a rise of
        // 1, and the gable is 5 wide there.
        if (facade.shape == Facade::Shape::Gable && rise > Decimal(0)) {
            const Decimal gable = exact(facade.gable);
            const Decimal room = exact(facade.width) * (gable - rise);
            // Both sides are multiplied by the gable, so nothing is rounded before the comparison.
            // In that wall the room is 10 × (2 − 1) = 10: an opening 5 wide gives 5 × 2 = 10 and
            // passes, one 6 wide gives 12 and is refused.
            if (exact(opening.width) * gable > room) {
                // The division is for the message alone: the exact width when the quotient ends,
                // three decimals when it does not.
                const Ratio there = room / gable;
                const std::optional<Decimal> ends = there.exact();
                return refused(facade, index, i, Field::OpeningWidth,
                               text(opening.width, format) + u" м — шире фронтона на высоте "_s
                                   + text(opening.height, format) + u" м: там он "_s
                                   + (ends ? *ends : there.rounded(3)).text(format) + u" м ("_s
                                   + text(facade.width, format) + u" × (1 − ("_s
                                   + text(opening.height, format) + u" − "_s
                                   + text(facade.height, format) + u") / "_s
                                   + text(facade.gable, format) + u"))"_s);
            }
        }
    }

    // Made without words, since only the numbers are compared. The lengths have passed their
    // ranges by now.
    const Areas areas = areasOf(facade, format, false);
    // Comes before the comparisons below, which mean nothing for a sum that is not held. No single
    // field is at fault here, so the facade's width stands for them all.
    if (!areas.held || !areas.gross.ok() || !areas.openings.ok() || !areas.windowPerimeter.ok()
        || !areas.doorPerimeter.ok() || !areas.doorsAtBase.ok())
        return refused(facade, index, -1, Field::Width, u"слишком много значащих цифр в размерах"_s);
    // Doors on the base stand side by side, so their widths must fit the wall together even when
    // each fits alone: three doors of 1.2 take 3.6 of a wall 3 wide.
    if (areas.doorsAtBase > exact(facade.width)) {
        // The door that takes the base past the wall's width.
        Decimal sum;
        int last = -1;
        // Adds the doors again in their order until the width is passed: 1.2, 2.4, 3.6 stops at
        // the third. The whole sum is already known to be too wide, so a door is found. The
        // message still gives the sum of all of them.
        for (int i = 0; i < facade.openings.size() && last < 0; ++i) {
            const Opening &opening = facade.openings[i];
            if (opening.kind != Opening::Kind::Door || !opening.atBase)
                continue;
            sum = sum + exact(opening.count) * exact(opening.width);
            if (sum > exact(facade.width))
                last = i;
        }
        return refused(facade, index, last, Field::OpeningWidth,
                       u"двери у цоколя вместе ("_s + areas.doorsAtBase.text(format)
                           + u" м) шире фасада "_s + text(facade.width, format) + u" м"_s);
    }
    // The comparison is strict: openings that take exactly the whole wall are refused too, as they
    // leave nothing to clad.
    if (!facade.openings.isEmpty() && !(areas.openings < areas.gross)) {
        // The openings together: the message names the facade, not the
        // opening read last, though that one's count is the field to mend.
        Refusal found = refused(facade, index, int(facade.openings.size()) - 1, Field::OpeningCount,
                                u"проёмы ("_s + areas.openings.text(format)
                                    + u" м²) не оставляют площади фасада ("_s
                                    + areas.gross.text(format) + u" м²)"_s);
        found.message = label(facade, index) + u": "_s + found.reason;
        return found;
    }
    // Last, because it takes the sizes of the wall and its openings as already checked.
    return placementRefusal(facade, index, format);
}

// Stops at the first facade that is refused and passes its index on for the label and the Refusal.
// An empty list has nothing to refuse.
std::optional<Facades::Refusal> Facades::refusal(const QList<Facade> &facades, const NumberFormat &format)
{
    for (int i = 0; i < facades.size(); ++i) {
        if (std::optional<Refusal> found = refusal(facades[i], i, format))
            return found;
    }
    return std::nullopt;
}

namespace {

// Sums one of the two corner fields, chosen by the member pointer, each times its facade's count:
// 2 corners on a facade taken twice and 1 on another make 5. The additions are exact, and only the
// result becomes a double. The same format writes and reads the text, so their decimal points
// agree; a sum that cannot be read back gives NaN, not zero.
double cornerSum(const QList<Facade> &facades, double Facade::*corners)
{
    Decimal sum;
    for (const Facade &facade : facades)
        sum = sum + exact(facade.*corners) * exact(facade.count);
    // The sum as the 15 digits a text of it would show.
    return TextToNumber(sum.text(NumberFormat::c()), NumberFormat::c()).value_or(std::nan(""));
}

} // namespace

double Facades::houseCorners(const QList<Facade> &facades)
{
    return cornerSum(facades, &Facade::corners);
}

double Facades::houseInsideCorners(const QList<Facade> &facades)
{
    return cornerSum(facades, &Facade::insideCorners);
}

// Takes facades that may not have passed refusal() yet, so it tests the corners and counts itself
// and shows a dash where no sum can be given.
QString Facades::houseCornersText(const QList<Facade> &facades, const NumberFormat &format)
{
    bool known = true;
    for (const Facade &facade : facades) {
        for (const double corners : {facade.corners, facade.insideCorners})
            known = known && std::isfinite(corners) && corners >= 0 && corners <= MaxCorners;
        known = known && facade.count >= 1 && facade.count <= kLargestCount;
    }
    // The sums are asked for only when every corner number and count is in range. One that is not
    // puts a dash in place of both numbers, and so does any house total that cannot be held, an
    // area included.
    const Totals sums = known ? totals(facades, format) : Totals{};
    const bool held = known && sums.held;
    return u"Углов в доме: внешних "_s + (held ? sums.corners : u"—"_s) + u", внутренних "_s
           + (held ? sums.insideCorners : u"—"_s);
}

// Likely slips, which do not stop the calculation as a refusal does. One facade can give several,
// and a value exactly at a limit gives none.
QList<Facades::Warning> Facades::warnings(const Facade &facade, int index, const NumberFormat &format)
{
    // A number that is not finite gives no warning: refusal() has its own words for it.
    const auto beyond = [](double value, double limit) {
        return std::isfinite(value) && value > limit;
    };
    const QString slip = u"; проверьте, не лишняя ли цифра"_s;
    QList<Warning> found;
    const QString name = label(facade, index);
    if (beyond(facade.width, UnlikelyWidth))
        found.append({-1, Field::Width,
                      name + u": ширина "_s + text(facade.width, format) + u" м — больше "_s
                          + NumberToText(UnlikelyWidth, format) + u" м"_s + slip});
    // The height to the ridge for a gable. Plain doubles do here, as the sum is only held against
    // a rough limit and the message prints the two parts, not the sum.
    const double top = facade.height
                       + (facade.shape == Facade::Shape::Gable && std::isfinite(facade.gable)
                              ? facade.gable
                              : 0);
    if (beyond(top, UnlikelyHeight))
        found.append({-1, facade.shape == Facade::Shape::Gable ? Field::Gable : Field::Height,
                      name + u": высота "_s
                          + (facade.shape == Facade::Shape::Gable
                                 ? text(facade.height, format) + u" + "_s + text(facade.gable, format)
                                 : text(facade.height, format))
                          + u" м — больше "_s + NumberToText(UnlikelyHeight, format) + u" м"_s + slip});
    for (int i = 0; i < facade.openings.size(); ++i) {
        const Opening &opening = facade.openings[i];
        const QString where = name + u", "_s + kindName(opening.kind).toLower() + u' '
                              + QString::number(i + 1);
        // The two sizes are tested apart, so one opening can give two warnings.
        if (beyond(opening.width, UnlikelyOpening))
            found.append({i, Field::OpeningWidth,
                          where + u": ширина "_s + text(opening.width, format) + u" м — больше "_s
                              + NumberToText(UnlikelyOpening, format) + u" м"_s + slip});
        if (beyond(opening.height, UnlikelyOpening))
            found.append({i, Field::OpeningHeight,
                          where + u": высота "_s + text(opening.height, format) + u" м — больше "_s
                              + NumberToText(UnlikelyOpening, format) + u" м"_s + slip});
    }
    return found;
}

// Joined in the order of the facades. Each message begins with its facade's label, so it can still
// be told whose it is.
QList<Facades::Warning> Facades::warnings(const QList<Facade> &facades, const NumberFormat &format)
{
    QList<Warning> all;
    for (int i = 0; i < facades.size(); ++i)
        all << warnings(facades[i], i, format);
    return all;
}

QString Facades::uncountedNote()
{
    return u"Не входят в расчёт: софиты и лобовые доски свесов кровли; ломаные и односкатные "
           "фронтоны (их пока нельзя описать)."_s;
}

// Turns one facade, taken once, into the six inputs of the calculation. Each is made as a text
// first and the value is read back from that text, so what is calculated with is what is shown.
// The facade must have passed refusal(): the mean height divides by its width.
Facades::Derived Facades::derive(const Facade &facade, double insulationThickness,
                                 double panelLength, const NumberFormat &format, bool explain)
{
    const Areas areas = areasOf(facade, format, explain);
    // What is left to clad: 42.525 − 5.25 = 37.275 in the example.
    const Decimal net = areas.gross - areas.openings;
    Derived derived;
    derived.grossArea = areas.gross.text(format);
    derived.openingsArea = areas.openings.text(format);

    const bool gable = facade.shape == Facade::Shape::Gable;
    QString height;
    if (gable) {
        // A gabled wall goes in as the rectangle of the same width and area: 42.525 / 10.5 = 4.05
        // high. The openings are not taken off first, as they do not make the wall lower.
        const Ratio mean = areas.gross / exact(facade.width);
        const std::optional<Decimal> ends = mean.exact();
        // A quotient that does not end, such as one with a third in it, is cut to
        // kQuotientDecimals; one that ends is kept whole.
        height = ends ? ends->text(format) : mean.rounded(kQuotientDecimals).text(format);
    } else {
        // A rectangle keeps its typed height, with no division to round it.
        height = text(facade.height, format);
    }

    // The places in these arrays are those of InputData::field(): area, insulation, corners,
    // height, window perimeter, panel length. The loops below pair them by index, so the order of
    // all three must change together.
    auto &texts = derived.texts;
    auto &explanations = derived.explanations;
    texts[0] = net.text(format);
    texts[1] = NumberToText(insulationThickness, format);
    // The six inputs count outside and inside corners as one.
    const bool inside = facade.insideCorners != 0;
    // A wall with 4 outside corners and 1 inside gives 5.
    texts[2] = inside ? (exact(facade.corners) + exact(facade.insideCorners)).text(format)
                      : text(facade.corners, format);
    texts[3] = height;
    texts[4] = areas.windowPerimeter.text(format);
    texts[5] = NumberToText(panelLength, format);

    // Without explanations the values are the same and the explanation texts stay empty. A text
    // that cannot be read gives NaN, so it cannot pass for a real zero.
    if (!explain) {
        for (int i = 0; i < InputData::FieldCount; ++i)
            derived.values.field(i) = TextToNumber(texts[i], format).value_or(std::nan(""));
        return derived;
    }
    // The formula in words and the same formula in numbers grow side by side, so a term added to
    // one belongs in the other too.
    QString area = gable ? u"ширина × высота + ширина × фронтон / 2"_s : u"ширина × высота"_s;
    QString working = areas.grossWords;
    if (!facade.openings.isEmpty()) {
        area += u" − проёмы"_s;
        // Brackets are put round the openings only when there are several to subtract: "… − (2 ×
        // 1,2 × 1,4 + 0,9 × 2,1) = 42,525 − 5,25". A single opening needs none.
        working += u" − "_s
                   + (facade.openings.size() > 1 ? u'(' + areas.openingWords + u')' : areas.openingWords)
                   + u" = "_s + derived.grossArea + u" − "_s + derived.openingsArea;
    }
    explanations[0] = u"площадь облицовки = "_s + area + u" = "_s + working + u" = "_s + texts[0]
                      + u" м²"_s;
    explanations[1] = u"толщина утеплителя дома: "_s + texts[1] + u" м"_s;
    explanations[2] = inside ? u"углы этого фасада: внешние "_s + text(facade.corners, format)
                                   + u" + внутренние "_s + text(facade.insideCorners, format)
                                   + u" = "_s + texts[2]
                             : u"углы этого фасада: "_s + texts[2];
    explanations[3] = gable ? u"средняя высота = площадь до вычета проёмов / ширина = "_s
                                  + derived.grossArea + u" / "_s + text(facade.width, format)
                                  + u" = "_s + texts[3] + u" м"_s
                            : u"высота фасада: "_s + texts[3] + u" м"_s;
    // No window words means no windows, and the plain zero is told instead of an empty formula.
    explanations[4] = areas.windowWords.isEmpty()
                          ? u"окон нет: 0 м"_s
                          : u"периметр окон = Σ 2 × (ширина + высота) × количество = "_s
                                + areas.windowWords + u" = "_s + texts[4] + u" м"_s;
    explanations[5] = u"длина панелей дома: "_s + texts[5] + u" м"_s;

    for (int i = 0; i < InputData::FieldCount; ++i)
        derived.values.field(i) = TextToNumber(texts[i], format).value_or(std::nan(""));
    return derived;
}

Facades::Lengths Facades::lengths(const Facade &facade, const NumberFormat &format)
{
    const Areas areas = areasOf(facade, format, false);
    Lengths lengths;
    lengths.windowPerimeter = areas.windowPerimeter.text(format);
    lengths.base = (exact(facade.width) - areas.doorsAtBase).text(format);
    // The drip takes the heads of the doors without their jambs, the trim below takes both.
    lengths.dripPerimeter = (areas.windowPerimeter + areas.doorHeads).text(format);
    lengths.trimPerimeter = (areas.windowPerimeter + areas.doorPerimeter).text(format);
    // Door sizes and counts are positive once checked, so a zero perimeter means that there is no
    // door, and the workings then leave out the "+ 0".
    const bool doors = !areas.doorPerimeter.isZero();
    lengths.baseWords = areas.doorsAtBase.isZero()
                            ? text(facade.width, format)
                            : text(facade.width, format) + u" − "_s + areas.doorsAtBase.text(format)
                                  + u" = "_s + lengths.base;
    lengths.dripWords = doors ? lengths.windowPerimeter + u" + "_s + areas.doorHeads.text(format)
                                    + u" = "_s + lengths.dripPerimeter
                              : lengths.windowPerimeter;
    lengths.trimWords = doors ? lengths.windowPerimeter + u" + "_s + areas.doorPerimeter.text(format)
                                    + u" = "_s + lengths.trimPerimeter
                              : lengths.windowPerimeter;
    return lengths;
}

// Adds up the house, each facade times its count, in exact decimals; text is made only at the end,
// so no rounding for show gets into a sum. An empty list gives zeros.
Facades::Totals Facades::totals(const QList<Facade> &facades, const NumberFormat &format)
{
    Decimal gross, openings, windows, doors, corners, inside;
    bool held = true;
    for (const Facade &facade : facades) {
        const Areas areas = areasOf(facade, format, false);
        // One facade whose gable could not be held spoils the whole house: its area would be
        // missing from the sum.
        held = held && areas.held;
        const Decimal count = exact(facade.count);
        gross = gross + count * areas.gross;
        openings = openings + count * areas.openings;
        windows = windows + count * areas.windowPerimeter;
        doors = doors + count * areas.doorPerimeter;
        corners = corners + count * exact(facade.corners);
        inside = inside + count * exact(facade.insideCorners);
    }
    const Decimal net = gross - openings;
    // The order decides which sum a failure names. The facades' area stands first, which also fits
    // a false `held`, as that comes from a gable's triangle, a part of this area.
    const std::pair<const Decimal *, const char16_t *> sums[] = {
        {&gross, u"площадь фасадов"},         {&openings, u"площадь проёмов"},
        {&net, u"площадь облицовки"},         {&windows, u"периметр окон"},
        {&doors, u"периметр дверей"},         {&corners, u"число внешних углов"},
        {&inside, u"число внутренних углов"},
    };
    for (const auto &[sum, name] : sums) {
        if (held && sum->ok())
            continue;
        // A fresh Totals, so that none of the sums already made can be shown beside the failure.
        Totals failed;
        failed.held = false;
        failed.failure = u"итог дома «"_s + QString::fromUtf16(name)
                         + u"» не удерживается: в сумме слишком много значащих цифр"_s;
        return failed;
    }
    // Filled by position: the texts must keep the order of the members of Totals.
    return Totals{
        gross.text(format), openings.text(format), net.text(format),    windows.text(format),
        doors.text(format), corners.text(format),  inside.text(format), true,
        QString()};
}

// The rows of caption and value to show. The sums come as texts already written by totals(), so it
// should have been given the same format as this call, which writes only the last two.
QList<Facades::TotalLine> Facades::totalLines(const Totals &totals, double insulationThickness,
                                              double panelLength, const NumberFormat &format)
{
    // Nothing in place of a sum that could not be made: the reason instead.
    if (!totals.held)
        return {{totals.failure, u"не подсчитано"_s}};
    return {
        {u"Площадь фасадов без вычета проёмов, м²"_s, totals.grossArea},
        {u"Площадь проёмов, м²"_s, totals.openingsArea},
        {u"Площадь облицовки, м²"_s, totals.netArea},
        {u"Периметр всех окон, м"_s, totals.windowPerimeter},
        {u"Периметр всех дверей (верх и бока), м"_s, totals.doorPerimeter},
        {u"Число внешних углов, шт"_s, totals.corners},
        {u"Число внутренних углов, шт"_s, totals.insideCorners},
        {u"Толщина утеплителя, м"_s, NumberToText(insulationThickness, format)},
        {u"Длина панелей, м"_s, NumberToText(panelLength, format)},
    };
}

// Checks the openings that have a place on the wall. x is measured from its left edge and y from
// its bottom, both to the opening's lower left corner. Sizes are taken as already checked by
// refusal(), which calls this last.
std::optional<Facades::Refusal> Facades::placementRefusal(const Facade &facade, int index,
                                                          const NumberFormat &format)
{
    const bool gable = facade.shape == Facade::Shape::Gable;
    const Decimal width = exact(facade.width);
    const Decimal eaves = exact(facade.height);
    const Decimal rise = gable ? exact(facade.gable) : Decimal(0);
    // Whether a point at x on the top edge, this high, is under the slope:
    // (top − eaves) × width ≤ gable × (width − |2x − width|), in exact decimals.
    const auto underSlope = [&](const Decimal &x, const Decimal &top) {
        // Up to the eaves the wall has its full width, so the slope sets no limit there.
        if (!(top > eaves))
            return true;
        Decimal fromMiddle = Decimal(2) * x - width;
        if (fromMiddle.isNegative())
            fromMiddle = -fromMiddle;
        // Multiplied out so that nothing is divided. With a width of 10, eaves at 3 and a gable of
        // 2, the point x = 2.5 at height 4 gives 1 × 10 against 2 × (10 − 5) = 10: it lies on the
        // slope and passes. At x = 2 the right side is 2 × (10 − 6) = 8, and it is refused.
        return !((top - eaves) * width > rise * (width - fromMiddle));
    };
    // Zero is allowed here, unlike in lengthFault(): an opening may start at the very edge or
    // stand at the bottom.
    const auto coordinateFault = [&format](double value) -> std::optional<QString> {
        if (!std::isfinite(value))
            return u"не число"_s;
        if (value < 0)
            return u"не может быть меньше нуля"_s;
        if (value > kLongest)
            return u"больше "_s + NumberToText(kLongest, format) + u" м"_s;
        return std::nullopt;
    };
    for (int i = 0; i < facade.openings.size(); ++i) {
        const Opening &opening = facade.openings[i];
        // One coordinate without the other is refused, and the field named is the missing one,
        // where the number has to go.
        if (opening.x.has_value() != opening.y.has_value()) {
            return refused(facade, index, i, opening.x ? Field::OpeningY : Field::OpeningX,
                           u"у размещённого проёма нужны обе координаты, x и y"_s);
        }
        // An opening without a place is skipped, here and as the other one in the overlap test: it
        // counts in the sums but cannot collide with anything.
        if (!opening.placed())
            continue;
        if (const auto fault = coordinateFault(*opening.x))
            return refused(facade, index, i, Field::OpeningX, *fault);
        if (const auto fault = coordinateFault(*opening.y))
            return refused(facade, index, i, Field::OpeningY, *fault);
        // One pair of coordinates can place only one opening.
        if (opening.count != 1)
            return refused(facade, index, i, Field::OpeningCount,
                           u"размещённый проём — один; для нескольких — строка на каждый"_s);
        const Decimal left = exact(*opening.x);
        const Decimal right = left + exact(opening.width);
        const Decimal top = exact(*opening.y) + exact(opening.height);
        // Touching the right edge is allowed; only going past it is refused. The left edge needs
        // no test, as x is not negative by now.
        if (right > width)
            return refused(facade, index, i, Field::OpeningX,
                           u"проём выходит за правый край фасада: x + ширина = "_s + right.text(format)
                               + u" м больше ширины "_s + width.text(format) + u" м"_s);
        if (top > eaves + rise)
            return refused(facade, index, i, Field::OpeningY,
                           u"проём выходит за верх фасада: y + высота = "_s + top.text(format)
                               + u" м больше "_s + (eaves + rise).text(format) + u" м"_s);
        // The two upper corners are enough: the gable rises to a single peak, so when both ends of
        // the top edge are under the slopes, the whole edge is.
        if (!underSlope(left, top) || !underSlope(right, top))
            return refused(facade, index, i, Field::OpeningY,
                           u"проём выходит за скат фронтона: y + высота = "_s + top.text(format)
                               + u" м выше ската над его краем"_s);
        // Compares with earlier openings only, so each pair is tested once and the later of the
        // two is the one refused.
        for (int j = 0; j < i; ++j) {
            const Opening &other = facade.openings[j];
            if (!other.placed())
                continue;
            const Decimal otherLeft = exact(*other.x);
            const Decimal otherBottom = exact(*other.y);
            // The comparisons are strict, so openings that share an edge do not overlap: one from
            // 1 to 2 and another from 2 to 3 may stand side by side. An overlap needs both
            // directions at once.
            const bool across = left < otherLeft + exact(other.width) && otherLeft < right;
            const bool over = exact(*opening.y) < otherBottom + exact(other.height)
                              && otherBottom < top;
            if (across && over)
                return refused(facade, index, i, Field::OpeningX,
                               u"проём перекрывает "_s
                                   + (other.kind == Opening::Kind::Window ? u"окно "_s : u"дверь "_s)
                                   + QString::number(j + 1));
        }
    }
    return std::nullopt;
}
