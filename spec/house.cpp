// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/house.h"

#include "spec/numbers.h"

#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Builds the outcome of a stopped calculation; completed keeps its default of false. Every row
// gets its mark as the formula and the reason as the working, so no explanation is blank. A facade
// or row of -1 means that none is to blame.
House::Outcome failed(int facade, int row, const QString &failure)
{
    House::Outcome outcome;
    outcome.failedFacade = facade;
    outcome.failedRow = row;
    outcome.failure = failure;
    const QString stopped = u"не рассчитано — расчёт остановлен: "_s + failure;
    for (int i = 0; i < SpecTable::RowCount; ++i) {
        outcome.rows[i].formula = Catalogue::rows()[i].mark.toString();
        outcome.rows[i].working = stopped;
    }
    return outcome;
}

} // namespace

House::Outcome House::calculate(const QList<Facade> &facades, double insulationThickness,
                                double panelLength, SpecTable &table)
{
    // Facades::refusal() finds nothing wrong with an empty list, so this case needs its own test.
    if (facades.isEmpty())
        return failed(-1, -1, u"в доме нет ни одного фасада"_s);
    // Must come before derive(), which expects facades that have passed this check. No row has
    // been calculated yet, hence the -1.
    if (const std::optional<Facades::Refusal> refused = Facades::refusal(facades))
        return failed(refused->facade, -1, refused->message);
    QList<Part> parts;
    parts.reserve(facades.size());
    for (int i = 0; i < facades.size(); ++i) {
        const Facade &facade = facades[i];
        parts.append(Part{Facades::label(facade, i), facade.count,
                          Facades::derive(facade, insulationThickness, panelLength, false).values});
    }
    return calculate(parts, panelLength, table);
}

House::Outcome House::calculate(const QList<Part> &parts, double panelLength, SpecTable &table)
{
    if (parts.isEmpty())
        return failed(-1, -1, u"в доме нет ни одного фасада"_s);
    std::array<double, SpecTable::RowCount> sums{};
    std::array<QStringList, SpecTable::RowCount> contributions;
    Calculation::Explanations formulas;
    // Every facade is calculated in this one scratch table, and its quantities are read before the
    // next pass reuses it. The caller's table stays out of it.
    SpecTable scratch;
    scratch.setUp();
    for (int i = 0; i < parts.size(); ++i) {
        const Part &part = parts[i];
        const InputData &input = part.inputs;
        // The formulas read the same for every facade: only the first one
        // writes them out, the others run as fast as a bare calculation.
        Calculation::Outcome pass = Calculation::firstPass(input, scratch, i == 0);
        if (!pass.completed) {
            // Later facades run without explanations, so a failed one is run again with them and
            // that outcome is reported. The first already ran that way.
            if (i != 0)
                pass = Calculation::firstPass(input, scratch, true);
            return failed(i, pass.failedRow, part.label + u": "_s + pass.failure);
        }
        if (i == 0)
            formulas = pass.rows;
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            const QString &text = scratch[row].Quantity;
            // The first pass wrote it with NumberToText: it reads back.
            const double value = TextToNumber(text).value_or(std::nan(""));
            // The sum uses the printed quantity, so it agrees with the working shown: a count of 2
            // and a text of "39,165" add 78.33 and are listed as "2 × 39,165". A NaN carries into
            // the sum and is caught by the isfinite test further down.
            sums[row] += part.count * value;
            contributions[row] << part.label + u": "_s
                                      + (part.count == 1 ? text
                                                         : NumberToText(part.count) + u" × "_s + text);
        }
    }

    // All writing goes to this copy. It replaces the caller's table only after the rounding pass
    // succeeds, so a failure at any step before that leaves the table unchanged.
    SpecTable result = table;
    // Metres become millimetres for the name, so 3 gives 3000. A finite length can still overflow
    // in this product, so the result is what gets tested.
    const double millimetres = panelLength * 1000;
    if (!std::isfinite(millimetres))
        return failed(-1, 0, u"длина панелей не даёт названия: "_s + NumberToText(panelLength));
    result[0].Name = Catalogue::rowZeroNamePrefix() + NumberToText(millimetres);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (!std::isfinite(sums[row]))
            return failed(-1, row,
                          u"сумма строки «"_s + Catalogue::rows()[row].mark.toString()
                              + u"» по фасадам вне пределов чисел"_s);
        result[row].Quantity = NumberToText(sums[row]);
    }
    // Runs once, after the loop has put every sum in place: rounding each facade separately could
    // give a different total.
    const Calculation::Outcome rounding = Calculation::roundingPass(result, true);
    if (!rounding.completed)
        return failed(-1, rounding.failedRow, rounding.failure);

    table = result;
    Outcome outcome;
    outcome.completed = true;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        Calculation::Explanation &explanation = outcome.rows[row];
        explanation.formula = formulas[row].formula;
        explanation.note = formulas[row].note;
        // The working reads as the facades' contributions, parted by "; ", then the sum with its
        // rounding.
        explanation.working = contributions[row].join(u"; "_s) + u" — сумма "_s
                              + rounding.rows[row].working;
    }
    return outcome;
}
