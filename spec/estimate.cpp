// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/estimate.h"

#include "spec/tabletext.h"

namespace {

const QString kTooLarge = QStringLiteral("слишком велика");

QString plainCost(const std::optional<Money::Amount> &cost)
{
    if (!cost)
        return QString();
    return cost->ok() ? Money::plainText(cost->kopecks) : kTooLarge;
}

} // namespace

Estimate::Estimate(const SpecTable &table, const PriceList &prices, bool calculated)
    : m_calculated(calculated)
{
    Money::Sum sum;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        Line &line = m_lines[std::size_t(row)];
        line.mark = table[row].Mark;
        line.name = table[row].Name;
        line.unit = table[row].Unit;
        line.quantity = table[row].Quantity;
        line.price = prices.priceOfRow(row);
        if (!line.price) {
            ++m_unpriced;
            continue;
        }
        if (calculated)
            line.cost = Money::cost(line.quantity, *line.price);
        if (line.cost)
            sum.add(*line.cost);
    }
    m_total = sum.result();
}

QString Estimate::costText(const std::optional<Money::Amount> &cost)
{
    if (!cost)
        return QString();
    return cost->ok() ? Money::text(cost->kopecks) : kTooLarge;
}

QString Estimate::totalText() const
{
    if (!m_calculated)
        return QStringLiteral("Выполните расчёт");
    return m_total.ok() ? Money::text(m_total.kopecks) : QStringLiteral("сумма слишком велика");
}

QString Estimate::unpricedText() const
{
    if (m_unpriced == 0)
        return QString();
    return QStringLiteral("без цены: %1 поз.").arg(m_unpriced);
}

const std::array<Estimate::Column, Estimate::ColumnCount> &Estimate::columns()
{
    static const std::array<Column, ColumnCount> columns = [] {
        const auto table = [](Field field, SpecColumn column, Qt::Alignment alignment, Kind kind) {
            return Column{field, Catalogue::columnHeader(column).trimmed(), alignment, kind, column};
        };
        return std::array<Column, ColumnCount>{{
            table(Field::Mark, SpecColumn::Mark, Qt::AlignHCenter, Kind::Text),
            table(Field::Name, SpecColumn::Name, Qt::AlignLeft, Kind::Text),
            table(Field::Unit, SpecColumn::Unit, Qt::AlignHCenter, Kind::Text),
            table(Field::Quantity, SpecColumn::Quantity, Qt::AlignRight, Kind::Quantity),
            // The price list's own header, so that what is written reads back as one.
            {Field::Price, PriceList::priceHeader(), Qt::AlignRight, Kind::Money, std::nullopt},
            {Field::Cost, costHeader(), Qt::AlignRight, Kind::Money, std::nullopt},
        }};
    }();
    return columns;
}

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
    switch (field) {
    case Field::Mark: return mark;
    case Field::Name: return name;
    case Field::Unit: return unit;
    case Field::Quantity: return quantity;
    case Field::Price:
        if (!price)
            return QString();
        return plain ? Money::plainText(*price) : Money::text(*price);
    case Field::Cost: return plain ? plainCost(cost) : costText(cost);
    }
    return QString();
}

QList<Estimate::SummaryLine> Estimate::summary() const
{
    SummaryLine total{.kind = SummaryLine::Kind::Total,
                      .name = QStringLiteral("Total"),
                      .caption = QStringLiteral("Итого"),
                      .note = unpricedText(),
                      .noteName = QStringLiteral("Unpriced"),
                      .shown = totalText(),
                      .plain = totalText(),
                      .kopecks = std::nullopt};
    if (m_calculated && m_total.ok()) {
        total.plain = Money::plainText(m_total.kopecks);
        total.kopecks = m_total.kopecks;
    }
    return {total};
}

QList<QStringList> Estimate::grid() const
{
    QList<QStringList> rows;
    QStringList &header = rows.emplace_back();
    for (const Column &column : columns())
        header << column.header;
    for (const Line &line : m_lines) {
        QStringList &cells = rows.emplace_back();
        for (const Column &column : columns())
            cells << line.text(column.field, true);
    }
    for (const SummaryLine &line : summary()) {
        QStringList &cells = rows.emplace_back(ColumnCount);
        cells[columnOf(Field::Mark)] = line.caption;
        cells[columnOf(Field::Name)] = line.note;
        cells[columnOf(Field::Cost)] = line.plain;
    }
    return rows;
}

QString Estimate::plainText() const { return TableText::plainText(grid()); }

QString Estimate::html() const { return TableText::html(grid()); }
