// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/pricelist.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// The estimate window «Смета»: the table's positions with their quantities
// as they stand, a price typed for each, the costs and the total, which follow
// every keystroke. A price that is not one turns its field red and gives its
// row no cost; an empty one is no price. The prices go to and come from a
// price list file; the estimate goes to the clipboard.
//
// It knows nothing of the main window: whoever owns it tells it the table
// (setTable) and hears of every change of the prices (pricesChanged).
// Closing only hides it, so that the prices typed stay for the run.
class SmetaWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SmetaWindow(QWidget *parent = nullptr);

    // The quantities to price; `calculated`: the table holds the result of
    // a calculation that completed, without which nothing is priced.
    void setTable(const SpecTable &table, bool calculated);

    // Puts these prices in the fields: the document's, as opened or told.
    // Prices the fields already give leave the fields as typed.
    void setPrices(const PriceList &prices);
    // The prices of the fields that hold one; a red field counts as none.
    const PriceList &prices() const { return m_prices; }
    const Estimate &estimate() const { return m_estimate; }

    QLineEdit *priceField(int row) const { return m_rows[std::size_t(row)].price; }

    // Shows the window, raised, with the focus in it.
    void bringToFront();

signals:
    void pricesChanged(const PriceList &prices);

private:
    struct Row
    {
        // By the estimate's column; none in the price's, which is a field.
        std::array<QLabel *, Estimate::ColumnCount> cells{};
        QLineEdit *price = nullptr;
    };
    // A summary line: its caption, its note and its amount.
    struct SummaryCells
    {
        QLabel *caption = nullptr;
        QLabel *note = nullptr;
        QLabel *amount = nullptr;
    };

    void priceEdited(int row);
    void refresh();
    void savePrices();
    void openPrices();
    void copyEstimate();
    // The first red field, focused and named in a message; false when none.
    bool refuseRedField();

    std::array<Row, SpecTable::RowCount> m_rows;
    // As many as the estimate has summary lines, in their order.
    std::vector<SummaryCells> m_summary;

    SpecTable m_table;
    bool m_calculated = false;
    PriceList m_prices;
    Estimate m_estimate;
};
