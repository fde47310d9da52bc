// SPDX-License-Identifier: GPL-3.0-or-later
// The system's two syncs, wrapped for the tests: preloaded into oblinor-cli
// or linked into a test, it notes every sync and fails one kind on demand,
// which no real disk does when asked. On Windows, linked into a test only,
// it does the same through the platform file's sync hook.
//   OBLINOR_SYNC_FAIL=data     the sync of a file fails with EIO
//   OBLINOR_SYNC_FAIL=folder   the sync of a folder fails with EIO
//   OBLINOR_SYNC_FAIL=unsyncable  every sync fails with EINVAL, as on a file
//                              system that cannot sync
//   OBLINOR_SYNC_LOG=FILE      each sync adds "data PATH" or "folder PATH"
//   OBLINOR_SYNC_MKDIR=PATH    the first sync of a folder (the one after a
//                              replace) first makes a folder at PATH, where a
//                              later replace then fails
// And more calls, for a failing disk under a file being read, a kill at a
// known moment, and a file system without unnamed files:
//   OBLINOR_READ_FAIL=SUFFIX   a read of a file whose path ends so fails with EIO
//   OBLINOR_READ_SIGNAL=1      ... or, instead, the process gets SIGTERM there
//   OBLINOR_SYNC_SIGNAL=1      the process gets SIGTERM at the sync of a file
//   OBLINOR_NO_TMPFILE=1       an open with O_TMPFILE fails with EOPNOTSUPP
//   OBLINOR_RENAME_FAIL=1      a rename fails with EBUSY, as onto a mount point
// And a signal at each step of a save (one of ours: a temporary name
// ".~oblinor-…"), for the check that a kill at any of them leaves nothing:
//   OBLINOR_SIGNAL_AT=made     SIGTERM once the temporary name exists (its
//                              open, or the link that names an unnamed file)
//   OBLINOR_SIGNAL_AT=written  ... once the data is written, before its sync
//   OBLINOR_SIGNAL_AT=synced   ... once the data's sync has returned
//   OBLINOR_SIGNAL_AT=renaming ... just before the rename into place
#include "syncshim.h"

#ifdef _WIN32

#include "io/platform.h"

#include <QDir>
#include <QFile>

// Windows flushes a file with FlushFileBuffers inside its own DLL, which no
// library of a test can wrap as the POSIX syncs are wrapped: the platform
// file asks its hook first, and the hook does here what the wrapper does.
namespace {

Result<> sync(Platform::Sync kind, const QString &path)
{
    const bool folder = kind == Platform::Sync::Folder;
    if (qEnvironmentVariableIsSet("OBLINOR_SYNC_LOG")) {
        QFile log(qEnvironmentVariable("OBLINOR_SYNC_LOG"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write((QLatin1String(folder ? "folder " : "data ")
                       + QDir::fromNativeSeparators(path) + QLatin1Char('\n'))
                          .toLocal8Bit());
    }
    if (folder && qEnvironmentVariableIsSet("OBLINOR_SYNC_MKDIR")) {
        QDir().mkdir(qEnvironmentVariable("OBLINOR_SYNC_MKDIR"));
        qunsetenv("OBLINOR_SYNC_MKDIR"); // once
    }
    if (qEnvironmentVariable("OBLINOR_SYNC_FAIL") == QLatin1String(folder ? "folder" : "data"))
        return Failure{path, QStringLiteral("ошибка ввода-вывода")}; // as the POSIX shim's EIO reads
    return {};
}

const bool installed = [] {
    Platform::setSyncHook(sync);
    return true;
}();

} // namespace

extern "C" bool syncShimPresent() { return installed; }

#else


#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Sync = int (*)(int);

bool isFolder(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

void note(int fd, bool folder)
{
    const char *log = std::getenv("OBLINOR_SYNC_LOG");
    if (!log)
        return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    target[length > 0 ? length : 0] = '\0';
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    ::dprintf(out, "%s %s\n", folder ? "folder" : "data", target);
    ::close(out);
}

bool signalAt(const char *step)
{
    const char *at = std::getenv("OBLINOR_SIGNAL_AT");
    return at && std::strcmp(at, step) == 0;
}

bool isOurTemporaryName(const char *path)
{
    const char *name = std::strrchr(path, '/');
    return std::strncmp(name ? name + 1 : path, ".~oblinor-", 10) == 0;
}

int sync(const char *name, int fd)
{
    const bool folder = isFolder(fd);
    note(fd, folder);
    if (!folder && (std::getenv("OBLINOR_SYNC_SIGNAL") || signalAt("written")))
        ::raise(SIGTERM);
    if (const char *path = std::getenv("OBLINOR_SYNC_MKDIR"); path && folder) {
        ::mkdir(path, 0700);
        ::unsetenv("OBLINOR_SYNC_MKDIR"); // once
    }
    if (const char *fail = std::getenv("OBLINOR_SYNC_FAIL");
        fail && std::strcmp(fail, folder ? "folder" : "data") == 0) {
        errno = EIO;
        return -1;
    }
    if (const char *fail = std::getenv("OBLINOR_SYNC_FAIL");
        fail && std::strcmp(fail, "unsyncable") == 0) {
        errno = EINVAL;
        return -1;
    }
    const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name));
    const int synced = real ? real(fd) : 0;
    if (!folder && signalAt("synced"))
        ::raise(SIGTERM);
    return synced;
}

using Read = ssize_t (*)(int, void *, size_t);

bool endsWith(const char *text, const char *suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t size)
{
    if (const char *suffix = std::getenv("OBLINOR_READ_FAIL")) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        target[length > 0 ? length : 0] = '\0';
        if (endsWith(target, suffix)) {
            if (std::getenv("OBLINOR_READ_SIGNAL"))
                ::raise(SIGTERM);
            errno = EIO;
            return -1;
        }
    }
    static const auto real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    return real(fd, buffer, size);
}

using Open = int (*)(const char *, int, ...);

int openFile(const char *name, const char *path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
                            ? mode_t(va_arg(arguments, int))
                            : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && std::getenv("OBLINOR_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, name));
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) && isOurTemporaryName(path) && signalAt("made"))
        ::raise(SIGTERM);
    return fd;
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}

using Rename = int (*)(const char *, const char *);

using Link = int (*)(int, const char *, int, const char *, int);

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto real = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "linkat"));
    const int linked = real(fromFolder, from, toFolder, to, flags);
    if (linked == 0 && isOurTemporaryName(to) && signalAt("made"))
        ::raise(SIGTERM);
    return linked;
}

extern "C" int rename(const char *from, const char *to)
{
    if (isOurTemporaryName(from) && signalAt("renaming"))
        ::raise(SIGTERM);
    if (std::getenv("OBLINOR_RENAME_FAIL")) {
        errno = EBUSY;
        return -1;
    }
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" bool syncShimPresent() { return true; }
extern "C" int fsync(int fd) { return sync("fsync", fd); }
extern "C" int fdatasync(int fd) { return sync("fdatasync", fd); }

#endif
