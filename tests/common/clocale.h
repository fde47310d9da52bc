// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtTest>

#include <clocale>
#include <cstdio>

// The suites whose files and documents must come out the same whatever the
// C library's locale run twice: as they are, and as the window program runs
// for a Russian user (LANG=ru_RU.UTF-8 and LC_ALL, the locale generated into
// the build folder, LOCPATH; Qt has called setlocale(LC_ALL, "") before the
// first test). This makes sure the second run had the locale it asked for:
// else it would pass with the C library's full stop.
inline bool cLocaleAskedForIsTaken()
{
#ifdef Q_OS_WIN
    return true; // Qt sets no C library locale there
#else
    if (!qgetenv("LC_ALL").startsWith("ru_RU"))
        return true;
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    return QByteArray(printed) == "1,5";
#endif
}

#define REQUIRE_C_LOCALE_OF_ENVIRONMENT() \
    QVERIFY2(cLocaleAskedForIsTaken(), "the C library's locale is not the comma one asked for")
