#pragma once

#include "cli/options.h"
#include "spec/calculation.h"
#include "spec/catalogue.h"

#include <QByteArray>

// The specification as text, UTF-8. Every format has the five columns in
// table order; quantities are the table's own texts, in the default locale.
namespace Cli {

// With `explained` (--explain), every format also tells how each quantity
// was reached, a line per row as Calculation::Explanation::line() writes it.

// Aligned columns for a terminal: the headers, a rule, sixteen rows; the
// quantities right-aligned. LF line ends. The explanations follow after an
// empty line.
QByteArray formatTable(const SpecTable &table, const Calculation::Explanations *explained = nullptr);

// The header row and sixteen rows, tab-separated, LF line ends. TSV has no
// quoting, so a tab or line break inside a cell becomes a space. The
// explanations are a last column, «Как посчитано».
QByteArray formatTsv(const SpecTable &table, const Calculation::Explanations *explained = nullptr);

// RFC 4180: the header row and sixteen records, comma-separated, CR LF after
// every record; a field holding a comma, a double quote, CR or LF is quoted
// with its quotes doubled (the designations hold quotes, and so do
// quantities in a comma locale). The explanations are a last column.
QByteArray formatCsv(const SpecTable &table, const Calculation::Explanations *explained = nullptr);

// {"inputs": {FacadeArea: number, ...}, "rows": [{mark, designation, name,
// unit, quantity: the text, value: the quantity as a number}, ...]}, the
// keys in this order; with the explanations, each row ends in "explain".
QByteArray formatJson(const InputData &input, const SpecTable &table,
                      const Calculation::Explanations *explained = nullptr);

QByteArray format(Format format, const InputData &input, const SpecTable &table,
                  const Calculation::Explanations *explained = nullptr);

} // namespace Cli
