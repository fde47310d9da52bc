#pragma once

#include <QString>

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

// Bytes written to standard output reach it unchanged (no CR added before LF).
void useBinaryStandardOutput();

// Forces the data written through the open descriptor `fd` onto the disk.
// Returns the system's reason when that fails.
std::optional<QString> syncFileData(int fd);

// Forces the folder entry of a file just renamed into `folder` onto the disk.
// Returns the system's reason when that fails; a system with no such sync,
// or a folder that cannot be synced, is no failure.
std::optional<QString> syncFolder(const QString &folder);

} // namespace Platform
