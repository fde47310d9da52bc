// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt Widgets program, in Qt's own font and
// style, with a main window, a menu bar and sixteen rows of five labels that
// hold the texts the program's table shows. It ends at its first paint.
#include "firstpaint.h"
#include "spec/catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("Ввести исходные данные"));
    window.menuBar()->addAction(QStringLiteral("Выполнить расчёт"));
    window.menuBar()
        ->addMenu(QStringLiteral("Отчёт"))
        ->addAction(QStringLiteral("Вывести в графическом варианте (DXF формат)"));

    SpecTable table;
    table.setUp();
    const int lefts[] = {0, 78, 264, 538, 603, 664};
    auto *client = new QWidget(&window);
    client->setFixedSize(664, 380);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            auto *label = new QLabel(table[row].cell(SpecColumn(column)), client);
            label->setGeometry(lefts[column], 33 + 21 * row, lefts[column + 1] - lefts[column], 22);
        }
    }
    window.setCentralWidget(client);
    window.show();
    new ExitAfterFirstPaint(&window);
    return QApplication::exec();
}
