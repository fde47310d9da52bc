/*
 * Draws the specification table as a sheet and passes it to the DXF writer. The canvas is cleared
 * and filled first, then the target path is worked out, and writing comes last. Rows and columns
 * are positioned from the constants in Sheet, which also place the lines of the empty sheet, so
 * texts and grid keep together when those constants change.
 */
#include "drawing/reportexport.h"

#include "drawing/sheetgeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kDesktopFolder = QStringLiteral("Рабочий стол");
const QString kReportFile = QStringLiteral("Спецификация элементов.dxf");

} // namespace

void drawSpecificationReport(FormDXF &canvas, const SpecTable &table)
{
    canvas.ResetOLL();
    canvas.AddSpec(QStringLiteral("Спецификация элементов"), Sheet::RowCount);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // All texts of a row share this height: row 2 gives 1500 + 800 * 2 + 160 = 3260.
        const double top = Sheet::cellTextTop(row);
        for (const SpecColumnInfo &info : SpecColumns) {
            const QString &text = table[row].cell(info.column);
            if (text.isEmpty())
                continue;
            // The column's enum value is the index here, which holds because the table's columns
            // come in the same order as the sheet's first five.
            const Sheet::Room &room = Sheet::Columns[std::size_t(info.column)];
            canvas.AddText(room.left + (room.align == Sheet::Align::Left ? Sheet::TextIndent : 0),
                           top, text);
            // Places the text added last, so no other AddText may come between the two calls.
            canvas.placeLastText(room);
        }
    }
}

QString reportDesktopFolder()
{
    // A Windows profile names its home in two halves; elsewhere neither is set.
    const bool windowsHome = qEnvironmentVariableIsSet("HOMEDRIVE")
                             || qEnvironmentVariableIsSet("HOMEPATH");
    const QString home = windowsHome
                             ? qEnvironmentVariable("HOMEDRIVE") + qEnvironmentVariable("HOMEPATH")
                             : QDir::homePath();
    return home + QLatin1Char('/') + kDesktopFolder;
}

QString reportPath()
{
    QString folder = reportDesktopFolder();
    if (!QFileInfo(folder).isDir()) {
        // A desktop that is not Russian names its folder otherwise.
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
            folder = desktop;
    }
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + kReportFile);
}

void exportSpecificationReport(FormDXF &canvas, const SpecTable &table, const NoticeSink &notify)
{
    drawSpecificationReport(canvas, table);
    QString path = reportPath();
    canvas.SozdanieDXF(path, notify);
}
