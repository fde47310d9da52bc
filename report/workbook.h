// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/savefile.h"
#include "report/specpage.h"
#include "spec/catalogue.h"
#include "spec/pricelist.h"
#include "spec/result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The specification as a spreadsheet workbook (XLSX) in which the user can
// go on pricing: the quantities and prices are number cells and the costs and
// the total formulas, so that a changed price changes the total.
//
// Sheet «Спецификация»: a bold header frozen above the sixteen rows, columns
// the estimate's, with Обозначение after Марка (A to G: …, Кол-во, Цена, руб.,
// Стоимость, руб.); each cost =ROUND(E2*F2,2), the summary lines under them
// (the total =SUM(G2:G17)), and under those how many positions have no price. Every formula
// carries the value the program computed as well, since a spreadsheet that
// does not recalculate on opening (LibreOffice by default, every file
// preview) would show 0 for it. Sheet «Исходные данные»: what the table was
// calculated from, as the page's block tells it, values as numbers, and the
// date. Titled Report::title(), the program (pdfCreator()) as the author; the
// creation time is Clock::now(), so two saves of one table are the same bytes.
namespace Workbook {

// The workbook's bytes; a failure (without a path) when libxlsxwriter fails.
Result<QByteArray> build(const SpecTable &table, const PriceList &prices, const ReportInputs &inputs);

// The finished file's bytes read back from `device`: refused (without a
// path) when the read fails, gives other than `size` bytes, or gives no
// whole ZIP archive with the parts of a workbook.
Result<QByteArray> readBack(QIODevice &device, qint64 size);

// Whether the bytes are a ZIP archive whose directory is whole and every
// member it lists is in place, "[Content_Types].xml" among them.
bool isWholeZip(QByteArrayView bytes);

// build() written to `path` through a temporary file that replaces it only
// once all of it is written.
Result<Saved> save(const QString &path, const SpecTable &table, const PriceList &prices,
                   const ReportInputs &inputs);

} // namespace Workbook
