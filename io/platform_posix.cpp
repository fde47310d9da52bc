// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/platform.h"

#include "io/cleanupslots.h"
#include "io/temporaryname.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>


#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <locale.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Platform {

namespace {

struct ErrorText
{
    int error;
    const char *english; // the C library's text in the C locale, which Qt also uses
    const char *russian;
};

// The errors opening, reading, writing, syncing and renaming a file can
// end with. A text that holds another comes first: "No such device" is part
// of "No such device or address".
const ErrorText kErrorTexts[] = {
    {ENFILE, "Too many open files in system", "в системе открыто слишком много файлов"},
    {ELOOP, "Too many levels of symbolic links", "слишком много уровней символических ссылок"},
    {EAGAIN, "Resource temporarily unavailable", "ресурс временно недоступен"},
    {ENXIO, "No such device or address", "нет такого устройства или адреса"},
    {ENOENT, "No such file or directory", "нет такого файла или папки"},
    {EXDEV, "Invalid cross-device link", "файл нельзя перенести на другое устройство"},
    {ENOSPC, "No space left on device", "на диске не осталось места"},
    {EBUSY, "Device or resource busy", "устройство или ресурс заняты"},
    {EPERM, "Operation not permitted", "операция не позволена"},
    {EROFS, "Read-only file system", "файловая система доступна только для чтения"},
    {ENOMEM, "Cannot allocate memory", "не хватает памяти"},
    {EMFILE, "Too many open files", "открыто слишком много файлов"},
    {EDQUOT, "Disk quota exceeded", "превышена дисковая квота"},
    {ENOTEMPTY, "Directory not empty", "папка не пуста"},
    {EACCES, "Permission denied", "доступ запрещён"},
    {ENAMETOOLONG, "File name too long", "слишком длинное имя файла"},
    {EIO, "Input/output error", "ошибка ввода-вывода"},
    {ESTALE, "Stale file handle", "файл больше не доступен (устаревший дескриптор)"},
    {ENODEV, "No such device", "нет такого устройства"},
    {ENOTDIR, "Not a directory", "часть пути не является папкой"},
    {EINVAL, "Invalid argument", "недопустимый аргумент"},
    {EISDIR, "Is a directory", "это папка"},
    {EFBIG, "File too large", "файл слишком велик"},
    {ETXTBSY, "Text file busy", "файл занят"},
    {EEXIST, "File exists", "файл уже существует"},
};

QString systemReason(int error) { return inRussian(QString::fromLocal8Bit(std::strerror(error))); }

} // namespace

StandardStreams openStandardStreams()
{
    StandardStreams streams;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            streams.outputWasClosed = true;
        // The lowest free number: this one, as the lower ones are open.
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            streams.usable = false;
    }
    return streams;
}

void useBinaryStandardOutput() {}

void ignoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

QList<Argument> commandLineArguments(int argc, char *argv[])
{
    QList<Argument> arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        Argument argument{QFile::decodeName(bytes)};
        if (QFile::encodeName(argument.text) != bytes) {
            // Shown with the bytes the decoding cannot keep written out.
            argument.exact = false;
            argument.text.clear();
            for (qsizetype at = 0; at < bytes.size();) {
                qsizetype end = at + 1;
                while (end < bytes.size() && (uchar(bytes[end]) & 0xC0) == 0x80)
                    ++end;
                const QByteArray piece = bytes.mid(at, end - at);
                const QString text = QFile::decodeName(piece);
                if (QFile::encodeName(text) == piece) {
                    argument.text += text;
                } else {
                    for (const char byte : piece)
                        argument.text +=
                            QStringLiteral("\\x")
                            + QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0');
                }
                at = end;
            }
        }
        arguments << argument;
    }
    return arguments;
}

Qt::CaseSensitivity fileNameCase() { return Qt::CaseSensitive; }

const WindowSystem &windowSystem()
{
    static const WindowSystem system{.windowFontFamilies = {QStringLiteral("MS Sans Serif"),
                                                            QStringLiteral("Arial"),
                                                            QStringLiteral("Liberation Sans")}};
    return system;
}

namespace {
SyncHook &syncHook()
{
    static SyncHook hook;
    return hook;
}
} // namespace

void setSyncHook(SyncHook hook) { syncHook() = std::move(hook); }

Result<> syncFileData(int fd)
{
    if (syncHook()) {
        if (Result<> hooked = syncHook()(Sync::Data, QString()); !hooked)
            return hooked;
    }
    if (::fdatasync(fd) == 0 || errno == EINVAL) // a file that cannot be synced
        return {};
    return Failure{QString(), systemReason(errno)};
}

Result<> syncFolder(const QString &folder)
{
    if (syncHook()) {
        if (Result<> hooked = syncHook()(Sync::Folder, folder); !hooked)
            return hooked;
    }
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {}; // a folder we may write into but not read: nothing more to do
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL
                        || errno == EROFS; // a folder that cannot be synced
    const int error = errno;
    ::close(fd);
    if (!synced)
        return Failure{folder, systemReason(error)};
    return {};
}

Result<> takeOverOwnership(int fd, const QString &old)
{
    struct stat before;
    if (::stat(QFile::encodeName(old).constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return {}; // a new file: the usual bits
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return Failure{old, systemReason(errno)};
    // The owner first: a change of owner may clear permission bits.
    if ((now.st_uid != before.st_uid || now.st_gid != before.st_gid) && ::geteuid() == 0
        && ::fchown(fd, before.st_uid, before.st_gid) != 0)
        return Failure{old, systemReason(errno)};
    if (::fchmod(fd, before.st_mode & 0777) != 0)
        return Failure{old, systemReason(errno)};
    return {};
}

QString lastSystemError() { return systemReason(errno); }

QString inRussian(const QString &reason)
{
    QString text = reason;
    for (const ErrorText &known : kErrorTexts) {
        // As the C library says it in the user's locale, and as Qt does
        // (in its translation, when one is loaded, for the commonest four).
        for (const QString &system : {QString::fromLatin1(known.english),
                                      QString::fromLocal8Bit(std::strerror(known.error)),
                                      QCoreApplication::translate("QIODevice", known.english)}) {
            if (text.contains(system))
                text.replace(system, QString::fromUtf8(known.russian));
        }
    }
    return text;
}

std::unique_ptr<QIODevice> openStandardStream(int fd)
{
    auto stream = std::make_unique<QFile>();
    stream->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return stream;
}

std::optional<int> consoleColumns(int fd)
{
    winsize size{};
    if (!::isatty(fd) || ::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return int(size.ws_col);
}

std::optional<QString> systemDesktopFolder() { return std::nullopt; }
QByteArray captureStandardError(const std::function<void()> &run)
{
    std::fflush(stderr);
    int pipeEnds[2];
    const int saved = ::dup(2);
    if (saved < 0 || ::pipe(pipeEnds) != 0) {
        if (saved >= 0)
            ::close(saved);
        run();
        return {};
    }
    // A full pipe drops the rest rather than stopping the writer.
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[1]);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QByteArray printed;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        printed.append(chunk, got);
    }
    ::close(pipeEnds[0]);
    return printed;
}

bool isStandardInput(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path));
    const QString ownFd = QStringLiteral("/proc/%1/fd/0").arg(::getpid());
    for (const QString &name : {QStringLiteral("/dev/stdin"), QStringLiteral("/proc/self/fd/0"),
                                QStringLiteral("/dev/fd/0"), ownFd}) {
        if (clean == name)
            return true;
    }
    struct stat input;
    struct stat named;
    return ::fstat(0, &input) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Result<> checkNameLength(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    const qsizetype length = QFile::encodeName(file.fileName()).size();
    if (longest <= 0 || length <= longest)
        return {};
    return Failure{
        path, QStringLiteral("слишком длинное имя файла: %1 байт, а в папке «%2» можно не больше %3")
                  .arg(length)
                  .arg(QDir::toNativeSeparators(folder))
                  .arg(longest)};
}

namespace {

// Removed by the handler with unlink and rmdir only, which a signal handler may call.
// Constant-initialised: all zero, so it costs the start nothing, not even
// a touch of its pages.
constinit CleanupSlots<char, 4096> g_cleanup;

void removeRegistered(int signal)
{
    g_cleanup.removeAll([](const char *path) { ::unlink(path); },
                        [](const char *path) { ::rmdir(path); });
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A name of our own in `folder`, made with O_EXCL so that no file is taken over.
Result<TemporaryFile> createNamed(const QString &folder, int flags)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = temporaryFileName(folder);
        // Registered first. Should the name be taken, a signal meanwhile
        // removes a file of this process's own name, a stale one at worst.
        auto removal = std::make_shared<RemovedOnSignal>(path, false);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return TemporaryFile{fd, path, std::move(removal)};
        if (errno != EEXIST)
            return Failure{folder, systemReason(errno)};
    }
    return Failure{folder, systemReason(EEXIST)};
}

} // namespace

RemovedOnSignal::RemovedOnSignal(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    m_slot = g_cleanup.add(name.constData(), std::size_t(name.size()), folder);
}

RemovedOnSignal::~RemovedOnSignal() { g_cleanup.release(m_slot); }

void removeTemporaryFilesOnSignals()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous
        {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue; // nohup and the like: the user asked the signal to pass
        struct sigaction action
        {};
        action.sa_handler = removeRegistered;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

// C's own locale object is made once and never freed; a locale built on the
// user's would cost glibc an allocation it loses when LOCPATH is set.
CNumbers::CNumbers()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c)
        m_previous = uselocale(c);
    m_active = c != locale_t(0);
}

CNumbers::~CNumbers()
{
    if (m_active)
        uselocale(static_cast<locale_t>(m_previous));
}

Result<void *> openLibrary(const char *name)
{
    if (void *library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
        return library;
    const char *error = ::dlerror();
    return Failure{QFile::decodeName(name), QString::fromLocal8Bit(error ? error : name)};
}

void *librarySymbol(void *library, const char *name) { return ::dlsym(library, name); }

std::optional<QString> programFolder()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return std::nullopt;
    return QFileInfo(program).absolutePath();
}

Result<TemporaryFile> createTemporaryFile(const QString &folder)
{
#ifdef O_TMPFILE
    // Unnamed: a kill at any moment leaves nothing behind. It is named at
    // the end through /proc, without which it could not be.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(QFile::encodeName(folder).constData(),
                              O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
            return TemporaryFile{fd, QString(), nullptr};
    }
    // A file system without unnamed files (FAT, network shares) says so
    // several ways; any other failure the named file meets as well.
#endif
    return createNamed(folder, O_WRONLY);
}

Result<> replaceWithTemporaryFile(TemporaryFile &file, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (file.path.isEmpty()) {
        // Named on the way: a link cannot replace a file, a rename can.
        for (int attempt = 0; attempt < 100 && file.path.isEmpty(); ++attempt) {
            const QString path = temporaryFileName(folder);
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
            auto removal = std::make_shared<RemovedOnSignal>(path, false); // before the name exists
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                         AT_SYMLINK_FOLLOW)
                == 0) {
                file.path = path;
                file.removal = std::move(removal);
            } else if (errno != EEXIST) {
                const int error = errno;
                discardTemporaryFile(file);
                return Failure{target, systemReason(error)};
            }
        }
        if (file.path.isEmpty()) {
            discardTemporaryFile(file);
            return Failure{target, systemReason(EEXIST)};
        }
    }
    if (::rename(QFile::encodeName(file.path).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        discardTemporaryFile(file);
        return Failure{target, systemReason(error)};
    }
    ::close(file.fd);
    file = TemporaryFile{};
    return {};
}

void discardTemporaryFile(TemporaryFile &file)
{
    if (!file.path.isEmpty())
        ::unlink(QFile::encodeName(file.path).constData());
    if (file.fd >= 0)
        ::close(file.fd);
    file = TemporaryFile{};
}

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace Platform
