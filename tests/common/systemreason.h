#pragma once

#include <QString>

#include <cstring>

// The system's own words for a failure, as the program passes them on: the C
// library's text for the errno value `posix`, or on Windows the system's
// message for the error code `windows` (which names the same failure).
namespace SystemReason {

// Windows' codes for the failures the tests make.
inline constexpr int PathNotFound = 3; // ERROR_PATH_NOT_FOUND

inline QString text([[maybe_unused]] int posix, [[maybe_unused]] int windows)
{
#ifdef Q_OS_WIN
    return qt_error_string(windows);
#else
    return QString::fromLocal8Bit(std::strerror(posix));
#endif
}

} // namespace SystemReason
