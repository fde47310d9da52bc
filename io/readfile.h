// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The one way the program reads a whole file it is given (the input data
// file, a price list, a project): a regular file only, no more than
// MaxReadSize bytes, a refusal with the reason in Russian.

// No file the program reads is larger; a larger one is no file of its kind.
inline constexpr qint64 MaxReadSize = 1 << 20;

// What stopped a read, for a caller that answers the cases apart (the
// command line's statuses, the input window's passing over a file it
// cannot open).
enum class ReadFault {
    NotARegularFile, // a folder, a device, a FIFO, a socket
    CannotOpen,      // missing, no permission
    ReadFailed,      // opened, but a read failed: half a file is no file
    TooLarge,        // more than MaxReadSize bytes
};

// The device's bytes, all of them up to MaxReadSize. More is refused, with
// the reason "файл больше … байт" and `kind` after it (" — это не файл
// цен"), after reading one byte past the limit, so a huge or endless file
// never holds the program up. A read that fails is refused with the device's
// reason. The failure's path is empty; `fault`, when given, says which.
Result<QByteArray> readAtMost(QIODevice &device, const QString &kind, ReadFault *fault = nullptr);

// readAtMost() on the file at `path`, which must be a regular file: a folder
// or a device is refused before it is opened (a FIFO would wait for a
// writer). The failure names `path`.
Result<QByteArray> readFileAtMost(const QString &path, const QString &kind, ReadFault *fault = nullptr);
