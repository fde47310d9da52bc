#include "io/platform.h"

#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Platform {

namespace {

QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, length).trimmed()
                            : QStringLiteral("ошибка %1").arg(error);
    LocalFree(text);
    return reason;
}

} // namespace

StandardStreams openStandardStreams()
{
    StandardStreams streams;
    // A program started without a console or with a stream closed has a
    // descriptor that is not valid; the C runtime's streams are reopened on NUL.
    FILE *const files[] = {stdin, stdout, stderr};
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2)
            continue;
        if (fd == 1)
            streams.outputWasClosed = true;
        FILE *reopened = nullptr;
        if (freopen_s(&reopened, "NUL", fd == 0 ? "r" : "w", files[fd]) != 0)
            streams.usable = false;
    }
    return streams;
}

void useBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

std::optional<QString> syncFileData(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2)
        return QStringLiteral("файл не открыт");
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle)))
        return std::nullopt;
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION)
        return std::nullopt; // a device or a console that cannot be flushed
    return systemReason(error);
}

std::optional<QString> syncFolder(const QString &)
{
    // Windows offers no sync of a folder entry.
    return std::nullopt;
}

} // namespace Platform
