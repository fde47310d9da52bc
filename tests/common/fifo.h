// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <QtTest/QTest>

// A FIFO in a folder: a path that names no regular file, and that would block
// a reader for ever. A test starts with SKIP_UNLESS_FIFO() before making one.

#ifdef Q_OS_WIN

// Windows keeps its named pipes under \\.\pipe\, never in a folder.
#define SKIP_UNLESS_FIFO() \
    QSKIP("Windows has no FIFO in a folder (named pipes live under \\\\.\\pipe\\)")

inline constexpr bool FifosInFolders = false;
inline bool makeFifo(const QString &) { return false; }

#else

#include <sys/stat.h>

#define SKIP_UNLESS_FIFO() \
    do { \
    } while (false)

inline constexpr bool FifosInFolders = true;
inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

#endif
