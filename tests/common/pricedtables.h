// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/calculationcases.h"
#include "common/numberformats.h"
#include "spec/calculation.h"
#include "spec/estimate.h"
#include "spec/pricelist.h"
#include "spec/project.h"

#include <QtGlobal>

#include <initializer_list>

// Tables and price lists for the estimate's tests.
namespace PricedTables {

// The table after a calculation with these inputs, in input field order.
inline SpecTable calculated(const QList<double> &inputs)
{
    SpecTable table;
    table.setUp();
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    if (!CalculateQuantities(input, table, Formats::current()))
        qFatal("the calculation does not complete");
    return table;
}

// The table of a shared calculation case that completes.
inline SpecTable calculated(const char *tag)
{
    for (const CalculationCases::Case &c : CalculationCases::all()) {
        if (qstrcmp(c.tag, tag) == 0)
            return calculated(c.inputs);
    }
    qFatal("no calculation case %s", tag);
}

// The inputs of a shared calculation case.
inline QList<double> inputsOf(const char *tag)
{
    for (const CalculationCases::Case &c : CalculationCases::all()) {
        if (qstrcmp(c.tag, tag) == 0)
            return c.inputs;
    }
    qFatal("no calculation case %s", tag);
}

// The project's inputs applied and calculated, as the input window and
// «Выполнить расчёт» would; whether it completed.
inline bool calculate(Project &project, const QList<double> &inputs)
{
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i)
        input.field(i) = inputs[i];
    project.applyInputs(input);
    return project.calculate();
}
inline bool calculate(Project &project, const char *tag)
{
    return calculate(project, inputsOf(tag));
}

// Inputs whose quantities have many digits: hundreds of thousands of
// metres to the centimetre, millions of pieces.
inline const QList<double> ManyDigitInputs = {123456.78, 0.137, 7, 2.71, 987.65, 2.95};

inline PriceList everyRow(Kopecks price)
{
    PriceList prices;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        prices.setPriceOfRow(row, price);
    return prices;
}

// The prices taken in turn, row after row; nullopt leaves a row without one.
inline PriceList inTurn(std::initializer_list<std::optional<Kopecks>> prices)
{
    PriceList list;
    int row = 0;
    while (row < SpecTable::RowCount) {
        for (const std::optional<Kopecks> &price : prices) {
            if (row < SpecTable::RowCount)
                list.setPriceOfRow(row++, price);
        }
    }
    return list;
}

// The heading of a builder's estimate: every field set, as the page signs it.
inline Estimate::Heading fullHeading()
{
    Estimate::Heading heading;
    heading.fields = {{QStringLiteral("Объект"), QStringLiteral("Дом на Лесной, 12")},
                      {QStringLiteral("Адрес"), QStringLiteral("Тверь, ул. Лесная")},
                      {QStringLiteral("Заказчик"), QStringLiteral("Иванов И. И.")},
                      {QStringLiteral("Исполнитель"), QStringLiteral("ООО «Фасад»")},
                      {QStringLiteral("Номер сметы"), QStringLiteral("С-17")},
                      {QStringLiteral("Дата"), QStringLiteral("26.12.2026")},
                      {QStringLiteral("Составил"), QStringLiteral("Петров П. П.")}};
    heading.author = QStringLiteral("Петров П. П.");
    heading.contractor = QStringLiteral("ООО «Фасад»");
    heading.customer = QStringLiteral("Иванов И. И.");
    heading.number = QStringLiteral("С-17");
    return heading;
}

} // namespace PricedTables
