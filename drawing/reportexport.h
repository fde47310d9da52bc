#pragma once

#include "drawing/formdxf.h"
#include "spec/catalogue.h"
#include "spec/notice.h"

// The report command: the specification table drawn as a filled sheet and
// written as a DXF file on the user's desktop.

// Clears the canvas and draws the sixteen-row sheet with every non-empty
// cell of the table in its row and column.
void drawSpecificationReport(FormDXF &canvas, const SpecTable &table);

// "Рабочий стол" in the home folder: HOMEDRIVE and HOMEPATH joined as they
// are when either is set, otherwise the user's home.
QString reportDesktopFolder();

// Where the report goes, in native separators: "Спецификация элементов.dxf"
// in reportDesktopFolder() when that folder exists, else in the platform's
// desktop folder when that exists, else in reportDesktopFolder() all the
// same (the write then fails and says why). Nothing is created.
QString reportPath();

// Draws the report and writes it to reportPath(); the writer tells `notify`.
void exportSpecificationReport(FormDXF &canvas, const SpecTable &table, const NoticeSink &notify);
