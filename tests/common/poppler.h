// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/hosttool.h"

#include <QDebug>
#include <QString>
#include <QStringList>


// Poppler's command-line tools (poppler-utils) read what we write as any PDF
// reader would.
namespace Poppler {

// The tool's standard output; a placeholder that no check matches when it fails.
inline QString run(const QString &program, const QStringList &arguments)
{
    const HostTool::Output output = HostTool::run(program, arguments);
    if (output.status != 0) {
        qWarning().noquote() << program << arguments << QString::fromUtf8(output.err);
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(output.out);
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
