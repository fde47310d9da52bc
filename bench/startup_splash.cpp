// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as the user first sees it: from the process start to
// the splash's first paint, with the same set-up as the program's main().
#include "app/startup.h"
#include "firstpaint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareSplash(); // as the program does: the rest follows the first paint
    Startup startup(QCoreApplication::arguments().mid(1));
    startup.begin();
    new ExitAfterFirstPaint(&startup.splash());
    return QApplication::exec();
}
