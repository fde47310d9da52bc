// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/calculation.h"
#include "ui/smetawindow.h"
#include "ui/usernumbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "windowbench.h"

#include <benchmark/benchmark.h>

#include <optional>

// A keystroke in a price field of the estimate window, up to the moment its
// cost, every order quantity, the total, the VAT, the amount due and its
// words show their new texts (painting follows in the event loop, as for any
// label). Fifteen positions priced, two lines of works, VAT on top; the keys
// type and take back a digit, in a price and in the allowance.

namespace {

std::optional<Project> g_project;
std::optional<SmetaWindow> g_window;

using WindowBench::press;

void priceKeystroke(benchmark::State &state)
{
    QLineEdit *field = g_window->priceField(14);
    field->setFocus();
    field->setText(QStringLiteral("1,1"));
    for (auto _ : state) {
        press(field, Qt::Key_7, QStringLiteral("7"));
        press(field, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(state.iterations() * 2); // keystrokes
}

void allowanceKeystroke(benchmark::State &state)
{
    QLineEdit *field = g_window->findChild<QLineEdit *>(QStringLiteral("SmetaAllowance"));
    field->setFocus();
    field->setText(QStringLiteral("1"));
    for (auto _ : state) {
        press(field, Qt::Key_5, QStringLiteral("5"));
        press(field, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(state.iterations() * 2); // keystrokes
}

} // namespace

BENCHMARK(priceKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(allowanceKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char *argv[])
{
    return WindowBench::run(
        argc, argv,
        [] {
            g_project.emplace(userNumberFormat());
            g_project->applyInputs(InputData());
            g_project->calculate();
            g_window.emplace(*g_project);
            OrderSettings order;
            order.vat = {22, false};
            order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000},
                            {QStringLiteral("Доставка"), QStringLiteral("рейс"), Decimal(1), 350000}};
            g_project->setOrder(order);
            for (int row = 0; row < SpecTable::RowCount; ++row)
                g_window->priceField(row)->setText(
                    row == 3 ? QString() : QStringLiteral("%1,50").arg(row * 7 + 10));
            g_window->show();
        },
        [] { g_window.reset(); });
}
