// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/estimate.h"

#include "spec/amountinwords.h"
#include "spec/numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// These stand where a figure would. The order cell has its own wording in Line::text(), since the
// Russian gender differs.
const QString kTooLarge = u"слишком велика"_s;
const QString kSumTooLarge = u"сумма слишком велика"_s;

// The counterpart of costText() for Line::text() with plain set, which is how grid() asks for its
// cells.
QString plainCost(const std::optional<Money::Amount> &cost, const NumberFormat &format)
{
    if (!cost)
        return QString();
    return cost->ok() ? Money::plainText(cost->kopecks, format) : kTooLarge;
}

} // namespace

Estimate::Estimate(const SpecTable &table, const PriceList &prices, bool calculated,
                   const NumberFormat &format)
    : Estimate(table, prices, OrderSettings::inTableUnits(), calculated, format)
{}

// Runs the full constructor without house positions, then takes back the flag it sets, so that
// notCounted() answers with uncountedNote() and not with the note for facades.
Estimate::Estimate(const SpecTable &table, const PriceList &prices, const OrderSettings &order,
                   bool calculated, const NumberFormat &format)
    : Estimate(table, QList<House::Position>(), prices, order, calculated, format)
{
    m_fromFacades = false;
}

// Fills the table's positions, then the house's, then the works, and adds the costs to one sum to
// which VAT is applied last. The line numbers build on this order.
Estimate::Estimate(const SpecTable &table, const QList<House::Position> &house, const PriceList &prices,
                   const OrderSettings &order, bool calculated, const NumberFormat &format)
    : m_fromFacades(true)
    , m_order(order)
    , m_format(format)
    , m_calculated(calculated)
{
    Money::Sum sum;
    // Held apart from m_unpriced, because only worksOnly() decides at the end whether these
    // positions count as missing.
    int unpricedPositions = 0;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        Line &line = m_lines[std::size_t(row)];
        line.number = row + 1;
        line.format = format;
        line.mark = table[row].Mark;
        line.name = table[row].Name;
        line.unit = table[row].Unit;
        line.quantity = table[row].Quantity;
        line.withAllowance = order.withAllowance[std::size_t(row)];
        line.purchase = order.units[std::size_t(row)];
        line.hundredths = Order::inHundredths(line.unit, line.purchase);
        // Without a calculation the order stays empty, so a table line may show a price but gets
        // no cost.
        if (calculated)
            line.order = Order::quantity(line.quantity, line.unit, line.purchase,
                                         line.withAllowance ? order.allowance : Decimal(0), format);
        line.price = prices.priceOfRow(row);
        // The order is already set, so a line without a price still shows how much to buy.
        if (!line.price) {
            ++unpricedPositions;
            continue;
        }
        ++m_pricedPositions;
        // A priced row ends in one of three ways: a cost, a quantity too large to order, or, when
        // the quantity is no number, no cost at all. The last is not counted as unpriced.
        if (line.order) {
            line.cost = Order::cost(*line.order, *line.price);
        } else if (calculated && TextToNumber(line.quantity, format)) {
            // A number whose order needs more digits than are held.
            line.orderTooLarge = true;
            line.cost = Money::Amount{Money::Amount::State::TooLarge, 0};
        }
        // A cost that is too large is added as well: failure() looks for the line at fault only
        // when the total is not ok.
        if (line.cost)
            sum.add(*line.cost);
    }
    // Only a completed bill has positions of the house's own.
    for (const House::Position &position : calculated ? house : QList<House::Position>()) {
        // The line is appended before it is numbered, so the size already includes it and the
        // first house position gets RowCount + 1.
        Line &line = m_house.emplace_back();
        line.number = SpecTable::RowCount + int(m_house.size());
        line.format = format;
        line.mark = position.mark;
        line.name = position.name;
        line.unit = position.unit;
        line.quantity = position.quantity;
        // The allowance applies to each house position, and the purchase unit and pack come from
        // the catalogue: the order's own settings are looked up by table row.
        line.withAllowance = true;
        const CataloguePurchase purchase = Catalogue::purchaseOfHouseRow(position.houseRow);
        line.purchase = {purchase.unit.toString(), Decimal(purchase.pack)};
        line.hundredths = Order::inHundredths(line.unit, line.purchase);
        line.order = Order::quantity(line.quantity, line.unit, line.purchase, order.allowance, format);
        line.price = prices.priceOfHouseRow(position.houseRow);
        if (!line.price) {
            ++unpricedPositions;
            continue;
        }
        ++m_pricedPositions;
        if (line.order)
            line.cost = Order::cost(*line.order, *line.price);
        if (line.cost)
            sum.add(*line.cost);
    }
    for (const ExtraLine &typed : order.extras) {
        Line &line = m_extras.emplace_back();
        // Numbering goes on after the house: with two house positions the first work is RowCount +
        // 3. The house loop must therefore be finished by now.
        line.number = SpecTable::RowCount + int(m_house.size()) + int(m_extras.size());
        line.extra = true;
        line.format = format;
        line.name = typed.name;
        line.unit = typed.unit;
        line.quantity = typed.quantity ? typed.quantity->text(format) : QString();
        line.withAllowance = false;
        // The typed quantity is the order itself, with no allowance and no rounding to packs.
        line.order = typed.quantity;
        line.purchase = {typed.unit, Decimal(1)};
        line.price = typed.price;
        // Counts the price alone; a work with a price but no quantity is included here and among
        // the unpriced below.
        if (line.price)
            ++m_pricedWorks;
        // Unlike a table position, a work also counts as unpriced when only its quantity is
        // missing, and it goes straight into m_unpriced, whatever worksOnly() says.
        if (!line.price || !line.order) {
            ++m_unpriced;
            continue;
        }
        // Works are priced as typed, whether or not the table is calculated.
        line.cost = Order::cost(*line.order, *line.price);
        sum.add(*line.cost);
    }
    // An estimate of works leaves the materials out: they are not missing from it.
    if (!worksOnly())
        m_unpriced += unpricedPositions;
    m_total = sum.result();
    // VAT needs a total that is both known and within range. Otherwise m_due is not set, and
    // dueInWords() and the line in words of summary() stay away with it.
    if (totalKnown() && m_total.ok()) {
        const Vat::Outcome vat = Vat::apply(m_total.kopecks, order.vat);
        m_vat = vat.amount;
        // The amount due can be too large even when the total is not; it is then left empty, and
        // summary() shows the text for a sum too large in its place.
        if (vat.due.ok())
            m_due = vat.due.kopecks;
    }
}

// Gives the most exact reason it finds: an order too large, then a cost too large, then the sum
// itself. The text is empty before a calculation and when the total is ok.
QString Estimate::failure() const
{
    if (!m_calculated || m_total.ok())
        return QString();
    const auto which = [](const Line &line) {
        return line.extra ? u"работы %1 «%2»"_s.arg(line.number - SpecTable::RowCount).arg(line.name)
                          : u"позиции %1 «%2»"_s.arg(line.number).arg(line.mark);
    };
    // This loop comes first because such a line also carries a cost marked too large, and the next
    // loop would report it with the less exact reason.
    for (const Line &line : m_lines) {
        if (line.orderTooLarge)
            return u"«К заказу» %1 (%2 %3) слишком велико: стоимость не вычислить"_s.arg(
                which(line), line.quantity, line.unit);
    }
    // A line without a cost is not at fault; only one whose cost is out of range is.
    const auto tooLarge = [](const Line &line) { return line.cost && !line.cost->ok(); };
    for (const Line &line : m_lines) {
        if (tooLarge(line))
            return u"стоимость %1 слишком велика"_s.arg(which(line));
    }
    for (const Line &line : m_extras) {
        if (tooLarge(line))
            return u"стоимость %1 слишком велика"_s.arg(which(line));
    }
    // Reached when no loop above has named a line.
    return u"сумма стоимостей слишком велика: больше %1 руб."_s.arg(Money::text(Money::Max, m_format));
}

QString Estimate::notCounted() const
{
    return m_fromFacades ? Facades::uncountedNote() : uncountedNote();
}

QString Estimate::housePositionsText() const
{
    QStringList marks;
    for (const Line &line : m_house)
        marks << line.mark;
    return House::positionsNote(marks);
}

QString Estimate::dueInWords() const { return m_due ? AmountInWords::text(*m_due) : QString(); }

// A missing cost gives an empty text and one out of range gives words, so a reader can tell the
// two apart.
QString Estimate::costText(const std::optional<Money::Amount> &cost, const NumberFormat &format)
{
    if (!cost)
        return QString();
    return cost->ok() ? Money::text(cost->kopecks, format) : kTooLarge;
}

// One price anywhere is enough; a work counts even if it has no quantity yet.
bool Estimate::isPriced(const PriceList &prices, const OrderSettings &order)
{
    return !prices.isEmpty() || std::ranges::any_of(order.extras, [](const ExtraLine &line) {
        return bool(line.price);
    });
}

// The prompt to run the calculation stands in for the figure until the total is known. summary()
// uses this text on the total line.
QString Estimate::totalText() const
{
    if (!totalKnown())
        return u"Выполните расчёт"_s;
    return m_total.ok() ? Money::text(m_total.kopecks, m_format) : kSumTooLarge;
}

// summary() also puts this text in brackets after its captions.
QString Estimate::unpricedText() const
{
    if (m_unpriced == 0)
        return QString();
    return u"без цены: %1 поз."_s.arg(m_unpriced);
}

// Built once, on the first call. The order of the entries is the order of the cells in grid() and
// the index that columnOf() returns, so moving an entry moves the column in both.
const std::array<Estimate::Column, Estimate::ColumnCount> &Estimate::columns()
{
    static const std::array<Column, ColumnCount> columns = [] {
        // For columns that the specification table has too: the header is the catalogue's,
        // trimmed, and the entry keeps its SpecColumn. The other columns hold none.
        const auto table = [](Field field, SpecColumn column, Kind kind) {
            return Column{field, Catalogue::columnHeader(column).trimmed(), kind, column};
        };
        return std::array<Column, ColumnCount>{{
            {Field::Number, u"№"_s, Kind::Text, std::nullopt},
            table(Field::Mark, SpecColumn::Mark, Kind::Text),
            table(Field::Name, SpecColumn::Name, Kind::Text),
            table(Field::Unit, SpecColumn::Unit, Kind::Text),
            table(Field::Quantity, SpecColumn::Quantity, Kind::Quantity),
            {Field::Order, u"К заказу"_s, Kind::Quantity, std::nullopt},
            // The price list's own headers, so that what is written reads back as one.
            {Field::OrderUnit, Order::unitHeader(), Kind::Text, std::nullopt},
            {Field::Pack, Order::packHeader(), Kind::Quantity, std::nullopt},
            {Field::Price, PriceList::priceHeader(), Kind::Money, std::nullopt},
            {Field::Cost, costHeader(), Kind::Money, std::nullopt},
        }};
    }();
    return columns;
}

// Gives -1 for a field without a column. grid() uses the result as an index unchecked, so Name and
// Cost must stay in columns().
int Estimate::columnOf(Field field)
{
    const auto &all = columns();
    for (int c = 0; c < ColumnCount; ++c) {
        if (all[std::size_t(c)].field == field)
            return c;
    }
    return -1;
}

QString Estimate::Line::text(Field field, bool plain) const
{
    // There is no default label, so a compiler can warn about a Field that is left out; the return
    // after the switch serves values outside the enumeration.
    switch (field) {
    case Field::Number: return QString::number(number);
    case Field::Mark: return mark;
    case Field::Name: return name;
    case Field::Unit: return unit;
    case Field::Quantity: return quantity;
    case Field::Order:
        // Tested before the order, which is empty on such a line and would leave a blank cell with
        // no reason given.
        if (orderTooLarge)
            return u"слишком велико"_s;
        return order ? order->text(format) : QString();
    case Field::OrderUnit: return purchase.unit;
    // A work's pack of 1 is filled in by the constructor and not typed, so its cell stays blank.
    case Field::Pack: return extra ? QString() : purchase.pack.text(format);
    case Field::Price:
        if (!price)
            return QString();
        return plain ? Money::plainText(*price, format) : Money::text(*price, format);
    case Field::Cost: return plain ? plainCost(cost, format) : costText(cost, format);
    }
    return QString();
}

// The lines come in a fixed order: notes, total, VAT, the amount due where VAT is added on top,
// and the amount in words.
QList<Estimate::SummaryLine> Estimate::summary() const
{
    // An incomplete total says so where it stands, and so does all that follows from it.
    const QString left = m_unpriced > 0 && totalKnown() ? u" (%1)"_s.arg(unpricedText()) : QString();
    // Appends the count of unpriced items to the caption: with two of them the total reads "Итого
    // (без цены: 2 поз.)". Notes are built without this function and carry no such count.
    const auto make = [&](SummaryLine::Kind kind, const QString &name, const QString &caption) {
        SummaryLine line;
        line.kind = kind;
        line.name = name;
        line.caption = caption + left;
        line.incomplete = !left.isEmpty();
        return line;
    };
    // Without an amount, the same replacement text goes into both forms, so the page and the grid
    // agree.
    const auto money = [this](SummaryLine line, std::optional<Kopecks> kopecks, const QString &missing) {
        line.kopecks = kopecks;
        line.shown = kopecks ? Money::text(*kopecks, m_format) : missing;
        line.plain = kopecks ? Money::plainText(*kopecks, m_format) : missing;
        return line;
    };
    const std::optional<Kopecks> total = totalKnown() && m_total.ok()
                                             ? std::optional<Kopecks>(m_total.kopecks)
                                             : std::nullopt;
    // Before the total is known the VAT and due lines stay blank, as the total line already shows
    // the prompt; a total out of range is named on them too.
    const QString noTotal = totalKnown() ? kSumTooLarge : QString();
    const Vat::Setting &vat = m_order.vat;
    // Only VAT added on top makes the total "без НДС" and calls for a line of its own for the
    // amount due. Included VAT is already inside the total.
    const bool onTop = vat.rate && !vat.included;
    QList<SummaryLine> lines;
    const auto note = [&lines](const QString &name, const QString &caption) {
        SummaryLine line;
        line.kind = SummaryLine::Kind::Note;
        line.name = name;
        line.caption = caption;
        line.wide = true;
        lines << line;
    };
    if (!m_panelsNote.isEmpty())
        note(u"Panels"_s, m_panelsNote);
    if (worksOnly())
        note(u"Note"_s, worksOnlyNote());
    lines << money(make(SummaryLine::Kind::Total, u"Total"_s, onTop ? u"Итого без НДС"_s : u"Итого"_s),
                   total, totalText());
    if (!vat.rate) {
        // Without a rate the caption says it all, so the line has no amount.
        lines << make(SummaryLine::Kind::Vat, u"Vat"_s, u"НДС не облагается"_s);
    } else {
        const QString caption = (vat.included ? u"в т. ч. НДС "_s : u"НДС "_s)
                                + Vat::rateText(vat.rate);
        lines << money(make(SummaryLine::Kind::Vat, u"Vat"_s, caption),
                       total ? m_vat : std::nullopt, noTotal);
        if (onTop)
            lines << money(make(SummaryLine::Kind::Due, u"Due"_s, u"Всего с НДС"_s), m_due, noTotal);
    }
    // Does not depend on the VAT setting, only on there being an amount due.
    if (m_due) {
        SummaryLine words = make(SummaryLine::Kind::Words, u"Words"_s, u"Всего к оплате"_s);
        // Added after make(), so the words follow the bracketed count, if there is one. The line
        // is wide and sets neither shown nor plain: the caption holds the whole text.
        words.caption += u": "_s + dueInWords();
        words.kopecks = m_due;
        words.wide = true;
        lines << words;
    }
    return lines;
}

// Each row has ColumnCount cells, blank ones included, so a cell's index means the same column
// from the header down to the summary.
QList<QStringList> Estimate::grid() const
{
    QList<QStringList> rows;
    QStringList &header = rows.emplace_back();
    for (const Column &column : columns())
        header << column.header;
    const auto lineCells = [&rows](const Line &line) {
        QStringList &cells = rows.emplace_back();
        for (const Column &column : columns())
            cells << line.text(column.field, true);
    };
    for (const Line &line : m_lines)
        lineCells(line);
    if (!m_house.isEmpty()) {
        // Starts as a row of empty cells. The reference is used before lineCells() appends more
        // rows, since that may move the list's storage and leave it dangling.
        QStringList &heading = rows.emplace_back(ColumnCount);
        heading[columnOf(Field::Name)] = houseCaption();
        for (const Line &line : m_house)
            lineCells(line);
    }
    if (!m_extras.isEmpty()) {
        QStringList &heading = rows.emplace_back(ColumnCount);
        heading[columnOf(Field::Name)] = extrasCaption();
        for (const Line &line : m_extras)
            lineCells(line);
    }
    for (const SummaryLine &line : summary()) {
        // In the name's column, so that a list read back takes no caption for a mark.
        QStringList &cells = rows.emplace_back(ColumnCount);
        cells[columnOf(Field::Name)] = line.caption;
        // A wide line has its whole text in the caption, so its cost cell stays empty.
        if (!line.wide)
            cells[columnOf(Field::Cost)] = line.plain;
    }
    return rows;
}
