// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/house.h"

#include "spec/numbers.h"

#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The outcome of a calculation that stopped: each row carries its mark and the reason in place of
// a working, and no positions are given. A facade or row of -1 means that no single one is at
// fault.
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

// An unreadable text gives NaN, which carries through any sum it enters, so a check of the result
// for finiteness still catches it.
double number(const QString &text, const NumberFormat &format)
{
    return TextToNumber(text, format).value_or(std::nan(""));
}

// A count of 1 is left out: «12», but «2 × 12» for two identical walls.
QString counted(int count, const QString &text)
{
    return count == 1 ? text : QString::number(count) + u" × "_s + text;
}

// The rows a facade's own lengths give, with the formulas they are worked by.
constexpr int kOwnRows[] = {Catalogue::StartStrip,     Catalogue::OuterCorner,
                            Catalogue::PlinthFlashing, Catalogue::Drip,
                            Catalogue::Trim,           Catalogue::Screw20};

// The words for the arithmetic calculateParts() does for the rows of kOwnRows; a change to either,
// or to that list, has to be made in all three. The decimals go through NumberToText so that their
// point follows the format.
QString ownFormula(int row, const NumberFormat &format)
{
    switch (row) {
    case Catalogue::StartStrip:
    case Catalogue::PlinthFlashing: return u"ширина фасада − двери у цоколя"_s;
    case Catalogue::OuterCorner: return u"внешние углы × высота до карниза"_s;
    case Catalogue::Drip:
        return u"((периметр окон + верх дверей) × "_s + NumberToText(0.5, format) + u") / 4"_s;
    case Catalogue::Trim:
        return u"((толщина + "_s + NumberToText(0.1, format)
               + u") × (периметр окон + двери по верху и бокам)) / 2"_s;
    case Catalogue::Screw20: {
        const QString third = NumberToText(0.3, format);
        return u"(ПНС / "_s + third + u" + Ф.Ц / "_s + third
               + u") + (периметр окон + двери по верху и бокам) / "_s + third;
    }
    default: return QString();
    }
}

// Words for what positionValues() works out; the two must change together.
QString positionFormula(int houseRow)
{
    switch (houseRow) {
    case Catalogue::InsideCorner: return u"внутренние углы × высота до карниза"_s;
    case Catalogue::JProfile:
        return u"2 × √((ширина / 2)² + высота фронтона²), фасады с фронтоном"_s;
    case Catalogue::FinishStrip: return u"ширина, прямоугольные фасады"_s;
    default: return QString();
    }
}

// A facade's contribution to each of the house's positions, 0 where it has none.
std::array<double, Catalogue::HouseRowCount> positionValues(const Facade &facade)
{
    // Starts at zero, and the caller skips zeros, so a position that does not apply to this wall
    // adds no term. The values are for one wall, not yet times the facade's count.
    std::array<double, Catalogue::HouseRowCount> values{};
    values[Catalogue::InsideCorner] = facade.insideCorners * facade.height;
    // Both slopes of the gable, by Pythagoras: a wall 8 wide with a gable of 3 gives 2 × √(4² +
    // 3²) = 10. A wall gives either this or the finish strip, not both.
    if (facade.shape == Facade::Shape::Gable)
        values[Catalogue::JProfile] = 2 * std::hypot(facade.width / 2, facade.gable);
    else
        values[Catalogue::FinishStrip] = facade.width;
    return values;
}

// The facades behind the parts, or null when only the six inputs are known. The list is not owned
// and must match the parts one for one, as both are read by the same index.
struct FacadeRows
{
    const QList<Facade> *facades = nullptr;
};

// Each part runs through the first pass in a scratch table, its own lengths replace some rows if
// facades are given, and its quantities times its count join the house's sums. Only those sums are
// rounded. The caller's table is assigned after the last check, so a failure leaves it as it was.
House::Outcome calculateParts(const QList<House::Part> &parts, double panelLength, SpecTable &table,
                              const NumberFormat &format, const FacadeRows &own)
{
    if (parts.isEmpty())
        return failed(-1, -1, u"в доме нет ни одного фасада"_s);
    std::array<double, SpecTable::RowCount> sums{};
    std::array<QStringList, SpecTable::RowCount> contributions;
    std::array<double, Catalogue::HouseRowCount> positionSums{};
    std::array<QStringList, Catalogue::HouseRowCount> positionTerms;
    Calculation::Explanations formulas;
    SpecTable scratch;
    scratch.setUp();
    for (int i = 0; i < parts.size(); ++i) {
        const House::Part &part = parts[i];
        const InputData &input = part.inputs;
        // The formulas read the same for every facade: only the first one
        // writes them out, the others run as fast as a bare calculation.
        Calculation::Outcome pass = Calculation::firstPass(input, scratch, format, i == 0);
        if (!pass.completed) {
            // A later facade ran without explanations, so its pass is repeated with them on, and
            // the row and reason reported come from that run.
            if (i != 0)
                pass = Calculation::firstPass(input, scratch, format, true);
            return failed(i, pass.failedRow, part.label + u": "_s + pass.failure);
        }
        if (i == 0)
            formulas = pass.rows;
        // Has to stand between the first pass, which fills these rows from the six inputs, and the
        // loop that adds the rows to the sums; earlier, the pass would overwrite the values.
        if (own.facades) {
            const Facade &facade = (*own.facades)[i];
            const Facades::Lengths lengths = Facades::lengths(facade, format);
            const double base = number(lengths.base, format);
            const double drip = number(lengths.dripPerimeter, format);
            const double trim = number(lengths.trimPerimeter, format);
            // Stores the value as text, the form in which the sums below and the last of these
            // rows read it back.
            const auto put = [&scratch, &format](int row, double value) {
                scratch[row].Quantity = NumberToText(value, format);
            };
            put(Catalogue::StartStrip, base);
            put(Catalogue::PlinthFlashing, base);
            put(Catalogue::OuterCorner, facade.corners * facade.height);
            put(Catalogue::Drip, (drip * 0.5) / 4);
            // With a thickness of 0.1 and a trim perimeter of 12 this is 0.2 × 12 / 2 = 1.2. It
            // must be written before Screw20, which reads it: with a base of 9 that row becomes 9
            // / 0.3 + 1.2 / 0.3 + 12 / 0.3 = 30 + 4 + 40 = 74.
            put(Catalogue::Trim, ((input.InsulationThickness + 0.1) * trim) / 2);
            // Row 15 reads the texts just written, as the six inputs' does.
            put(Catalogue::Screw20, (number(scratch[Catalogue::StartStrip].Quantity, format) / 0.3
                                     + number(scratch[Catalogue::Trim].Quantity, format) / 0.3)
                                        + trim / 0.3);
            // A product may have left the range of numbers, and its text then does not read back.
            // Stopping here can name the facade and the row; the check on the sums can name only
            // the row.
            for (const int row : kOwnRows) {
                if (!TextToNumber(scratch[row].Quantity, format))
                    return failed(i, row,
                                  part.label + u": значение строки «"_s
                                      + Catalogue::rows()[row].mark.toString()
                                      + u"» вне пределов чисел"_s);
            }
            const auto values = positionValues(facade);
            for (int p = 0; p < Catalogue::HouseRowCount; ++p) {
                if (values[std::size_t(p)] == 0)
                    continue;
                const QString text = NumberToText(values[std::size_t(p)], format);
                // Adds the number its text gives, not the raw value, so the sum agrees with the
                // terms shown: «2 × 10» adds 20.
                positionSums[std::size_t(p)] += part.count * number(text, format);
                positionTerms[std::size_t(p)] << part.label + u": "_s + counted(part.count, text);
            }
        }
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            const QString &text = scratch[row].Quantity;
            // The first pass wrote it with NumberToText: it reads back.
            sums[row] += part.count * number(text, format);
            contributions[row] << part.label + u": "_s + counted(part.count, text);
        }
    }

    // Work goes on in a copy, because the checks below can still fail after the name and some
    // quantities are written.
    SpecTable result = table;
    const double millimetres = panelLength * 1000;
    // A finite length can still overflow when turned into millimetres. Row 0 carries this number
    // in its name: a length of 3 gives 3000.
    if (!std::isfinite(millimetres))
        return failed(-1, 0, u"длина панелей не даёт названия: "_s + NumberToText(panelLength, format));
    result[0].Name = Catalogue::rowZeroNamePrefix() + NumberToText(millimetres, format);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Each facade's value may be finite and the sum still not be, once multiplied by the
        // counts and added up.
        if (!std::isfinite(sums[row]))
            return failed(-1, row,
                          u"сумма строки «"_s + Catalogue::rows()[row].mark.toString()
                              + u"» по фасадам вне пределов чисел"_s);
        result[row].Quantity = NumberToText(sums[row], format);
    }
    // Rounding is done once, on the house's sums, so the facades' fractions are added before they
    // are rounded instead of each being rounded apart.
    const Calculation::Outcome rounding = Calculation::roundingPass(result, format, true);
    if (!rounding.completed)
        return failed(-1, rounding.failedRow, rounding.failure);

    QList<House::Position> positions;
    for (int p = 0; p < Catalogue::HouseRowCount; ++p) {
        const double sum = positionSums[std::size_t(p)];
        const CatalogueRow &entry = Catalogue::houseRows()[std::size_t(p)];
        const double rounded = Calculation::roundHundredths(sum);
        if (!std::isfinite(rounded))
            return failed(-1, -1,
                          u"сумма позиции «"_s + entry.mark.toString()
                              + u"» по фасадам вне пределов чисел"_s);
        // A position whose sum rounds to nothing is left out of the list, so an entry's place
        // there is not its row in the catalogue; `houseRow` keeps that.
        if (!(rounded > 0))
            continue;
        House::Position &position = positions.emplace_back();
        position.houseRow = p;
        position.mark = entry.mark.toString();
        position.name = entry.name.toString();
        position.unit = entry.unit.toString();
        position.quantity = NumberToText(rounded, format);
        position.explanation.formula = position.mark + u" = "_s + positionFormula(p);
        // Reads, for two walls of 10 and one of 5: «Фасад 1: 2 × 10; Фасад 2: 5 — сумма 25 → 25
        // (до сотых)».
        position.explanation.working = positionTerms[std::size_t(p)].join(u"; "_s) + u" — сумма "_s
                                       + NumberToText(sum, format) + u" → "_s + position.quantity
                                       + u" (до сотых)"_s;
    }

    // The point of no return: every failure has returned by now, so the caller's table gets a
    // complete result or nothing.
    table = result;
    House::Outcome outcome;
    outcome.completed = true;
    outcome.positions = positions;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        Calculation::Explanation &explanation = outcome.rows[row];
        // The formulas were written for the first part only and serve the whole house; what
        // differs between facades is in the working.
        explanation.formula = formulas[row].formula;
        explanation.note = formulas[row].note;
        // Rows worked from the facades' own lengths get the formula really used. The first pass's
        // note goes too, since it belongs to the formula replaced.
        if (own.facades && std::ranges::find(kOwnRows, row) != std::end(kOwnRows)) {
            explanation.formula = Catalogue::rows()[row].mark.toString() + u" = "_s
                                  + ownFormula(row, format);
            explanation.note = row == Catalogue::Screw20 ? u"(количества ПНС и Ф.Ц до округления)"_s
                                                         : QString();
        }
        explanation.working = contributions[row].join(u"; "_s) + u" — сумма "_s
                              + rounding.rows[row].working;
    }
    return outcome;
}

} // namespace

// The refusal is asked first because derive() takes only facades that pass it. One part is made
// per facade, in list order, which is what lets calculateParts() look up the facade of each part
// by index. A refused facade is reported by its index with no row.
House::Outcome House::calculate(const QList<Facade> &facades, double insulationThickness,
                                double panelLength, SpecTable &table, const NumberFormat &format)
{
    if (facades.isEmpty())
        return failed(-1, -1, u"в доме нет ни одного фасада"_s);
    if (const std::optional<Facades::Refusal> refused = Facades::refusal(facades, format))
        return failed(refused->facade, -1, refused->message);
    QList<Part> parts;
    parts.reserve(facades.size());
    for (int i = 0; i < facades.size(); ++i) {
        const Facade &facade = facades[i];
        // The explanations are turned off, as only the six values are used here.
        parts.append(
            Part{Facades::label(facade, i), facade.count,
                 Facades::derive(facade, insulationThickness, panelLength, format, false).values});
    }
    return calculateParts(parts, panelLength, table, format, FacadeRows{&facades});
}

// With no facades behind the parts, the rows stay as the six inputs give them and no positions are
// listed, since nothing is added to their sums.
House::Outcome House::calculate(const QList<Part> &parts, double panelLength, SpecTable &table,
                                const NumberFormat &format)
{
    return calculateParts(parts, panelLength, table, format, FacadeRows{});
}

// Runs the whole calculation on a table of its own and keeps only the positions. An empty list
// means either that the house has none or that the calculation stopped; calculate() tells which.
QList<House::Position> House::positions(const QList<Facade> &facades, double insulationThickness,
                                        double panelLength, const NumberFormat &format)
{
    SpecTable scratch;
    scratch.setUp();
    return calculate(facades, insulationThickness, panelLength, scratch, format).positions;
}

// Two marks A and B end the note with «2 (A, B)»; no marks give an empty text, not a count of 0.
// The number of rows is a word in the text and does not follow SpecTable::RowCount.
QString House::positionsNote(const QStringList &marks)
{
    if (marks.isEmpty())
        return QString();
    return u"Позиций дома сверх шестнадцати строк: "_s + QString::number(marks.size()) + u" ("_s
           + marks.join(u", "_s) + u')';
}
