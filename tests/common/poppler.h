#pragma once

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

// Poppler's command-line tools (poppler-utils) read what we write as any PDF
// reader would.
namespace Poppler {

// The tool's standard output; a placeholder that no check matches when it fails.
inline QString run(const QString &program, const QStringList &arguments)
{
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
