// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/savefile.h"

#include "io/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool writeAll(QIODevice &device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

Result<> refuseIfNotRegularFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder is left to the open itself, which names the reason.
    if (info.exists() && !info.isFile() && !info.isDir())
        return Failure{path, QStringLiteral("это не обычный файл, а устройство, канал или сокет")};
    return {};
}

QString replacedFile(const QString &path)
{
    // As QSaveFile follows them: a link to a link is followed too, a loop
    // gives up where QSaveFile does.
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath()); // a folder that does not exist
    return QDir(folder).filePath(file.fileName());
}

QString unsyncedWarning(const QString &path, const QString &reason)
{
    return QStringLiteral("Файл «%1» сохранён, но не записан на диск: %2").arg(path, reason);
}

ReplacingSave::ReplacingSave(QString path)
    : m_path(std::move(path))
{}

ReplacingSave::~ReplacingSave()
{
    if (m_file)
        m_file->cancelWriting();
}

Result<> ReplacingSave::fail(const QString &reason)
{
    m_file->cancelWriting();
    m_file.reset();
    return Failure{m_path, Platform::inRussian(reason)};
}

Result<> ReplacingSave::write(const std::function<bool(QIODevice &)> &write)
{
    return writeThrough(write, [] { return QStringLiteral("данные не удалось записать"); });
}

Result<> ReplacingSave::write(const std::function<Result<>(QIODevice &)> &write)
{
    Result<> made;
    return writeThrough(
        [&](QIODevice &file) {
            made = write(file);
            return made.ok();
        },
        [&made] { return made.failure().reason; });
}

Result<> ReplacingSave::writeThrough(const std::function<bool(QIODevice &)> &write,
                                     const std::function<QString()> &writersReason)
{
    if (Result<> regular = refuseIfNotRegularFile(m_path); !regular)
        return regular;
    m_target = replacedFile(m_path);
    // Known before a byte is written: where the system keeps the new file
    // unnamed until the commit, only the rename would find it out.
    if (const std::optional<QString> tooLong = Platform::nameTooLong(m_target))
        return Failure{m_path, *tooLong};
    m_file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered: a short write that a buffered device meets only in the flush
    // inside commit() goes unreported there, and a truncated file would
    // replace the old one.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return Failure{m_path, Platform::inRussian(reason)};
    }
    if (const std::optional<QString> error = Platform::takeOverOwnership(m_file->handle(), m_target))
        return fail(*error);
    if (!write(*m_file)) {
        // A writer may stop without a fault of the device's: its own reason then.
        return fail(m_file->error() == QFileDevice::NoError ? writersReason() : m_file->errorString());
    }
    // QSaveFile syncs too, but goes on when that fails: the replace would
    // then put a file that may not be on the disk in the old one's place.
    if (const std::optional<QString> error = Platform::syncFileData(m_file->handle()))
        return fail(*error);
    return {};
}

Result<Saved> ReplacingSave::commit()
{
    if (!m_file)
        return Failure{m_path, QStringLiteral("нечего сохранять")};
    if (!m_file->commit()) {
        // Taken at once: a failed rename leaves QSaveFile with no reason of
        // its own ("Unknown error"); the system's is the rename's.
        const QString systemError = Platform::lastSystemError();
        QString error = m_file->errorString();
        if (error == QLatin1String("Unknown error")
            || error == QCoreApplication::translate("QIODevice", "Unknown error"))
            error = systemError;
        m_file.reset();
        return Failure{m_path, Platform::inRussian(error)};
    }
    m_file.reset();
    // The new name lives in the folder's entry, which the file's own sync
    // does not cover: the folder that holds the file replaced, which a link
    // may have led to.
    return Saved{m_path, Platform::syncFolder(QFileInfo(m_target).absolutePath())};
}

Result<Saved> saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    ReplacingSave save(path);
    if (Result<> written = save.write(write); !written)
        return written.failure();
    return save.commit();
}

Result<Saved> saveBytes(const QString &path, const QByteArray &bytes)
{
    return saveReplacing(path, [&bytes](QIODevice &device) {
        return writeAll(device, bytes.constData(), bytes.size());
    });
}
