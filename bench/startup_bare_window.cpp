// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the splash: a bare Qt Widgets window of the splash's size,
// in Qt's own font and style, with the splash's texts in plain labels and no
// picture. It ends at its first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(472, 238);
    const char *texts[] = {"Облинор", "Продукт", "Версии 1.2.0",
                           "Бесплатная версия программы от \"ТРОНАК\" (www.example.com)"};
    int top = 20;
    for (const char *text : texts) {
        auto *label = new QLabel(QString::fromUtf8(text), &window);
        label->move(10, top);
        top += 40;
    }
    window.show();
    new ExitAfterFirstPaint(&window);
    return QApplication::exec();
}
