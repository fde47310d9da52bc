// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/projectfile.h"

#include "io/facadesjson.h"
#include "io/filename.h"
#include "io/jsonread.h"
#include "io/readfile.h"
#include "io/savefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using JsonRead::refused;
using JsonRead::shown;

const QString kFormat = u"oblinor-project"_s;
const QString kNewer = u"Файл создан более новой версией программы"_s;

constexpr const char16_t *kInputKeys[InputData::FieldCount] = {
    u"FacadeArea",   u"InsulationThickness", u"CornerCount",
    u"FinishHeight", u"WindowPerimeter",     u"PanelLength",
};

// What version 1 holds that this build does not read yet: a file with them
// was made by a later build, and reading it would drop what they hold.
const QStringList kLaterMembers = {};

struct HeaderMember
{
    const char16_t *key;
    QString ProjectHeader::*text; // none for the date
};
constexpr HeaderMember kHeaderMembers[] = {
    {u"object", &ProjectHeader::object},     {u"address", &ProjectHeader::address},
    {u"customer", &ProjectHeader::customer}, {u"contractor", &ProjectHeader::contractor},
    {u"number", &ProjectHeader::number},     {u"date", nullptr},
    {u"author", &ProjectHeader::author},
};

// A price as the file keeps it, whatever the locale: "412.50".
QString priceText(Kopecks price)
{
    return u"%1.%2"_s.arg(price / 100).arg(price % 100, 2, 10, QLatin1Char('0'));
}

std::optional<Kopecks> parsePrice(const QString &text)
{
    static const QRegularExpression form(u"^([0-9]{1,13})(?:\\.([0-9]{1,2}))?$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString cents = match.captured(2);
    cents = cents.leftJustified(2, u'0');
    const Kopecks price = match.captured(1).toLongLong() * 100 + cents.toLongLong();
    if (price > Money::Max)
        return std::nullopt;
    return price;
}

QString member(const QString &object, const QString &key)
{
    return object.isEmpty() ? u"\"%1\""_s.arg(key) : u"%1.\"%2\""_s.arg(object, key);
}

Result<> readHeader(const QJsonValue &value, ProjectHeader &header)
{
    const QString where = member({}, u"header"_s);
    QStringList keys;
    for (const HeaderMember &known : kHeaderMembers)
        keys << QString::fromUtf16(known.key);
    const Result<QJsonObject> read = JsonRead::objectWith(value, where, member, {}, keys);
    if (!read)
        return read.failure();
    const QJsonObject &object = read.value();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const HeaderMember *found = &kHeaderMembers[keys.indexOf(it.key())];
        const QString here = member(where, it.key());
        if (!it->isString())
            return refused(here, shown(*it) + u" — не текст"_s);
        const QString text = it->toString();
        if (found->text) {
            header.*(found->text) = text;
            continue;
        }
        if (text.isEmpty())
            continue;
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid() || date.toString(Qt::ISODate) != text)
            return refused(here, shown(*it) + u" — не дата ГГГГ-ММ-ДД"_s);
        header.date = date;
    }
    return {};
}

Result<> readInputs(const QJsonValue &value, InputData &inputs)
{
    const QString where = member({}, u"inputs"_s);
    QStringList keys;
    for (const char16_t *key : kInputKeys)
        keys << QString::fromUtf16(key);
    const Result<QJsonObject> read = JsonRead::objectWith(value, where, member, keys);
    if (!read)
        return read.failure();
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const Result<double> input = JsonRead::numberAt(read.value(), where, keys[i], member);
        if (!input)
            return input.failure();
        inputs.field(i) = input.value();
    }
    return {};
}

// An object keyed by the catalogue's marks: `read` gets each member with
// its row; a mark the catalogue lacks is refused by name.
Result<> forEachMark(const QJsonValue &value, const QString &where,
                     const std::function<Result<>(int row, const QString &here, const QJsonValue &)> &read)
{
    const Result<QJsonObject> members = JsonRead::object(value, where);
    if (!members)
        return members.failure();
    for (auto it = members.value().begin(); it != members.value().end(); ++it) {
        const QString here = member(where, it.key());
        const int row = Catalogue::rowOf(it.key());
        if (row < 0)
            return refused(here, u"такой марки нет в каталоге"_s);
        if (Result<> done = read(row, here, *it); !done)
            return done;
    }
    return {};
}

Result<> readPrices(const QJsonValue &value, PriceList &prices)
{
    return forEachMark(
        value, member({}, u"prices"_s),
        [&prices](int row, const QString &here, const QJsonValue &entry) -> Result<> {
            const std::optional<Kopecks> price = entry.isString() ? parsePrice(entry.toString())
                                                                  : std::nullopt;
            if (!price)
                return refused(here, shown(entry) + u" — не цена; цена — текст вида «412.50»"_s);
            prices.setPriceOfRow(row, price);
            return {};
        });
}

// A decimal the file keeps as a JSON number: the double's shortest digits,
// which are the digits written.
std::optional<Decimal> decimalOf(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return Decimal::fromAscii(
        QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString());
}

double numberOf(const Decimal &decimal) { return std::stod(decimal.ascii()); }

Result<> readVat(const QJsonValue &value, const QString &where, Vat::Setting &vat)
{
    if (value.isNull()) {
        vat.rate.reset(); // «Без НДС»
        return {};
    }
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект и не null"_s);
    const Result<QJsonObject> read = JsonRead::objectWith(value, where, member, {u"rate"_s},
                                                          {u"included"_s});
    if (!read)
        return read.failure();
    const QJsonObject &object = read.value();
    const QJsonValue rate = object.value(u"rate"_s);
    const QString rateWhere = member(where, u"rate"_s);
    if (!rate.isDouble() || rate.toDouble() != std::floor(rate.toDouble())
        || !Vat::isKnownRate(int(rate.toDouble())))
        return refused(rateWhere, shown(rate) + u" — не ставка НДС: 22, 20, 10, 7, 5 или 0"_s);
    vat.rate = int(rate.toDouble());
    const QJsonValue included = object.value(u"included"_s);
    if (!included.isUndefined()) {
        if (!included.isBool())
            return refused(member(where, u"included"_s), shown(included) + u" — не true и не false"_s);
        vat.included = included.toBool();
    }
    return {};
}

Result<> readUnits(const QJsonValue &value, const QString &where, OrderSettings &order,
                   std::array<bool, SpecTable::RowCount> &given)
{
    return forEachMark(
        value, where, [&](int row, const QString &here, const QJsonValue &entry) -> Result<> {
            const Result<QJsonObject> read = JsonRead::objectWith(entry, here, member,
                                                                  {u"unit"_s, u"pack"_s});
            if (!read)
                return read.failure();
            const QJsonValue name = read.value().value(u"unit"_s);
            if (!name.isString() || name.toString().trimmed().isEmpty())
                return refused(member(here, u"unit"_s), shown(name) + u" — не единица измерения"_s);
            const QJsonValue pack = read.value().value(u"pack"_s);
            const std::optional<Decimal> packValue = decimalOf(pack);
            if (!packValue || *packValue <= Decimal(0))
                return refused(member(here, u"pack"_s),
                               shown(pack) + u" — не кратность: число больше нуля"_s);
            order.units[std::size_t(row)] = {name.toString(), *packValue};
            given[std::size_t(row)] = true;
            return {};
        });
}

Result<> readExtras(const QJsonValue &value, const QString &where, OrderSettings &order)
{
    if (!value.isArray())
        return refused(where, shown(value) + u" — не список"_s);
    const QJsonArray array = value.toArray();
    const QStringList known = {u"name"_s, u"unit"_s, u"quantity"_s, u"price"_s};
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString here = where + u"[%1]"_s.arg(i);
        const Result<QJsonObject> read = JsonRead::objectWith(array[i], here, member, {}, known);
        if (!read)
            return read.failure();
        const QJsonObject &object = read.value();
        ExtraLine line;
        for (const auto &[key, text] : {std::pair{u"name"_s, &line.name}, {u"unit"_s, &line.unit}}) {
            const QJsonValue field = object.value(key);
            if (field.isUndefined())
                continue;
            if (!field.isString())
                return refused(member(here, key), shown(field) + u" — не текст"_s);
            *text = field.toString();
        }
        const QJsonValue quantity = object.value(u"quantity"_s);
        if (!quantity.isUndefined() && !quantity.isNull()) {
            line.quantity = decimalOf(quantity);
            if (!line.quantity || line.quantity->isNegative())
                return refused(member(here, u"quantity"_s),
                               shown(quantity) + u" — не количество: число не меньше нуля"_s);
        }
        const QJsonValue price = object.value(u"price"_s);
        if (!price.isUndefined() && !price.isNull()) {
            line.price = price.isString() ? parsePrice(price.toString()) : std::nullopt;
            if (!line.price)
                return refused(member(here, u"price"_s),
                               shown(price) + u" — не цена; цена — текст вида «412.50»"_s);
        }
        order.extras.append(line);
    }
    return {};
}

Result<> readOrder(const QJsonValue &value, OrderSettings &order,
                   std::array<bool, SpecTable::RowCount> &given)
{
    const QString where = member({}, u"order"_s);
    const Result<QJsonObject> members = JsonRead::object(value, where);
    if (!members)
        return members.failure();
    const QJsonObject &object = members.value();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString here = member(where, it.key());
        if (it.key() == u"allowance") {
            const std::optional<Decimal> allowance = decimalOf(*it);
            const bool hundredths = allowance && allowance->scaled(2, 100 * Order::MaxAllowance);
            if (!allowance || allowance->isNegative() || !hundredths)
                return refused(
                    here, shown(*it)
                              + u" — не запас: число от 0 до 100, не более двух знаков после точки"_s);
            order.allowance = *allowance;
        } else if (it.key() == u"withoutAllowance") {
            if (!it->isArray())
                return refused(here, shown(*it) + u" — не список марок"_s);
            const QJsonArray marks = it->toArray();
            for (qsizetype i = 0; i < marks.size(); ++i) {
                const int row = marks[i].isString() ? Catalogue::rowOf(marks[i].toString()) : -1;
                if (row < 0)
                    return refused(here + u"[%1]"_s.arg(i),
                                   shown(marks[i]) + u" — такой марки нет в каталоге"_s);
                order.withAllowance[std::size_t(row)] = false;
            }
        } else if (it.key() == u"vat") {
            if (Result<> read = readVat(*it, here, order.vat); !read)
                return read;
        } else if (it.key() == u"units") {
            if (Result<> read = readUnits(*it, here, order, given); !read)
                return read;
        } else if (it.key() == u"extras") {
            if (Result<> read = readExtras(*it, here, order); !read)
                return read;
        } else {
            return refused(here, u"неизвестное поле"_s);
        }
    }
    return {};
}

QJsonObject orderObject(const ProjectContents &contents)
{
    const OrderSettings &order = contents.order;
    QJsonObject object;
    object.insert(u"allowance"_s, numberOf(order.allowance));
    QJsonArray without;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (!order.withAllowance[std::size_t(row)])
            without.append(Catalogue::rows()[std::size_t(row)].mark.toString());
    }
    object.insert(u"withoutAllowance"_s, without);
    if (order.vat.rate)
        object.insert(u"vat"_s,
                      QJsonObject{{u"rate"_s, *order.vat.rate}, {u"included"_s, order.vat.included}});
    else
        object.insert(u"vat"_s, QJsonValue::Null);
    // Every priced position's unit, defaults included, so that a later
    // change of a default never re-prices a saved project.
    QJsonObject units;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const PurchaseUnit &unit = order.units[std::size_t(row)];
        if (!contents.prices.priceOfRow(row) && unit == OrderSettings::catalogueUnitOfRow(row))
            continue;
        units.insert(Catalogue::rows()[std::size_t(row)].mark.toString(),
                     QJsonObject{{u"unit"_s, unit.unit}, {u"pack"_s, numberOf(unit.pack)}});
    }
    object.insert(u"units"_s, units);
    QJsonArray extras;
    for (const ExtraLine &line : order.extras) {
        QJsonObject extra{{u"name"_s, line.name}, {u"unit"_s, line.unit}};
        extra.insert(u"quantity"_s,
                     line.quantity ? QJsonValue(numberOf(*line.quantity)) : QJsonValue::Null);
        extra.insert(u"price"_s, line.price ? QJsonValue(priceText(*line.price)) : QJsonValue::Null);
        extras.append(extra);
    }
    object.insert(u"extras"_s, extras);
    return object;
}

// What the reader would refuse in the order: a file holding it would not
// open again, so it is not written.
std::optional<QString> unreadableOrder(const OrderSettings &order)
{
    const bool hundredths = order.allowance.scaled(2, 100 * Order::MaxAllowance).has_value();
    if (!hundredths || order.allowance.isNegative())
        return u"запас на подрезку %1 % — не число от 0 до 100 с двумя знаками после запятой, "
               u"его нельзя сохранить"_s.arg(order.allowance.text());
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const PurchaseUnit &unit = order.units[std::size_t(row)];
        const QString mark = Catalogue::rows()[std::size_t(row)].mark.toString();
        if (unit.unit.trimmed().isEmpty())
            return u"у позиции «%1» не указана единица закупки — её нельзя сохранить"_s.arg(mark);
        if (!unit.pack.ok() || !(unit.pack > Decimal(0)))
            return u"«Кратность» позиции «%1» %2 — не число больше нуля, её нельзя сохранить"_s.arg(
                mark, unit.pack.text());
    }
    for (const ExtraLine &line : order.extras) {
        if (line.quantity && (!line.quantity->ok() || line.quantity->isNegative()))
            return u"количество работы «%1» %2 — не число не меньше нуля, его нельзя сохранить"_s.arg(
                line.name, line.quantity->text());
    }
    return std::nullopt;
}

Result<> readSource(const QJsonValue &value, ProjectContents::Source &source)
{
    if (value == QJsonValue(u"inputs"_s))
        source = ProjectContents::Source::Inputs;
    else if (value == QJsonValue(u"facades"_s))
        source = ProjectContents::Source::Facades;
    else
        return refused(member({}, u"source"_s), shown(value) + u" — не «inputs» и не «facades»"_s);
    return {};
}

} // namespace

QString ProjectFile::withProjectExtension(const QString &path)
{
    return withExtension(path, Extension);
}

Result<QByteArray> ProjectFile::encode(const ProjectContents &contents)
{
    QJsonObject root;
    root.insert(u"format"_s, kFormat);
    root.insert(u"version"_s, Version);

    QJsonObject header;
    for (const HeaderMember &known : kHeaderMembers) {
        const QString text = known.text ? contents.header.*(known.text)
                             : contents.header.date.isValid()
                                 ? contents.header.date.toString(Qt::ISODate)
                                 : QString();
        if (!text.isEmpty())
            header.insert(QString::fromUtf16(known.key), text);
    }
    if (!header.isEmpty())
        root.insert(u"header"_s, header);

    QJsonObject inputs;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const double value = contents.inputs.field(i);
        if (!std::isfinite(value))
            return Failure{QString(), u"значение «%1» не конечное число — его нельзя сохранить"_s.arg(
                                          Catalogue::inputCaption(i))};
        inputs.insert(QString::fromUtf16(kInputKeys[i]), value);
    }
    root.insert(u"inputs"_s, inputs);

    QJsonObject prices;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (const std::optional<Kopecks> price = contents.prices.priceOfRow(row))
            prices.insert(Catalogue::rows()[std::size_t(row)].mark.toString(), priceText(*price));
    }
    if (!prices.isEmpty())
        root.insert(u"prices"_s, prices);
    if (const std::optional<QString> unreadable = unreadableOrder(contents.order))
        return Failure{QString(), *unreadable};
    // Left out only while nothing is priced and the order is the catalogue's.
    if (!prices.isEmpty() || !(contents.order == OrderSettings()))
        root.insert(u"order"_s, orderObject(contents));

    // The design's own path writes neither: a file of six values and prices
    // stays the one it always was.
    if (contents.source == ProjectContents::Source::Facades)
        root.insert(u"source"_s, u"facades"_s);
    if (!contents.facades.isEmpty())
        root.insert(u"facades"_s, FacadesJson::toJson(contents.facades));

    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Result<ProjectContents> ProjectFile::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Failure{QString(), u"это не файл проекта: ошибка в записи JSON около байта %1"_s.arg(
                                      error.offset + 1)};
    if (!document.isObject())
        return Failure{QString(), u"это не файл проекта: в нём не объект JSON"_s};
    const QJsonObject root = document.object();
    if (root.value(u"format"_s) != QJsonValue(kFormat))
        return Failure{QString(), u"это не файл проекта: нет поля \"format\": \"%1\""_s.arg(kFormat)};
    const QJsonValue version = root.value(u"version"_s);
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble())
        || version.toDouble() < 1)
        return refused(member({}, u"version"_s), shown(version) + u" — не номер версии"_s);
    if (version.toDouble() > Version)
        return Failure{QString(), kNewer};

    for (auto it = root.begin(); it != root.end(); ++it) {
        if (kLaterMembers.contains(it.key()))
            return Failure{QString(), kNewer + u" (поле \"%1\")"_s.arg(it.key())};
    }

    ProjectContents contents;
    std::array<bool, SpecTable::RowCount> unitGiven{};
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString &key = it.key();
        Result<> read;
        if (key == u"format" || key == u"version")
            continue;
        if (key == u"header")
            read = readHeader(*it, contents.header);
        else if (key == u"inputs")
            read = readInputs(*it, contents.inputs);
        else if (key == u"prices")
            read = readPrices(*it, contents.prices);
        else if (key == u"order")
            read = readOrder(*it, contents.order, unitGiven);
        else if (key == u"source")
            read = readSource(*it, contents.source);
        else if (key == u"facades") {
            Result<QList<Facade>> facades = FacadesJson::fromJson(*it);
            if (facades)
                contents.facades = std::move(facades).value();
            else
                read = facades.failure();
        } else
            read = refused(member({}, key), u"неизвестное поле"_s);
        if (!read)
            return read.failure();
    }
    if (!root.contains(u"inputs"_s))
        return refused(member({}, u"inputs"_s), u"нет значений"_s);
    // A price saved without its unit was a price of the table's unit.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (contents.prices.priceOfRow(row) && !unitGiven[std::size_t(row)])
            contents.order.units[std::size_t(row)] = OrderSettings::tableUnitOfRow(row);
    }
    if (contents.source == ProjectContents::Source::Facades && contents.facades.isEmpty())
        return refused(member({}, u"source"_s), u"«facades», но фасадов в файле нет"_s);
    return contents;
}

Result<ProjectContents> ProjectFile::open(const QString &path, ReadFault *fault)
{
    const Result<QByteArray> bytes = readFileAtMost(path, u" — это не файл проекта"_s, fault);
    if (!bytes)
        return bytes.failure();
    Result<ProjectContents> contents = decode(bytes.value());
    if (!contents)
        return Failure{path, contents.failure().reason};
    return contents;
}

Result<Saved> ProjectFile::save(const QString &path, const ProjectContents &contents)
{
    const Result<QByteArray> bytes = encode(contents);
    if (!bytes)
        return Failure{path, bytes.failure().reason};
    return saveBytes(path, bytes.value());
}
