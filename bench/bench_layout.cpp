// SPDX-License-Identifier: GPL-3.0-or-later
// A house of 50 facades with 20 placed openings each: its layout (each
// facade's joints chosen for the house) and its cutting plan, at most 50 ms.
#include "layout/layout.h"

#include <benchmark/benchmark.h>

namespace {

Layout::HouseInput house()
{
    Layout::HouseInput house;
    house.panelLength = 3000;
    house.usefulWidth = 226;
    house.shortestPiece = 300;
    for (int i = 0; i < 50; ++i) {
        Layout::FacadeInput facade;
        facade.width = 8500 + 100 * i;
        facade.eaves = 2700;
        facade.gable = i % 3 == 0 ? 2100 : 0;
        facade.count = 1 + i % 2;
        // Two rows of ten, each in a tenth of the width.
        const int slot = facade.width / 10;
        for (int j = 0; j < 20; ++j) {
            const int width = 300 + 10 * j;
            facade.openings.push_back(Layout::OpeningInput{
                width, 1000,
                Layout::Position{(j % 10) * slot + (slot - width) / 2, j < 10 ? 200 : 1500}, 1});
        }
        house.facades.push_back(facade);
    }
    return house;
}

void houseLayout(benchmark::State &state)
{
    const Layout::HouseInput input = house();
    Layout::HouseLayout layout;
    for (auto _ : state) {
        layout = Layout::lay(input);
        benchmark::DoNotOptimize(layout);
    }
    if (layout.status != Layout::Status::Done)
        state.SkipWithError("the house was not laid out");
    std::int64_t pieces = 0;
    for (const Layout::StockPanel &panel : layout.plan.panels)
        pieces += std::int64_t(panel.pieces.size());
    state.counters["pieces"] = double(pieces);
    state.counters["panels"] = layout.plan.count();
    state.counters["bound"] = layout.plan.bound;
    state.counters["fresh"] = layout.plan.freshPanels;
}
BENCHMARK(houseLayout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
