// SPDX-License-Identifier: GPL-3.0-or-later
// A project saved as the window program saves one, in a process of its own
// for the tests that end it with a signal: the same handler installed first
// (as app/main.cpp does), then ProjectFile::save of a small project.
//   oblinor_save_helper PATH [TIMES]   saves PATH TIMES times (once unless given)
#include "io/platform.h"
#include "io/projectfile.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    Platform::removeTemporaryFilesOnSignals();
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    const int times = argc > 2 ? QByteArray(argv[2]).toInt() : 1;
    ProjectContents contents;
    contents.header.object = QStringLiteral("Дом на Лесной");
    contents.prices.setPrice(u"ККУ", 3820);
    contents.order.allowance = Decimal(75, -1);
    for (int i = 0; i < times; ++i) {
        if (!ProjectFile::save(path, contents, NumberFormat::of(QLocale())))
            return 1;
    }
    return 0;
}
