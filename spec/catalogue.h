// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QStringView>

#include <array>
#include <span>

// The six facade parameters, in the order the input window shows them.
struct InputData
{
    double FacadeArea = 56;           // m²
    double InsulationThickness = 0.1; // m
    double CornerCount = 2;           // pieces, fractions kept
    double FinishHeight = 3;          // m
    double WindowPerimeter = 5.5;     // m
    double PanelLength = 3;           // m

    static constexpr int FieldCount = 6;
    // Field i of the input window feeds member i.
    double &field(int index);
    double field(int index) const;
};

enum class SpecColumn { Mark, Designation, Name, Unit, Quantity };

// The table's columns in the order every view of it shows them, each with
// the header the main window gives it.
struct SpecColumnInfo
{
    SpecColumn column;
    const char16_t *header;
};

inline constexpr SpecColumnInfo SpecColumns[] = {
    {SpecColumn::Mark, u"Марка"},
    {SpecColumn::Designation, u"Обазначение "}, // sic, with its blank
    {SpecColumn::Name, u"Наименование"},
    {SpecColumn::Unit, u"Ед. изм."},
    {SpecColumn::Quantity, u"Кол-во"},
};
inline constexpr int SpecColumnCount = int(std::size(SpecColumns));

struct SpecRow
{
    QString Mark;
    QString Designation;
    QString Name;
    QString Unit;
    QString Quantity;

    QString &cell(SpecColumn column);
    const QString &cell(SpecColumn column) const;
};

// The specification: sixteen fixed rows whose texts are its only storage.
class SpecTable
{
public:
    static constexpr int RowCount = 16;

    SpecRow &operator[](int row) { return m_rows[row]; }
    const SpecRow &operator[](int row) const { return m_rows[row]; }

    // Default designation and empty quantity in every row, then the catalogue.
    void setUp();
    // Mark, Name and Unit of every row, Designation of rows 1, 2, 13, 14, 15.
    void FillCatalogue();

    // The column's sixteen texts, each followed by CR LF, as the clipboard takes them.
    QString columnText(SpecColumn column) const;

private:
    std::array<SpecRow, RowCount> m_rows;
};

// One position of the catalogue: what the program never changes while it
// runs. The mark is the position's key; the sixteen marks are unique.
struct CatalogueRow
{
    QStringView mark;
    QStringView designation; // empty: the row keeps the default designation
    QStringView name;        // of row 0 only the text before the first calculation
    QStringView unit;
};

// How a position is bought unless the user says otherwise: the purchase unit
// and how many of the table's units one of it holds («Кратность»).
struct CataloguePurchase
{
    QStringView unit;
    int pack;
};

namespace Catalogue {
// The table's rows in its order, as the formulas name them.
enum Row : int {
    Siding,
    Insulation,
    Membrane,
    Bracket,
    Guide,
    StartStrip,
    JoinStrip,
    OuterCorner,
    PlinthFlashing,
    WindowSill,
    Drip,
    Trim,
    InsulationDowel,
    Anchor,
    Screw16,
    Screw20,
};

// The working width of the siding profile (row 0), which its mark ends in.
inline constexpr int ProfileWidthMm = 226;

// The unit of the rows counted in whole pieces, whose rounding keeps one to spare.
inline constexpr QStringView PieceUnit = u"шт";

// The sixteen positions in the table's order.
std::span<const CatalogueRow, SpecTable::RowCount> rows();
// The table row of a mark; -1 when no position has it.
int rowOf(QStringView mark);

// The guides and trims (rows 4 to 8, by row) come in 3-metre pieces; every
// other position is bought in its own unit.
CataloguePurchase purchaseOfRow(int row);

// The house's own positions, after the sixteen: what a house described by
// its facades needs and the six inputs cannot tell. Not rows of the table:
// the main window and the DXF sheet keep their sixteen.
inline constexpr int HouseRowCount = 3;
enum HouseRow : int {
    InsideCorner, // ПУВ
    JProfile,     // ПJ, along the gable's slopes
    FinishStrip,  // ПФ, along the top of a wall under the eaves
};
std::span<const CatalogueRow, HouseRowCount> houseRows();
// The house position of a mark; -1 when none has it.
int houseRowOf(QStringView mark);
// Bought by the piece of three running metres, as the other trims.
CataloguePurchase purchaseOfHouseRow(int row);

QString defaultDesignation();
QString rowZeroNamePrefix();
// The header caption of a column as the main window shows it.
QString columnHeader(SpecColumn column);
// The caption of input field i, as the input window and its file show it.
QString inputCaption(int index);
// Input field i as a formula names it: its caption without the unit, or a
// brief form of that where the formula would be too wide to read.
enum class InputNameLength { Full, Brief };
QString inputName(int index, InputNameLength length = InputNameLength::Full);
} // namespace Catalogue
