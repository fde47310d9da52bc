// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

// A JSON fixture with one change: its first `from` made `to`. A `from` it
// lacks, or an edit that is no longer JSON, is a fault of the test's table,
// and stops the run.
inline QJsonDocument editedJson(QByteArray json, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = json.indexOf(from);
    if (at < 0)
        qFatal("the fixture has no %s", from.constData());
    json.replace(at, from.size(), to);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("the edit %s is no JSON: %s", to.constData(), qPrintable(error.errorString()));
    return document;
}
