// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/estimatetable.h"

#include "report/tabletext.h"

// Picks the side a column's values stand on and makes both clipboard forms from one and the same
// grid, so they cannot differ in their cells.
Qt::Alignment EstimateTable::alignment(Estimate::Field field)
{
    using Field = Estimate::Field;
    // With no default label, a field added to the enum without a case here ends up centred.
    switch (field) {
    case Field::Name: return Qt::AlignLeft;
    case Field::Quantity:
    case Field::Order:
    case Field::Pack:
    case Field::Price:
    case Field::Cost: return Qt::AlignRight;
    case Field::Number:
    case Field::Mark:
    case Field::Unit:
    case Field::OrderUnit: break;
    }
    return Qt::AlignHCenter;
}

QString EstimateTable::plainText(const Estimate &estimate)
{
    return TableText::plainText(estimate.grid());
}

QString EstimateTable::html(const Estimate &estimate) { return TableText::html(estimate.grid()); }
