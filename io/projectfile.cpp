// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/projectfile.h"

#include "io/facadesjson.h"
#include "io/filename.h"
#include "io/readfile.h"
#include "io/savefile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kFormat = u"oblinor-project"_s;
const QString kNewer = u"Файл создан более новой версией программы"_s;

constexpr const char16_t *kInputKeys[InputData::FieldCount] = {
    u"FacadeArea",   u"InsulationThickness", u"CornerCount",
    u"FinishHeight", u"WindowPerimeter",     u"PanelLength",
};

// What version 1 holds that this build does not read yet: a file with them
// was made by a later build, and reading it would drop what they hold.
const QStringList kLaterMembers = {u"order"_s};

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

Failure refused(const QString &where, const QString &what)
{
    return Failure{QString(), where + u": "_s + what};
}

// What a member holds, in words, for a refusal.
QString shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return u"«%1»"_s.arg(value.toString());
    case QJsonValue::Double: return u"%1"_s.arg(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Array: return u"список"_s;
    case QJsonValue::Object: return u"объект"_s;
    case QJsonValue::Undefined: break;
    }
    return QString();
}

Result<> readHeader(const QJsonValue &value, ProjectHeader &header)
{
    const QString where = member({}, u"header"_s);
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект"_s);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const HeaderMember *found = nullptr;
        for (const HeaderMember &known : kHeaderMembers) {
            if (it.key() == QStringView(known.key))
                found = &known;
        }
        const QString here = member(where, it.key());
        if (!found)
            return refused(here, u"неизвестное поле"_s);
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
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект"_s);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find_if(std::begin(kInputKeys), std::end(kInputKeys),
                         [&](const char16_t *key) { return it.key() == QStringView(key); })
            == std::end(kInputKeys))
            return refused(member(where, it.key()), u"неизвестное поле"_s);
    }
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const QString key = QString::fromUtf16(kInputKeys[i]);
        const QString here = member(where, key);
        if (!object.contains(key))
            return refused(here, u"нет значения"_s);
        const QJsonValue input = object.value(key);
        if (!input.isDouble() || !std::isfinite(input.toDouble()))
            return refused(here, shown(input) + u" — не число"_s);
        inputs.field(i) = input.toDouble();
    }
    return {};
}

Result<> readPrices(const QJsonValue &value, PriceList &prices)
{
    const QString where = member({}, u"prices"_s);
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект"_s);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString here = member(where, it.key());
        const int row = Catalogue::rowOf(it.key());
        if (row < 0)
            return refused(here, u"такой марки нет в каталоге"_s);
        const std::optional<Kopecks> price = it->isString() ? parsePrice(it->toString()) : std::nullopt;
        if (!price)
            return refused(here, shown(*it) + u" — не цена; цена — текст вида «412.50»"_s);
        prices.setPriceOfRow(row, price);
    }
    return {};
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
