#pragma once

#include "cli/options.h"
#include "spec/catalogue.h"
#include "spec/estimate.h"

#include <QByteArray>

// The specification as text, UTF-8. Every format has the five columns in
// table order; quantities are the table's own texts, in the default locale.
// With an estimate (--prices), two more columns follow, Цена за ед., руб. and
// Стоимость, руб., money with two decimals and no grouping, empty where a
// position has none, and after the rows a total line: «Итого», how many
// positions have no price (in the name's column), the total (in the cost's).
namespace Cli {

// Aligned columns for a terminal: the headers, a rule, sixteen rows; the
// quantities (and the money) right-aligned. LF line ends.
QByteArray formatTable(const SpecTable &table, const Estimate *estimate = nullptr);

// The header row and sixteen rows, tab-separated, LF line ends. TSV has no
// quoting, so a tab or line break inside a cell becomes a space.
QByteArray formatTsv(const SpecTable &table, const Estimate *estimate = nullptr);

// RFC 4180: the header row and sixteen records, comma-separated, CR LF after
// every record; a field holding a comma, a double quote, CR or LF is quoted
// with its quotes doubled (the designations hold quotes, and so do
// quantities and money in a comma locale).
QByteArray formatCsv(const SpecTable &table, const Estimate *estimate = nullptr);

// {"inputs": {FacadeArea: number, ...}, "rows": [{mark, designation, name,
// unit, quantity: the text, value: the quantity as a number}, ...]}, the
// keys in this order. With an estimate each row also has "price" and "cost"
// (roubles as exact decimal numbers, 1234.50; null where none), and the
// object ends with "total" (null when it cannot be held).
QByteArray formatJson(const InputData &input, const SpecTable &table,
                      const Estimate *estimate = nullptr);

QByteArray format(Format format, const InputData &input, const SpecTable &table,
                  const Estimate *estimate = nullptr);

} // namespace Cli
