// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/headerjson.h"

using namespace Qt::StringLiterals;
using JsonRead::refused;
using JsonRead::shown;

namespace {

// Reads by the table in Requisites::members(), so a member added there is read with no change
// here. Values are stored one by one as they pass: after a refusal `details` may already hold some
// of them.
Result<> readRequisites(const QJsonValue &value, const QString &where, JsonRead::MemberName member,
                        Requisites &details)
{
    // Built in the order of members(), because the index found in `keys` below is used as the
    // index in members().
    QStringList keys;
    for (const Requisites::Member &known : Requisites::members())
        keys << QString::fromUtf16(known.key);
    // Nothing is required, so an empty object passes. An unknown key is refused here, which keeps
    // indexOf() below from giving -1.
    const Result<QJsonObject> read = JsonRead::objectWith(value, where, member, {}, keys);
    if (!read)
        return read.failure();
    for (auto it = read.value().begin(); it != read.value().end(); ++it) {
        const Requisites::Member &known = Requisites::members()[std::size_t(keys.indexOf(it.key()))];
        const QString here = member(where, it.key());
        if (!it->isString())
            return refused(here, shown(*it) + u" — не текст"_s);
        if (const std::optional<QString> problem = Requisites::problem(known, it->toString()))
            return refused(here, *problem);
        details.*(known.text) = it->toString();
    }
    return {};
}

} // namespace

// read() tells these names apart, and its last branch takes whatever is left as "validUntil"; a
// name added here needs its own branch there.
QStringList HeaderJson::keys()
{
    return {u"contractorDetails"_s, u"customerDetails"_s, u"validUntil"_s, u"terms"_s};
}

Result<> HeaderJson::read(const QString &key, const QJsonValue &value, const QString &where,
                          JsonRead::MemberName member, ProjectHeader &header)
{
    const QString here = member(where, key);
    if (key == u"contractorDetails")
        return readRequisites(value, here, member, header.contractorDetails);
    if (key == u"customerDetails")
        return readRequisites(value, here, member, header.customerDetails);
    if (!value.isString())
        return refused(here, shown(value) + u" — не текст"_s);
    const QString text = value.toString();
    if (key == u"terms") {
        header.terms = text;
        return {};
    }
    // An empty text counts as no date and leaves header.validUntil as it was.
    if (text.isEmpty())
        return {};
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // The date must write back to the same text: "2025-02-30" is no valid date, and a date
    // followed by a time is not equal to its ten characters.
    if (!date.isValid() || date.toString(Qt::ISODate) != text)
        return refused(here, shown(value) + u" — не дата ГГГГ-ММ-ДД"_s);
    header.validUntil = date;
    return {};
}

QJsonObject HeaderJson::requisitesJson(const Requisites &details)
{
    QJsonObject object;
    for (const Requisites::Member &known : Requisites::members()) {
        if (!(details.*(known.text)).isEmpty())
            object.insert(QString::fromUtf16(known.key), details.*(known.text));
    }
    return object;
}

// Unset members are left out, as read() needs none of them.
void HeaderJson::write(const ProjectHeader &header, QJsonObject &object)
{
    if (!header.contractorDetails.isEmpty())
        object.insert(u"contractorDetails"_s, requisitesJson(header.contractorDetails));
    if (!header.customerDetails.isEmpty())
        object.insert(u"customerDetails"_s, requisitesJson(header.customerDetails));
    if (header.validUntil.isValid())
        object.insert(u"validUntil"_s, header.validUntil.toString(Qt::ISODate));
    if (!header.terms.isEmpty())
        object.insert(u"terms"_s, header.terms);
}
