// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/platform.h"
#include "spec/result.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

// Writes all `size` bytes. After a short write (a full disk takes what fits)
// it tries the rest again, so that the failing write leaves the system's
// reason in the device's errorString.
bool writeAll(QIODevice &device, const char *data, qint64 size);

// A failure when `path` exists and is a device such as /dev/null, a FIFO or
// a socket: a save would replace the node with a file. A folder passes: the
// save's own open fails on it and names the reason. (Reads refuse folders
// too, in readFileAtMost().)
Result<> refuseIfNotRegularFile(const QString &path);

// The file a save of `path` replaces, which is also the file a read of it
// reads: symbolic links followed to their end, an absolute path in the real
// folder. Two paths name the same file when these are equal (in the case
// the system compares names with).
QString replacedFile(const QString &path);

// A save that has replaced its file: the path as given, and, when the folder
// could not be synced afterwards, the system's reason in `unsynced`: the new
// file is in place but may not survive a power loss.
struct Saved
{
    QString path;
    std::optional<QString> unsynced;
};

// What the user is told of such a save.
QString unsyncedWarning(const QString &path, const QString &reason);

// Writes `path` through a temporary file that replaces it only once `write`
// has written everything and the data is synced to the disk, so a failure
// leaves an existing file as it was and no temporary file behind. The new
// file keeps the permission bits of the one it replaces (and, for root, its
// owner and group). After the replace the folder is synced, so that once
// this returns without a warning a power loss brings back neither the old
// file nor a part of the new one. Refuses a path that is not a regular file.
// The temporary file is Platform::createTemporaryFile()'s, in the folder of
// the file replaced, whose stale temporary files of killed runs go first.
Result<Saved> saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write);

// saveReplacing() of bytes already made.
Result<Saved> saveBytes(const QString &path, const QByteArray &bytes);

// The same save in two steps, for a caller that must see something else
// succeed before the file may replace the old one: write() leaves the new
// bytes, synced, in a temporary file; commit() puts it in place. Destroyed
// without a commit, it removes the temporary file and leaves `path` as it was.
class ReplacingSave
{
public:
    explicit ReplacingSave(QString path);
    ~ReplacingSave();
    ReplacingSave(const ReplacingSave &) = delete;
    ReplacingSave &operator=(const ReplacingSave &) = delete;

    const QString &path() const { return m_path; }

    Result<> write(const std::function<bool(QIODevice &)> &write);
    // The same for a writer that says why it refuses: its reason is the
    // failure's, unless the device failed under it.
    Result<> write(const std::function<Result<>(QIODevice &)> &write);
    Result<Saved> commit();

private:
    Result<> writeThrough(const std::function<bool(QIODevice &)> &write,
                          const std::function<QString()> &writersReason);
    Result<> fail(const QString &reason);
    void discard();

    QString m_path;
    QString m_target;                    // replacedFile(m_path), as it was when written
    Platform::TemporaryFile m_temporary; // removed on a signal while it has a name
    std::unique_ptr<QFile> m_file;
};
