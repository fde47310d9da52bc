// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/order.h"
#include "spec/pricelist.h"
#include "spec/project.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The estimate window «Смета»: the order's settings (the cutting allowance,
// the VAT rate and whether the prices include it) above the table's
// positions with their quantities as they stand, what to order of each, its
// purchase unit and «Кратность», a price typed for each, the costs; under
// them the lines of works and services, the total, the VAT, the amount due
// and its words, which follow every keystroke. A field whose text is not
// what it takes is framed red and says why; an empty price is no price. The
// prices go to and come from a price list file; the estimate goes to the
// clipboard.
//
// A view of the project: it shows the project's table, prices and order and
// writes every edit into it at once (a red field gives the project nothing:
// no price, or the unit it had). When the project is replaced it shows the
// new one, and a text half typed for the old one is gone. Closing only hides it.
class SmetaWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SmetaWindow(Project &project, QWidget *parent = nullptr);

    // The estimate as the window shows it.
    const Estimate &estimate() const { return m_estimate; }

    QLineEdit *priceField(int row) const { return m_rows[std::size_t(row)].price; }

    // Shows the window, raised, with the focus in it.
    void bringToFront();

    // What a price field takes, for its tooltip: «Цена — число не меньше
    // нуля, не более двух знаков после запятой».
    QString priceTooltip() const;

private:
    // The project's, which every number shown or typed here is written in.
    const NumberFormat &numberFormat() const { return m_project.numberFormat(); }
    struct Row
    {
        // By the estimate's column; none where a field is.
        std::array<QLabel *, Estimate::ColumnCount> cells{};
        QLineEdit *price = nullptr;
        QLineEdit *orderUnit = nullptr;
        QLineEdit *pack = nullptr;
        QCheckBox *withAllowance = nullptr;
    };
    struct ExtraRow
    {
        QLabel *number = nullptr;
        QLineEdit *name = nullptr, *unit = nullptr, *quantity = nullptr, *price = nullptr;
        QLabel *cost = nullptr;
        QPushButton *remove = nullptr;
    };
    // A house's own position: its cells, and the field of its price.
    struct HouseRow
    {
        QString mark;
        std::array<QLabel *, Estimate::ColumnCount> cells{};
        QLineEdit *price = nullptr;
    };
    struct SummaryCells
    {
        Estimate::SummaryLine::Kind kind;
        QLabel *caption = nullptr;
        QLabel *amount = nullptr; // none for the words
    };

    // The window's sections, as the constructor builds them.
    void buildSettings(QVBoxLayout *layout);
    QWidget *buildSheet(QVBoxLayout *layout);
    void buildPositionRow(QWidget *sheet, int row);
    void buildButtons(QVBoxLayout *layout);
    void followProject();

    void priceEdited(int row);
    void unitEdited(int row);
    void settingsEdited();
    void extraEdited(int index);
    void addExtra();
    void removeExtra(int index);
    void rebuildExtras();
    // The house's own positions under their heading, when the bill is of facades.
    void rebuildHouse();
    void housePriceEdited(const QString &mark, QLineEdit *field);
    // The order's panels: by the area or by the layout, when there is one.
    void panelsByEdited();
    void printEstimate();
    void rebuildSummary(const QList<Estimate::SummaryLine> &summary);
    void refresh();
    // The project's table, prices and order into the cells and fields;
    // `all`: every field anew, not only those whose value differs.
    void showTable();
    void showPrices(bool all);
    void showOrder(bool all);
    void reread();
    // The user's format changed: the fields' numbers written again in it.
    void retype(const NumberFormat &previous);
    QString packTooltip() const;
    QString allowanceTooltip() const;
    // Writes an edit into the project, which then tells this window nothing
    // it does not know: the fields stay as typed.
    void writeOrder(const OrderSettings &order);
    void writePrices(const PriceList &prices);
    void savePrices();
    void openPrices();
    void copyEstimate();
    // The first red field, focused and named in a message; false when none.
    bool refuseRedField();

    QGridLayout *m_grid = nullptr;
    QLineEdit *m_allowance = nullptr;
    QComboBox *m_vatRate = nullptr;
    QCheckBox *m_vatIncluded = nullptr;
    QLabel *m_unitsNote = nullptr;
    QComboBox *m_panelsBy = nullptr;
    QLabel *m_uncounted = nullptr;
    QLabel *m_houseNote = nullptr;
    std::vector<HouseRow> m_houseRows;
    QLabel *m_houseHeading = nullptr;
    QPushButton *m_addExtra = nullptr;
    std::array<Row, SpecTable::RowCount> m_rows;
    std::vector<ExtraRow> m_extraRows;
    QLabel *m_extrasHeading = nullptr;
    std::vector<SummaryCells> m_summary;
    int m_nextGridRow = 0;

    Project &m_project;
    Estimate m_estimate;       // what the cells show, to change only what differs
    QString m_lastPriceFolder; // for this run only: no settings are kept
    bool m_filling = false;    // fields set by the program, not typed
    bool m_writing = false;    // an edit of this window's on its way into the project
    bool m_shown = false;      // the cells hold the texts of m_estimate
};
