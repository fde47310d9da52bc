// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the calculation and the number texts it is made of, in the
// system's locale (as the program runs: start the benchmark under
// LC_ALL=ru_RU.UTF-8 or en_US.UTF-8) and in a default locale set by
// QLocale::setDefault (as the tests and oblinor-cli --locale run).
#include "spec/calculation.h"
#include "spec/numbers.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Null for the system's locale.
class LocaleScope
{
public:
    explicit LocaleScope(benchmark::State &state, const char *name)
    {
        if (name)
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        state.SetLabel(qPrintable(QLocale().name()));
    }
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
};

// explained: the same steps writing down how each quantity was reached, as
// the window and oblinor-cli --explain run them.
void calculation(benchmark::State &state, const char *localeName, bool explained)
{
    const LocaleScope locale(state, localeName);
    const InputData input;
    SpecTable table;
    table.setUp();
    for (auto _ : state) {
        if (explained)
            benchmark::DoNotOptimize(Calculation::calculate(input, table));
        else
            benchmark::DoNotOptimize(CalculateQuantities(input, table));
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
    const LocaleScope locale(state, localeName);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberToText(kValues[i++ % std::size(kValues)]));
}

void textToNumber(benchmark::State &state, const char *localeName)
{
    const LocaleScope locale(state, localeName);
    QStringList texts;
    for (double value : kValues)
        texts << NumberToText(value);
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToNumber(texts[i++ % texts.size()]));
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
