// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/numberformat.h"

// The user's number format, which the windows hand to the rules: the default
// locale's, which is the system's unless a test has set another. Asked
// again when the system's settings change (QEvent::LocaleChange).
NumberFormat userNumberFormat();
