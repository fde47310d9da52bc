// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QString>

// Expected numbers are written with a full stop and a lower-case "e"; this
// puts in the marks the format writes.
inline QString inFormat(QString text, const NumberFormat &format)
{
    text.replace(QLatin1Char('.'), format.decimalPoint);
    text.replace(QLatin1Char('e'), format.writtenExponent());
    return text;
}
