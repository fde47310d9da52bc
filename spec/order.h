// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/decimal.h"
#include "spec/money.h"
#include "spec/vat.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// How a position is bought: the purchase unit and how many of the table's
// units one of it holds («Кратность»). A price is per purchase unit.
struct PurchaseUnit
{
    QString unit;
    Decimal pack{1};

    friend bool operator==(const PurchaseUnit &a, const PurchaseUnit &b)
    {
        return a.unit == b.unit && a.pack == b.pack;
    }
};

// A line of «Работы и услуги» under the positions: installation, delivery.
// No allowance; its cost enters «Итого» like a position's.
struct ExtraLine
{
    QString name;
    QString unit;
    std::optional<Decimal> quantity; // none: not a number as typed
    std::optional<Kopecks> price;

    friend bool operator==(const ExtraLine &a, const ExtraLine &b)
    {
        return a.name == b.name && a.unit == b.unit && a.quantity == b.quantity && a.price == b.price;
    }
};

// What turns the bill into the order: kept with the project.
struct OrderSettings
{
    // How the order counts the panels: by the area, as row 0 is calculated,
    // or by the layout's cutting plan (a bill of facades only).
    enum class PanelsBy { Area, Layout };

    Decimal allowance; // «Запас на подрезку, %», 0 to 100
    std::array<bool, SpecTable::RowCount> withAllowance; // «с запасом»
    Vat::Setting vat;
    std::array<PurchaseUnit, SpecTable::RowCount> units;
    QList<ExtraLine> extras;
    PanelsBy panelsBy = PanelsBy::Area;

    // The catalogue's purchase units, no allowance on every position, 22 % included.
    OrderSettings();
    // Each position in the table's own unit with «Кратность» 1: what prices
    // meant before purchase units were kept.
    static PurchaseUnit tableUnitOfRow(int row);
    static OrderSettings inTableUnits();
    static PurchaseUnit catalogueUnitOfRow(int row);

    friend bool operator==(const OrderSettings &a, const OrderSettings &b)
    {
        return a.allowance == b.allowance && a.withAllowance == b.withAllowance && a.vat == b.vat
               && a.units == b.units && a.extras == b.extras && a.panelsBy == b.panelsBy;
    }
};

namespace Order {

// The price list's headers of the purchase unit and the «Кратность», and
// wherever else they are written: what is written reads back as a price list.
inline QString unitHeader() { return QStringLiteral("Ед. закупки"); }
inline QString packHeader() { return QStringLiteral("Кратность"); }

// The most an allowance may be, in percent.
inline constexpr int MaxAllowance = 100;
// A «Кратность» and a work's quantity: at most this many decimals, and at
// most MaxAmount. Within them every value is a double's shortest digits
// too, so that whatever writes one writes it back digit for digit.
inline constexpr int MaxDecimals = 6;
inline constexpr std::int64_t MaxAmount = 1'000'000;

// Whether «К заказу» goes up to hundredths rather than to a whole purchase
// unit: only when the position is bought in the table's own unit, one at a
// time, and that unit is not counted in pieces.
bool inHundredths(const QString &tableUnit, const PurchaseUnit &purchase);

// «К заказу»: quantity × (1 + allowance / 100) / pack, as one exact ratio,
// rounded up once. 0 for a quantity of 0 or less; none when the quantity is
// not a number or its digits cannot be held.
std::optional<Decimal> quantity(const QString &tableQuantity, const QString &tableUnit,
                                const PurchaseUnit &purchase, const Decimal &allowance,
                                const NumberFormat &format);

// quantity × price to the kopeck, half away from zero.
Money::Amount cost(const Decimal &quantity, Kopecks price);

// The rules of the order's own numbers, wherever one comes from (a field,
// a file, an option): an allowance 0 to 100 with at most two decimals; a
// «Кратность» above zero and a work's quantity zero or above, each with at
// most MaxDecimals decimals and at most MaxAmount.
bool isAllowance(const Decimal &allowance);
bool isPack(const Decimal &pack);
bool isQuantity(const Decimal &quantity);

// The first number of the order that breaks its rule, named as the estimate
// shows it, with its value and the rule: «Запас на подрезку 150 — нужно …»,
// «Кратность» позиции 2 «Утепл.(НГ)»: 0 — нужно …»; empty when none does.
// What the document takes and the save writes.
QString brokenRule(const OrderSettings &order, const NumberFormat &format);

// The same numbers as the user types them, in the locale's form: none for
// a text that is no number or breaks its rule. A field whose text gives none
// is framed red, and its rule (below, with the locale's decimal point) says
// why.
std::optional<Decimal> parseAllowance(const QString &text, const NumberFormat &format);
QString allowanceRule(const NumberFormat &format);
std::optional<Decimal> parsePack(const QString &text, const NumberFormat &format);
QString packRule(const NumberFormat &format);
std::optional<Decimal> parseQuantity(const QString &text, const NumberFormat &format);
QString quantityRule(const NumberFormat &format);

} // namespace Order
