// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <functional>

// What the benchmarks of a real window share: a key pressed and released in
// a field as a user types it, and the program around the benchmarks.
namespace WindowBench {

inline void press(QLineEdit *field, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &up);
}

// An application on the offscreen platform (unless QT_QPA_PLATFORM says),
// in ru_RU as its users type; `show` makes the window and shows it, the
// benchmarks run, `close` lets it go before the application does.
inline int run(int argc, char *argv[], const std::function<void()> &show,
               const std::function<void()> &close)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    close();
    return 0;
}

} // namespace WindowBench
