// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QLocale>

// The number formats the tests hand to the rules, as the windows and the
// command line would.
namespace Formats {

// The default locale's: the one a test set with QLocale::setDefault, as a
// window made after it takes it.
inline NumberFormat current() { return NumberFormat::of(QLocale()); }
inline NumberFormat named(const QString &locale) { return NumberFormat::of(QLocale(locale)); }
inline NumberFormat ru() { return named(QStringLiteral("ru_RU")); }
inline NumberFormat en() { return named(QStringLiteral("en_US")); }

} // namespace Formats
