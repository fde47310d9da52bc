// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"
#include "spec/calculation.h"
#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/house.h"

#include <QByteArray>

// The specification as text, UTF-8. Every format has the five columns in
// table order; quantities are the table's own texts, in the run's number format.
namespace Cli {

// What the JSON tells besides the table, for a project: "project", the
// header's members that are set; for a house, its totals in place of the
// six inputs and "facades", each facade's own six inputs.
struct JsonExtras
{
    QList<std::pair<const char *, QString>> project;
    // After them, "contractorDetails" and "customerDetails": the members set.
    QList<std::pair<const char *, QList<std::pair<QByteArray, QString>>>> projectDetails;
    QList<std::pair<const char *, QString>> houseInputs; // exact decimals in the locale's form
    QByteArray facades;                                  // a JSON array, or empty
    QByteArray layout; // for a house, its panel layout and cutting plan: a JSON object, or empty
};

// With `explained` (--explain), every format also tells how each quantity
// was reached, a line per row as Calculation::Explanation::line() writes it.
//
// With `estimate` (--prices), the estimate's own columns follow the five,
// Цена, руб. and Стоимость, руб., money with two decimals and no grouping,
// empty where a position has none, and after the rows its summary lines:
// «Итого», how many positions have no price (in the name's column), the
// total (in the cost's). JSON rows get "price" and "cost" (roubles as exact decimals,
// 1234.50; null where none), and the object ends with "total" (null when it
// cannot be held).

// With `house` (a bill of facades), the house's own positions follow the
// sixteen rows, under the heading «Позиции дома» in the text formats, as
// "houseRows" after "rows" in JSON; with an estimate, priced as the rows are.

// Aligned columns for a terminal: the headers, a rule, sixteen rows; the
// quantities (and the money) right-aligned. LF line ends. The explanations
// follow after an empty line. Given the width of the `console` it goes to,
// a table wider than that has its names shortened with «…» until it fits
// (so far as the names allow); none (a file, a pipe): the full width.
QByteArray formatTable(const SpecTable &table, const Calculation::Explanations *explained = nullptr,
                       const Estimate *estimate = nullptr,
                       const QList<House::Position> *house = nullptr,
                       std::optional<int> console = std::nullopt);

// The header row and sixteen rows, tab-separated, LF line ends. TSV has no
// quoting, so a tab or line break inside a cell becomes a space. The
// explanations are a last column, «Как посчитано».
QByteArray formatTsv(const SpecTable &table, const Calculation::Explanations *explained = nullptr,
                     const Estimate *estimate = nullptr,
                     const QList<House::Position> *house = nullptr);

// RFC 4180: the header row and sixteen records, comma-separated, CR LF after
// every record; a field holding a comma, a double quote, CR or LF is quoted
// with its quotes doubled (the designations hold quotes, and so do
// quantities and money in a comma locale). The explanations are a last column.
QByteArray formatCsv(const SpecTable &table, const Calculation::Explanations *explained = nullptr,
                     const Estimate *estimate = nullptr,
                     const QList<House::Position> *house = nullptr);

// {"inputs": {FacadeArea: number, ...}, "rows": [{mark, designation, name,
// unit, quantity: the text, value: the quantity as a number}, ...]}, the
// keys in this order; with the explanations, each row ends in "explain".
// The table's texts are read in `numbers`, the format they were written in.
QByteArray formatJson(const NumberFormat &numbers, const InputData &input, const SpecTable &table,
                      const Calculation::Explanations *explained = nullptr,
                      const Estimate *estimate = nullptr, const JsonExtras *extras = nullptr,
                      const QList<House::Position> *house = nullptr);

// `tableWidth`: the console's, for the table (see formatTable()).
QByteArray format(Format format, const NumberFormat &numbers, const InputData &input,
                  const SpecTable &table, const Calculation::Explanations *explained = nullptr,
                  const Estimate *estimate = nullptr, const JsonExtras *extras = nullptr,
                  const QList<House::Position> *house = nullptr,
                  std::optional<int> tableWidth = std::nullopt);

} // namespace Cli
