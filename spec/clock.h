// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <optional>

// The time a report is stamped with, its date on the page and its creation
// date in the file. SOURCE_DATE_EPOCH, when it holds a whole number of
// seconds, stands in for the wall clock (in UTC), as reproducible builds
// expect; a test fixes the time instead.
namespace Clock {

QDateTime now();

// Replaces the clock until reset with std::nullopt.
void setFixed(std::optional<QDateTime> time);

} // namespace Clock
