// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/savefile.h"

#include "io/platform.h"
#include "io/temporaryname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kFolder = QStringLiteral("это папка");
} // namespace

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

ReplacingSave::~ReplacingSave() { discard(); }

void ReplacingSave::discard()
{
    m_file.reset();
    Platform::discardTemporaryFile(m_temporary);
}

Result<> ReplacingSave::fail(const QString &reason)
{
    discard();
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
    discard();
    if (Result<> regular = refuseIfNotRegularFile(m_path); !regular)
        return regular;
    m_target = replacedFile(m_path);
    if (QFileInfo(m_target).isDir())
        return Failure{m_path, kFolder};
    // Known before a byte is written: where the system keeps the new file
    // unnamed until the commit, only the rename would find it out.
    if (const Result<> fits = Platform::checkNameLength(m_target); !fits)
        return Failure{m_path, fits.failure().reason};
    const QString folder = QFileInfo(m_target).absolutePath();
    removeStaleTemporaryFiles(folder);
    Result<Platform::TemporaryFile> made = Platform::createTemporaryFile(folder);
    if (!made)
        return Failure{m_path, made.failure().reason};
    m_temporary = made.value();
    m_file = std::make_unique<QFile>();
    // Unbuffered: every short write is seen by the write itself, so a
    // truncated file never replaces the old one.
    if (!m_file->open(m_temporary.fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                      QFileDevice::DontCloseHandle))
        return fail(m_file->errorString());
    if (const Result<> taken = Platform::takeOverOwnership(m_temporary.fd, m_target); !taken)
        return fail(taken.failure().reason);
    if (!write(*m_file)) {
        // A writer may stop without a fault of the device's: its own reason then.
        return fail(m_file->error() == QFileDevice::NoError ? writersReason() : m_file->errorString());
    }
    // Synced before it replaces the old file, so that a power loss cannot
    // put a file that is not on the disk in the old one's place.
    if (const Result<> synced = Platform::syncFileData(m_temporary.fd); !synced)
        return fail(synced.failure().reason);
    return {};
}

Result<Saved> ReplacingSave::commit()
{
    if (!m_file)
        return Failure{m_path, QStringLiteral("нечего сохранять")};
    m_file.reset();
    // A folder put in the file's place meanwhile is no file to replace.
    if (QFileInfo(m_target).isDir()) {
        discard();
        return Failure{m_path, kFolder};
    }
    const Result<> replaced = Platform::replaceWithTemporaryFile(m_temporary, m_target);
    if (!replaced)
        return Failure{m_path, replaced.failure().reason};
    // The new name lives in the folder's entry, which the file's own sync
    // does not cover: the folder that holds the file replaced, which a link
    // may have led to.
    const Result<> synced = Platform::syncFolder(QFileInfo(m_target).absolutePath());
    return Saved{m_path, synced ? std::nullopt : std::optional(synced.failure().reason)};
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
