// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/clock.h"

namespace {

// Gives the time from the first source that has one: a value set through setFixed, then the
// SOURCE_DATE_EPOCH variable, and last the system clock in local time.
std::optional<QDateTime> &fixedTime()
{
    static std::optional<QDateTime> time;
    return time;
}

} // namespace

QDateTime Clock::now()
{
    if (fixedTime())
        return *fixedTime();
    bool whole = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&whole);
    if (whole && epoch >= 0)
        return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
    return QDateTime::currentDateTime();
}

void Clock::setFixed(std::optional<QDateTime> time) { fixedTime() = std::move(time); }
