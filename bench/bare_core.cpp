// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the command-line companion's text formats: a bare Qt
// console application that writes one line and exits.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::fputs("Спецификация элементов\n", stdout);
    return 0;
}
