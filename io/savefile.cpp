#include "io/savefile.h"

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

QString saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    // Unbuffered: a short write that a buffered device meets only in the flush
    // inside commit() goes unreported there, and a truncated file would
    // replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (!write(file)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
