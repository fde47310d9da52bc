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

QList<QStringList> Estimate::grid() const
{
    QList<QStringList> rows;
    QStringList &header = rows.emplace_back();
    for (const SpecColumn column : TableColumns)
        header << Catalogue::columnHeader(column).trimmed();
    header << priceHeader() << costHeader();
    for (const Line &line : m_lines) {
        rows.append({line.mark, line.name, line.unit, line.quantity,
                     line.price ? Money::plainText(*line.price) : QString(), plainCost(line.cost)});
    }
    QString total;
    if (!m_calculated)
        total = totalText();
    else
        total = m_total.ok() ? Money::plainText(m_total.kopecks) : totalText();
    rows.append({totalCaption(), unpricedText(), QString(), QString(), QString(), total});
    return rows;
}

QString Estimate::plainText() const { return TableText::plainText(grid()); }

QString Estimate::html() const { return TableText::html(grid()); }
