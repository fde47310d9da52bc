#pragma once

#include <QString>

#include <array>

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
inline constexpr int SpecColumnCount = 5;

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

namespace Catalogue {
QString defaultDesignation();
QString rowZeroNamePrefix();
// The header caption of a column as the main window shows it.
QString columnHeader(SpecColumn column);
// The caption of input field i, as the input window and its file show it.
QString inputCaption(int index);
} // namespace Catalogue
