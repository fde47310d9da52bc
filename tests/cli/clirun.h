// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

// oblinor-cli as a user runs it: the built program (OBLINOR_CLI_PATH) in a
// process of its own, its status and both of its outputs.
namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// `program` in place of the built one: a copy of it somewhere else.
Run runProgram(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               const QString &standardOutputFile = {}, const QString &standardInputFile = {},
               const std::function<void()> &inChild = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    if (!standardInputFile.isEmpty())
        process.setStandardInputFile(standardInputFile);
#ifdef Q_OS_WIN
    if (inChild)
        qFatal("Windows starts no program through a function of the parent's");
#else
    if (inChild)
        process.setChildProcessModifier(inChild);
#endif
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning() << "oblinor-cli did not end normally:" << process.errorString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run runCli(const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           const QString &standardOutputFile = {}, const QString &standardInputFile = {},
           const std::function<void()> &inChild = {})
{
    return runProgram(QStringLiteral(OBLINOR_CLI_PATH), arguments, environment, standardOutputFile,
                      standardInputFile, inChild);
}

} // namespace
