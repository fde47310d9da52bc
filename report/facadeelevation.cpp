// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/facadeelevation.h"

#include "spec/numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double kSill = 0.9;
// Between two openings, and between an opening and the outline, as drawn at
// their own size; drawn smaller, they keep as much less.
constexpr double kClear = 0.1;
// Beyond this many unplaced openings on a wall, no search for each one's
// place: they go straight into rows.
constexpr qsizetype kMostLaidOneByOne = 200;

struct Wall
{
    double width = 0;
    double eaves = 0;
    double top = 0;

    // The outline's run at height y, from its left to its right: empty above the top.
    std::pair<double, double> across(double y) const
    {
        if (y > top)
            return {1, 0};
        if (y <= eaves || top <= eaves)
            return {0, width};
        const double inset = (y - eaves) / (top - eaves) * width / 2;
        return {inset, width - inset};
    }
};

struct Band
{
    double bottom = 0;
    double height = 0;
};

// The leftmost left edge, from `from` on, at which a rectangle this wide
// stands in the band clear of the outline's sides and top and of every
// rectangle taken; none when the band has no such room.
std::optional<double> leftmostIn(const Wall &wall, const Band &band, double width, double from,
                                 const QList<QRectF> &taken, double clear)
{
    const auto [lo, hi] = wall.across(band.bottom + band.height + clear);
    const double right = hi - clear;
    double cursor = std::max(lo + clear, from);
    if (cursor + width > right)
        return std::nullopt;
    std::vector<std::pair<double, double>> blocked;
    for (const QRectF &other : taken) {
        if (other.y() < band.bottom + band.height + clear
            && band.bottom < other.y() + other.height() + clear)
            blocked.emplace_back(other.x() - clear, other.x() + other.width() + clear);
    }
    std::sort(blocked.begin(), blocked.end());
    for (const auto &[left, end] : blocked) {
        if (left >= cursor + width)
            break;
        cursor = std::max(cursor, end);
    }
    if (cursor + width > right)
        return std::nullopt;
    return cursor;
}

// Where an opening stands when there is room: a window with its sill at
// 0,9 m (lower where the wall is low), a door on the base, a balcony door
// off it below the eaves.
double preferredBottom(const Opening &opening, const Wall &wall)
{
    const double below = opening.kind == Opening::Kind::Window ? wall.top : wall.eaves;
    if (opening.kind == Opening::Kind::Door && opening.atBase)
        return 0;
    return std::max(0.0, std::min(kSill, below - opening.height - kClear));
}

bool inside(const Wall &wall, const QRectF &rect, double clear)
{
    const auto [lo, hi] = wall.across(rect.y() + rect.height() + clear);
    return rect.y() >= 0 && rect.x() >= lo + clear && rect.x() + rect.width() <= hi - clear;
}

// Today's drawing where it holds: equal gaps along the wall, in one row.
std::optional<QList<QRectF>> evenlySpaced(const QList<Opening> &each, const Wall &wall)
{
    double widths = 0;
    for (const Opening &opening : each)
        widths += opening.width;
    const double gap = (wall.width - widths) / double(each.size() + 1);
    if (gap < kClear)
        return std::nullopt;
    QList<QRectF> laid;
    double x = gap;
    for (const Opening &opening : each) {
        const QRectF rect(x, preferredBottom(opening, wall), opening.width, opening.height);
        if (!inside(wall, rect, kClear))
            return std::nullopt;
        laid << rect;
        x += opening.width + gap;
    }
    return laid;
}

// Each in turn at the first free place at its own height, or else at the
// free place nearest it: none when one has no room at its size.
std::optional<QList<QRectF>> oneByOne(const QList<Opening> &each, const Wall &wall, QList<QRectF> taken)
{
    QList<QRectF> laid;
    for (const Opening &opening : each) {
        const double preferred = preferredBottom(opening, wall);
        std::vector<double> bottoms{preferred};
        if (!(opening.kind == Opening::Kind::Door && opening.atBase)) {
            bottoms.push_back(0);
            for (const QRectF &other : taken)
                bottoms.push_back(other.y() + other.height() + kClear);
            std::stable_sort(bottoms.begin(), bottoms.end(), [&](double a, double b) {
                return std::abs(a - preferred) < std::abs(b - preferred);
            });
        }
        std::optional<QRectF> found;
        for (const double bottom : bottoms) {
            if (const std::optional<double> left = leftmostIn(wall, {bottom, opening.height},
                                                              opening.width, 0, taken, kClear)) {
                found = QRectF(*left, bottom, opening.width, opening.height);
                break;
            }
        }
        if (!found)
            return std::nullopt;
        laid << *found;
        taken << *found;
    }
    return laid;
}

// All of them `scale` times their size, in rows from the base up, each row
// as high as the highest of them, around the placed ones.
std::optional<QList<QRectF>> inRows(const QList<Opening> &each, const Wall &wall,
                                    const QList<QRectF> &placed, double scale)
{
    const double clear = kClear * scale;
    double rowHeight = 0;
    for (const Opening &opening : each)
        rowHeight = std::max(rowHeight, opening.height * scale);
    QList<QRectF> laid;
    Band band{0, rowHeight};
    double cursor = 0;
    for (const Opening &opening : each) {
        const double width = opening.width * scale;
        std::optional<double> left;
        while (!(left = leftmostIn(wall, band, width, cursor, placed, clear))) {
            band.bottom += rowHeight + clear;
            cursor = 0;
            if (band.bottom + rowHeight + clear > wall.top)
                return std::nullopt;
        }
        laid << QRectF(*left, band.bottom, width, opening.height * scale);
        cursor = *left + width + clear;
    }
    return laid;
}

// The largest size, at most their own, at which they go into rows.
QList<QRectF> inRowsAsLargeAsFit(const QList<Opening> &each, const Wall &wall,
                                 const QList<QRectF> &placed)
{
    if (const std::optional<QList<QRectF>> whole = inRows(each, wall, placed, 1))
        return *whole;
    double fits = 0, fails = 1;
    std::optional<QList<QRectF>> best;
    for (int step = 0; step < 40; ++step) {
        const double scale = fits == 0 ? fails / 8 : (fits + fails) / 2;
        if (std::optional<QList<QRectF>> rows = inRows(each, wall, placed, scale)) {
            fits = scale;
            best = std::move(rows);
        } else {
            fails = scale;
        }
        if (fits == 0 && fails < 1e-9)
            break; // the placed ones leave no room at all
    }
    return best.value_or(QList<QRectF>{});
}

} // namespace

QList<QRectF> Report::openingRectangles(const Facade &facade)
{
    const bool gable = facade.shape == Facade::Shape::Gable;
    const Wall wall{facade.width, facade.height, gable ? facade.height + facade.gable : facade.height};
    QList<QRectF> placed;
    QList<Opening> each;
    QList<qsizetype> order; // in the facade's order: the index in placed, or -1 - the index in each
    for (const Opening &opening : facade.openings) {
        if (opening.placed()) {
            order << placed.size();
            placed << QRectF(*opening.x, *opening.y, opening.width, opening.height);
            continue;
        }
        for (int i = 0; i < opening.count; ++i) {
            order << -1 - each.size();
            each << opening;
        }
    }
    QList<QRectF> laid;
    if (!each.isEmpty()) {
        std::optional<QList<QRectF>> found;
        if (placed.isEmpty())
            found = evenlySpaced(each, wall);
        if (!found && each.size() <= kMostLaidOneByOne)
            found = oneByOne(each, wall, placed);
        laid = found ? *found : inRowsAsLargeAsFit(each, wall, placed);
    }
    QList<QRectF> rectangles;
    for (const qsizetype at : order) {
        if (at >= 0)
            rectangles << placed[at];
        else if (-1 - at < laid.size()) // none laid where the placed ones leave no room
            rectangles << laid[-1 - at];
    }
    return rectangles;
}

Report::Elevation Report::elevationOf(const Facade &facade)
{
    Elevation elevation = outlineOf(facade);
    elevation.openings = openingRectangles(facade);
    return elevation;
}

Report::Elevation Report::outlineOf(const Facade &facade)
{
    Elevation elevation;
    const double w = facade.width;
    const double h = facade.height;
    const bool gable = facade.shape == Facade::Shape::Gable;
    elevation.width = w;
    elevation.top = gable ? h + facade.gable : h;
    elevation.outline = {QPointF(0, 0), QPointF(w, 0), QPointF(w, h)};
    if (gable)
        elevation.outline << QPointF(w / 2, elevation.top);
    elevation.outline << QPointF(0, h);

    elevation.dimensions << Dimension{QPointF(0, 0), QPointF(w, 0), w};
    elevation.dimensions << Dimension{QPointF(0, 0), QPointF(0, h), h};
    if (gable)
        elevation.dimensions << Dimension{QPointF(0, h), QPointF(0, elevation.top), facade.gable};
    return elevation;
}

QString Report::facadesNote(int scale, const QList<Facade> &facades)
{
    return u"Масштаб 1:"_s + QString::number(scale) + u"; "_s + openingsNote(facades);
}

QString Report::openingsNote(const QList<Facade> &facades)
{
    bool placed = false, unplaced = false;
    for (const Facade &facade : facades) {
        for (const Opening &opening : facade.openings)
            (opening.placed() ? placed : unplaced) = true;
    }
    if (placed && !unplaced)
        return u"проёмы на своих местах"_s;
    if (placed)
        return u"проёмы с заданным положением — на своих местах, остальные — условно"_s;
    return u"расположение проёмов условное"_s;
}

QString Report::facadeCaption(const Facade &facade, int index)
{
    const QString name = facade.name.trimmed().isEmpty() ? Facades::proposedName(index)
                                                         : facade.name.trimmed();
    return facade.count == 1 ? name : name + u" × "_s + QString::number(facade.count);
}
