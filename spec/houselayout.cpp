// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/houselayout.h"

#include "spec/catalogue.h"
#include "spec/decimal.h"
#include "spec/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

// Turns facades measured in metres into the layout library's whole-millimetre input and hands back
// either its layout or a refusal to show. Every length goes through millimetres(), which works on
// decimal digits rather than on the double. lay() must finish its checks before it calls
// inputOf(), because inputOf() cannot report a length it fails to convert and puts 0 in its place.
std::optional<int> PanelLayout::millimetres(double metres)
{
    if (!std::isfinite(metres))
        return std::nullopt;
    // The shortest digits that read back as the double: the decimal typed.
    char buffer[32];
    // 32 characters hold the longest shortest form of a double, which is 24. Working from these
    // digits, 1.0005 m becomes 1001 mm even if the stored double lies slightly under the half.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, metres);
    if (written.ec != std::errc())
        return std::nullopt;
    const std::optional<Decimal> exact = Decimal::fromAscii(std::string_view(buffer, written.ptr));
    if (!exact)
        return std::nullopt;
    // Rounding comes first so that scaling by 1000 leaves a whole number; the INT_MAX limit is
    // what makes the cast below lossless.
    const std::optional<std::int64_t> whole = exact->rounded(3).scaled(3, INT_MAX);
    if (!whole)
        return std::nullopt;
    return int(*whole);
}

std::optional<QString> PanelLayout::shortestPieceFault(double metres)
{
    if (!std::isfinite(metres))
        return u"не число"_s;
    if (metres < 0)
        return u"не может быть меньше нуля"_s;
    // The value is finite and not negative by now, so a failed conversion is reported as too
    // large. Zero passes.
    if (!millimetres(metres))
        return u"слишком велика"_s;
    return std::nullopt;
}

Layout::HouseInput PanelLayout::inputOf(const QList<Facade> &facades, double panelLength,
                                        double shortestPiece)
{
    const auto mm = [](double metres) { return millimetres(metres).value_or(0); };
    Layout::HouseInput house;
    house.panelLength = mm(panelLength);
    house.usefulWidth = Catalogue::ProfileWidthMm;
    house.shortestPiece = mm(shortestPiece);
    for (const Facade &facade : facades) {
        Layout::FacadeInput input;
        input.width = mm(facade.width);
        input.eaves = mm(facade.height);
        // A gable height left in a facade of another shape is not passed on.
        input.gable = facade.shape == Facade::Shape::Gable ? mm(facade.gable) : 0;
        input.count = facade.count;
        for (const Opening &opening : facade.openings) {
            Layout::OpeningInput own;
            own.width = mm(opening.width);
            own.height = mm(opening.height);
            own.count = opening.count;
            // x and y are optionals, dereferenced only behind placed(); otherwise own.at keeps its
            // initial value.
            if (opening.placed())
                own.at = Layout::Position{mm(*opening.x), mm(*opening.y)};
            input.openings.push_back(own);
        }
        house.facades.push_back(std::move(input));
    }
    return house;
}

Result<Layout::HouseLayout> PanelLayout::lay(const QList<Facade> &facades, double panelLength,
                                             const NumberFormat &format, double shortestPiece)
{
    const auto refused = [](const QString &reason) { return Failure{QString(), reason}; };
    if (facades.isEmpty())
        return refused(u"раскладка: фасадов нет"_s);
    if (const std::optional<Facades::Refusal> refusal = Facades::refusal(facades, format))
        return refused(refusal->message);
    const std::optional<int> panel = millimetres(panelLength);
    // The test is on the rounded length: 0.0005 m gives 1 mm and passes, 0.0004 m gives 0 and is
    // refused.
    if (!panel || *panel < 1)
        return refused(u"раскладка: длина панелей "_s + NumberToText(panelLength, format)
                       + u" м — меньше миллиметра или не число"_s);
    if (const std::optional<QString> fault = shortestPieceFault(shortestPiece))
        return refused(u"раскладка: кратчайший годный обрезок — "_s + *fault);
    Layout::HouseLayout layout = Layout::lay(inputOf(facades, panelLength, shortestPiece));
    // This is the one status turned into a failure; any other goes back inside the layout for the
    // caller to read.
    if (layout.status == Layout::Status::TooManyPieces)
        return refused(u"раскладка: больше "_s + QString::number(Layout::MaxPieces)
                       + u" кусков панелей — проверьте размеры фасадов и длину панелей"_s);
    return layout;
}
