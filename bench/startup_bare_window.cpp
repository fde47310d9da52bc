// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the splash: a bare Qt Widgets window of the splash's size,
// in Qt's own font and style, with the splash's texts in plain labels and no
// picture. It ends at its first paint. With --splash-fonts the labels take the
// splash's four bold sizes: what those fonts cost a bare window.
#include "firstpaint.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(472, 238);
    const bool splashFonts = argc > 1 && std::strcmp(argv[1], "--splash-fonts") == 0;
    const struct
    {
        const char *text;
        int pixels; // the splash's size, at 96 dpi
    } texts[] = {{"Облинор", 43},
                 {"Продукт", 21},
                 {"Версии 1.2.0", 16},
                 {"Бесплатная версия программы от \"ТРОНАК\" (www.example.com)", 13}};
    // The family named outright, as the splash has it: a missing one costs Qt
    // an alias look-up through fontconfig, as does QFontDatabase::hasFamily.
    const QString family = splashFonts && QFontDatabase::families().contains(QStringLiteral("Arial"))
                               ? QStringLiteral("Arial")
                               : QStringLiteral("Liberation Sans");
    int top = 20;
    for (const auto &text : texts) {
        auto *label = new QLabel(QString::fromUtf8(text.text), &window);
        if (splashFonts) {
            QFont font(family);
            font.setPixelSize(text.pixels);
            font.setBold(true);
            label->setFont(font);
        }
        label->move(10, top);
        top += 40;
    }
    window.show();
    new ExitAfterFirstPaint(&window);
    return QApplication::exec();
}
