// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/pricelist.h"

#include <algorithm>

// Looks a mark up first among the table's positions, then among the house's own, and reads or sets
// the price in the array that belongs to it.
std::optional<Kopecks> PriceList::price(QStringView mark) const
{
    const int row = Catalogue::rowOf(mark);
    if (row < 0) {
        const int houseRow = Catalogue::houseRowOf(mark);
        return houseRow < 0 ? std::nullopt : priceOfHouseRow(houseRow);
    }
    return priceOfRow(row);
}

bool PriceList::setPrice(QStringView mark, std::optional<Kopecks> price)
{
    const int row = Catalogue::rowOf(mark);
    // A negative row means the mark was not found; it must not reach the row accessors, which
    // index without a check.
    if (row >= 0) {
        setPriceOfRow(row, price);
        return true;
    }
    const int houseRow = Catalogue::houseRowOf(mark);
    if (houseRow < 0)
        return false;
    setPriceOfHouseRow(houseRow, price);
    return true;
}

int PriceList::count() const
{
    // A price of 0 counts as a price.
    const auto priced = [](const std::optional<Kopecks> &price) { return price.has_value(); };
    return int(std::count_if(m_prices.begin(), m_prices.end(), priced)
               + std::count_if(m_housePrices.begin(), m_housePrices.end(), priced));
}
