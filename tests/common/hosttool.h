// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

// The readers the tests check our files with (Poppler's tools, Python with
// openpyxl, LibreOffice) are programs of the machine the tests run on. Under
// Wine that machine is Linux, and a Windows test starts them there.
namespace HostTool {

struct Output
{
    int status = -1; // the exit status; -1 when it did not end normally
    QByteArray out;
    QByteArray err;
};

// The Unix name of a path when the tests run under Wine, else nothing.
inline std::optional<QString> wineUnixPath(const QString &path)
{
#ifdef Q_OS_WIN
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
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

inline bool underWine() { return wineUnixPath(QStringLiteral("C:/")).has_value(); }

// A path as the machine the tests run on names it (the Unix name under Wine).
inline QString hostPath(const QString &path) { return wineUnixPath(path).value_or(path); }

// Under Wine the program runs on Linux from a shell script that Wine's
// start.exe hands over: a Windows process can start a Linux one, but neither
// gives it its pipes nor can wait for it, so the output goes into files and
// a status file marks the end. Paths of existing files are given by their
// Unix names.
inline Output runOnWineHost(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Output output;
    QTemporaryDir dir;
    const std::optional<QString> unixDir = wineUnixPath(dir.path());
    if (!dir.isValid() || !unixDir)
        return output;
    const auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''"))
               + QLatin1Char('\'');
    };
    // A file to be made (an output's name) goes by its folder's Unix name.
    const auto unixName = [](const QString &argument) -> std::optional<QString> {
        if (QFileInfo::exists(argument))
            return wineUnixPath(argument);
        const bool windowsPath = argument.size() > 2 && argument[1] == u':'
                                 && (argument[2] == u'/' || argument[2] == u'\\');
        const QFileInfo file(argument);
        if (!windowsPath || !file.dir().exists())
            return std::nullopt;
        const std::optional<QString> folder = wineUnixPath(file.absolutePath());
        return folder ? std::optional(*folder + u'/' + file.fileName()) : std::nullopt;
    };
    QString command = quoted(program);
    for (const QString &argument : arguments)
        command += QLatin1Char(' ') + quoted(unixName(argument).value_or(argument));
    QFile script(dir.filePath(QStringLiteral("run.sh")));
    if (!script.open(QIODevice::WriteOnly))
        return output;
    // The host's tools read and write in one locale whatever the Windows
    // account's (a Russian one would make LibreOffice write "97,11").
    script.write(QStringLiteral("unset LOCPATH LANGUAGE; export LC_ALL=C.UTF-8; cd %1 && %2 >out "
                                "2>err </dev/null; echo $? >status.part && mv status.part status\n")
                     .arg(quoted(*unixDir), command)
                     .toUtf8());
    script.close();
    // Under load start.exe now and then fails to hand the script over; that
    // is no failure of the tool's, so it is tried again.
    int started = -1;
    for (int attempt = 0; attempt < 3 && started != 0; ++attempt)
        started = QProcess::execute(QStringLiteral("start.exe"),
                                    {QStringLiteral("/unix"), QStringLiteral("/bin/sh"),
                                     *unixDir + QStringLiteral("/run.sh")});
    if (started != 0) {
        output.err = "start.exe /unix failed with status " + QByteArray::number(started);
        return output;
    }
    const QString status = dir.filePath(QStringLiteral("status"));
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(status)) {
        if (deadline.hasExpired()) {
            output.err = "no end within the time limit";
            return output;
        }
        QThread::msleep(10);
    }
    const auto contents = [&](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    output.status = contents(QStringLiteral("status")).trimmed().toInt();
    output.out = contents(QStringLiteral("out"));
    output.err = contents(QStringLiteral("err"));
    return output;
}

// Runs `program` to its end (or `timeoutMs`), on the Linux side under Wine.
inline Output run(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    if (underWine())
        return runOnWineHost(program, arguments, timeoutMs);
    QProcess process;
    process.start(program, arguments);
    Output output;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return output;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        output.status = process.exitCode();
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    return output;
}

// Whether `program` is on the path of the machine the tests run on.
inline bool has(const QString &program)
{
    if (underWine())
        return run(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("command -v \"$0\""), program})
                   .status
               == 0;
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace HostTool
