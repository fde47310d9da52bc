// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/savefile.h"
#include "layout/layout.h"
#include "report/reportinputs.h"
#include "spec/catalogue.h"
#include "spec/pricelist.h"
#include "spec/project.h"
#include "spec/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// The specification as a spreadsheet workbook (XLSX) in which the user can
// go on pricing: the quantities and prices are number cells and the costs and
// the total formulas, so that a changed price changes the total.
//
// Sheet «Спецификация»: the title «Смета» and the project's header, the
// allowance and the VAT rate in cells of their own, then a bold header frozen
// above the rows, columns the estimate's, with Обозначение after Марка (A to
// K: №, …, Кол-во, К заказу, Ед. закупки, Кратность, Цена, руб., Стоимость,
// руб.); «К заказу» =IF(F<=0,0,ROUNDUP(F*(1+allowance/100)/I,0 or 2)), each
// cost =ROUND(G*J,2) (empty without a price), the works under their heading,
// then the total =SUM(…), the VAT =ROUND(total*rate/(100+rate),2) or
// =ROUND(total*rate/100,2) and the amount due, their captions counting by
// formula the lines left out as the program does (a position without a
// price, a work without a price or a quantity), the VAT's caption its rate
// from the rate cell; the amount in words, and under it a formula that says
// plainly when the amount due is no longer the one the words were written
// for; the validity, the payment terms, the parties' details and the
// signature lines. The names wrap in their cells. Every sheet prints on A4,
// one page wide, its header row on every page, numbered «<sheet>, лист N»
// from 1 (the estimate's landscape, the inputs' portrait). Every formula
// carries the value the program computed as well, since a spreadsheet that
// does not recalculate on opening (LibreOffice by default, every file
// preview) would show 0 for it. Sheet «Исходные данные»: what the table was
// calculated from, as the page's block tells it, values as numbers, and the
// date. Titled Report::title(), the program (pdfCreator()) as the author; the
// creation time is Clock::now(), so two saves of one table are the same bytes.
namespace Workbook {

// The workbook's bytes; a failure (without a path) when libxlsxwriter fails.
// Only the quantities of a calculation that completed are priced; after a
// failed one the first row of each sheet says why and that they are not
// final. The header's object and author, when set, are the document's title
// and author.
// With `facades` (a house), a sheet «Фасады» too; with their layout, a
// sheet «Раскрой»: a row per stock panel (№, its pieces' lengths in the
// order to cut them, their number, the offcut, in millimetres, and where
// the pieces go: facade and courses), then the
// plan's panels, the lower bound, fresh panels for every course and the
// waste; printed on A4 portrait like the others.
Result<QByteArray> build(const SpecTable &table, const PriceList &prices, const ReportInputs &inputs,
                         const ProjectHeader &header = {}, const QList<Facade> &facades = {},
                         const std::optional<Layout::HouseLayout> &layout = std::nullopt);
// The same of an estimate with its order (units, allowance, works, VAT) and
// header; the table gives the designations. Without an order, as above,
// every position is in its own unit, one at a time.
Result<QByteArray> build(const SpecTable &table, const Estimate &estimate, const ReportInputs &inputs,
                         const ProjectHeader &header = {}, const QList<Facade> &facades = {},
                         const std::optional<Layout::HouseLayout> &layout = std::nullopt);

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
                   const ReportInputs &inputs, const ProjectHeader &header = {},
                   const QList<Facade> &facades = {});
Result<Saved> save(const QString &path, const SpecTable &table, const Estimate &estimate,
                   const ReportInputs &inputs, const ProjectHeader &header = {},
                   const QList<Facade> &facades = {},
                   const std::optional<Layout::HouseLayout> &layout = std::nullopt);

} // namespace Workbook
