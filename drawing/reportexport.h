#pragma once

#include "drawing/formdxf.h"
#include "spec/catalogue.h"
#include "spec/notice.h"

// The report command: the specification table drawn as a filled sheet and
// written as a DXF file on the user's desktop.

// Clears the canvas and draws the sixteen-row sheet with every non-empty
// cell of the table in its row and column.
void drawSpecificationReport(FormDXF &canvas, const SpecTable &table);

// HOMEDRIVE and HOMEPATH joined as they are (the home folder when neither is
// set), then "Рабочий стол" and "Спецификация элементов.dxf", in native
// separators. The folder is neither checked nor created.
QString reportPath();

// Draws the report and writes it to reportPath(); the writer tells `notify`.
void exportSpecificationReport(FormDXF &canvas, const SpecTable &table, const NoticeSink &notify);
