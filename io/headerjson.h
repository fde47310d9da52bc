// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/jsonread.h"
#include "spec/project.h"

#include <QJsonObject>
#include <QStringList>

// The header's members beyond its texts and its date, as the project file
// keeps them: "contractorDetails" and "customerDetails" (objects of "inn",
// "kpp", "ogrn", "address", "phone", "email", "account", "bank", "bik",
// "correspondentAccount", every one a text and optional, the numbers of the
// right count of digits), "validUntil" (ГГГГ-ММ-ДД) and "terms" (a text).
namespace HeaderJson {

QStringList keys();

// Reads the member `key` (one of keys()) of the header at `where` into it;
// refused as every member of the file is, by name.
Result<> read(const QString &key, const QJsonValue &value, const QString &where,
              JsonRead::MemberName member, ProjectHeader &header);

// Inserts the members that are set.
void write(const ProjectHeader &header, QJsonObject &object);

QJsonObject requisitesJson(const Requisites &details);

} // namespace HeaderJson
