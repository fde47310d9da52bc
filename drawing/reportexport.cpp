#include "drawing/reportexport.h"

#include <QDir>

namespace {

constexpr int kSheetRows = 16;
constexpr double kFirstRowTextTop = 1660; // 160 below the line over the first row
constexpr double kRowHeight = 800;

struct Placement
{
    SpecColumn column;
    double left;
    double centredIn; // width of the column from `left` to centre in; 0: placed at `left`
};

// The note column of the sheet stays empty.
constexpr Placement kPlacements[] = {
    {SpecColumn::Mark, 0, 1500},
    {SpecColumn::Designation, 1500, 5500},
    {SpecColumn::Name, 7100, 0},
    {SpecColumn::Unit, 14000, 1000},
    {SpecColumn::Quantity, 15000, 1500},
};

} // namespace

void drawSpecificationReport(FormDXF &canvas, const SpecTable &table)
{
    canvas.ResetOLL();
    canvas.AddSpec(QStringLiteral("Спецификация элементов"), kSheetRows);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const double top = kFirstRowTextTop + kRowHeight * row;
        for (const Placement &place : kPlacements) {
            const QString &text = table[row].cell(place.column);
            if (text.isEmpty())
                continue;
            canvas.AddText(place.left, top, text);
            if (place.centredIn > 0)
                canvas.centreLastText(place.left, place.centredIn);
        }
    }
}

QString reportPath()
{
    // A Windows profile names its home in two halves; elsewhere neither is set.
    const bool windowsHome = qEnvironmentVariableIsSet("HOMEDRIVE")
                             || qEnvironmentVariableIsSet("HOMEPATH");
    const QString home = windowsHome
                             ? qEnvironmentVariable("HOMEDRIVE") + qEnvironmentVariable("HOMEPATH")
                             : QDir::homePath();
    return QDir::toNativeSeparators(home + QStringLiteral("/Рабочий стол/Спецификация элементов.dxf"));
}

void exportSpecificationReport(FormDXF &canvas, const SpecTable &table, const NoticeSink &notify)
{
    drawSpecificationReport(canvas, table);
    QString path = reportPath();
    canvas.SozdanieDXF(path, notify);
}
