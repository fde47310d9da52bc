// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/projectfile.h"


#include "io/facadesjson.h"
#include "io/filename.h"
#include "io/headerjson.h"
#include "io/jsonread.h"
#include "io/layoutjson.h"
#include "io/readfile.h"
#include "io/savefile.h"
#include "spec/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using JsonRead::refused;
using JsonRead::shown;

// encode() writes this as the "format" member and decodeMembers() compares it whole, type
// included, before it looks at the version. Changing the text makes files saved with the old one
// fail as "not a project".
const QString kFormat = u"oblinor-project"_s;
// Said in two cases: the version number is above ProjectFile::Version, or the root holds a member
// named in kLaterMembers, whose name is then added.
const QString kNewer = u"Файл создан более новой версией программы"_s;
const QString kNotAProject = u"это не файл проекта"_s;
// The order's rules as the file writes its numbers: with a full stop.
const QString kAllowanceRule = u"число от 0 до 100, не более двух знаков после точки"_s;
// Words for the refusal alone: the check itself is Order::isPack(), so a change of the limits
// there has to be repeated here by hand. The same holds for kQuantityRule and Order::isQuantity().
const QString kPackRule = u"число больше нуля, не более шести знаков после точки, не больше 1000000"_s;
const QString kQuantityRule = u"число не меньше нуля, не более шести знаков после точки, не больше 1000000"_s;

// Position i is the key of InputData::field(i), and encode(), readInputs() and userName() all
// index by it. Swapping two names silently swaps two values in files already saved. A field added
// to InputData without a name here still compiles and leaves a null pointer at the end.
constexpr const char16_t *kInputKeys[InputData::FieldCount] = {
    u"FacadeArea",   u"InsulationThickness", u"CornerCount",
    u"FinishHeight", u"WindowPerimeter",     u"PanelLength",
};

// What version 1 holds that this build does not read yet: a file with them
// was made by a later build, and reading it would drop what they hold.
const QStringList kLaterMembers = {};

// Ties a key in the file to the place of its value in ProjectHeader, so that reading and writing
// go over one table and cannot drift apart.
struct HeaderMember
{
    const char16_t *key;
    QString ProjectHeader::*text; // none for the date
};
// The order matters twice. readHeader() turns a key's place in its list into an index here, and
// userName() takes the caption at the same index of ProjectHeader::fields(). A null `text` means
// "this is the date" to both readHeader() and encode(), so no other member can have it.
constexpr HeaderMember kHeaderMembers[] = {
    {u"object", &ProjectHeader::object},     {u"address", &ProjectHeader::address},
    {u"customer", &ProjectHeader::customer}, {u"contractor", &ProjectHeader::contractor},
    {u"number", &ProjectHeader::number},     {u"date", nullptr},
    {u"author", &ProjectHeader::author},
};

// Reads a price in whole kopecks without passing through a double: "412.50" gives 41250, and "412"
// gives 41200. A sign, a comma, spaces inside or a third digit after the stop give nothing, as
// does a sum above Money::Max.
std::optional<Kopecks> parsePrice(const QString &text)
{
    // Thirteen digits of roubles at most keep the sum below within 64 bits: 9999999999999 * 100 +
    // 99 is under 10^15, so the comparison with Money::Max sees a true value and not an overflowed
    // one.
    static const QRegularExpression form(u"^([0-9]{1,13})(?:\\.([0-9]{1,2}))?$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString cents = match.captured(2);
    // Pads on the right, as the digits are a fraction: "5" becomes "50", so "412.5" is 41250 and
    // not 41205. With no fraction at all the empty capture becomes "00".
    cents = cents.leftJustified(2, u'0');
    const Kopecks price = match.captured(1).toLongLong() * 100 + cents.toLongLong();
    if (price > Money::Max)
        return std::nullopt;
    return price;
}

// Builds the path a refusal starts with: member({}, "order") is "order" in quotes, and with "vat"
// added it is "order"."vat". The patterns in userName() and readable() match this very form, so a
// change here needs one there. Both parts go in by a single arg() call, so a "%1" inside a key
// from the file is not itself replaced.
QString member(const QString &object, const QString &key)
{
    return object.isEmpty() ? u"\"%1\""_s.arg(key) : u"%1.\"%2\""_s.arg(object, key);
}

// Fills `header` from two groups of members: those of kHeaderMembers, handled here, and those that
// HeaderJson reads by itself. None has to be present; what is missing keeps the value `header`
// came with.
Result<> readHeader(const QJsonValue &value, ProjectHeader &header)
{
    const QString where = member({}, u"header"_s);
    QStringList keys;
    for (const HeaderMember &known : kHeaderMembers)
        keys << QString::fromUtf16(known.key);
    // The list of what must be there is empty; the other one joins both groups. The lookup further
    // down counts on no other name getting past this call.
    const Result<QJsonObject> read = JsonRead::objectWith(value, where, member, {},
                                                          keys + HeaderJson::keys());
    if (!read)
        return read.failure();
    const QJsonObject &object = read.value();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Has to come before the lookup: `keys` holds the names of kHeaderMembers alone, so for
        // one of these indexOf() would give -1 and index the table before its start.
        if (HeaderJson::keys().contains(it.key())) {
            if (Result<> done = HeaderJson::read(it.key(), *it, where, member, header); !done)
                return done;
            continue;
        }
        const HeaderMember *found = &kHeaderMembers[keys.indexOf(it.key())];
        const QString here = member(where, it.key());
        if (!it->isString())
            return refused(here, shown(*it) + u" — не текст"_s);
        const QString text = it->toString();
        if (found->text) {
            header.*(found->text) = text;
            continue;
        }
        // An empty text is no date rather than a bad one, and the header's date is left unset.
        if (text.isEmpty())
            continue;
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // Qt's ISO reader also takes the date out of longer texts such as "2024-05-01T10:00".
        // Writing the date back and comparing lets through just the form encode() writes,
        // "2024-05-01".
        if (!date.isValid() || date.toString(Qt::ISODate) != text)
            return refused(here, shown(*it) + u" — не дата ГГГГ-ММ-ДД"_s);
        header.date = date;
    }
    return {};
}

// Goes by the field's index and not by the file's order, so each value lands in the field its key
// stands for in kInputKeys. The first value that is missing or not a number ends the reading.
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
// its row; a mark the catalogue lacks is refused by name. With `house`, the
// house's own positions too, as rows after the sixteen.
Result<> forEachMark(const QJsonValue &value, const QString &where,
                     const std::function<Result<>(int row, const QString &here, const QJsonValue &)> &read,
                     bool house = false)
{
    // Settles first that the value is an object at all; the marks themselves are checked one by
    // one below, since which are allowed depends on `house`.
    const Result<QJsonObject> members = JsonRead::object(value, where);
    if (!members)
        return members.failure();
    for (auto it = members.value().begin(); it != members.value().end(); ++it) {
        const QString here = member(where, it.key());
        int row = Catalogue::rowOf(it.key());
        // House rows are numbered on from the table's: house row 0 arrives at `read` as
        // SpecTable::RowCount, row 1 as one more. Without `house` the mark stays at -1 and is
        // refused, which lets a caller with arrays of RowCount elements index them by `row`
        // unchecked.
        if (const int houseRow = Catalogue::houseRowOf(it.key()); house && row < 0 && houseRow >= 0)
            row = SpecTable::RowCount + houseRow;
        if (row < 0)
            return refused(here, u"такой марки нет в каталоге"_s);
        // Stops at the first refusal. Members read before it have already been stored by `read`,
        // so a caller must drop its target on failure, as decodeMembers() does with the whole
        // contents.
        if (Result<> done = read(row, here, *it); !done)
            return done;
    }
    return {};
}

// Asks forEachMark() for the house's positions too, so its rows run past the table and have to be
// split again when stored.
Result<> readPrices(const QJsonValue &value, PriceList &prices)
{
    return forEachMark(
        value, member({}, u"prices"_s),
        [&prices](int row, const QString &here, const QJsonValue &entry) -> Result<> {
            // A price counts only as text: the JSON number 412.5 is refused just like a malformed
            // string, and kopecks never go through a binary fraction.
            const std::optional<Kopecks> price = entry.isString() ? parsePrice(entry.toString())
                                                                  : std::nullopt;
            if (!price)
                return refused(here, shown(entry) + u" — не цена; цена — текст вида «412.50»"_s);
            // Undoes the numbering of forEachMark(): RowCount + 2 is house row 2, while anything
            // below RowCount is the table's own row.
            if (row >= SpecTable::RowCount)
                prices.setPriceOfHouseRow(row - SpecTable::RowCount, price);
            else
                prices.setPriceOfRow(row, price);
            return {};
        },
        true);
}

// A decimal the file keeps as a JSON number: the double's shortest digits,
// which are the digits written. Numbers past what the order takes are
// refused before anything is converted.
std::optional<Decimal> decimalOf(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return Decimal::fromAscii(
        QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString());
}

// The double whose shortest digits are the decimal's: within the order's
// rules a decimal has at most 13 significant digits, which a double holds.
// std::from_chars, unlike the C library's readers, never follows a locale.
double numberOf(const Decimal &decimal)
{
    // from_chars takes a pair of pointers and leaves its target alone when it finds no number,
    // hence the 0 to start from. Packs and quantities that are not ok() are turned away by
    // unreadableOrder() before orderObject() gets here.
    const std::string ascii = decimal.ascii();
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return value;
}

// Three forms are told apart: null is no VAT, an object gives the rate and perhaps "included", and
// anything else is refused. A missing "included" leaves the flag as `vat` came with it.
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
    // In range before it is converted: a double past an int's is no int.
    const double percent = rate.toDouble();
    // The order of the tests matters: isDouble() first, since a text would pass for 0; then the
    // range; then wholeness, which refuses 20.5; and the known rates last, when the cast to int is
    // exact. Written as a negated range, the test would refuse a NaN as well.
    if (!rate.isDouble() || !(percent >= 0 && percent <= 100) || percent != std::floor(percent)
        || !Vat::isKnownRate(int(percent)))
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

// Besides storing units, sets `given` for the rows the file names. decodeMembers() needs that to
// tell a unit that was written from a default that merely stands there. House positions are not
// accepted here, so `row` fits both arrays.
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
            // Trimming is for the test alone: a name of spaces is refused, but any other is stored
            // below exactly as written, so that it compares equal to what was saved.
            if (!name.isString() || name.toString().trimmed().isEmpty())
                return refused(member(here, u"unit"_s), shown(name) + u" — не единица измерения"_s);
            const QJsonValue pack = read.value().value(u"pack"_s);
            const std::optional<Decimal> packValue = decimalOf(pack);
            if (!packValue || !Order::isPack(*packValue))
                return refused(member(here, u"pack"_s),
                               shown(pack) + u" — не кратность: "_s + kPackRule);
            // The unit and its pack are set together, after both have passed, so a row never holds
            // the name from the file beside the default pack.
            order.units[std::size_t(row)] = {name.toString(), *packValue};
            given[std::size_t(row)] = true;
            return {};
        });
}

// Appends one ExtraLine per element in the file's order. All four members may be missing, as a
// half-filled line is saved too: a name or unit then stays as ExtraLine has it, a quantity or
// price stays unset.
Result<> readExtras(const QJsonValue &value, const QString &where, OrderSettings &order)
{
    if (!value.isArray())
        return refused(where, shown(value) + u" — не список"_s);
    const QJsonArray array = value.toArray();
    const QStringList known = {u"name"_s, u"unit"_s, u"quantity"_s, u"price"_s};
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Counted from 0, as the path in the file has it. userName() adds 1 when it turns
        // "order"."extras"[0] into the first line for the user.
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
        // Missing and null mean the same, no quantity; orderObject() writes the null. Zero is a
        // different thing: it is a quantity, and is kept as one.
        if (!quantity.isUndefined() && !quantity.isNull()) {
            line.quantity = decimalOf(quantity);
            if (!line.quantity || !Order::isQuantity(*line.quantity))
                return refused(member(here, u"quantity"_s),
                               shown(quantity) + u" — не количество: "_s + kQuantityRule);
        }
        const QJsonValue price = object.value(u"price"_s);
        if (!price.isUndefined() && !price.isNull()) {
            // parsePrice() gives nothing for a bad text, and a value of another type gives nothing
            // too, so one test afterwards refuses both.
            line.price = price.isString() ? parsePrice(price.toString()) : std::nullopt;
            if (!line.price)
                return refused(member(here, u"price"_s),
                               shown(price) + u" — не цена; цена — текст вида «412.50»"_s);
        }
        order.extras.append(line);
    }
    return {};
}

// Each member is read independently of the others, so their order in the file does not matter, and
// one that is absent keeps the default in `order`. `given` is passed on to readUnits() for
// decodeMembers() to use later.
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
            if (!allowance || !Order::isAllowance(*allowance))
                return refused(here, shown(*it) + u" — не запас: "_s + kAllowanceRule);
            order.allowance = *allowance;
        } else if (it.key() == u"withoutAllowance") {
            if (!it->isArray())
                return refused(here, shown(*it) + u" — не список марок"_s);
            const QJsonArray marks = it->toArray();
            for (qsizetype i = 0; i < marks.size(); ++i) {
                // An element that is not text gets -1, the same answer as an unknown mark, and is
                // refused by its index in the list.
                const int row = marks[i].isString() ? Catalogue::rowOf(marks[i].toString()) : -1;
                if (row < 0)
                    return refused(here + u"[%1]"_s.arg(i),
                                   shown(marks[i]) + u" — такой марки нет в каталоге"_s);
                // The list can only switch the allowance off, and a mark listed twice does no more
                // than one listed once. Rows that are not listed stay as they were.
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
        } else if (it.key() == u"panelsBy") {
            // Compared as JSON values, so type and spelling must both agree: "Area" or a number is
            // refused.
            if (*it == QJsonValue(u"area"_s))
                order.panelsBy = OrderSettings::PanelsBy::Area;
            else if (*it == QJsonValue(u"layout"_s))
                order.panelsBy = OrderSettings::PanelsBy::Layout;
            else
                return refused(here, shown(*it) + u" — не «area» и не «layout»"_s);
        } else {
            // Refused rather than skipped: the next save writes just the members known here, and
            // would drop this one without a word.
            return refused(here, u"неизвестное поле"_s);
        }
    }
    return {};
}

// Builds the member that readOrder() takes apart. It checks nothing itself, so encode() calls
// unreadableOrder() first. It needs the prices as well as the order, since they decide which units
// are written.
QJsonObject orderObject(const ProjectContents &contents)
{
    const OrderSettings &order = contents.order;
    QJsonObject object;
    object.insert(u"allowance"_s, numberOf(order.allowance));
    QJsonArray without;
    // Names just the exceptions, and in the table's order, so equal orders give equal files.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (!order.withAllowance[std::size_t(row)])
            without.append(Catalogue::rows()[std::size_t(row)].mark.toString());
    }
    object.insert(u"withoutAllowance"_s, without);
    // By the area unless told: a file of the area's order stays as it was.
    if (order.panelsBy == OrderSettings::PanelsBy::Layout)
        object.insert(u"panelsBy"_s, u"layout"_s);
    // "vat" is written in either case: null says outright that there is no VAT, which a missing
    // member would leave to the default.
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
        // A row is left out only when it has no price and its unit is the catalogue's default. A
        // priced row must be written even with the default unit: decodeMembers() gives a priced
        // row without one the table's unit, which may differ, and the price would then be per
        // another unit.
        if (!contents.prices.priceOfRow(row) && unit == OrderSettings::catalogueUnitOfRow(row))
            continue;
        units.insert(Catalogue::rows()[std::size_t(row)].mark.toString(),
                     QJsonObject{{u"unit"_s, unit.unit}, {u"pack"_s, numberOf(unit.pack)}});
    }
    object.insert(u"units"_s, units);
    QJsonArray extras;
    for (const ExtraLine &line : order.extras) {
        QJsonObject extra{{u"name"_s, line.name}, {u"unit"_s, line.unit}};
        // An unset quantity or price is written as null, not left out, so each line has the same
        // four members. The quantity is a JSON number, while the price is text, as parsePrice()
        // demands.
        extra.insert(u"quantity"_s,
                     line.quantity ? QJsonValue(numberOf(*line.quantity)) : QJsonValue::Null);
        extra.insert(u"price"_s,
                     line.price ? QJsonValue(Money::asciiText(*line.price)) : QJsonValue::Null);
        extras.append(extra);
    }
    object.insert(u"extras"_s, extras);
    return object;
}

// What the reader would refuse in the order: a file holding it would not
// open again, so it is not written.
std::optional<QString> unreadableOrder(const OrderSettings &order, const NumberFormat &format)
{
    // Asks for the allowance in whole hundredths, with the upper limit scaled the same way: 7.25
    // is 725, while 7.255 has no such form. The sign is tested apart from this.
    const bool hundredths = order.allowance.scaled(2, 100 * Order::MaxAllowance).has_value();
    if (!hundredths || order.allowance.isNegative())
        return u"запас на подрезку %1 % — не число от 0 до 100 с двумя знаками после запятой, "
               u"его нельзя сохранить"_s.arg(order.allowance.text(format));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const PurchaseUnit &unit = order.units[std::size_t(row)];
        const QString mark = Catalogue::rows()[std::size_t(row)].mark.toString();
        if (unit.unit.trimmed().isEmpty())
            return u"у позиции «%1» не указана единица закупки — её нельзя сохранить"_s.arg(mark);
        // ok() is asked first, so that the comparison with zero is made on a proper number. Zero
        // itself is refused here, though not for a quantity below.
        if (!unit.pack.ok() || !(unit.pack > Decimal(0)))
            return u"«Кратность» позиции «%1» %2 — не число больше нуля, её нельзя сохранить"_s.arg(
                mark, unit.pack.text(format));
    }
    for (const ExtraLine &line : order.extras) {
        // A line without a quantity passes, as it is saved as null.
        if (line.quantity && (!line.quantity->ok() || line.quantity->isNegative()))
            return u"количество работы «%1» %2 — не число не меньше нуля, его нельзя сохранить"_s.arg(
                line.name, line.quantity->text(format));
    }
    return std::nullopt;
}

// encode() writes "source" just for the facades, so «inputs» is a spelling this accepts without
// the program's own files needing it. Whether there are any facades is checked in decodeMembers(),
// once the whole file is read.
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

// What a member is called where the user types it, for the refusal of the
// member at `path`; empty where the user has no name for it (a member the
// program does not know, the facades, which name themselves).
QString userName(const QString &path)
{
    // One rule: the pattern a whole path must match, and how to make the name from what the
    // pattern captured.
    struct Named
    {
        QRegularExpression path;
        std::function<QString(const QRegularExpressionMatch &)> name;
    };
    // Anchored at both ends, so the rule for "order" does not also take "order"."vat" and hide the
    // more exact name.
    const auto exactly = [](const QString &pattern) {
        return QRegularExpression(u"^"_s + pattern + u"$"_s);
    };
    // The text is captured by value: the function returned is kept in the static list below, long
    // after the argument is gone.
    const auto fixed = [](const QString &name) {
        return [name](const QRegularExpressionMatch &) { return name; };
    };
    // The path counts from 0 and the user from 1: "order"."extras"[2] is «строка 3».
    const auto line = [](const QRegularExpressionMatch &match) {
        return u"Работы и услуги, строка %1"_s.arg(match.captured(1).toLongLong() + 1);
    };
    // Searched from the top, and the first match wins. The header's four special rules must
    // therefore stay above the general "header"."(\w+)", which would match a plain "validUntil" as
    // well, find no such key in kHeaderMembers and return no name. The list is static, so the
    // patterns are set up once, on the first call.
    static const QList<Named> names = {
        {exactly(uR"p("inputs"\."(\w+)")p"_s),
         [](const QRegularExpressionMatch &match) {
             for (int i = 0; i < InputData::FieldCount; ++i) {
                 if (match.captured(1) == QStringView(kInputKeys[i]))
                     return Catalogue::inputCaption(i);
             }
             return QString();
         }},
        {exactly(uR"p("header"\."contractorDetails"(?:\."\w+")?)p"_s),
         fixed(u"Реквизиты исполнителя"_s)},
        {exactly(uR"p("header"\."customerDetails"(?:\."\w+")?)p"_s), fixed(u"Реквизиты заказчика"_s)},
        {exactly(uR"p("header"\."validUntil")p"_s), fixed(u"Смета действительна до"_s)},
        {exactly(uR"p("header"\."terms")p"_s), fixed(u"Условия оплаты"_s)},
        {exactly(uR"p("header"\."(\w+)")p"_s),
         [](const QRegularExpressionMatch &match) {
             // Captions come from the header's own list of fields. Each text is set to "-" and the
             // date to a valid one, so that no field is missing for being empty and index i means
             // the same here as in kHeaderMembers. The values themselves are never shown. value(i)
             // gives an empty caption instead of failing when the list is shorter.
             ProjectHeader all;
             all.object = all.address = all.customer = all.contractor = all.number = all.author = u"-"_s;
             all.date = QDate(2000, 1, 1);
             const QList<ProjectHeader::Field> fields = all.fields();
             for (qsizetype i = 0; i < qsizetype(std::size(kHeaderMembers)); ++i) {
                 if (match.captured(1) == QStringView(kHeaderMembers[i].key))
                     return fields.value(i).caption;
             }
             return QString();
         }},
        {exactly(uR"p("prices"\."([^"]+)")p"_s),
         [](const QRegularExpressionMatch &match) { return u"Цена «%1»"_s.arg(match.captured(1)); }},
        {exactly(uR"p("order"\."allowance")p"_s), fixed(u"Запас на подрезку"_s)},
        {exactly(uR"p("order"\."withoutAllowance"\[(\d+)\])p"_s),
         [](const QRegularExpressionMatch &match) {
             return u"Без запаса, марка %1"_s.arg(match.captured(1).toLongLong() + 1);
         }},
        {exactly(uR"p("order"\."vat"\."rate")p"_s), fixed(u"Ставка НДС"_s)},
        {exactly(uR"p("order"\."vat"\."included")p"_s), fixed(u"НДС в цене"_s)},
        {exactly(uR"p("order"\."vat")p"_s), fixed(u"НДС"_s)},
        {exactly(uR"p("order"\."units"\."([^"]+)"\."unit")p"_s),
         [](const QRegularExpressionMatch &match) {
             return u"%1 «%2»"_s.arg(Order::unitHeader(), match.captured(1));
         }},
        {exactly(uR"p("order"\."units"\."([^"]+)"\."pack")p"_s),
         [](const QRegularExpressionMatch &match) {
             return u"%1 «%2»"_s.arg(Order::packHeader(), match.captured(1));
         }},
        {exactly(uR"p("order"\."extras"\[(\d+)\]\."name")p"_s),
         [line](const QRegularExpressionMatch &match) { return line(match) + u", наименование"_s; }},
        {exactly(uR"p("order"\."extras"\[(\d+)\]\."unit")p"_s),
         [line](const QRegularExpressionMatch &match) { return line(match) + u", ед. изм."_s; }},
        {exactly(uR"p("order"\."extras"\[(\d+)\]\."quantity")p"_s),
         [line](const QRegularExpressionMatch &match) { return line(match) + u", количество"_s; }},
        {exactly(uR"p("order"\."extras"\[(\d+)\]\."price")p"_s),
         [line](const QRegularExpressionMatch &match) { return line(match) + u", цена"_s; }},
        {exactly(uR"p("order"\."extras"\[(\d+)\])p"_s), line},
        {exactly(uR"p("order"\."extras")p"_s), fixed(u"Работы и услуги"_s)},
        {exactly(uR"p("order"\."units")p"_s), fixed(u"Единицы закупки"_s)},
        {exactly(uR"p("order"\."withoutAllowance")p"_s), fixed(u"Без запаса"_s)},
        {exactly(uR"p("order"\."panelsBy")p"_s), fixed(u"Панели в заказе"_s)},
        {exactly(uR"p("layout"\."shortestPiece")p"_s), fixed(u"Наименьший годный кусок"_s)},
        {exactly(uR"p("order")p"_s), fixed(u"Заказ"_s)},
        {exactly(uR"p("inputs")p"_s), fixed(u"Исходные данные"_s)},
        {exactly(uR"p("prices")p"_s), fixed(u"Цены"_s)},
        {exactly(uR"p("header")p"_s), fixed(u"Шапка сметы"_s)},
        {exactly(uR"p("source")p"_s), fixed(u"Расчёт по"_s)},
        {exactly(uR"p("version")p"_s), fixed(u"Версия файла"_s)},
    };
    for (const Named &named : names) {
        const QRegularExpressionMatch match = named.path.match(path);
        if (match.hasMatch())
            return named.name(match);
    }
    // Empty tells readable() to leave the refusal as it is, with the bare path.
    return QString();
}

// A refusal of a member, «<path>: <what>», as the user reads it first: its
// name, what it holds and why, then the path in the file to find it by.
Failure readable(const Failure &failure)
{
    // Takes the leading run of quoted names, dots and [n] up to the first ": " after it. From
    // «"order"."allowance": 150 — …» it captures "order"."allowance", and the rest stays as the
    // explanation. A reason that does not begin with a path, such as "not a project", does not
    // match and is passed on unchanged.
    static const QRegularExpression pathFirst(uR"p(^((?:"[^"]*"(?:\.|\[\d+\])*)+(?:\[\d+\])*): )p"_s);
    const QRegularExpressionMatch match = pathFirst.match(failure.reason);
    if (!match.hasMatch())
        return failure;
    const QString path = match.captured(1);
    const QString name = userName(path);
    if (name.isEmpty())
        return failure;
    // The example above becomes «Запас на подрезку: 150 — … ("order"."allowance")». The three
    // parts go in by one arg() call, so a "%1" in a value quoted from the file is not taken for a
    // place to fill.
    return Failure{failure.path,
                   u"%1: %2 (%3)"_s.arg(name, failure.reason.mid(match.capturedLength(0)), path)};
}

} // namespace

QString ProjectFile::withProjectExtension(const QString &path)
{
    return withExtension(path, Extension);
}

namespace {} // namespace

// Checks, builds and then reads back its own result, so bytes come out only for a project that
// decode() returns equal to `contents`. Failures carry an empty path, as no file is involved yet;
// save() adds it. `format` serves the messages and the reading back, not the numbers in the file.
Result<QByteArray> ProjectFile::encode(const ProjectContents &contents, const NumberFormat &format)
{
    // What breaks the order's rules could not be written back as it is, or read again.
    if (const QString broken = Order::brokenRule(contents.order, format); !broken.isEmpty())
        return Failure{QString(), broken + u"; такой проект нельзя сохранить"_s};
    QJsonObject root;
    root.insert(u"format"_s, kFormat);
    root.insert(u"version"_s, Version);

    QJsonObject header;
    for (const HeaderMember &known : kHeaderMembers) {
        // The date is the entry without a `text`. An invalid date becomes an empty text, and empty
        // texts are left out, which reads back as the same unset field.
        const QString text = known.text ? contents.header.*(known.text)
                             : contents.header.date.isValid()
                                 ? contents.header.date.toString(Qt::ISODate)
                                 : QString();
        if (!text.isEmpty())
            header.insert(QString::fromUtf16(known.key), text);
    }
    // Adds its members to the same object, so it must run before the test for an empty header;
    // otherwise a header with nothing but these would be lost.
    HeaderJson::write(contents.header, header);
    if (!header.isEmpty())
        root.insert(u"header"_s, header);

    QJsonObject inputs;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const double value = contents.inputs.field(i);
        // JSON has no infinity or NaN, and Qt would write null in their place, which is no number
        // to readInputs(). Refusing here lets the message name the value.
        if (!std::isfinite(value))
            return Failure{QString(), u"значение «%1» не конечное число — его нельзя сохранить"_s.arg(
                                          Catalogue::inputCaption(i))};
        inputs.insert(QString::fromUtf16(kInputKeys[i]), value);
    }
    // Written whatever the source of the calculation: decodeMembers() refuses a file without it.
    root.insert(u"inputs"_s, inputs);

    QJsonObject prices;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (const std::optional<Kopecks> price = contents.prices.priceOfRow(row))
            prices.insert(Catalogue::rows()[std::size_t(row)].mark.toString(),
                          Money::asciiText(*price));
    }
    // House positions share one object with the table's, told apart by their marks alone;
    // forEachMark() sorts them out again on reading.
    for (int row = 0; row < Catalogue::HouseRowCount; ++row) {
        if (const std::optional<Kopecks> price = contents.prices.priceOfHouseRow(row))
            prices.insert(Catalogue::houseRows()[std::size_t(row)].mark.toString(),
                          Money::asciiText(*price));
    }
    if (!prices.isEmpty())
        root.insert(u"prices"_s, prices);
    // Must come before orderObject(), which turns the decimals into doubles without checking them.
    if (const std::optional<QString> unreadable = unreadableOrder(contents.order, format))
        return Failure{QString(), *unreadable};
    // Left out only while nothing is priced and the order is the catalogue's.
    if (!prices.isEmpty() || !(contents.order == OrderSettings()))
        root.insert(u"order"_s, orderObject(contents));

    // The six-input calculation's path writes neither: a file of six values and prices
    // stays the one it always was.
    if (contents.source == ProjectContents::Source::Facades)
        root.insert(u"source"_s, u"facades"_s);
    // Does not depend on the source: facades entered while the calculation goes by the six inputs
    // are kept in the file too.
    if (!contents.facades.isEmpty())
        root.insert(u"facades"_s, FacadesJson::toJson(contents.facades));
    if (contents.shortestPiece != PanelLayout::DefaultShortestPiece)
        root.insert(u"layout"_s, LayoutJson::settingsToJson(contents.shortestPiece));

    // Compact: an indented file is three times the size, and would pass the
    // read limit long before a compact one.
    QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Needs a check of its own: the reading back below works on bytes in memory and does not pass
    // through readFileAtMost(), as open() does.
    if (bytes.size() > MaxReadSize)
        return Failure{QString(), u"проект занял бы %1 байт, а открыть можно файл не больше %2 байт: "
                                  u"такой проект нельзя сохранить"_s.arg(bytes.size())
                                      .arg(MaxReadSize)};
    // Whatever is saved must open again as it was: a file the reader refuses
    // is refused here, while the old one is still in place.
    const Result<ProjectContents> back = decode(bytes, format);
    if (!back)
        return Failure{QString(),
                       u"сохранённый проект не открылся бы (%1): такой проект нельзя сохранить"_s.arg(
                           back.failure().reason)};
    // Reading without an error is not enough: a value that is accepted but comes back changed or
    // missing is caught here. A field added to ProjectContents and its comparison, but not to the
    // file, makes projects that use it fail to save at this point.
    if (!(back.value() == contents))
        return Failure{QString(), u"сохранённый проект открылся бы не таким, как он есть: "
                                  u"такой проект нельзя сохранить"_s};
    return bytes;
}

namespace {

// Declared ahead because decode() uses it and stands before its body.
Result<ProjectContents> decodeMembers(const QByteArray &bytes, const NumberFormat &format,
                                      QStringList *notices);

} // namespace

// The one place where a refusal gets the user's name for its member, so open() and the reading
// back in encode() both have it. `notices` may be null.
Result<ProjectContents> ProjectFile::decode(const QByteArray &bytes, const NumberFormat &format,
                                            QStringList *notices)
{
    Result<ProjectContents> read = decodeMembers(bytes, format, notices);
    if (!read)
        return readable(read.failure());
    return read;
}

namespace {

// Goes from the general to the particular: is it JSON, is it a project, is its version known, then
// each member, and last the rules that involve two members. The contents are returned only when
// all of it has passed, so half-read ones never reach the caller.
Result<ProjectContents> decodeMembers(const QByteArray &bytes, const NumberFormat &format,
                                      QStringList *notices)
{
    const Result<QJsonDocument> parsed = JsonRead::strictDocument(bytes, kNotAProject);
    if (!parsed)
        return parsed.failure();
    const QJsonDocument &document = parsed.value();
    if (!document.isObject())
        return Failure{QString(), u"это не файл проекта: в нём не объект JSON"_s};
    const QJsonObject root = document.object();
    // Asked before the version, so that some other program's JSON is called "not a project"
    // instead of being blamed for a missing version number.
    if (root.value(u"format"_s) != QJsonValue(kFormat))
        return Failure{QString(), u"это не файл проекта: нет поля \"format\": \"%1\""_s.arg(kFormat)};
    const QJsonValue version = root.value(u"version"_s);
    const QString versionWhere = member({}, u"version"_s);
    if (version.isUndefined())
        return refused(versionWhere, u"нет номера версии"_s);
    // Whole and from 1 up: 1.5, 0 and "1" are all refused as no version number, before the
    // comparison with the newest one known.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble())
        || version.toDouble() < 1)
        return refused(versionWhere, shown(version) + u" — не номер версии: целое число от 1"_s);
    // Stops before any member is read: a newer file may hold members unknown here, and
    // «неизвестное поле» would hide the real reason.
    if (version.toDouble() > ProjectFile::Version)
        return Failure{QString(), kNewer};
    // A pass of its own, ahead of the reading, so that such a member is reported as a newer file
    // even when another member would be refused first.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (kLaterMembers.contains(it.key()))
            return Failure{QString(), kNewer + u" (поле \"%1\")"_s.arg(it.key())};
    }

    ProjectContents contents;
    QStringList told; // only once the whole file is read
    // Set by readUnits() and used after the loop; it starts all false, so a file without "order"
    // counts as giving no units.
    std::array<bool, SpecTable::RowCount> unitGiven{};
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString &key = it.key();
        // The branches for "layout" and "facades" set this on failure alone, so the value it
        // starts with has to count as success.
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
        else if (key == u"layout") {
            const Result<double> shortest = LayoutJson::settingsFromJson(*it);
            if (shortest)
                contents.shortestPiece = shortest.value();
            else
                read = shortest.failure();
        } else if (key == u"facades") {
            // Remarks are gathered in `told` and not in `notices`, since a later member may still
            // be refused.
            Result<QList<Facade>> facades = FacadesJson::fromJson(*it, format, &told);
            if (facades)
                contents.facades = std::move(facades).value();
            else
                read = facades.failure();
        } else
            read = refused(member({}, key), u"неизвестное поле"_s);
        if (!read)
            return read.failure();
    }
    // Required even when the calculation goes by facades, which matches encode() writing it each
    // time.
    if (!root.contains(u"inputs"_s))
        return refused(member({}, u"inputs"_s), u"нет значений"_s);
    // A price saved without its unit was a price of the table's unit.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Has to wait for the end of the loop, as prices and units come from different members. A
        // row with both keeps its unit from the file, and a row without a price keeps the default
        // of OrderSettings.
        if (contents.prices.priceOfRow(row) && !unitGiven[std::size_t(row)])
            contents.order.units[std::size_t(row)] = OrderSettings::tableUnitOfRow(row);
    }
    // Also left until both members have been seen, whichever came first. A "facades" member
    // holding an empty list is refused the same way as a missing one.
    if (contents.source == ProjectContents::Source::Facades && contents.facades.isEmpty())
        return refused(member({}, u"source"_s), u"«facades», но фасадов в файле нет"_s);
    // Added to what the list already holds, so a caller can gather remarks from several calls.
    if (notices)
        *notices << told;
    return contents;
}

} // namespace

// `fault` goes to the reading of the file alone, so a file that was read but refused for what it
// holds does not set it. The caller can thus tell a disk trouble from a bad project.
Result<ProjectContents> ProjectFile::open(const QString &path, const NumberFormat &format,
                                          ReadFault *fault, QStringList *notices)
{
    const Result<QByteArray> bytes = readFileAtMost(path, u" — это не файл проекта"_s, fault);
    if (!bytes)
        return bytes.failure();
    Result<ProjectContents> contents = decode(bytes.value(), format, notices);
    // decode() knows no file, so the path is put in here; a failure of the read itself is returned
    // above as it came.
    if (!contents)
        return Failure{path, contents.failure().reason};
    return contents;
}

// Nothing is done with `path` until encode() has succeeded, so a project that cannot be saved
// leaves the file already there as it was.
Result<Saved> ProjectFile::save(const QString &path, const ProjectContents &contents,
                                const NumberFormat &format)
{
    const Result<QByteArray> bytes = encode(contents, format);
    if (!bytes)
        return Failure{path, bytes.failure().reason};
    return saveBytes(path, bytes.value());
}
