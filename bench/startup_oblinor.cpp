// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, with the splash's waits taken out: the splash is
// shown, its 25 timer steps follow one another as fast as the event loop runs
// them, and the process ends at the main window's first paint.
#include "app/startup.h"
#include "firstpaint.h"
#include "ui/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareSplash(); // as the program does: the rest follows the first paint
    Startup startup(QCoreApplication::arguments().mid(1));
    startup.begin();

    // Every step a timer event of its own, as in the program, but with no wait.
    QTimer steps;
    steps.setInterval(0);
    QObject::connect(&steps, &QTimer::timeout, &steps, [&] {
        startup.splash().tick();
        if (Form1 *window = startup.mainWindow()) {
            steps.stop();
            new ExitAfterFirstPaint(window);
        }
    });
    steps.start();
    return QApplication::exec();
}
