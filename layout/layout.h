// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel layout of a house and its cutting plan, in standard C++ alone:
// no Qt here, so that a build without Qt (a browser's) takes it as it is.
// Every length is in whole millimetres, x from a facade's left edge and y
// from its base.

#include <cstdint>
#include <optional>
#include <vector>

namespace Layout {

struct Position
{
    int x = 0; // to the opening's left edge
    int y = 0; // to the opening's bottom

    friend bool operator==(const Position &, const Position &) = default;
};

// A placed opening is one opening where it is; an unplaced one (count of
// them) only makes its facade's result an upper bound, since the courses
// run through it and are cut out on site.
struct OpeningInput
{
    int width = 0;
    int height = 0;
    std::optional<Position> at;
    int count = 1;
};

struct FacadeInput
{
    int width = 0;
    int eaves = 0; // the wall's height, to the eaves for a gable wall
    int gable = 0; // the triangle's height above the eaves; 0 for a rectangle
    int count = 1; // identical walls
    std::vector<OpeningInput> openings;
};

struct HouseInput
{
    std::vector<FacadeInput> facades;
    int panelLength = 0;
    // The profile's useful width: the caller passes the catalogue's.
    int usefulWidth = 0;
    // An offcut shorter than this serves no further piece.
    int shortestPiece = 300;
};

// The joint lines a facade's courses share.
enum class Joints {
    FromLeft,  // full panels from the left edge, the remainder at the right
    FromRight, // the same from the right edge
    Equal,     // the width in equal parts, as few as the panel length allows
};

// A piece in its course: from x, this long.
struct Cut
{
    int x = 0;
    int length = 0;

    friend bool operator==(const Cut &, const Cut &) = default;
};

struct Course
{
    int bottom = 0;
    int height = 0; // the useful width, less for the top course
    // The course's run at its lower edge: the outline's width there.
    int left = 0;
    int right = 0;
    std::vector<Cut> pieces; // from the left; none where an opening takes it all
};

struct PieceCount
{
    int length = 0;
    int count = 0;

    friend bool operator==(const PieceCount &, const PieceCount &) = default;
};

struct FacadeLayout
{
    Joints joints = Joints::FromLeft;
    std::vector<int> lines;         // the joint lines' x, from the left
    std::vector<int> stripLengths;  // the joint strip over each line: the wall's
                                    // height there less the placed openings it crosses
    std::vector<Course> courses;    // from the base
    std::vector<PieceCount> pieces; // one wall's, longest first
    // Unplaced openings: the courses run through them, so the panels are at most these.
    bool upperBound = false;
    int freshPanels = 0; // one wall's panels with fresh panels for every course
};

// A piece of the plan and where it goes: the facade (by its index in the
// input), which of its identical walls, the course from the base and the
// piece in the course from the left.
struct PlacedPiece
{
    int length = 0;
    int facade = 0;
    int wall = 0;
    int course = 0;
    int piece = 0;
};

// One stock panel: its pieces in the order to cut them, the shortest first,
// so that every cut after the first is made from an offcut no shorter than
// the shortest usable piece (the longest piece goes last); what is left.
struct StockPanel
{
    std::vector<PlacedPiece> pieces;
    int offcut = 0;
};

struct Plan
{
    std::vector<StockPanel> panels;
    int bound = 0;                // ⌈Σ piece lengths / panel length⌉
    int freshPanels = 0;          // fresh panels for every course of every wall
    std::int64_t pieceLength = 0; // Σ piece lengths
    double stockArea = 0;         // m²: panels × panel length × useful width
    double wasteArea = 0;         // m²: the stock less the area the pieces clad
    double wastePercent = 0;      // of the stock

    int count() const { return int(panels.size()); }
};

enum class Status {
    Done,
    // The house would take more pieces than a plan is made for (see MaxPieces):
    // nothing is laid out.
    TooManyPieces,
};

struct HouseLayout
{
    Status status = Status::Done;
    std::vector<FacadeLayout> facades;
    Plan plan;
};

// More pieces than any house has; it keeps a slip of the keyboard (a panel
// a millimetre long, a million walls) from filling the memory.
inline constexpr std::int64_t MaxPieces = 200000;

// The layout and the plan. The sizes are at least 1 (the gable and the
// shortest piece at least 0; std::invalid_argument otherwise), the openings
// as given (a placed opening outside the outline is taken as far as it lies
// inside, overlapping ones as their union): the caller has checked them.
// Each facade's joints are the kind whose plan for the house needs fewest
// panels (then the shortest joint strips), chosen facade by facade over
// passes until none changes. Deterministic: the same input always gives the
// same output.
HouseLayout lay(const HouseInput &house);

// The house's plan for these layouts of its facades, one for each (as lay()
// chose them, or any others): first fit decreasing over all their pieces,
// or each course from panels of its own where that takes fewer; with the
// fresh panels, the bound and the waste.
Plan planOf(const HouseInput &house, const std::vector<FacadeLayout> &layouts);

// The courses and pieces of one facade with the given joints.
FacadeLayout layFacade(const FacadeInput &facade, Joints joints, int panelLength, int usefulWidth,
                       int shortestPiece);

// The joint lines of each kind for a wall this wide.
std::vector<int> jointLines(int width, int panelLength, Joints joints);

// Whether these pieces can be cut from one stock panel: they fit, and cut the
// shortest first, every cut after the first is from an offcut at least the
// shortest usable piece — that is, the panel less all the pieces but the
// longest is at least that long.
bool fitsOnePanel(const std::vector<int> &lengths, int panelLength, int shortestPiece);

// The cutting plan of these pieces (each no longer than the panel): first fit
// decreasing, ties in the pieces' own order. Its bound and Σ are set; the
// fresh panels, the areas and the waste are left to planOf(), which knows
// the courses and the outlines.
Plan cut(const std::vector<PlacedPiece> &pieces, int panelLength, int shortestPiece);

// How many panels cut() would take for these lengths, each `count` times,
// without the plan itself.
struct LengthCount
{
    int length = 0;
    std::int64_t count = 0;
};
int panelsNeeded(std::vector<LengthCount> lengths, int panelLength, int shortestPiece);

} // namespace Layout
