// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/result.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// What the strict JSON readers of the project file share: how a refusal
// names its member and tells what the member held, and the checks every
// object of theirs goes through.
namespace JsonRead {

// The bytes as a JSON document, read strictly by RFC 8259: UTF-8, numbers
// only of JSON's own form (no "1.", ".5", "+1", "01"), no raw control
// character inside a string, and no member twice in one object (Qt's own
// reader would keep the last). A refusal says where: `what` ("это не файл
// проекта") and the byte, or the member repeated by its path alone,
// «"prices"."ККУ": поле повторяется»; nesting deeper than a reader needs is
// refused too.
Result<QJsonDocument> strictDocument(const QByteArray &bytes, const QString &what);

// «<where>: <what>», a refusal without a path (the caller's file gives it).
Failure refused(const QString &where, const QString &what);

// What a member holds, in words: «текст» in «», a number as the file has
// it (the shortest digits that give its value back, a full stop), "список",
// "объект", true, false or null.
QString shown(const QJsonValue &value);

// How a reader names the member `key` of `where` in its refusals: the
// project's «"order"."vat"», the facades' «facades[1].width».
using MemberName = QString (*)(const QString &where, const QString &key);

// The value as an object, whatever its members (marks, say).
Result<QJsonObject> object(const QJsonValue &value, const QString &where);

// The value as an object whose members are exactly `required` and whichever
// of `optional` it has: a member of neither is refused by name, and so is a
// required one left out.
Result<QJsonObject> objectWith(const QJsonValue &value, const QString &where, MemberName member,
                               const QStringList &required, const QStringList &optional = {});

// The member as a finite JSON number.
Result<double> numberAt(const QJsonObject &object, const QString &where, const QString &key,
                        MemberName member);

} // namespace JsonRead
