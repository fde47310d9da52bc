// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/house.h"
#include "spec/money.h"
#include "spec/order.h"
#include "spec/pricelist.h"
#include "spec/requisites.h"
#include "spec/vat.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The priced estimate of the specification: what to order of each position,
// its price and cost, the lines of works and services, the total, the VAT
// and the amount due. Every view of it (the window, the page, the workbook,
// the clipboard, the command line) starts from one of these.
class Estimate
{
public:
    // What a column of the estimate shows of each position.
    enum class Field { Number, Mark, Name, Unit, Quantity, Order, OrderUnit, Pack, Price, Cost };
    enum class Kind {
        Text,     // as the table holds it
        Quantity, // a number in the locale's form
        Money,    // kopecks, or what stands in their place
    };
    struct Column
    {
        Field field;
        QString header;
        Kind kind;
        // The table's own column it shows, none for the estimate's own.
        std::optional<SpecColumn> tableColumn;
    };
    static constexpr int ColumnCount = 10;
    // The estimate's columns, in its order.
    static const std::array<Column, ColumnCount> &columns();
    // Where a field's column stands among them.
    static int columnOf(Field field);

    static QString costHeader() { return QStringLiteral("Стоимость, руб."); }
    // The heading of the lines under the positions.
    static QString extrasCaption() { return QStringLiteral("Работы и услуги"); }
    // What the bill of materials leaves to the builder.
    static QString uncountedNote()
    {
        return QStringLiteral("Не учтены: торцевые планки фронтонов и откосы дверных проёмов.");
    }
    // The heading of the house's own positions, after the sixteen.
    static QString houseCaption() { return QStringLiteral("Позиции дома"); }
    // What this estimate's bill leaves out: the six inputs' note, or the
    // house's (Facades::uncountedNote()) for a bill of facades.
    QString notCounted() const;
    // House::positionsNote() of its house lines: empty for none.
    QString housePositionsText() const;

    struct Line
    {
        int number = 0; // «№», from 1, the extra lines after the positions
        bool extra = false;
        QString mark, name, unit, quantity; // the table's texts as they stand
        bool withAllowance = true;
        std::optional<Decimal> order; // «К заказу»; none: nothing to order yet
        // Priced and calculated, but «К заказу» needs more digits than are
        // held: shown as too large, and so is its cost, never left out.
        bool orderTooLarge = false;
        PurchaseUnit purchase;
        bool hundredths = false; // «К заказу» to hundredths, not to a whole unit
        std::optional<Kopecks> price;
        std::optional<Money::Amount> cost; // none: no price, or no quantity to price
        NumberFormat format;               // the estimate's, which its quantities are written in

        // The text of a field: money grouped as shown, or `plain` for a
        // spreadsheet (two decimals, no grouping).
        QString text(Field field, bool plain) const;
    };

    // A line under the positions: its caption across the columns before the
    // cost's, an amount in the cost's; or, `wide`, its caption across all.
    struct SummaryLine
    {
        enum class Kind { Note, Total, Vat, Due, Words };
        Kind kind;
        QString name; // for whoever must tell the lines apart: "Total"
        QString caption;
        QString note, noteName;         // kept empty: an incomplete total says so in its caption
        QString shown;                  // grouped money, or what stands in its place
        QString plain;                  // money without grouping, or the same words
        std::optional<Kopecks> kopecks; // the amount when there is one to show
        bool incomplete = false;        // leaves positions out: not bold, the warning colour
        bool wide = false;
    };

    // Who the estimate is for and who made it, as the page heads and signs it.
    struct Heading
    {
        QList<std::pair<QString, QString>> fields; // caption, text: those set
        QString author, contractor, customer;
        QString number; // «Номер сметы»
        Requisites contractorDetails, customerDetails;
        QDate validUntil; // «Смета действительна до»
        QString terms;    // «Условия оплаты»
    };

    // `calculated`: the table holds the quantities of a calculation that
    // completed. Before one, and after one that failed, the quantities are
    // not to be priced: no position has a cost, and the total asks for a
    // calculation. Without an order every position is bought in its own unit,
    // one at a time, without an allowance, and the prices include 22 % VAT.
    // The table's quantities are texts in `format`, and so is everything the
    // estimate shows.
    Estimate(const SpecTable &table, const PriceList &prices, bool calculated,
             const NumberFormat &format);
    Estimate(const SpecTable &table, const PriceList &prices, const OrderSettings &order,
             bool calculated, const NumberFormat &format);
    // A bill of facades: the house's own positions follow the sixteen, priced
    // by their marks and bought in their catalogue units, with the allowance.
    Estimate(const SpecTable &table, const QList<House::Position> &house, const PriceList &prices,
             const OrderSettings &order, bool calculated, const NumberFormat &format);

    const NumberFormat &format() const { return m_format; }

    const std::array<Line, SpecTable::RowCount> &lines() const { return m_lines; }
    // The house's own positions, numbered after the sixteen; none for six inputs.
    const QList<Line> &houseLines() const { return m_house; }
    bool fromFacades() const { return m_fromFacades; }
    const QList<Line> &extras() const { return m_extras; }
    const OrderSettings &order() const { return m_order; }
    bool calculated() const { return m_calculated; }
    // Whether there is an estimate to show: a position or a work has a
    // price. Every window, document and format asks this and nothing else.
    static bool isPriced(const PriceList &prices, const OrderSettings &order);
    bool isPriced() const { return m_pricedPositions > 0 || m_pricedWorks > 0; }
    // Works priced and no position: an estimate of the works alone, which
    // leaves the materials out rather than counting them as unpriced, and
    // needs no calculation.
    bool worksOnly() const { return m_pricedPositions == 0 && m_pricedWorks > 0; }
    static QString worksOnlyNote() { return QStringLiteral("Материалы в смету не включены"); }
    // Why there is no estimate to show, when it is not priced.
    static QString notPricedReason()
    {
        return QStringLiteral(
            "нет ни одной цены — ни у позиции, ни у работы: смету составлять не из чего");
    }
    // The sum of the costs; TooLarge when a cost or the sum cannot be held.
    Money::Amount total() const { return m_total; }
    // Positions and extra lines without a price, which the total leaves out.
    int unpriced() const { return m_unpriced; }
    // Positions with a price: none, and the estimate has nothing to show.
    int pricedPositions() const { return m_pricedPositions; }
    // The VAT on the total (none: «Без НДС», or no total to tax) and the
    // amount due; none before a calculation or past the limit.
    std::optional<Kopecks> vat() const { return m_vat; }
    std::optional<Kopecks> due() const { return m_due; }
    // «Сто девяносто четыре тысячи … копеек»; empty without an amount due.
    QString dueInWords() const;
    // Why the calculated estimate has no total: the first position or work
    // whose «К заказу» or cost cannot be held, or the sum; empty when it has
    // one (or is not calculated). The command line fails with it, the window
    // shows it as the total's warning.
    QString failure() const;

    // How many panels the area and the layout give, and the plan's waste,
    // told under the positions (a note line of the summary); empty: none.
    void setPanelsNote(const QString &note) { m_panelsNote = note; }
    const QString &panelsNote() const { return m_panelsNote; }

    const Heading &heading() const { return m_heading; }
    void setHeading(const Heading &heading) { m_heading = heading; }

    // The cost as shown: grouped money, "слишком велика", or empty.
    static QString costText(const std::optional<Money::Amount> &cost, const NumberFormat &format);
    // The total as shown: grouped money, «Выполните расчёт» or "сумма слишком велика".
    QString totalText() const;
    // "без цены: 3 поз.", or empty when every position has a price.
    QString unpricedText() const;

    // The lines under the positions, in their order: the works-only note,
    // the total, the VAT, the amount due when the VAT is on top, the amount
    // in words.
    QList<SummaryLine> summary() const;

    // Header, sixteen rows, the house's positions after their heading, the
    // extra lines after theirs, and the summary lines, for the clipboard and
    // the text formats: money without grouping, so that a spreadsheet pastes
    // numbers it can add up.
    QList<QStringList> grid() const;

private:
    // The total stands once the table is calculated, or at once for works alone.
    bool totalKnown() const { return m_calculated || worksOnly(); }

    std::array<Line, SpecTable::RowCount> m_lines;
    QList<Line> m_house;
    bool m_fromFacades = false;
    QList<Line> m_extras;
    OrderSettings m_order;
    NumberFormat m_format;
    Heading m_heading;
    bool m_calculated = false;
    Money::Amount m_total;
    int m_unpriced = 0;
    int m_pricedPositions = 0;
    int m_pricedWorks = 0;
    QString m_panelsNote;
    std::optional<Kopecks> m_vat;
    std::optional<Kopecks> m_due;
};
