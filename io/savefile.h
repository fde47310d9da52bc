#pragma once

#include "io/result.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

// Writes all `size` bytes. After a short write (a full disk takes what fits)
// it tries the rest again, so that the failing write leaves the system's
// reason in the device's errorString.
bool writeAll(QIODevice &device, const char *data, qint64 size);

// A failure when `path` exists and is not a regular file (a folder, a device
// such as /dev/null, a FIFO, a socket): neither saving nor reading may treat
// it as one. Reading a FIFO would wait for a writer; saving would replace the
// device node with a file.
Result<> refuseIfNotRegularFile(const QString &path);

// Writes `path` through a temporary file that replaces it only once `write`
// has written everything, so a failure leaves an existing file as it was and
// no temporary file behind. The file and then its folder are synced, so that
// once this returns a power loss brings back neither the old file nor a
// part of the new one. Refuses a path that is not a regular file.
Result<> saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write);

// The same save in two steps, for a caller that must see something else
// succeed before the file may replace the old one: write() leaves the new
// bytes in a temporary file, commit() puts it in place. Destroyed without a
// commit, it removes the temporary file and leaves `path` as it was.
class ReplacingSave
{
public:
    explicit ReplacingSave(QString path);
    ~ReplacingSave();
    ReplacingSave(const ReplacingSave &) = delete;
    ReplacingSave &operator=(const ReplacingSave &) = delete;

    Result<> write(const std::function<bool(QIODevice &)> &write);
    Result<> commit();

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
};
