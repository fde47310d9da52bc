// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/pricelist.h"

#include <algorithm>

// Finds a mark's row in the catalogue and reads or writes the price kept for that row; an unknown
// mark gives none or false. Setting no price clears the position, so count() leaves it out.
std::optional<Kopecks> PriceList::price(QStringView mark) const
{
    const int row = Catalogue::rowOf(mark);
    if (row < 0)
        return std::nullopt;
    return priceOfRow(row);
}

bool PriceList::setPrice(QStringView mark, std::optional<Kopecks> price)
{
    const int row = Catalogue::rowOf(mark);
    if (row < 0)
        return false;
    setPriceOfRow(row, price);
    return true;
}

int PriceList::count() const
{
    return int(std::count_if(m_prices.begin(), m_prices.end(),
                             [](const std::optional<Kopecks> &price) { return price.has_value(); }));
}
