// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/money.h"
#include "spec/pricelist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The priced estimate of the specification: each position's price and cost,
// and the total of the costs. Every view of it (the window, the page, the
// workbook, the clipboard, the command line) starts from one of these.
class Estimate
{
public:
    // The estimate's columns after Марка, Наименование, Ед. изм. and Кол-во.
    static QString priceHeader() { return QStringLiteral("Цена за ед., руб."); }
    static QString costHeader() { return QStringLiteral("Стоимость, руб."); }
    static QString totalCaption() { return QStringLiteral("Итого"); }
    // The table columns the estimate shows, in its order.
    static constexpr std::array<SpecColumn, 4> TableColumns = {
        SpecColumn::Mark, SpecColumn::Name, SpecColumn::Unit, SpecColumn::Quantity};

    struct Line
    {
        QString mark, name, unit, quantity; // the table's texts as they stand
        std::optional<Kopecks> price;
        std::optional<Money::Amount> cost; // none: no price, or no quantity to price
    };

    // `calculated`: the table holds the quantities of a calculation that
    // completed. Before one, and after one that failed, the quantities are
    // not to be priced: no position has a cost, and the total asks for a
    // calculation.
    Estimate(const SpecTable &table, const PriceList &prices, bool calculated);

    const std::array<Line, SpecTable::RowCount> &lines() const { return m_lines; }
    bool calculated() const { return m_calculated; }
    // The sum of the costs; TooLarge when a cost or the sum cannot be held.
    Money::Amount total() const { return m_total; }
    // Positions without a price, which the total leaves out.
    int unpriced() const { return m_unpriced; }

    // The cost as shown: grouped money, "слишком велика", or empty.
    static QString costText(const std::optional<Money::Amount> &cost);
    // The total as shown: grouped money, «Выполните расчёт» or "сумма слишком велика".
    QString totalText() const;
    // "без цены: 3 поз.", or empty when every position has a price.
    QString unpricedText() const;

    // Header, sixteen rows and the total line, for the clipboard and the
    // text formats: money without grouping, so that a spreadsheet pastes
    // numbers it can add up.
    QList<QStringList> grid() const;
    // The grid with tabs and CR LF, and as an HTML table.
    QString plainText() const;
    QString html() const;

private:
    std::array<Line, SpecTable::RowCount> m_lines;
    bool m_calculated = false;
    Money::Amount m_total;
    int m_unpriced = 0;
};
