// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/jsonread.h"

#include "spec/numbers.h"

using namespace Qt::StringLiterals;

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
    case QJsonValue::Undefined: break;
    }
    return QString();
}
