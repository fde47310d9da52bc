// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/readfile.h"

#include "io/platform.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Reads a device or a named file whole into memory, or refuses it with a reason. The path function
// sorts out what the path names, opens it and passes the file to readAtMost(), whose failures
// carry no path until it adds one. The fault is set at the point of refusal, so a successful read
// leaves the caller's variable as it was.
Failure refused(ReadFault *fault, ReadFault which, const QString &path, const QString &reason)
{
    if (fault)
        *fault = which;
    return Failure{path, reason};
}

} // namespace

Result<QByteArray> readAtMost(QIODevice &device, const QString &kind, ReadFault *fault)
{
    // One byte more than allowed tells a file at the limit from one past it.
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= MaxReadSize) {
        // Full reads of 65536 bytes reach the limit of 1048576 after sixteen; the seventeenth asks
        // for one byte, which tells the end from too large.
        const qint64 read = device.read(
            chunk, std::min<qint64>(sizeof chunk, MaxReadSize + 1 - bytes.size()));
        if (read < 0)
            return refused(fault, ReadFault::ReadFailed, QString(),
                           Platform::inRussian(device.errorString()));
        if (read == 0)
            break;
        bytes.append(chunk, read);
    }
    if (bytes.size() > MaxReadSize)
        return refused(fault, ReadFault::TooLarge, QString(),
                       QStringLiteral("файл больше %1 байт").arg(MaxReadSize) + kind);
    return bytes;
}

Result<QByteArray> readFileAtMost(const QString &path, const QString &kind, ReadFault *fault)
{
    const QFileInfo info(path);
    // A missing path passes here and fails at the open, as CannotOpen.
    if (info.exists() && !info.isFile() && !info.isDir())
        return refused(fault, ReadFault::NotARegularFile, path,
                       QStringLiteral("это не обычный файл, а устройство, канал или сокет"));
    QFile file(path);
    // A folder is refused by the open, which names the reason in the system's words.
    const bool opened = file.open(QIODevice::ReadOnly);
    // Tested before the open's result, so a folder is NotARegularFile whether or not the open
    // failed.
    if (info.isDir())
        return refused(fault, ReadFault::NotARegularFile, path,
                       opened ? QStringLiteral("это папка, а не файл")
                              : Platform::inRussian(file.errorString()));
    if (!opened)
        return refused(fault, ReadFault::CannotOpen, path, Platform::inRussian(file.errorString()));
    Result<QByteArray> bytes = readAtMost(file, kind, fault);
    if (!bytes)
        return Failure{path, bytes.failure().reason};
    return bytes;
}
