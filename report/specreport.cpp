// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/specreport.h"

#include "drawing/sheetgeometry.h"
#include "io/platform.h"
#include "report/messages.h"
#include "spec/version.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Draws the specification table on a canvas and works out where the report file goes. The export
// draws first and then hands the canvas a path: the report title plus an extension, inside the
// first desktop folder candidate that exists. The candidates are tested afresh on each call, so
// the answer can change while the program runs. The home folder is used twice, as the parent of
// the first candidate and as the fallback that a save dialog gets.
const QString kDesktopFolder = QStringLiteral("Рабочий стол");

QString reportHome()
{
    // A Windows profile names its home in two halves; elsewhere neither is set.
    const bool windowsHome = qEnvironmentVariableIsSet("HOMEDRIVE")
                             || qEnvironmentVariableIsSet("HOMEPATH");
    // "C:" and "\Users\anna" join to "C:\Users\anna"; with only one of the two set, the other
    // contributes an empty string.
    return windowsHome ? qEnvironmentVariable("HOMEDRIVE") + qEnvironmentVariable("HOMEPATH")
                       : QDir::homePath();
}

} // namespace

QString Report::title() { return QStringLiteral("Спецификация элементов"); }

QString pdfCreator() { return QStringLiteral("Облинор " OBLINOR_VERSION); }

void drawSpecificationReport(FormDXF &canvas, const SpecTable &table)
{
    canvas.ResetOLL();
    canvas.AddSpec(Report::title(), Sheet::RowCount);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const double top = Sheet::cellTextTop(row);
        for (const SpecColumnInfo &info : SpecColumns) {
            const QString &text = table[row].cell(info.column);
            if (text.isEmpty())
                continue;
            const Sheet::Room &room = Sheet::Columns[std::size_t(info.column)];
            // Only left-aligned text is indented; for any other alignment x is the room's left
            // edge. The placing call after it concerns the text just added, so the pair must stay
            // together.
            canvas.AddText(room.left + (room.align == Sheet::Align::Left ? Sheet::TextIndent : 0),
                           top, text);
            canvas.placeLastText(room);
        }
    }
}

QString reportDesktopFolder() { return reportHome() + QLatin1Char('/') + kDesktopFolder; }

QString reportFolder()
{
    const QString folder = reportDesktopFolder();
    if (QFileInfo(folder).isDir())
        return folder;
    // The desktop the user sees, wherever it was moved (Windows names it;
    // the profile's "Desktop" may be left behind, empty).
    if (const std::optional<QString> system = Platform::systemDesktopFolder();
        system && QFileInfo(*system).isDir())
        return *system;
    // A desktop that is not Russian names its folder otherwise.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return folder;
}

QString reportPath(QStringView extension)
{
    return QDir::toNativeSeparators(reportFolder() + QLatin1Char('/') + Report::title()
                                    + extension.toString());
}

QString proposedReportPath(QStringView extension)
{
    // reportFolder() may return a folder that does not exist, so its result is tested again here.
    if (QFileInfo(reportFolder()).isDir())
        return reportPath(extension);
    return QDir::toNativeSeparators(QDir::homePath() + QLatin1Char('/') + Report::title()
                                    + extension.toString());
}

Result<Saved> exportSpecificationReport(FormDXF &canvas, const SpecTable &table)
{
    drawSpecificationReport(canvas, table);
    return canvas.SozdanieDXF(reportPath());
}
