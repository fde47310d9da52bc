#include "io/savefile.h"

#include "io/platform.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// After the rename the new name lives in the folder's entry, which the
// file's own sync does not cover.
Result<> syncFolderOf(const QString &path)
{
    if (const std::optional<QString> error = Platform::syncFolder(QFileInfo(path).absolutePath()))
        return Failure{path, *error};
    return {};
}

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

ReplacingSave::ReplacingSave(QString path)
    : m_path(std::move(path))
{}

ReplacingSave::~ReplacingSave()
{
    if (m_file)
        m_file->cancelWriting();
}

Result<> ReplacingSave::write(const std::function<bool(QIODevice &)> &write)
{
    if (Result<> regular = refuseIfNotRegularFile(m_path); !regular)
        return regular;
    m_file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered: a short write that a buffered device meets only in the flush
    // inside commit() goes unreported there, and a truncated file would
    // replace the old one.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const Failure failure{m_path, m_file->errorString()};
        m_file.reset();
        return failure;
    }
    if (!write(*m_file)) {
        QString error = m_file->errorString();
        if (error.isEmpty() || error == QLatin1String("Unknown error"))
            error = QStringLiteral("данные не удалось записать");
        m_file->cancelWriting();
        m_file.reset();
        return Failure{m_path, error};
    }
    return {};
}

Result<> ReplacingSave::commit()
{
    if (!m_file)
        return Failure{m_path, QStringLiteral("нечего сохранять")};
    const bool committed = m_file->commit();
    const QString error = m_file->errorString();
    m_file.reset();
    if (!committed)
        return Failure{m_path, error};
    return syncFolderOf(m_path);
}

Result<> saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    ReplacingSave save(path);
    if (Result<> written = save.write(write); !written)
        return written;
    return save.commit();
}
