// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The system's own words for a failure, as the program passes them on: the
// Russian text the program gives for the C library's error on POSIX systems,
// or on Windows the system's message for the error code `windows` (in the
// language of its installation), which names the same failure: without its
// full stop.
namespace SystemReason {

// Windows' codes for the failures the tests make.
inline constexpr int FileNotFound = 2; // ERROR_FILE_NOT_FOUND
inline constexpr int PathNotFound = 3; // ERROR_PATH_NOT_FOUND
inline constexpr int AccessDenied = 5; // ERROR_ACCESS_DENIED

inline QString text([[maybe_unused]] const QString &posix, [[maybe_unused]] int windows)
{
#ifdef Q_OS_WIN
    QString text = qt_error_string(windows).trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
#else
    return posix;
#endif
}

} // namespace SystemReason
