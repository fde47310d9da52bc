// SPDX-License-Identifier: GPL-3.0-or-later
// A house of 50 facades with 20 openings each: the house's bill with every
// explanation (at most 2 ms), and a keystroke in «Фасады» up to the moment
// the edited facade's six inputs show their new texts (at most 1 ms).
#include "spec/house.h"
#include "ui/fasadywindow.h"
#include "ui/usernumbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "windowbench.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

QList<Facade> house()
{
    QList<Facade> facades;
    for (int i = 0; i < 50; ++i) {
        Facade facade;
        facade.name = Facades::proposedName(i);
        facade.count = 1 + i % 2;
        facade.shape = i % 3 == 0 ? Facade::Shape::Gable : Facade::Shape::Rectangle;
        facade.width = 8.5 + 0.1 * i;
        facade.height = 2.7;
        facade.gable = 2.1;
        facade.corners = 0.5;
        for (int j = 0; j < 20; ++j) {
            facade.openings << Opening{j % 5 == 0 ? Opening::Kind::Door : Opening::Kind::Window,
                                       0.3 + 0.01 * j, 1.4, 1};
        }
        facades << facade;
    }
    return facades;
}

void houseCalculation(benchmark::State &state)
{
    const QList<Facade> facades = house();
    const NumberFormat format = userNumberFormat();
    SpecTable table;
    table.setUp();
    for (auto _ : state) {
        const House::Outcome outcome = House::calculate(facades, 0.1, 3, table, format);
        benchmark::DoNotOptimize(outcome);
        if (!outcome.completed)
            state.SkipWithError("the house's calculation failed");
    }
}

std::optional<Project> g_project;
std::optional<FasadyWindow> g_window;

using WindowBench::press;

// The last facade's last opening's width: a digit typed and taken back.
void facadeKeystroke(benchmark::State &state)
{
    g_window->selectFacade(49);
    auto *field = g_window->findChild<QLineEdit *>(QStringLiteral("openingWidth_19"));
    auto *area = g_window->findChild<QLineEdit *>(QStringLiteral("derived_0"));
    field->setFocus();
    field->end(false);
    const QString before = area->text();
    for (auto _ : state) {
        press(field, Qt::Key_1, QStringLiteral("1"));
        press(field, Qt::Key_Backspace, QString());
    }
    if (area->text() != before)
        state.SkipWithError("the keystrokes left another area");
    state.SetItemsProcessed(state.iterations() * 2); // keystrokes
}

} // namespace

BENCHMARK(houseCalculation)->Unit(benchmark::kMicrosecond);
BENCHMARK(facadeKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char *argv[])
{
    return WindowBench::run(
        argc, argv,
        [] {
            g_project.emplace(userNumberFormat());
            g_project->applyFacades(house(), 0.1, 3);
            g_window.emplace(*g_project);
            g_window->show();
        },
        [] { g_window.reset(); });
}
