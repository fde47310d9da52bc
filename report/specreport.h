// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "spec/catalogue.h"
#include "spec/notice.h"
#include "spec/result.h"

#include <QString>
#include <QStringView>

// What a report of the specification is and where it goes: the table drawn
// as a filled sheet, the folder the reports are put in, and what the user is
// told about them.
namespace Report {

// «Спецификация элементов»: the sheet's title, the documents' title and the
// reports' file name.
QString title();

} // namespace Report

// "Облинор" and the program's version, as the documents name their creator.
QString pdfCreator();

// Clears the canvas and draws the sixteen-row sheet with every non-empty
// cell of the table in its row and column.
void drawSpecificationReport(FormDXF &canvas, const SpecTable &table);

// "Рабочий стол" in the home folder: HOMEDRIVE and HOMEPATH joined as they
// are when either is set, otherwise the user's home.
QString reportDesktopFolder();

// The folder the reports go to: reportDesktopFolder() when that folder
// exists, else the desktop the system names (on Windows, wherever it was
// moved) when that exists, else the platform's desktop folder when that
// exists, else
// reportDesktopFolder() all the same (a write then fails and says why).
// Nothing is created.
QString reportFolder();

// Report::title() with `extension` in reportFolder(), in native separators.
QString reportPath(QStringView extension = u".dxf");

// What a save dialog proposes for a report: reportPath(), or the same name in
// the home folder when the report folder does not exist.
QString proposedReportPath(QStringView extension);

// The report command: draws the report, writes it to reportPath() and gives
// the path written (and a folder sync that failed), or why it was not.
Result<Saved> exportSpecificationReport(FormDXF &canvas, const SpecTable &table);
