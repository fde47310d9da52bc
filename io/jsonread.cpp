// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/jsonread.h"

#include "spec/numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Checks and error texts for strict JSON reading. A check returns either the value or a refusal
// built by refused(), which joins the member's name, formed by the caller's MemberName function,
// with what is wrong, often the offending value as shown() words it.
Failure JsonRead::refused(const QString &where, const QString &what)
{
    return Failure{QString(), where + u": "_s + what};
}

QString JsonRead::shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return u"«%1»"_s.arg(value.toString());
    case QJsonValue::Double: return NumberToText(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Array: return u"список"_s;
    case QJsonValue::Object: return u"объект"_s;
    // A missing member has this type and gives an empty text.
    case QJsonValue::Undefined: break;
    }
    return QString();
}

Result<QJsonObject> JsonRead::object(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект"_s);
    return value.toObject();
}

Result<QJsonObject> JsonRead::objectWith(const QJsonValue &value, const QString &where,
                                         MemberName member, const QStringList &required,
                                         const QStringList &optional)
{
    Result<QJsonObject> read = object(value, where);
    if (!read)
        return read;
    const QJsonObject &members = read.value();
    // Unknown members are looked for before missing ones, so a misspelt "widht" is reported under
    // that name and not as a missing "width".
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!required.contains(it.key()) && !optional.contains(it.key()))
            return refused(member(where, it.key()), u"неизвестное поле"_s);
    }
    for (const QString &key : required) {
        if (!members.contains(key))
            return refused(member(where, key), u"нет значения"_s);
    }
    return read;
}

Result<double> JsonRead::numberAt(const QJsonObject &object, const QString &where,
                                  const QString &key, MemberName member)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return refused(member(where, key), shown(value) + u" — не число"_s);
    return value.toDouble();
}
