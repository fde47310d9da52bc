#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes all `size` bytes. After a short write (a full disk takes what fits)
// it tries the rest again, so that the failing write leaves the system's
// reason in the device's errorString.
bool writeAll(QIODevice &device, const char *data, qint64 size);

// Writes `path` through a temporary file that replaces it only once `write`
// has written everything, so a failure leaves an existing file as it was and
// no temporary file behind. Returns an empty string on success, otherwise
// the system's description of the failure.
QString saveReplacing(const QString &path, const std::function<bool(QIODevice &)> &write);
