// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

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

// What the windows and the pages do differently on this system: the facts
// only, the widgets and fonts they concern stay with them.
struct WindowSystem
{
    // The file dialogs are the system's own (its side bar, the desktop as
    // the user sees it, in its language), not Qt's in Russian.
    bool nativeFileDialogs = false;
    // The style colours a tooltip's text as the visual theme says, which can
    // be a grey meant for other text: the tooltip takes the system's colour.
    bool toolTipTextFromSystem = false;
    // A hinted and an unhinted font are drawn by two font engines, which the
    // PDF writer takes for two fonts and embeds twice.
    bool hintingChoosesTheFontEngine = false;
    // The window font's families, the first installed one taken.
    QStringList windowFontFamilies;
};
const WindowSystem &windowSystem();

// Forces the data written through the open descriptor `fd` onto the disk.
// Fails with the system's reason (and no path).
Result<> syncFileData(int fd);

// Forces the folder entry of a file just renamed into `folder` onto the disk.
// Fails with the system's reason; a system with no such sync, or a folder
// that cannot be synced, is no failure.
Result<> syncFolder(const QString &folder);

// Gives the new file open as `fd` the permission bits of the file `old` it
// is to replace and, where the process may, its owner and group. Nothing
// when `old` does not exist. Fails with the system's reason.
Result<> takeOverOwnership(int fd, const QString &old);

// The system's reason for the last call of the system's that failed on this
// thread, for a failure whose own report lacks one.
QString lastSystemError();

// A reason from the system (alone or inside Qt's sentence) with the C
// library's descriptions of the errors a save or a read meets put in
// Russian; any other text comes back unchanged. On Windows, whose texts are
// in its installation's language, the sentence loses its full stop, and a
// sharing or lock violation gets the hint of a file another program holds
// open (a refused access alone does not: it has other causes too).
QString inRussian(const QString &reason);

// Standard output (1) or error (2), open for unbuffered writing. The bytes
// written are UTF-8 text: a console is given it as the console's own text
// (Windows' consoles read UTF-16, whatever their code page); a file or a pipe
// gets the bytes unchanged.
std::unique_ptr<QIODevice> openStandardStream(int fd);

// How many characters a line of the console or terminal `fd` writes to
// holds (its window's width); none for a file, a pipe or the null device.
std::optional<int> consoleColumns(int fd);

// The desktop as the system names it for the user, which follows a desktop
// moved or redirected (OneDrive's backup of it, a domain's policy); none on
// a system that names no such folder. The folder need not exist.
std::optional<QString> systemDesktopFolder();

// What the tests make of the syncs where no library can wrap the system's
// (Windows flushes inside its own DLL): the hook is asked before each sync of
// a file's data (with the file's path) and of a folder after a replace (with
// the folder's), and a failure it gives fails that sync with it.
enum class Sync { Data, Folder };
using SyncHook = std::function<Result<>(Sync kind, const QString &path)>;
void setSyncHook(SyncHook hook);
// Runs `run` with what it prints on standard error (a library's own lines)
// kept from the stream and given back instead; up to 64 KiB of it, the rest
// dropped. The stream is the process's: nothing else should print meanwhile.
QByteArray captureStandardError(const std::function<void()> &run);

// Whether `path` names the file standard input reads: the same file (device
// and inode, or volume and index), or standard input's own name
// (/dev/stdin, /proc/self/fd/0, /dev/fd/0).
bool isStandardInput(const QString &path);

// Whether two paths name one existing file (device and inode, or volume and
// index): a hard link too, which no comparison of the names finds.
bool sameFile(const QString &a, const QString &b);

// Fails, saying why, when no file named as `path` can be made in its folder:
// its name is longer than that file system takes. Passes when it fits or
// that cannot be told.
Result<> checkNameLength(const QString &path);

// A file being written for a save. Where the system can, it has no name
// until it is put in place; where it must have one, it is one of
// temporaryFileName()'s, which only this program makes.
class RemovedOnSignal;
struct TemporaryFile
{
    int fd = -1;
    QString path; // empty while unnamed
    // The name's removal on a signal, registered before the name exists:
    // a signal between the two would leave the file behind.
    std::shared_ptr<RemovedOnSignal> removal;
};

// A new, empty temporary file in `folder`, open for writing, with the bits
// a new file gets (0666 less the umask). A named one is removed on the
// signals of removeTemporaryFilesOnSignals() from before its name exists
// until it is put in place or discarded; so is the name an unnamed one is
// given on its way into place.
Result<TemporaryFile> createTemporaryFile(const QString &folder);

// Puts the file in `target`'s place at once (a rename: the old one stays
// whole until then), closes it and forgets it. On failure it is discarded.
Result<> replaceWithTemporaryFile(TemporaryFile &file, const QString &target);

// Closes the file and removes it: nothing of it is left.
void discardTemporaryFile(TemporaryFile &file);

// Whether a process of that number runs; true too when the system will
// not say (it may be another user's).
bool processRuns(qint64 pid);

// While one lives, `path` (a file, or an empty folder once its files are
// gone) is removed when the process is ended by SIGTERM, SIGINT or SIGHUP
// (on Windows, a console's Ctrl+C, Ctrl+Break or close), through the handler
// removeTemporaryFilesOnSignals() installs. At most 32 at a time; more are
// not covered.
class RemovedOnSignal
{
public:
    RemovedOnSignal(const QString &path, bool folder);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal &) = delete;
    RemovedOnSignal &operator=(const RemovedOnSignal &) = delete;

private:
    int m_slot = -1;
};

// While one lives, what this thread prints with the C library's printf has a
// full stop in its numbers, whatever the user's locale (Qt sets LC_NUMERIC
// from it at start-up): for a library that writes numbers into a file so.
class CNumbers
{
public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    void *m_previous = nullptr; // the thread's locale before
    bool m_active = false;
};

// A shared library opened by its file name, as the system looks for one,
// for a library loaded only once it is needed; fails with the system's reason.
Result<void *> openLibrary(const char *name);
// The function `name` of a library openLibrary() gave; none when it lacks one.
void *librarySymbol(void *library, const char *name);

// The folder of the running program's file, links followed, known before
// any application exists; none when the system does not tell.
std::optional<QString> programFolder();

#ifdef _WIN32
// Windows only. `path` as the system's calls take it whatever its length:
// in the system's separators, and, when its absolute form (`..` resolved, a
// relative path in the current folder) is longer than the system's old
// limit, that form extended-length (\\?\C:\…, \\?\UNC\server\share\…),
// which the system takes unchanged up to 32 767 characters. A path already
// so prefixed comes back as it is.
QString systemPath(const QString &path);

// What the tests make of a save's calls to the system, where no library can
// wrap them: the hook is asked before each try of creating the temporary
// file (with its folder) and of the rename that puts it in place (with the
// target), and a Windows error code it gives (non-zero) fails that try with it.
enum class SaveStep { Create, Rename };
using SaveStepHook = std::function<unsigned long(SaveStep step, const QString &path)>;
void setSaveStepHook(SaveStepHook hook);
#endif

// Installs the handler for those signals (leaving one that was ignored
// ignored); it removes what is registered, then ends the process as the
// signal would have.
void removeTemporaryFilesOnSignals();

} // namespace Platform
