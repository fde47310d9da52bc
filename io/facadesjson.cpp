// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/facadesjson.h"

#include "io/jsonread.h"

#include "spec/numbers.h"

#include <QJsonObject>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using JsonRead::refused;
using JsonRead::shown;

// Start of the paths that refusals name. The helpers below extend it, with indexes counted from
// zero: a bad width in the third opening of the second facade is named
// facades[1].openings[2].width.
const QString kRoot = u"facades"_s;

QString at(const QString &where, int index) { return where + u'[' + QString::number(index) + u']'; }
QString member(const QString &where, const QString &key) { return where + u'.' + key; }

// Hands `member` to the shared reader, so that a key's path is spelled there just as in the
// refusals written here.
Result<QJsonObject> objectAt(const QJsonValue &value, const QString &where,
                             const QStringList &required, const QStringList &optional = {})
{
    return JsonRead::objectWith(value, where, member, required, optional);
}

Result<double> numberAt(const QJsonObject &object, const QString &where, const QString &key)
{
    return JsonRead::numberAt(object, where, key, member);
}

// JSON has a single number type, so the value is read as a double first and Facades::countOf
// decides whether it is a count. The refusal's text states the rule in words, so a change to that
// rule has to be made in both places.
Result<int> countAt(const QJsonObject &object, const QString &where, const QString &key)
{
    const Result<double> number = numberAt(object, where, key);
    if (!number)
        return number.failure();
    const std::optional<int> count = Facades::countOf(number.value());
    if (!count)
        return refused(member(where, key),
                       shown(object.value(key)) + u" — не целое число от 1 и больше"_s);
    return *count;
}

// One of the words, as the file spells them; -1 for any other value.
Result<int> choiceAt(const QJsonObject &object, const QString &where, const QString &key,
                     const QStringList &words)
{
    const QJsonValue value = object.value(key);
    // An absent key (an undefined value), a value that is not a string and an unknown word all
    // come to -1 and leave as a refusal, so a caller that gets a value can use it as an index into
    // `words`. The match is case-sensitive: "Door" is refused where "door" is read.
    const int index = value.isString() ? int(words.indexOf(value.toString())) : -1;
    if (index < 0)
        return refused(member(where, key), shown(value) + u" — не одно из: "_s + words.join(u", "_s));
    return index;
}

// The order matters here and in kKinds: the reader takes index 0 as Rectangle or Window and
// toJson() writes by the same index. Swapping the words would change the meaning of saved projects
// without any error.
const QStringList kShapes = {u"rectangle"_s, u"gable"_s};
const QStringList kKinds = {u"window"_s, u"door"_s};

// Checks only the form: which keys are there and what type their values have. Whether the sizes
// and positions make sense is left to Facades::refusal(), which fromJson() calls once the whole
// list is read. The first fault ends the reading.
Result<Opening> readOpening(const QJsonValue &value, const QString &where)
{
    const Result<QJsonObject> object = objectAt(value, where,
                                                {u"kind"_s, u"width"_s, u"height"_s, u"count"_s},
                                                {u"atBase"_s, u"x"_s, u"y"_s});
    if (!object)
        return object.failure();
    Opening opening;
    const Result<int> kind = choiceAt(object.value(), where, u"kind"_s, kKinds);
    if (!kind)
        return kind.failure();
    opening.kind = kind.value() == 0 ? Opening::Kind::Window : Opening::Kind::Door;
    const Result<double> width = numberAt(object.value(), where, u"width"_s);
    if (!width)
        return width.failure();
    const Result<double> height = numberAt(object.value(), where, u"height"_s);
    if (!height)
        return height.failure();
    const Result<int> count = countAt(object.value(), where, u"count"_s);
    if (!count)
        return count.failure();
    opening.width = width.value();
    opening.height = height.value();
    opening.count = count.value();
    // A door stands on the base unless the file says otherwise.
    const QJsonValue atBase = object.value().value(u"atBase"_s);
    // Undefined means that the key is absent, which is not the same as null: a null here goes on
    // to the checks and is refused. A window may not have the key at all, not even as false.
    if (!atBase.isUndefined()) {
        if (opening.kind != Opening::Kind::Door)
            return refused(member(where, u"atBase"_s), u"у окна его нет: только у двери"_s);
        if (!atBase.isBool())
            return refused(member(where, u"atBase"_s), shown(atBase) + u" — не true и не false"_s);
        opening.atBase = atBase.toBool();
    }
    // The two coordinates are independent at this stage: a file may give one without the other. An
    // absent one leaves its member unset, which differs from a coordinate of 0.
    for (const auto &[key, into] : {std::pair{u"x"_s, &opening.x}, std::pair{u"y"_s, &opening.y}}) {
        if (!object.value().contains(key))
            continue;
        const Result<double> coordinate = numberAt(object.value(), where, key);
        if (!coordinate)
            return coordinate.failure();
        *into = coordinate.value();
    }
    return opening;
}

// `insideCornersMissing` is only ever set to true here, never cleared, so one flag can gather the
// answer over all the facades. The caller has to start it at false.
Result<Facade> readFacade(const QJsonValue &value, const QString &where, bool &insideCornersMissing)
{
    const QStringList required = {u"name"_s,   u"count"_s,   u"shape"_s,   u"width"_s,
                                  u"height"_s, u"corners"_s, u"openings"_s};
    const Result<QJsonObject> read = objectAt(value, where, required, {u"gable"_s, u"insideCorners"_s});
    if (!read)
        return read.failure();
    const QJsonObject &object = read.value();

    Facade facade;
    const QJsonValue name = object.value(u"name"_s);
    if (!name.isString())
        return refused(member(where, u"name"_s), shown(name) + u" — не текст"_s);
    facade.name = name.toString();
    const Result<int> count = countAt(object, where, u"count"_s);
    if (!count)
        return count.failure();
    facade.count = count.value();
    const Result<int> shape = choiceAt(object, where, u"shape"_s, kShapes);
    if (!shape)
        return shape.failure();
    facade.shape = shape.value() == 0 ? Facade::Shape::Rectangle : Facade::Shape::Gable;

    const Result<double> width = numberAt(object, where, u"width"_s);
    if (!width)
        return width.failure();
    facade.width = width.value();
    const Result<double> height = numberAt(object, where, u"height"_s);
    if (!height)
        return height.failure();
    facade.height = height.value();
    // Whether the key must be there depends on the shape, so objectAt() is told that it is
    // optional and the rule is kept here, after the shape is known: a gable facade needs it, a
    // rectangular one must not have it.
    if (facade.shape == Facade::Shape::Gable) {
        if (!object.contains(u"gable"_s))
            return refused(member(where, u"gable"_s), u"нет значения у фасада с фронтоном"_s);
        const Result<double> gable = numberAt(object, where, u"gable"_s);
        if (!gable)
            return gable.failure();
        facade.gable = gable.value();
    } else if (object.contains(u"gable"_s)) {
        return refused(member(where, u"gable"_s), u"у прямоугольного фасада фронтона нет"_s);
    }
    const Result<double> corners = numberAt(object, where, u"corners"_s);
    if (!corners)
        return corners.failure();
    facade.corners = corners.value();
    // Saved before inside corners were told apart: every corner was an outside one.
    if (object.contains(u"insideCorners"_s)) {
        const Result<double> inside = numberAt(object, where, u"insideCorners"_s);
        if (!inside)
            return inside.failure();
        facade.insideCorners = inside.value();
    } else if (facade.corners != 0) {
        // With no corners there is nothing to take one way or the other, so the flag stays as it
        // was. A facade with 4 corners and no such key sets it.
        insideCornersMissing = true;
    }

    const QJsonValue openings = object.value(u"openings"_s);
    const QString openingsAt = member(where, u"openings"_s);
    if (!openings.isArray())
        return refused(openingsAt, shown(openings) + u" — не список"_s);
    const QJsonArray list = openings.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Result<Opening> opening = readOpening(list.at(i), at(openingsAt, int(i)));
        if (!opening)
            return opening.failure();
        facade.openings.append(opening.value());
    }
    return facade;
}

// A facade's fields and an opening's share key names, so the key alone does not tell which is
// meant: the path that fromJson() puts before it does.
QString keyOf(Facades::Field field)
{
    switch (field) {
    case Facades::Field::Name: return u"name"_s;
    case Facades::Field::Count:
    case Facades::Field::OpeningCount: return u"count"_s;
    case Facades::Field::Width:
    case Facades::Field::OpeningWidth: return u"width"_s;
    case Facades::Field::Height:
    case Facades::Field::OpeningHeight: return u"height"_s;
    case Facades::Field::Gable: return u"gable"_s;
    case Facades::Field::Corners: return u"corners"_s;
    case Facades::Field::OpeningX: return u"x"_s;
    case Facades::Field::OpeningY: return u"y"_s;
    }
    return QString();
}

QString keyOf(const Facades::Refusal &refusal)
{
    // One Field value stands for both corner keys; `inside` tells them apart.
    if (refusal.field == Facades::Field::Corners && refusal.inside)
        return u"insideCorners"_s;
    return keyOf(refusal.field);
}

} // namespace

// The counterpart of readFacade() and readOpening(). Keys that the reader refuses for a shape or a
// kind must be left out here too, or a saved project could not be opened again.
QJsonArray FacadesJson::toJson(const QList<Facade> &facades)
{
    QJsonArray array;
    for (const Facade &facade : facades) {
        QJsonObject object;
        object.insert(u"name"_s, facade.name);
        object.insert(u"count"_s, facade.count);
        object.insert(u"shape"_s, kShapes[facade.shape == Facade::Shape::Rectangle ? 0 : 1]);
        object.insert(u"width"_s, facade.width);
        object.insert(u"height"_s, facade.height);
        // A rectangular facade that still holds a gable value loses it at saving.
        if (facade.shape == Facade::Shape::Gable)
            object.insert(u"gable"_s, facade.gable);
        object.insert(u"corners"_s, facade.corners);
        // Always: a file without it is read as one saved before inside corners.
        object.insert(u"insideCorners"_s, facade.insideCorners);
        QJsonArray openings;
        for (const Opening &opening : facade.openings) {
            QJsonObject entry{
                {u"kind"_s, kKinds[opening.kind == Opening::Kind::Window ? 0 : 1]},
                {u"width"_s, opening.width},
                {u"height"_s, opening.height},
                {u"count"_s, opening.count},
            };
            if (opening.kind == Opening::Kind::Door)
                entry.insert(u"atBase"_s, opening.atBase);
            // Tests whether a coordinate is set, not its value, so 0 is written as well.
            if (opening.x)
                entry.insert(u"x"_s, *opening.x);
            if (opening.y)
                entry.insert(u"y"_s, *opening.y);
            openings.append(entry);
        }
        object.insert(u"openings"_s, openings);
        array.append(object);
    }
    return array;
}

QJsonArray FacadesJson::derivedInputsJson(const QList<Facade> &facades, double insulationThickness,
                                          double panelLength)
{
    // The position is the link: keys[i] names what InputData's field(i) returns, so the order must
    // follow that numbering. A name too few would still compile and leave a null pointer at the
    // end.
    static const char16_t *const keys[InputData::FieldCount] = {
        u"FacadeArea",   u"InsulationThickness", u"CornerCount",
        u"FinishHeight", u"WindowPerimeter",     u"PanelLength",
    };
    QJsonArray array;
    for (const Facade &facade : facades) {
        // JSON numbers: the format the texts pass through does not change them.
        const Facades::Derived derived = Facades::derive(facade, insulationThickness, panelLength,
                                                         NumberFormat::c(), false);
        QJsonObject inputs;
        for (int i = 0; i < InputData::FieldCount; ++i)
            inputs.insert(QString::fromUtf16(keys[i]), derived.values.field(i));
        array.append(
            QJsonObject{{u"name"_s, facade.name}, {u"count"_s, facade.count}, {u"inputs"_s, inputs}});
    }
    return array;
}

QString FacadesJson::outsideCornersNotice()
{
    return u"углы проекта считаются внешними: внутренние углы не указаны"_s;
}

// Works in two passes: first the form of every facade, then the values of the whole list. A wrong
// type in the last facade is therefore reported before a bad size in the first. `format` serves
// the second pass only, as JSON numbers do not depend on it. `notices` may be null.
Result<QList<Facade>> FacadesJson::fromJson(const QJsonValue &value, const NumberFormat &format,
                                            QStringList *notices)
{
    if (!value.isArray())
        return refused(kRoot, shown(value) + u" — не список"_s);
    const QJsonArray array = value.toArray();
    QList<Facade> facades;
    bool insideCornersMissing = false;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const Result<Facade> facade = readFacade(array.at(i), at(kRoot, int(i)), insideCornersMissing);
        if (!facade)
            return facade.failure();
        facades.append(facade.value());
    }
    if (const std::optional<Facades::Refusal> refusal = Facades::refusal(facades, format)) {
        // Rebuilds the path from the refusal's indexes, as the JSON values are no longer at hand.
        // A negative `opening` means the facade itself: facade 1 with opening -1 and Width gives
        // facades[1].width, with opening 2 and OpeningWidth facades[1].openings[2].width.
        QString where = at(kRoot, refusal->facade);
        if (refusal->opening >= 0)
            where = at(member(where, u"openings"_s), refusal->opening);
        return refused(member(where, keyOf(*refusal)), refusal->reason);
    }
    // Comes after the last check, so a refused list adds no notice, and a list that is read adds
    // one at most, however many facades lack the key.
    if (insideCornersMissing && notices)
        notices->append(outsideCornersNotice());
    return facades;
}
