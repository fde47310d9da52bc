// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

#include <QString>

// The user's number format, which the windows hand to the rules: the default
// locale's, which is the system's unless a test has set another. Asked
// again when the system's settings change (QEvent::LocaleChange).
NumberFormat userNumberFormat();

// A number typed in `from` written again in `to`, as typed but for the
// marks; any other text (a refused one) as it is.
QString retyped(const QString &text, const NumberFormat &from, const NumberFormat &to);
