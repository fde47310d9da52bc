// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/layoutjson.h"

#include "io/jsonread.h"

#include "spec/houselayout.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Dividing by 1000.0 keeps the fraction: 2350 gives 2.35, where an integer division would give 2.
double metres(int millimetres) { return millimetres / 1000.0; }

// Hundredths, printed as the shortest digits of the double nearest them.
double hundredths(double value) { return std::round(value * 100) / 100; }

// Passed to JsonRead as its MemberName, so the signature must stay the same. An empty `object`
// means the top of the file: "layout", then "layout"."shortestPiece".
QString member(const QString &object, const QString &key)
{
    return object.isEmpty() ? u"\"%1\""_s.arg(key) : u"%1.\"%2\""_s.arg(object, key);
}

} // namespace

// Facades and their layouts are matched by index, so both must be in the same order. Lengths are
// whole millimetres in the layout and metres in the JSON.
QJsonObject LayoutJson::toJson(const QList<Facade> &facades, const Layout::HouseLayout &layout)
{
    QJsonArray walls;
    for (std::size_t f = 0; f < layout.facades.size(); ++f) {
        const Layout::FacadeLayout &facade = layout.facades[f];
        QJsonArray joints;
        for (const int line : facade.lines)
            joints.append(metres(line));
        QJsonArray pieces;
        for (const Layout::PieceCount &piece : facade.pieces)
            pieces.append(QJsonObject{{u"length"_s, metres(piece.length)}, {u"count"_s, piece.count}});
        // A layout beyond the end of `facades` gets an empty name instead of an index out of
        // range.
        walls.append(QJsonObject{
            {u"name"_s, qsizetype(f) < facades.size() ? facades[qsizetype(f)].name : QString()},
            {u"courses"_s, int(facade.courses.size())},
            {u"joints"_s, joints},
            {u"pieces"_s, pieces},
            {u"upperBound"_s, facade.upperBound},
        });
    }
    QJsonArray plan;
    for (const Layout::StockPanel &panel : layout.plan.panels) {
        // Pieces are listed singly in the panel's order, equal ones repeated, unlike the facade's
        // pieces above, which are lengths with counts.
        QJsonArray pieces;
        for (const Layout::PlacedPiece &piece : panel.pieces)
            pieces.append(metres(piece.length));
        plan.append(QJsonObject{{u"pieces"_s, pieces}, {u"offcut"_s, metres(panel.offcut)}});
    }
    // Only the waste is rounded: 12.3456 becomes round(1234.56) / 100 = 12.35.
    return QJsonObject{
        {u"facades"_s, walls},
        {u"plan"_s, plan},
        {u"panels"_s, layout.plan.count()},
        {u"bound"_s, layout.plan.bound},
        {u"fresh"_s, layout.plan.freshPanels},
        {u"waste"_s, QJsonObject{{u"area"_s, hundredths(layout.plan.wasteArea)},
                                 {u"percent"_s, hundredths(layout.plan.wastePercent)}}},
    };
}

// A refusal comes back as an object whose one member is "error", so whoever reads the result looks
// for that before "facades" or "plan".
QJsonObject LayoutJson::layoutOf(const QList<Facade> &facades, double panelLength,
                                 double shortestPiece, const NumberFormat &format)
{
    const Result<Layout::HouseLayout> layout = PanelLayout::lay(facades, panelLength, format,
                                                                shortestPiece);
    if (!layout)
        return QJsonObject{{u"error"_s, layout.failure().reason}};
    return toJson(facades, layout.value());
}

// The key must stay the one settingsFromJson() requires; it refuses an object with other members.
QJsonObject LayoutJson::settingsToJson(double shortestPiece)
{
    return QJsonObject{{u"shortestPiece"_s, shortestPiece}};
}

// Goes from form to meaning: an object with just this member, then a finite number, then the
// range, which PanelLayout decides. The first check that fails gives the reason, and its text
// names the member.
Result<double> LayoutJson::settingsFromJson(const QJsonValue &value)
{
    const QString where = member({}, u"layout"_s);
    const QString key = u"shortestPiece"_s;
    const Result<QJsonObject> object = JsonRead::objectWith(value, where, member, {key});
    if (!object)
        return object.failure();
    const Result<double> shortest = JsonRead::numberAt(object.value(), where, key, member);
    if (!shortest)
        return shortest.failure();
    // The optional holds the reason when the value is refused and is empty when it may be used.
    if (const std::optional<QString> fault = PanelLayout::shortestPieceFault(shortest.value()))
        return JsonRead::refused(member(where, key), *fault);
    return shortest.value();
}
