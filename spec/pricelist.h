// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/money.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// A price for each position of the catalogue, the house's own included, or
// none, looked up by mark.
class PriceList
{
public:
    // The price's column, in a price list and wherever else a price is
    // written: what is written reads back as a price list.
    static QString priceHeader() { return QStringLiteral("Цена, руб."); }

    std::optional<Kopecks> price(QStringView mark) const;
    // False, with nothing changed, for a mark the catalogue lacks.
    bool setPrice(QStringView mark, std::optional<Kopecks> price);

    // By the position's row in the table, for whoever walks the catalogue.
    std::optional<Kopecks> priceOfRow(int row) const { return m_prices[std::size_t(row)]; }
    void setPriceOfRow(int row, std::optional<Kopecks> price)
    {
        m_prices[std::size_t(row)] = price;
    }

    // The house's own positions (Catalogue::houseRows()), by their row there.
    std::optional<Kopecks> priceOfHouseRow(int row) const
    {
        return m_housePrices[std::size_t(row)];
    }
    void setPriceOfHouseRow(int row, std::optional<Kopecks> price)
    {
        m_housePrices[std::size_t(row)] = price;
    }

    // How many positions have a price, the house's own included.
    int count() const;
    bool isEmpty() const { return count() == 0; }

    friend bool operator==(const PriceList &, const PriceList &) = default;

private:
    std::array<std::optional<Kopecks>, SpecTable::RowCount> m_prices{};
    std::array<std::optional<Kopecks>, Catalogue::HouseRowCount> m_housePrices{};
};
