// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/result.h"

#include <QJsonValue>
#include <QString>

// What the strict JSON readers of the project file share: how a refusal
// names its member and tells what the member held.
namespace JsonRead {

// «<where>: <what>», a refusal without a path (the caller's file gives it).
Failure refused(const QString &where, const QString &what);

// What a member holds, in words: «текст» in «», a number as the user writes
// it, "список", "объект", true, false or null.
QString shown(const QJsonValue &value);

} // namespace JsonRead
