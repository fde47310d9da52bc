// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/platform.h"

#include "io/cleanupslots.h"
#include "io/temporaryname.h"
#include <QCoreApplication>
#include <QFile>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

namespace Platform {

namespace {

// The system's sentence for `error`, as FormatMessage gives it (Qt passes
// the same text on), full stop included.
QString systemText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("ошибка %1").arg(error);
    LocalFree(text);
    return reason;
}

QString systemReason(DWORD error) { return inRussian(systemText(error)); }

QString withoutFullStop(QString text)
{
    if (text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1String("..")))
        text.chop(1);
    return text;
}

const QString kHeldOpenHint = QStringLiteral(
    ". Возможно, файл открыт в другой программе — закройте его и повторите");

SyncHook &syncHook()
{
    static SyncHook hook;
    return hook;
}

// The path of an open file, for the sync hook.
QString pathOf(HANDLE handle)
{
    wchar_t name[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(handle, name, DWORD(std::size(name)),
                                                   FILE_NAME_NORMALIZED);
    if (length == 0 || length >= std::size(name))
        return QString();
    QString path = QString::fromWCharArray(name, int(length));
    if (path.startsWith(QLatin1String("\\\\?\\")))
        path.remove(0, 4);
    return path;
}

// A console on Windows takes UTF-16 text: the bytes of a file would be read
// in the console's code page (866 on a Russian system) and come out as
// box-drawing symbols. The UTF-8 written is decoded across writes, so that a
// character split between two of them comes out whole.
class ConsoleStream : public QIODevice
{
public:
    explicit ConsoleStream(HANDLE console)
        : m_console(console)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const QString text = m_decoder.decode(QByteArrayView(data, size));
        const auto *next = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            // In pieces a console surely takes, none ending inside a pair.
            qsizetype piece = qMin<qsizetype>(left, 8192);
            if (piece < left && QChar::isHighSurrogate(char16_t(next[piece - 1])))
                --piece;
            DWORD written = 0;
            if (!WriteConsoleW(m_console, next, DWORD(piece), &written, nullptr) || written == 0) {
                setErrorString(lastSystemError());
                return -1;
            }
            next += written;
            left -= written;
        }
        return size;
    }

private:
    HANDLE m_console;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

bool isOpen(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2; // -2: not associated with a stream
}

} // namespace

StandardStreams openStandardStreams()
{
    StandardStreams streams;
    // A program started without a console, or with a stream closed, has no
    // valid descriptor there: NUL is put under that very number (a plain
    // reopen takes the lowest free one, which need not be it).
    for (int fd = 0; fd <= 2; ++fd) {
        if (isOpen(fd))
            continue;
        if (fd == 1)
            streams.outputWasClosed = true;
        const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null < 0 || (null != fd && _dup2(null, fd) != 0) || !isOpen(fd))
            streams.usable = false;
        if (null >= 0 && null != fd)
            _close(null);
    }
    return streams;
}

void useBinaryStandardOutput()
{
    // The messages too: text mode would end each of their lines in CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void ignoreFileSizeLimitSignal() {} // Windows has no such signal

QList<Argument> commandLineArguments(int, char *[])
{
    // The command line as the system keeps it, in UTF-16: every name comes
    // through whole, which the ANSI argv would not promise.
    QList<Argument> arguments;
    int count = 0;
    wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.append(Argument{QString::fromWCharArray(words[i]), true});
    LocalFree(words);
    return arguments;
}

Qt::CaseSensitivity fileNameCase() { return Qt::CaseInsensitive; }

const WindowSystem &windowSystem()
{
    // Explorer's dialogs; the Vista style's tooltips follow the theme (Wine
    // answers #a6a6a6); DirectWrite draws an unhinted font, GDI a hinted one.
    // "MS Sans Serif" is a bitmap font here, in a few sizes only: at 125 or
    // 150 % its texts come out ragged or too small. Its TrueType successor
    // has the same metrics, on every Windows since 2000.
    static const WindowSystem system{.nativeFileDialogs = true,
                                     .toolTipTextFromSystem = true,
                                     .hintingChoosesTheFontEngine = true,
                                     .windowFontFamilies = {QStringLiteral("Microsoft Sans Serif"),
                                                            QStringLiteral("Arial"),
                                                            QStringLiteral("Liberation Sans")}};
    return system;
}

Result<> syncFileData(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2)
        return Failure{QString(), QStringLiteral("файл не открыт")};
    if (syncHook()) {
        if (Result<> hooked = syncHook()(Sync::Data, pathOf(reinterpret_cast<HANDLE>(handle))); !hooked)
            return hooked;
    }
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle)))
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION)
        return {}; // a device or a console that cannot be flushed
    return Failure{QString(), systemReason(error)};
}

Result<> syncFolder(const QString &folder)
{
    if (syncHook())
        return syncHook()(Sync::Folder, folder);
    return {}; // Windows offers no sync of a folder entry
}

Result<> takeOverOwnership(int, const QString &)
{
    // Windows keeps access in the folder's inherited lists, not in bits
    // of the file's own.
    return {};
}

QString lastSystemError() { return systemReason(GetLastError()); }

QString inRussian(const QString &reason)
{
    // The system's texts come in the language of its installation, each a
    // sentence with its full stop: that goes, as the reason is set inside
    // the program's own sentences («…: Доступ запрещён; он остался прежним»).
    const QString text = withoutFullStop(reason.trimmed());
    // A file another program holds open (a workbook in a spreadsheet, which
    // shares it for reading only) is refused as any other: say what helps.
    static const QStringList heldOpen = [] {
        QStringList texts;
        for (const DWORD error : {DWORD(ERROR_SHARING_VIOLATION), DWORD(ERROR_LOCK_VIOLATION)})
            texts << withoutFullStop(systemText(error));
        return texts;
    }();
    for (const QString &held : heldOpen) {
        if (!held.isEmpty() && text.endsWith(held, Qt::CaseInsensitive))
            return text + kHeldOpenHint;
    }
    return text;
}

std::unique_ptr<QIODevice> openStandardStream(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    DWORD mode = 0;
    if (handle != -1 && handle != -2 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode))
        return std::make_unique<ConsoleStream>(reinterpret_cast<HANDLE>(handle));
    auto stream = std::make_unique<QFile>();
    stream->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return stream;
}

std::optional<int> consoleColumns(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (handle == -1 || handle == -2
        || !GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(handle), &info))
        return std::nullopt;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? std::optional(columns) : std::nullopt;
}

std::optional<QString> systemDesktopFolder()
{
    // Not verified: a desktop moved to a folder not made yet is still the
    // one the user means; the caller looks whether it exists.
    wchar_t *path = nullptr;
    std::optional<QString> folder;
    if (SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DONT_VERIFY, nullptr, &path) == S_OK && path)
        folder = QString::fromWCharArray(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    CoTaskMemFree(path);
    return folder;
}

void setSyncHook(SyncHook hook) { syncHook() = std::move(hook); }
QByteArray captureStandardError(const std::function<void()> &run)
{
    std::fflush(stderr);
    int pipeEnds[2];
    const int saved = _dup(2);
    // As large as what is kept: a writer meets no full pipe before that.
    if (saved < 0 || _pipe(pipeEnds, 64 * 1024, _O_BINARY | _O_NOINHERIT) != 0) {
        if (saved >= 0)
            _close(saved);
        run();
        return {};
    }
    _dup2(pipeEnds[1], 2);
    _close(pipeEnds[1]);
    run();
    std::fflush(stderr);
    _dup2(saved, 2); // the last writer gone, the read below ends at what was written
    _close(saved);
    QByteArray printed;
    char chunk[4096];
    for (;;) {
        const int got = _read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        printed.append(chunk, got);
    }
    _close(pipeEnds[0]);
    return printed;
}

bool isStandardInput(const QString &path)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION inputInfo;
    if (input == INVALID_HANDLE_VALUE || !input || !GetFileInformationByHandle(input, &inputInfo))
        return false;
    const HANDLE named = CreateFileW(reinterpret_cast<const wchar_t *>(systemPath(path).utf16()), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION namedInfo;
    const bool same = GetFileInformationByHandle(named, &namedInfo)
                      && namedInfo.dwVolumeSerialNumber == inputInfo.dwVolumeSerialNumber
                      && namedInfo.nFileIndexHigh == inputInfo.nFileIndexHigh
                      && namedInfo.nFileIndexLow == inputInfo.nFileIndexLow;
    CloseHandle(named);
    return same;
}

bool sameFile(const QString &a, const QString &b)
{
    const auto identity = [](const QString &path, BY_HANDLE_FILE_INFORMATION &info) {
        const HANDLE file = CreateFileW(
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool known = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return identity(a, first) && identity(b, second)
           && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
           && first.nFileIndexHigh == second.nFileIndexHigh
           && first.nFileIndexLow == second.nFileIndexLow;
}

Result<> checkNameLength(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    wchar_t root[MAX_PATH];
    DWORD longest = 0;
    const std::wstring native = systemPath(folder).toStdWString();
    if (!GetVolumePathNameW(native.c_str(), root, MAX_PATH)
        || !GetVolumeInformationW(root, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0)
        || longest == 0 || file.fileName().size() <= qsizetype(longest))
        return {};
    return Failure{
        path, QStringLiteral("слишком длинное имя файла: %1 знаков, а в папке «%2» можно не больше %3")
                  .arg(file.fileName().size())
                  .arg(QDir::toNativeSeparators(folder))
                  .arg(longest)};
}

namespace {

// Removed by the console's handler, on a thread of its own while others
// may still register.
// Constant-initialised: all zero, so it costs the start nothing, not even
// a touch of its pages.
constinit CleanupSlots<wchar_t, 32768> g_cleanup;

BOOL WINAPI removeRegistered(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    g_cleanup.removeAll([](const wchar_t *path) { DeleteFileW(path); },
                        [](const wchar_t *path) { RemoveDirectoryW(path); });
    return FALSE; // the default handler then ends the process
}

std::wstring nativePath(const QString &path) { return systemPath(path).toStdWString(); }

bool processRunsNow(DWORD pid)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // refused access: it runs
    DWORD code = 0;
    const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

} // namespace

RemovedOnSignal::RemovedOnSignal(const QString &path, bool folder)
{
    const std::wstring name = nativePath(path);
    m_slot = g_cleanup.add(name.c_str(), name.size(), folder);
}

RemovedOnSignal::~RemovedOnSignal() { g_cleanup.release(m_slot); }

bool processRuns(qint64 pid) { return pid > 0 && pid <= 0xFFFFFFFF && processRunsNow(DWORD(pid)); }

void removeTemporaryFilesOnSignals() { SetConsoleCtrlHandler(removeRegistered, TRUE); }

// Qt sets no C locale on Windows, so the C runtime writes full stops there.
CNumbers::CNumbers() = default;
CNumbers::~CNumbers() = default;

Result<void *> openLibrary(const char *name)
{
    if (HMODULE library = LoadLibraryA(name))
        return static_cast<void *>(library);
    return Failure{QString::fromLocal8Bit(name), systemReason(GetLastError())};
}

void *librarySymbol(void *library, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::optional<QString> programFolder()
{
    // Grown until the whole path fits: a program folder may be long.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() > 32768)
            return std::nullopt;
        path.resize(path.size() * 2);
    }
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(path))).absolutePath();
}

namespace {

SaveStepHook &saveStepHook()
{
    static SaveStepHook hook;
    return hook;
}

// Another program's brief open of a new file (the desktop shell, an indexer,
// an antivirus program) refuses it for a moment: the call is tried again
// after a growing wait, about two seconds in all, a fixed number of times.
constexpr DWORD kRetryWaits[] = {10, 20, 40, 80, 150, 200, 250, 250, 250, 250, 250, 250};

bool mayPass(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED
           || error == ERROR_LOCK_VIOLATION;
}

// Makes `call` (which gives a Windows error, 0 on success) until it succeeds,
// fails for good, or the waits are spent; `giveUp` tells a refusal that no
// wait mends. The hook may fail a try instead.
template<typename Call, typename GiveUp>
DWORD withRetries(SaveStep step, const QString &path, Call call, GiveUp giveUp)
{
    for (std::size_t waited = 0;; ++waited) {
        DWORD error = saveStepHook() ? DWORD(saveStepHook()(step, path)) : 0;
        if (error == 0)
            error = call();
        if (error == 0 || !mayPass(error) || giveUp(error) || waited == std::size(kRetryWaits))
            return error;
        Sleep(kRetryWaits[waited]);
    }
}

DWORD attributesOf(const QString &path) { return GetFileAttributesW(nativePath(path).c_str()); }

const QString kReadOnly = QStringLiteral("файл только для чтения");

QString noWriteAccess(const QString &folder)
{
    return QStringLiteral("нет прав на запись в папку «%1»").arg(QDir::toNativeSeparators(folder));
}

// Whether another program holds `path` open so that it cannot be replaced.
bool heldByAnotherProgram(const QString &path)
{
    const HANDLE probe = CreateFileW(nativePath(path).c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Why the rename onto `target` failed with `error`, in the words that fit:
// a refused access is a file held open, a read-only file or a folder the
// user may not write to, each said as such.
QString renameRefusal(DWORD error, const QString &target)
{
    const DWORD old = attributesOf(target);
    if (!mayPass(error))
        return systemReason(error);
    if (old != INVALID_FILE_ATTRIBUTES && heldByAnotherProgram(target))
        return withoutFullStop(systemText(error)) + kHeldOpenHint;
    if (error != ERROR_ACCESS_DENIED)
        return withoutFullStop(systemText(error)); // the temporary file, held past the waits
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
        return kReadOnly;
    return noWriteAccess(QFileInfo(target).absolutePath());
}

// The attributes the new file is to have: those of the file it replaces
// that say what the file is to the user, or a new file's; archived either
// way, since its contents changed.
DWORD savedAttributes(const QString &target)
{
    const DWORD old = attributesOf(target);
    DWORD kept = FILE_ATTRIBUTE_ARCHIVE;
    if (old != INVALID_FILE_ATTRIBUTES)
        kept |= old
                & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept;
}

HANDLE handleOf(int fd)
{
    const intptr_t handle = fd >= 0 ? _get_osfhandle(fd) : -1;
    return handle == -1 || handle == -2 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

} // namespace

QString systemPath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.isEmpty() || native.startsWith(QLatin1String("\\\\?\\"))
        || native.startsWith(QLatin1String("\\\\.\\")))
        return native;
    // The system's own reading of the path: the current folder (of its
    // drive) for a relative one, `..` and `.` resolved, as the calls would
    // have; an extended-length path is taken as it stands.
    const std::wstring given = native.toStdWString();
    std::wstring full(std::max<std::size_t>(given.size() + MAX_PATH, MAX_PATH * 2), L'\0');
    DWORD length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size())
        return native;
    full.resize(length);
    // A folder's limit, 12 below a file's: the longest that needs no prefix.
    if (length < MAX_PATH - 12)
        return native;
    const QString absolute = QString::fromStdWString(full);
    if (absolute.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + absolute.mid(2);
    return QStringLiteral("\\\\?\\") + absolute;
}

void setSaveStepHook(SaveStepHook hook) { saveStepHook() = std::move(hook); }

Result<TemporaryFile> createTemporaryFile(const QString &folder)
{
    // Windows has no unnamed files: always one of our names, hidden and
    // temporary until it is put in place. Held with write and delete access,
    // so that another program may open it only sharing both: none can keep
    // it from being renamed or removed.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = temporaryFileName(folder);
        auto removal = std::make_shared<RemovedOnSignal>(path, false); // before the name exists
        HANDLE handle = INVALID_HANDLE_VALUE;
        const DWORD error = withRetries(
            SaveStep::Create, folder,
            [&] {
                handle = CreateFileW(nativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
                return handle == INVALID_HANDLE_VALUE ? GetLastError() : DWORD(0);
            },
            [](DWORD) { return false; });
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            continue;
        if (error == ERROR_ACCESS_DENIED)
            return Failure{folder, noWriteAccess(folder)};
        if (error != 0)
            return Failure{folder, systemReason(error)};
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            DeleteFileW(nativePath(path).c_str());
            return Failure{folder, systemReason(ERROR_TOO_MANY_OPEN_FILES)};
        }
        return TemporaryFile{fd, path, std::move(removal)};
    }
    return Failure{folder, systemReason(ERROR_FILE_EXISTS)};
}

Result<> replaceWithTemporaryFile(TemporaryFile &file, const QString &target)
{
    const RemovedOnSignal named(file.path, false);
    // Windows refuses to replace a read-only file, Wine does not: the user's
    // mark holds on both.
    if (const DWORD old = attributesOf(target); old != INVALID_FILE_ATTRIBUTES
                                                && (old & FILE_ATTRIBUTE_READONLY)
                                                && !(old & FILE_ATTRIBUTE_DIRECTORY)) {
        discardTemporaryFile(file);
        return Failure{target, kReadOnly};
    }
    // Never left hidden: the attributes of the file it replaces, or a new
    // file's, given on the handle just before the rename.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = savedAttributes(target);
    const HANDLE handle = handleOf(file.fd);
    if (handle == INVALID_HANDLE_VALUE) {
        discardTemporaryFile(file);
        return Failure{target, systemReason(ERROR_INVALID_HANDLE)};
    }
    // By name where the file system takes no attributes on a handle.
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)
        && !SetFileAttributesW(nativePath(file.path).c_str(), basic.FileAttributes)) {
        const DWORD error = GetLastError();
        discardTemporaryFile(file);
        return Failure{target, systemReason(error)};
    }
    // Still open: ours shares deleting, so the rename takes it as it is.
    const std::wstring from = nativePath(file.path);
    const std::wstring to = nativePath(target);
    const DWORD error = withRetries(
        SaveStep::Rename, target,
        [&] {
            return MoveFileExW(from.c_str(), to.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? DWORD(0)
                       : GetLastError();
        },
        [&](DWORD refused) {
            // A read-only file stays so, however long one waits.
            const DWORD old = attributesOf(target);
            return refused == ERROR_ACCESS_DENIED && old != INVALID_FILE_ATTRIBUTES
                   && (old & FILE_ATTRIBUTE_READONLY);
        });
    if (error != 0) {
        const QString reason = renameRefusal(error, target);
        discardTemporaryFile(file);
        return Failure{target, reason};
    }
    _close(file.fd);
    file = TemporaryFile{};
    return {};
}

void discardTemporaryFile(TemporaryFile &file)
{
    // Marked for deletion on the handle, so that it goes with the last one
    // closed even while another program still looks into it.
    bool marked = false;
    if (const HANDLE handle = handleOf(file.fd); handle != INVALID_HANDLE_VALUE) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        marked = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                            sizeof disposition);
    }
    if (file.fd >= 0)
        _close(file.fd);
    if (!file.path.isEmpty() && !marked) {
        const std::wstring path = nativePath(file.path);
        for (std::size_t waited = 0; !DeleteFileW(path.c_str()); ++waited) {
            if (!mayPass(GetLastError()) || waited == std::size(kRetryWaits))
                break;
            Sleep(kRetryWaits[waited]);
        }
    }
    file = TemporaryFile{};
}

} // namespace Platform
