// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What differs between the systems the program runs on, and nothing else:
// the rest of the program asks here and never includes a system header.

namespace Platform {

struct StandardStreams
{
    bool usable = true;           // false: a closed one could not be reopened
    bool outputWasClosed = false; // standard output was closed at start
};

// Makes sure the three standard streams are open, on the null device where
// one was closed, so that the next file opened cannot take a standard
// number and receive the table.
StandardStreams openStandardStreams();

// Bytes written to standard output and standard error reach them unchanged
// (no CR added before LF).
void useBinaryStandardOutput();

// A write past the process's file size limit fails with its error instead
// of ending the process, so that the failure is reported.
void ignoreFileSizeLimitSignal();

// One command-line argument after the program's name. `exact` is false when
// no text gives its bytes back to the file system (they are not in the
// system's encoding); `text` then shows the bytes that are not as \xNN.
struct Argument
{
    QString text;
    bool exact = true;
};
QList<Argument> commandLineArguments(int argc, char *argv[]);

// Whether two file names that differ only in case name different files.
Qt::CaseSensitivity fileNameCase();

// Forces the data written through the open descriptor `fd` onto the disk.
// Returns the system's reason when that fails.
std::optional<QString> syncFileData(int fd);

// Forces the folder entry of a file just renamed into `folder` onto the disk.
// Returns the system's reason when that fails; a system with no such sync,
// or a folder that cannot be synced, is no failure.
std::optional<QString> syncFolder(const QString &folder);

// Gives the new file open as `fd` the permission bits of the file `old` it
// is to replace and, where the process may, its owner and group. Nothing
// when `old` does not exist. Returns the system's reason when that fails.
std::optional<QString> takeOverOwnership(int fd, const QString &old);

// The system's reason for the last call of the system's that failed on this
// thread, for a failure whose own report lacks one.
QString lastSystemError();

// A reason from the system (alone or inside Qt's sentence) with the C
// library's descriptions of the errors a save or a read meets put in
// Russian; any other text comes back unchanged.
QString inRussian(const QString &reason);

// Runs `run` with what it prints on standard error (a library's own lines)
// kept from the stream and given back instead; up to 64 KiB of it, the rest
// dropped. The stream is the process's: nothing else should print meanwhile.
QByteArray captureStandardError(const std::function<void()> &run);

// Whether `path` names the file standard input reads: the same file (device
// and inode, or volume and index), or standard input's own name
// (/dev/stdin, /proc/self/fd/0, /dev/fd/0).
bool isStandardInput(const QString &path);

// Why no file named as `path` can be made in its folder: its name is
// longer than that file system takes. None when it fits or cannot be told.
std::optional<QString> nameTooLong(const QString &path);

} // namespace Platform
