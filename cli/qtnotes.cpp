// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/qtnotes.h"

#include <QString>

#include <cstdio>

void Cli::dropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool platform = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtCriticalMsg || type == QtFatalMsg || (type == QtWarningMsg && platform))
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}
