// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/money.h"

#include <QString>

#include <array>
#include <optional>

// Value added tax on an estimate's total, to the kopeck.
namespace Vat {

// The rates a Russian estimate states, the general one first: 22 % since
// 1 January 2026.
inline constexpr std::array<int, 6> Rates = {22, 20, 10, 7, 5, 0};
inline constexpr int DefaultRate = 22;

// A rate and whether the prices hold the tax already; no rate: «Без НДС».
struct Setting
{
    std::optional<int> rate = DefaultRate;
    bool included = true; // as suppliers' price lists give their prices

    bool isRate(int value) const { return rate && *rate == value; }
    friend bool operator==(const Setting &, const Setting &) = default;
};

bool isKnownRate(int rate);

// total × rate / (100 + rate): the tax a price with it holds.
Kopecks included(Kopecks total, int rate);
// total × rate / 100: the tax added on top of a price without it.
Kopecks onTop(Kopecks total, int rate);

// What the tax comes to under a setting.
struct Outcome
{
    std::optional<Kopecks> amount; // none: «Без НДС»
    Money::Amount due;             // TooLarge when the tax on top passes the limit
};
Outcome apply(Kopecks total, const Setting &setting);

// «22 %», «Без НДС»: a rate as the user picks it.
QString rateText(const std::optional<int> &rate);

} // namespace Vat
