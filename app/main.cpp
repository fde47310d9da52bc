// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"
#include "io/platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A save past the user's file size limit fails with its message
    // instead of ending the program and losing the user's work.
    Platform::ignoreFileSizeLimitSignal();
    // A save cut short by a signal leaves no temporary file of ours behind.
    Platform::removeTemporaryFilesOnSignals();
    QApplication app(argc, argv);
    // Only what the splash shows comes before it; the rest follows its
    // first paint.
    prepareSplash();
    Startup startup(QCoreApplication::arguments().mid(1));
    startup.begin();
    return QApplication::exec();
}
