// SPDX-License-Identifier: GPL-3.0-or-later
// The first report export in a fresh process, as the program makes it: the
// application is up, nothing has been measured or encoded yet. Prints the
// export's time in microseconds.
#include "report/specreport.h"
#include "spec/calculation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    qunsetenv("HOMEDRIVE");
    qputenv("HOMEPATH", QFile::encodeName(home.path()));
    if (!QDir(home.path()).mkdir(QStringLiteral("Рабочий стол")))
        return 1;

    SpecTable table;
    table.setUp();
    if (!CalculateQuantities(InputData(), table, NumberFormat::of(QLocale()))) // the user's, as a window
        return 1;
    FormDXF canvas;
    QElapsedTimer timer;
    timer.start();
    const bool written = exportSpecificationReport(canvas, table).ok();
    const qint64 elapsed = timer.nsecsElapsed();
    std::printf("%.1f\n", double(elapsed) / 1000);
    return written ? 0 : 1;
}
