// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/calculation.h"
#include "spec/catalogue.h"
#include "spec/facade.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the block "Исходные данные" beneath the sheet tells.
struct ReportInputs
{
    // The document's own fact, as the project holds it.
    using State = CalculationState;

    State state = State::NotCalculated;
    InputData values; // the inputs the calculation used; not shown when NotCalculated
    QDate date;       // the date the page shows; none when invalid
    // Why a failed calculation stopped, as its failing row tells it; the
    // page then warns above the sheet. Empty: no warning.
    QString failure{};
    // The object the inputs are of, named in the block's heading when set.
    QString object{};
    // The house's totals, when its facades were the source: the block shows
    // them with the thickness and the panel length in place of the six.
    std::optional<Facades::Totals> house{};
    // How the values are written: the user's number format.
    NumberFormat format{};

    // What the block says of the calculation before the six inputs, or, when
    // they are not shown, in their place; every report tells it alike.
    QStringList notes() const;
    bool showsValues() const { return state != State::NotCalculated; }
    // The values the block lists, each with its caption, as the user reads
    // them (the format's decimal point).
    struct Value
    {
        QString caption;
        QString text;
    };
    QList<Value> shownValues() const;
    // The warning's lines, «Расчёт не выполнен: …» and «Количества не
    // окончательные», or none.
    QStringList warning() const;
};
