// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>

#include <cstdio>

// For the targets that measure or paint text as the program does: an
// offscreen application, made once and never destroyed (torn down at exit,
// Qt's font database would leave fontconfig's caches behind, and the leak
// check would report them). Qt's notes on fonts without OpenType tables for
// odd scripts are no finding; only its errors are shown.
inline void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static QGuiApplication *const app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
}
