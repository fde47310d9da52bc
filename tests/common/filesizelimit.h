// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <QtTest/QTest>

// Makes every write past `bytes` fail with EFBIG, like a full disk, for as long
// as it lives. Works for root too, where permission bits would not stop a write.
// A test starts with SKIP_UNLESS_FILE_SIZE_LIMIT() before making one.

#ifdef Q_OS_WIN

// Windows has no limit on the size of the files one process writes (nothing
// like RLIMIT_FSIZE), and no full disk can be made for one test.
#define SKIP_UNLESS_FILE_SIZE_LIMIT() \
    QSKIP("Windows cannot limit the size of the files one process writes, so no disk fills up")

class FileSizeLimit
{
public:
    // Reached only by a test that did not skip: it would pass without a full
    // disk, so it stops instead.
    explicit FileSizeLimit(qint64) { qFatal("FileSizeLimit on Windows: skip the test first"); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
};

#else

#include <csignal>
#include <sys/resource.h>

#define SKIP_UNLESS_FILE_SIZE_LIMIT() \
    do { \
    } while (false)

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
};

#endif
