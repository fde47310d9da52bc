#include "spec/calculation.h"

#include "spec/numbers.h"

#include <cmath>

namespace {

// A step fails when its result is not a finite number (division by zero,
// 0/0, overflow) or when a text it reads back is not a number.
struct StepFailed
{};

double finite(double value)
{
    if (!std::isfinite(value))
        throw StepFailed{};
    return value;
}

double readBack(const QString &text)
{
    const std::optional<double> value = TextToNumber(text);
    if (!value)
        throw StepFailed{};
    return *value;
}

void runSteps(const InputData &in, SpecTable &table)
{
    const double area = in.FacadeArea;
    const double thickness = in.InsulationThickness;
    const double corners = in.CornerCount;
    const double height = in.FinishHeight;
    const double windows = in.WindowPerimeter;
    const double panel = in.PanelLength;

    table[0].Name = Catalogue::rowZeroNamePrefix() + NumberToText(finite(panel * 1000));

    const auto store = [&table](int row, double value) {
        table[row].Quantity = NumberToText(finite(value));
    };
    const auto q = [&table](int row) { return readBack(table[row].Quantity); };

    // 0.226 is the 226 mm of the panel mark, in metres.
    store(0, area / (panel * 0.226));
    store(1, thickness * area);
    store(2, area);
    store(3, (2 * area) / panel + height * 1.1 + (area / height) / 0.5);
    store(4, (2 * area) / panel + area / 0.5);
    store(5, area / height);
    store(6, area / panel);
    store(7, corners * height);
    store(8, area / height);
    store(9, (windows * 0.5) / 4);
    store(10, (windows * 0.5) / 4);
    store(11, ((thickness + 0.1) * windows) / 2);
    store(12, area * 8);
    table[13].Quantity = table[3].Quantity;
    // Rows 14 and 15 work with the 15-digit texts just shown, not the doubles.
    store(14, 2 * q(3) + (2 * q(4)) / 0.226);
    store(15, (q(5) / 0.3 + q(11) / 0.3) + windows / 0.3);

    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const double value = q(row);
        const double rounded = table[row].Unit == QStringLiteral("шт")
                                   ? Calculation::roundPieces(value)
                                   : Calculation::roundHundredths(value);
        table[row].Quantity = NumberToText(finite(rounded));
    }
}

} // namespace

double Calculation::roundPieces(double value)
{
    // +0.6, not +0.5: a whole count still gets one piece to spare.
    return std::nearbyint(value + 0.6);
}

double Calculation::roundHundredths(double value)
{
    const double scaled = value * 100;
    // Beyond 2^53 every double is whole already; scaling could only overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0)
        return value;
    return std::nearbyint(scaled) / 100;
}

bool CalculateQuantities(const InputData &input, SpecTable &table)
{
    try {
        runSteps(input, table);
        return true;
    } catch (const StepFailed &) {
        return false;
    }
}
