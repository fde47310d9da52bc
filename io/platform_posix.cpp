#include "io/platform.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

StandardStreams openStandardStreams()
{
    StandardStreams streams;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            streams.outputWasClosed = true;
        // The lowest free number: this one, as the lower ones are open.
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            streams.usable = false;
    }
    return streams;
}

void useBinaryStandardOutput() {}

std::optional<QString> syncFileData(int fd)
{
    if (::fdatasync(fd) == 0 || errno == EINVAL) // a file that cannot be synced
        return std::nullopt;
    return systemReason(errno);
}

std::optional<QString> syncFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt; // a folder we may write into but not read: nothing more to do
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL
                        || errno == EROFS; // a folder that cannot be synced
    const int error = errno;
    ::close(fd);
    if (!synced)
        return systemReason(error);
    return std::nullopt;
}

} // namespace Platform
