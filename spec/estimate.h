// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/money.h"
#include "spec/pricelist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QtCore/qnamespace.h>

#include <array>
#include <optional>

// The priced estimate of the specification: each position's price and cost,
// and the total of the costs. Every view of it (the window, the page, the
// workbook, the clipboard, the command line) starts from one of these.
class Estimate
{
public:
    // What a column of the estimate shows of each position.
    enum class Field { Mark, Name, Unit, Quantity, Price, Cost };
    enum class Kind {
        Text,     // as the table holds it
        Quantity, // the table's quantity, a number in the locale's form
        Money,    // kopecks, or what stands in their place
    };
    struct Column
    {
        Field field;
        QString header;
        Qt::Alignment alignment; // across the column, in a framed table
        Kind kind;
        // The table's own column it shows, none for the estimate's own.
        std::optional<SpecColumn> tableColumn;
    };
    static constexpr int ColumnCount = 6;
    // The estimate's columns, in its order.
    static const std::array<Column, ColumnCount> &columns();
    // Where a field's column stands among them.
    static int columnOf(Field field);

    static QString costHeader() { return QStringLiteral("Стоимость, руб."); }

    struct Line
    {
        QString mark, name, unit, quantity; // the table's texts as they stand
        std::optional<Kopecks> price;
        std::optional<Money::Amount> cost; // none: no price, or no quantity to price

        // The text of a field: money grouped as shown, or `plain` for a
        // spreadsheet (two decimals, no grouping).
        QString text(Field field, bool plain) const;
    };

    // A line under the positions: its caption in the mark's column, a note
    // in the name's, an amount in the cost's.
    struct SummaryLine
    {
        enum class Kind { Total };
        Kind kind;
        QString name; // for whoever must tell the lines apart: "Total"
        QString caption;
        QString note, noteName;         // "без цены: 3 поз.", "Unpriced"
        QString shown;                  // grouped money, or what stands in its place
        QString plain;                  // money without grouping, or the same words
        std::optional<Kopecks> kopecks; // the amount when there is one to show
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

    // The lines under the positions, in their order: «Итого».
    QList<SummaryLine> summary() const;

    // Header, sixteen rows and the summary lines, for the clipboard and the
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
