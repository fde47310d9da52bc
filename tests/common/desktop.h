// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtTest/QTest>

// Whether a test can leave the report without a desktop folder. Elsewhere the
// platform's desktop follows the home a test sets (XDG); Windows always has
// the account's own desktop folder, which takes the report when the Russian
// one is missing, and no test can take it away from one process.
#ifdef Q_OS_WIN
#define SKIP_UNLESS_DESKTOP_CAN_BE_MISSING() \
    QSKIP("Windows always has the account's desktop folder, which takes the report when the " \
          "Russian one is missing")
#else
#define SKIP_UNLESS_DESKTOP_CAN_BE_MISSING() \
    do { \
    } while (false)
#endif
