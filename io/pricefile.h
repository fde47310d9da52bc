// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/readfile.h"
#include "io/savefile.h"
#include "spec/order.h"
#include "spec/pricelist.h"
#include "spec/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// The price list file: a CSV that a spreadsheet opens by double-click and
// into which a supplier's list can be pasted. Written as UTF-8 with a
// byte-order mark, ";" between fields, CR LF after every line, fields quoted
// as RFC 4180 has it, and every field holding ";" or "," quoted (a spreadsheet
// importing with its default separators splits on both): the header
// "Марка;Наименование;Ед. изм.;Цена, руб.;Ед. закупки;Кратность", then one
// line per catalogue position in the catalogue's order with its price per
// purchase unit in the locale's form, empty when it has none, its purchase
// unit and «Кратность». Prices and «Кратность» are written and read in the
// user's number format, as the spreadsheet beside it shows them.
namespace PriceFile {

// The header's texts, the price column's last.
QStringList header();

// The name the user chose, with ".csv" added unless it ends so already.
QString withCsvExtension(const QString &path);

using Units = std::array<PurchaseUnit, SpecTable::RowCount>;

// Without units: each position in the table's own, one at a time.
QByteArray encode(const PriceList &prices, const NumberFormat &format);
QByteArray encode(const PriceList &prices, const Units &units, const NumberFormat &format);

// Writes the file, replacing `path` only once all of it is written.
Result<Saved> save(const QString &path, const PriceList &prices, const NumberFormat &format);
Result<Saved> save(const QString &path, const PriceList &prices, const Units &units,
                   const NumberFormat &format);

// What a file holds: a price for each mark it lists (none for a mark it
// leaves out or gives no price), and the marks that are not the
// catalogue's, in the order met, each once.
struct Contents
{
    PriceList prices;
    QStringList unknownMarks;
    // The purchase unit of each line that gives one; none for the others,
    // and for every line of a list without the two columns (hasUnits false),
    // whose prices are per the table's unit.
    std::array<std::optional<PurchaseUnit>, SpecTable::RowCount> units{};
    bool hasUnits = false;
};

// How many unknown marks a warning names; the rest are only counted.
inline constexpr int NamedUnknownMarks = 10;

// Reads what spreadsheets save: UTF-8 with or without the byte-order mark,
// or Windows-1251 (the built-in table) when the bytes are not UTF-8; ";" or "," between fields,
// whichever follows "Марка" in the header; any line end. A line counts by
// its first field, the mark; names and units are not compared. Refused as a
// whole, with the reason and the line: a first line that is not the header
// (for bytes that are not UTF-8, the line of the first byte that breaks it),
// a line of more fields than the header (an unquoted decimal comma), a mark
// given twice, a price that is not a price, a quote left open; and, as for
// the input file, more than MaxReadSize bytes or a line longer than
// InputFile::MaxLineLength. The failure's path is left empty.
Result<Contents> read(QIODevice &device, const NumberFormat &format);

// read() of bytes already read (no size limit checked).
Result<Contents> parse(QByteArrayView bytes, const NumberFormat &format);

// read() on the file at `path`, through readFileAtMost(): refuses, too, what
// is not a regular file and a file that cannot be opened or read, with the
// system's reason. `readFault`, when given, is set when the read itself
// stopped it (not what the file holds).
Result<Contents> open(const QString &path, const NumberFormat &format,
                      std::optional<ReadFault> *readFault = nullptr);

} // namespace PriceFile
