// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the calculation and the number texts it is made of, in the
// number format of the system's locale (as the program runs: start the
// benchmark under LC_ALL=ru_RU.UTF-8 or en_US.UTF-8) and of a named locale
// (as oblinor-cli --locale runs), and of making such a format.
#include "spec/calculation.h"
#include "spec/numberformat.h"
#include "spec/numbers.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Null for the system's locale.
QLocale localeOf(const char *name)
{
    return name ? QLocale(QString::fromLatin1(name)) : QLocale::system();
}

NumberFormat formatOf(benchmark::State &state, const char *name)
{
    const QLocale locale = localeOf(name);
    state.SetLabel(qPrintable(locale.name()));
    return NumberFormat::of(locale);
}

// explained: the same steps writing down how each quantity was reached, as
// the window and oblinor-cli --explain run them.
void calculation(benchmark::State &state, const char *localeName, bool explained)
{
    const NumberFormat format = formatOf(state, localeName);
    const InputData input;
    SpecTable table;
    table.setUp();
    for (auto _ : state) {
        if (explained)
            benchmark::DoNotOptimize(Calculation::calculate(input, table, format));
        else
            benchmark::DoNotOptimize(CalculateQuantities(input, table, format));
    }
    if (table[15].Quantity != QStringLiteral("83"))
        state.SkipWithError("the calculation gave another result");
}

// The kinds of value a calculation writes: long fractions, short ones,
// whole numbers, and now and then an exponent.
const double kValues[] = {82.5958702064897, 0.69, 1478, 149.333333333333, 5.6, 1e300,
                          -0.6875,          18.67};

void numberToText(benchmark::State &state, const char *localeName)
{
    const NumberFormat format = formatOf(state, localeName);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberToText(kValues[i++ % std::size(kValues)], format));
}

void textToNumber(benchmark::State &state, const char *localeName)
{
    const NumberFormat format = formatOf(state, localeName);
    QStringList texts;
    for (double value : kValues)
        texts << NumberToText(value, format);
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToNumber(texts[i++ % texts.size()], format));
}

// What a window pays once, and again on each change of the system's settings.
void numberFormatOf(benchmark::State &state, const char *localeName)
{
    const QLocale locale = localeOf(localeName);
    state.SetLabel(qPrintable(locale.name()));
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberFormat::of(locale));
}

} // namespace

BENCHMARK_CAPTURE(calculation, system, nullptr, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, en_US, "en_US", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, ru_RU, "ru_RU", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, explained_ru_RU, "ru_RU", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(numberToText, system, nullptr);
BENCHMARK_CAPTURE(numberToText, en_US, "en_US");
BENCHMARK_CAPTURE(numberToText, ru_RU, "ru_RU");
BENCHMARK_CAPTURE(textToNumber, system, nullptr);
BENCHMARK_CAPTURE(textToNumber, en_US, "en_US");
BENCHMARK_CAPTURE(textToNumber, ru_RU, "ru_RU");
BENCHMARK_CAPTURE(numberFormatOf, system, nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(numberFormatOf, hi_IN, "hi_IN")->Unit(benchmark::kMicrosecond);
