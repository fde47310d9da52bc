// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout.h"
#include "layout/packing.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

using namespace Layout;

// A stretch along x in millimetres. The code treats `to` as the first point past it, so two spans
// that touch leave nothing between them.
struct Span
{
    int from = 0;
    int to = 0;
};

// Half the width the gable's slopes take off a course at this height: its
// run starts this far in from each edge. Rounded down, so the run is the
// longer one.
int slopeInset(const FacadeInput &facade, int y)
{
    // A course that starts at the eaves still has the full width. The test for no gable also keeps
    // the division below from dividing by zero.
    if (facade.gable <= 0 || y <= facade.eaves)
        return 0;
    // For a width of 10000, eaves 3000 and gable 4000, y = 4000 gives 10000 × 1000 / 8000 = 1250
    // from each edge. At the very top the two insets meet at half the width. The product is taken
    // in 64 bits, since a width times a height in millimetres can pass the range of int.
    return int(std::int64_t(facade.width) * (y - facade.eaves) / (2 * std::int64_t(facade.gable)));
}

// The outline's height at x, to the millimetre.
int heightAt(const FacadeInput &facade, int x)
{
    if (facade.gable <= 0)
        return facade.eaves;
    const std::int64_t width = facade.width;
    // Twice the distance to the nearer edge: 0 at either edge, the full width in the middle. With
    // a width of 10000 and a gable of 4000, x = 2500 gives 5000, and so 2000 above the eaves. The
    // added width / 2 rounds to the nearest millimetre.
    const std::int64_t fromEdge = width - std::abs(2 * std::int64_t(x) - width);
    return facade.eaves + int((facade.gable * fromEdge + width / 2) / width);
}

// The parts of [from, to] outside the spans, which are sorted by their start.
std::vector<Span> outside(int from, int to, const std::vector<Span> &spans)
{
    std::vector<Span> parts;
    // `at` is the left end of what no span has covered yet. From 0 to 10000 with spans 2000–3000
    // and 2500–4000 the parts are 0–2000 and 4000–10000, so overlapping spans count as their
    // union.
    int at = from;
    for (const Span &span : spans) {
        // Passes over a span left of the run, and one that lies wholly within those before it.
        if (span.to <= at)
            continue;
        // Relies on the sorting: each later span starts at least as far right.
        if (span.from >= to)
            break;
        if (span.from > at)
            parts.push_back(Span{at, span.from});
        at = std::max(at, span.to);
    }
    // Keeps out an empty part, both when a span reaches the end and when the run itself has no
    // width.
    if (at < to)
        parts.push_back(Span{at, to});
    return parts;
}

int coursesOf(const FacadeInput &facade, int usefulWidth)
{
    const std::int64_t top = std::int64_t(facade.eaves) + facade.gable;
    // Rounded up, so that a remainder gets a course of its own: a height of 2500 with a useful
    // width of 1000 makes 3 courses, the last 500 high.
    return int((top + usefulWidth - 1) / usefulWidth);
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

// What one facade's layout adds to the house's plan and its choice.
struct Candidate
{
    Joints joints;
    FacadeLayout layout;
    // Longest first and each length once, as Packing::combined() and Packing::panelsNeeded()
    // require; the order comes from FacadeLayout::pieces.
    std::vector<LengthCount> lengths; // one wall's
    std::int64_t strips = 0;          // Σ strip lengths of one wall
};

std::vector<Candidate> candidatesOf(const FacadeInput &facade, const HouseInput &house)
{
    std::vector<Candidate> candidates;
    // FromLeft comes first and is never a duplicate, so the front candidate is always full panels
    // from the left. lay() starts from that one, and its ties favour it.
    for (const Joints joints : {Joints::FromLeft, Joints::FromRight, Joints::Equal}) {
        const std::vector<int> lines = jointLines(facade.width, house.panelLength, joints);
        // Kinds can give the same lines: a width of 9000 with panels of 3000 has joints at 3000
        // and 6000 in all three. One layout is then enough, and the search in lay() has less to
        // try.
        const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                      [&](const Candidate &c) { return c.layout.lines == lines; });
        if (seen)
            continue;
        Candidate candidate{
            joints,
            layFacade(facade, joints, house.panelLength, house.usefulWidth, house.shortestPiece),
            {},
            0};
        for (const PieceCount &piece : candidate.layout.pieces)
            candidate.lengths.push_back(LengthCount{piece.length, piece.count});
        for (const int strip : candidate.layout.stripLengths)
            candidate.strips += strip;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

// Fresh panels for every course cannot be beaten by much, but it can be
// beaten, and it is the most a plan may take.
std::int64_t freshOf(const std::vector<const Candidate *> &chosen, const HouseInput &house)
{
    std::int64_t fresh = 0;
    for (std::size_t f = 0; f < chosen.size(); ++f)
        fresh += std::int64_t(chosen[f]->layout.freshPanels) * house.facades[f].count;
    return fresh;
}

std::int64_t stripsOf(const std::vector<const Candidate *> &chosen, const HouseInput &house)
{
    std::int64_t strips = 0;
    for (std::size_t f = 0; f < chosen.size(); ++f)
        strips += chosen[f]->strips * house.facades[f].count;
    return strips;
}

double cladArea(const FacadeInput &facade)
{
    // Computed in double, in square millimetres: a wall 50000 by 50000 is already 2.5e9, more than
    // a 32-bit int holds.
    double area = double(facade.width) * facade.eaves + double(facade.width) * facade.gable / 2;
    for (const OpeningInput &opening : facade.openings)
        area -= double(opening.width) * opening.height * (opening.at ? 1 : opening.count);
    return area;
}

} // namespace

std::vector<int> Layout::jointLines(int width, int panelLength, Joints joints)
{
    // For a width of 10000 and panels of 3000, FromLeft gives 3000, 6000, 9000; FromRight gives
    // 1000, 4000, 7000; Equal gives 2500, 5000, 7500. The edges themselves are never lines, so a
    // wall no wider than one panel has none. All kinds return the lines in ascending order, which
    // the cutting in layFacade() needs.
    std::vector<int> lines;
    switch (joints) {
    case Joints::FromLeft:
        for (std::int64_t x = panelLength; x < width; x += panelLength)
            lines.push_back(int(x));
        break;
    case Joints::FromRight:
        for (std::int64_t x = std::int64_t(width) - panelLength; x > 0; x -= panelLength)
            lines.push_back(int(x));
        std::reverse(lines.begin(), lines.end());
        break;
    case Joints::Equal: {
        // The fewest parts that are no longer than a panel, rounded up. Each line is computed from
        // the whole width, so rounding does not add up: 10000 in 3 parts gives lines at 3333 and
        // 6666, and pieces of 3333, 3333 and 3334.
        const std::int64_t parts = (std::int64_t(width) + panelLength - 1) / panelLength;
        for (std::int64_t k = 1; k < parts; ++k)
            lines.push_back(int(k * width / parts));
        break;
    }
    }
    return lines;
}

FacadeLayout Layout::layFacade(const FacadeInput &facade, Joints joints, int panelLength,
                               int usefulWidth, int shortestPiece)
{
    require(facade.width > 0 && facade.eaves > 0 && facade.gable >= 0 && panelLength > 0
                && usefulWidth > 0,
            "Layout::layFacade: a size is not positive");
    FacadeLayout layout;
    layout.joints = joints;
    layout.lines = jointLines(facade.width, panelLength, joints);

    std::vector<OpeningInput> placed;
    for (const OpeningInput &opening : facade.openings) {
        if (opening.at)
            placed.push_back(opening);
        else if (opening.count > 0)
            layout.upperBound = true;
    }
    // outside() needs the spans by their start. Only openings with a position are in `placed`, so
    // reading `at` here is valid.
    std::sort(placed.begin(), placed.end(),
              [](const OpeningInput &a, const OpeningInput &b) { return a.at->x < b.at->x; });

    const int top = facade.eaves + facade.gable;
    const int courses = coursesOf(facade, usefulWidth);
    for (int i = 0; i < courses; ++i) {
        Course course;
        course.bottom = int(std::int64_t(i) * usefulWidth);
        course.height = std::min(usefulWidth, top - course.bottom);
        // Taken at the course's lower edge, where a course under the slopes is widest, so that its
        // pieces reach over the whole of it.
        const int inset = slopeInset(facade, course.bottom);
        course.left = inset;
        course.right = facade.width - inset;
        // An opening over the course's whole height takes it out; one over
        // a part of it leaves the course whole, notched on site.
        std::vector<Span> taken;
        for (const OpeningInput &opening : placed) {
            // With courses of 1000, an opening from 900 up to 3000 takes out the courses at 1000
            // and 2000, but not the one at 0, of which it covers only the top 100.
            if (opening.at->y <= course.bottom
                && opening.at->y + opening.height >= course.bottom + course.height)
                taken.push_back(Span{opening.at->x, opening.at->x + opening.width});
        }
        for (const Span &part : outside(course.left, course.right, taken)) {
            int at = part.from;
            for (const int line : layout.lines) {
                // A line on the end of a part makes no cut, which would leave a piece of no
                // length. With lines at 3000, 6000 and 9000, a part from 4000 to 10000 becomes
                // pieces of 2000, 3000 and 1000.
                if (line <= at || line >= part.to)
                    continue;
                course.pieces.push_back(Cut{at, line - at});
                at = line;
            }
            course.pieces.push_back(Cut{at, part.to - at});
        }
        std::vector<LengthCount> own;
        for (const Cut &piece : course.pieces)
            own.push_back(LengthCount{piece.length, 1});
        // This is Layout::panelsNeeded(), which sorts and merges for itself; the one in Packing
        // expects that done already, and `own` is in the order of the wall.
        layout.freshPanels += panelsNeeded(std::move(own), panelLength, shortestPiece);
        layout.courses.push_back(std::move(course));
    }

    std::vector<int> lengths;
    for (const Course &course : layout.courses) {
        for (const Cut &piece : course.pieces)
            lengths.push_back(piece.length);
    }
    // Sorting brings equal lengths together, so comparing with the last entry is enough to count
    // them.
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    for (const int length : lengths) {
        if (!layout.pieces.empty() && layout.pieces.back().length == length)
            ++layout.pieces.back().count;
        else
            layout.pieces.push_back(PieceCount{length, 1});
    }

    for (const int line : layout.lines) {
        const int height = heightAt(facade, line);
        int strip = height;
        for (const OpeningInput &opening : placed) {
            if (opening.at->x < line && line < opening.at->x + opening.width) {
                const int from = std::clamp(opening.at->y, 0, height);
                const int to = std::clamp(opening.at->y + opening.height, 0, height);
                strip -= to - from;
            }
        }
        layout.stripLengths.push_back(std::max(0, strip));
    }
    return layout;
}

HouseLayout Layout::lay(const HouseInput &house)
{
    require(house.panelLength > 0 && house.usefulWidth > 0 && house.shortestPiece >= 0,
            "Layout::lay: the panel's sizes are not positive");
    HouseLayout result;
    // Enough to tell a house from a slip of the keyboard, before any piece is made.
    std::int64_t pieces = 0;
    for (const FacadeInput &facade : house.facades) {
        require(facade.width > 0 && facade.eaves > 0 && facade.gable >= 0 && facade.count >= 1,
                "Layout::lay: a facade's size is not positive");
        std::int64_t placed = 0;
        for (const OpeningInput &opening : facade.openings)
            placed += opening.at ? 1 : 0;
        // An estimate on the high side: a width of 10000 with panels of 3000 counts 5 where 4 are
        // made, and each placed opening adds 2 more though it splits off at most one.
        const std::int64_t perCourse = facade.width / house.panelLength + 2 + 2 * placed;
        pieces += std::int64_t(coursesOf(facade, house.usefulWidth)) * perCourse * facade.count;
        if (pieces > MaxPieces) {
            result.status = Status::TooManyPieces;
            return result;
        }
    }

    // Each facade's joints: facade by facade, the candidate that makes the
    // house's plan shortest (then its joint strips), over passes until none
    // changes; a tie keeps the earlier, so full panels from the left stay
    // where nothing is gained.
    std::vector<std::vector<Candidate>> candidates;
    // These point into the inner vectors of `candidates`. Growing the outer vector moves the inner
    // ones without moving their elements, so the pointers hold, as long as no inner vector is
    // changed after this.
    std::vector<const Candidate *> chosen;
    std::vector<LengthCount> lengths; // the house's, for the chosen joints
    for (const FacadeInput &facade : house.facades) {
        candidates.push_back(candidatesOf(facade, house));
        chosen.push_back(&candidates.back().front());
        lengths = Packing::combined(lengths, chosen.back()->lengths, facade.count);
    }
    std::int64_t fresh = freshOf(chosen, house);
    const auto planned = [&](const std::vector<LengthCount> &of) {
        return std::int64_t(Packing::panelsNeeded(of, house.panelLength, house.shortestPiece));
    };
    std::int64_t firstFit = planned(lengths);
    // The smaller of the two, because planOf() falls back to fresh panels for each course where
    // they take fewer. `firstFit` is kept beside it, since `best` may be the other figure.
    std::int64_t best = std::min(firstFit, fresh);
    std::int64_t bestStrips = stripsOf(chosen, house);
    // A cap on the passes; the loop ends sooner once a pass changes nothing.
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool changed = false;
        for (std::size_t f = 0; f < chosen.size(); ++f) {
            const Candidate *kept = chosen[f];
            const std::int64_t count = house.facades[f].count;
            // The house without this facade. It stays right when `kept` changes in the loop below,
            // as it holds none of this facade's pieces.
            const std::vector<LengthCount> others = Packing::combined(lengths, kept->lengths, -count);
            for (const Candidate &candidate : candidates[f]) {
                if (&candidate == kept)
                    continue;
                // Only the difference is applied, once per identical wall: strips of 8000 instead
                // of 9000 on 2 walls take 2000 off the total.
                const std::int64_t strips = bestStrips + (candidate.strips - kept->strips) * count;
                const std::int64_t freshWith = fresh
                                               + std::int64_t(candidate.layout.freshPanels
                                                              - kept->layout.freshPanels)
                                                     * count;
                // The same pieces in other places: the same first fit (a mirror, most often).
                const bool same = std::equal(candidate.lengths.begin(), candidate.lengths.end(),
                                             kept->lengths.begin(), kept->lengths.end(),
                                             [](const LengthCount &a, const LengthCount &b) {
                                                 return a.length == b.length && a.count == b.count;
                                             });
                std::vector<LengthCount> with = same ? lengths
                                                     : Packing::combined(others, candidate.lengths,
                                                                         count);
                const std::int64_t fits = same ? firstFit : planned(with);
                const std::int64_t panels = std::min(fits, freshWith);
                // Strictly better only, so each change lowers the panels, or the strips at equal
                // panels, and the search cannot go round in circles.
                if (panels < best || (panels == best && strips < bestStrips)) {
                    // These totals, `lengths` and `kept` must change together: the next candidate
                    // is measured as a difference from them.
                    best = panels;
                    firstFit = fits;
                    bestStrips = strips;
                    fresh = freshWith;
                    lengths = std::move(with);
                    kept = &candidate;
                    changed = true;
                }
            }
            chosen[f] = kept;
        }
        if (!changed)
            break;
    }

    for (std::size_t f = 0; f < chosen.size(); ++f)
        result.facades.push_back(chosen[f]->layout);
    result.plan = planOf(house, result.facades);
    return result;
}

Plan Layout::planOf(const HouseInput &house, const std::vector<FacadeLayout> &layouts)
{
    require(layouts.size() == house.facades.size(), "Layout::planOf: a layout for each facade");
    // The pieces by facade, course from the base, from the left, and wall,
    // which first fit decreasing keeps among equal lengths.
    std::vector<PlacedPiece> all;
    std::int64_t fresh = 0;
    for (std::size_t f = 0; f < layouts.size(); ++f) {
        const FacadeLayout &layout = layouts[f];
        fresh += std::int64_t(layout.freshPanels) * house.facades[f].count;
        for (std::size_t c = 0; c < layout.courses.size(); ++c) {
            const std::vector<Cut> &cuts = layout.courses[c].pieces;
            for (std::size_t p = 0; p < cuts.size(); ++p) {
                // The wall runs innermost, so the same piece of identical walls stands together,
                // and cut() keeps that order among equal lengths.
                for (int wall = 0; wall < house.facades[f].count; ++wall)
                    all.push_back(PlacedPiece{cuts[p].length, int(f), wall, int(c), int(p)});
            }
        }
    }
    Plan plan = cut(all, house.panelLength, house.shortestPiece);
    plan.freshPanels = int(fresh);
    // On a tie the plan over the whole house stays. Otherwise only the panels are replaced: the
    // bound and the sum of lengths depend on the pieces alone.
    if (plan.count() > plan.freshPanels) {
        // First fit over the house can lose to first fit course by course:
        // then each course from panels of its own.
        std::vector<StockPanel> panels;
        for (std::size_t f = 0; f < layouts.size(); ++f) {
            const FacadeLayout &layout = layouts[f];
            for (int wall = 0; wall < house.facades[f].count; ++wall) {
                for (std::size_t c = 0; c < layout.courses.size(); ++c) {
                    std::vector<PlacedPiece> own;
                    const std::vector<Cut> &cuts = layout.courses[c].pieces;
                    for (std::size_t p = 0; p < cuts.size(); ++p)
                        own.push_back(PlacedPiece{cuts[p].length, int(f), wall, int(c), int(p)});
                    // The same first fit that layFacade() counted with, so these panels add up to
                    // `freshPanels`.
                    Plan course = cut(own, house.panelLength, house.shortestPiece);
                    for (StockPanel &panel : course.panels)
                        panels.push_back(std::move(panel));
                }
            }
        }
        plan.panels = std::move(panels);
    }

    double clad = 0;
    for (const FacadeInput &facade : house.facades)
        clad += cladArea(facade) * facade.count;
    // Square millimetres to square metres. Ten panels of 3000 by 1000 are 30 m²; with 27 m² clad
    // the waste is 3 m², or 10 percent.
    plan.stockArea = double(plan.count()) * house.panelLength * house.usefulWidth / 1e6;
    plan.wasteArea = plan.stockArea - clad / 1e6;
    // With no panels, as for a house without facades, the share is 0 rather than a division by
    // zero.
    plan.wastePercent = plan.stockArea > 0 ? plan.wasteArea / plan.stockArea * 100 : 0;
    return plan;
}
