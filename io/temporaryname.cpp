// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temporaryname.h"

#include "io/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

// Names temporary files after the process that makes them, and clears away those whose process no
// longer runs. The name built here and the pattern in removeStaleTemporaryFiles() must change
// together, or leftovers stop being recognised.
QString temporaryFileName(const QString &folder)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    // sizeof counts the closing zero byte, hence the minus one: bounded(62) gives indexes 0 to 61.
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return QDir(folder).filePath(
        QStringLiteral(".~oblinor-%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(suffix));
}

void removeStaleTemporaryFiles(const QString &folder)
{
    static const QRegularExpression kName(
        QStringLiteral("^\\.~oblinor-([0-9]{1,10})-[A-Za-z0-9]{6}\\.tmp$"));
    QDirIterator entries(folder, {QStringLiteral(".~oblinor-*.tmp")},
                         QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QRegularExpressionMatch match = kName.match(entries.fileName());
        if (!match.hasMatch())
            continue;
        // «.~oblinor-4321-aB3xY9.tmp» gives 4321; ten digits can exceed 32 bits, so the number is
        // read as 64.
        const qint64 pid = match.captured(1).toLongLong();
        if (pid <= 0 || pid == QCoreApplication::applicationPid() || Platform::processRuns(pid))
            continue;
        const QFileInfo entry(path);
        // isFile() follows a link to its target, so links are ruled out separately.
        if (entry.isFile() && !entry.isSymLink())
            QFile::remove(path);
    }
}
