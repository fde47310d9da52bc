// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the command-line companion's whole run: a bare Qt GUI
// application that measures one text in the element font and exits.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(420);
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Спецификация элементов"));
    return width > 0 ? 0 : 1;
}
