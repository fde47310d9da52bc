#pragma once

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QThread>
#endif

// Poppler's command-line tools (poppler-utils) read what we write as any PDF
// reader would.
namespace Poppler {

#ifdef Q_OS_WIN

// The Unix name of a Windows path when the tests run under Wine, else nothing.
inline std::optional<QString> wineUnixPath(const QString &path)
{
    // Wine's own kernel32 function, absent on Windows; its result is freed
    // from the process heap.
    using ToUnix = char *(*)(const wchar_t *);
    using Heap = void *(*)();
    using Free = int (*)(void *, unsigned long, void *);
    static const auto toUnix = reinterpret_cast<ToUnix>(
        QLibrary::resolve("kernel32", "wine_get_unix_file_name"));
    static const auto processHeap = reinterpret_cast<Heap>(
        QLibrary::resolve("kernel32", "GetProcessHeap"));
    static const auto heapFree = reinterpret_cast<Free>(QLibrary::resolve("kernel32", "HeapFree"));
    if (!toUnix || !processHeap || !heapFree)
        return std::nullopt;
    const std::wstring windows = QDir::toNativeSeparators(path).toStdWString();
    char *unix = toUnix(windows.c_str());
    if (!unix)
        return std::nullopt;
    const QString result = QString::fromUtf8(unix);
    heapFree(processHeap(), 0, unix);
    return result;
}

// Under Wine the Linux tools run as they are, from a shell script that Wine's
// start.exe hands to Linux: a Windows process can start a Linux one, but
// neither gives it its pipes nor can wait for it, so the output goes into
// files and a status file marks the end. Paths of existing files are given
// by their Unix names.
inline std::optional<QString> runOnWineHost(const QString &program, const QStringList &arguments)
{
    QTemporaryDir dir;
    const std::optional<QString> unixDir = wineUnixPath(dir.path());
    if (!dir.isValid() || !unixDir)
        return std::nullopt;
    const auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''"))
               + QLatin1Char('\'');
    };
    QString command = quoted(program);
    for (const QString &argument : arguments) {
        const std::optional<QString> unix = QFileInfo::exists(argument) ? wineUnixPath(argument)
                                                                        : std::nullopt;
        command += QLatin1Char(' ') + quoted(unix.value_or(argument));
    }
    QFile script(dir.filePath(QStringLiteral("run.sh")));
    if (!script.open(QIODevice::WriteOnly))
        return std::nullopt;
    script.write(QStringLiteral("cd %1 && %2 >out 2>err; echo $? >status.part && mv status.part status\n")
                     .arg(quoted(*unixDir), command)
                     .toUtf8());
    script.close();
    if (QProcess::execute(QStringLiteral("start.exe"),
                          {QStringLiteral("/unix"), QStringLiteral("/bin/sh"),
                           *unixDir + QStringLiteral("/run.sh")})
        != 0)
        return std::nullopt;
    const QString status = dir.filePath(QStringLiteral("status"));
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(status)) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(10);
    }
    QFile statusFile(status);
    QFile out(dir.filePath(QStringLiteral("out")));
    QFile err(dir.filePath(QStringLiteral("err")));
    if (!statusFile.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (statusFile.readAll().trimmed() != "0") {
        err.open(QIODevice::ReadOnly);
        qWarning().noquote() << program << arguments << QString::fromUtf8(err.readAll());
        return std::nullopt;
    }
    return QString::fromUtf8(out.readAll());
}

#endif

// The tool's standard output; a placeholder that no check matches when it fails.
inline QString run(const QString &program, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    if (wineUnixPath(QStringLiteral("C:/"))) {
        if (const std::optional<QString> out = runOnWineHost(program, arguments))
            return *out;
        return QStringLiteral("<%1 failed>").arg(program);
    }
#endif
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << process.errorString()
                             << QString::fromUtf8(process.readAllStandardError());
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page laid out as text, columns kept apart by blanks.
inline QString layoutText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The texts in the order they were drawn, whatever overlaps what.
inline QString drawingOrderText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

inline QString info(const QString &pdf) { return run(QStringLiteral("pdfinfo"), {pdf}); }

} // namespace Poppler
