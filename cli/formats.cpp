// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/formats.h"

#include "io/csv.h"
#include "report/tabletext.h"
#include "spec/money.h"
#include "spec/numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Turns a calculated table into UTF-8 text in one of four forms, with the estimate, the house's
// positions and the explanations added when given. Tab- and comma-separated output share one path:
// gridOf builds rows of cells, gridWith adds the explanation column, and joined writes them out
// through a field escaper. The console table takes the rows from gridOf directly, pads them and
// prints the explanations as lines below. JSON skips the grid and reads the row, estimate and
// house objects themselves. The grid functions rely on a fixed row order: the header at 0, then
// the sixteen rows, then whatever follows them.
QByteArray joined(const QList<QStringList> &rows, QChar separator, const QString &lineEnd,
                  QString (*field)(const QString &))
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &cell : row)
            fields << field(cell);
        text += fields.join(separator) + lineEnd;
    }
    return text.toUtf8();
}

// Tab-separated output has no quoting, so a tab or line break inside a cell would split it into
// more fields or rows. Each such character becomes one space; a CR LF pair therefore becomes two.
QString tsvField(const QString &cell)
{
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    return QString(cell).replace(breaks, QStringLiteral(" "));
}

// The comma given here must stay the same as the separator formatCsv passes to joined, or cells
// holding the separator would not be escaped for it.
QString csvField(const QString &cell) { return Csv::field(cell, u','); }

// Treats a null list and an empty one alike, so no heading is written without positions under it.
// formatJson does not use this test at the top level: there an empty list still yields an empty
// array.
bool hasHouse(const QList<House::Position> *house) { return house && !house->isEmpty(); }

// The header and the sixteen rows, the house's positions after their
// heading; with an estimate its own columns after the table's and its
// summary lines.
QList<QStringList> gridOf(const SpecTable &table, const Estimate *estimate,
                          const QList<House::Position> *house)
{
    QList<QStringList> rows = TableText::grid(table);
    // The house list is read here only when there is no estimate; with one, all that stands below
    // the sixteen rows comes from the estimate's own grid.
    if (!estimate) {
        if (hasHouse(house)) {
            // The heading is made as wide as the table, with empty cells around the caption,
            // because formatTable indexes each row up to the header's column count.
            QStringList &heading = rows.emplace_back(SpecColumnCount);
            heading[int(SpecColumn::Name)] = Estimate::houseCaption();
            // Cells are placed by position, so their order must follow the table's columns.
            for (const House::Position &position : *house)
                rows.append({position.mark, Catalogue::defaultDesignation(), position.name,
                             position.unit, position.quantity});
        }
        return rows;
    }
    const QList<QStringList> priced = estimate->grid(); // header, rows, summary lines
    const auto &columns = Estimate::columns();
    // The table's columns number its rows already: «№» is the estimate's own.
    const auto own = [&columns](std::size_t c) {
        // Columns that the table lacks, apart from the row number. The summary loop below must
        // skip the same ones, or its cells would land under the wrong headings.
        return !columns[c].tableColumn && columns[c].field != Estimate::Field::Number;
    };
    // Pairs the two grids by row index, header with header, so the estimate's grid must begin with
    // the same rows in the same order as the table's.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (own(c))
                rows[r] << priced[r][qsizetype(c)];
        }
    }
    // Each summary cell under the column it stands in in the estimate.
    const qsizetype width = rows.front().size();
    // The index starts at the old row count and each pass adds one row, so row r of the result
    // matches row r of the estimate's grid.
    for (qsizetype r = rows.size(); r < priced.size(); ++r) {
        QStringList &line = rows.emplace_back(width);
        // Next free place among the appended columns. It advances only for a column the table
        // lacks, in the same order as they were appended above: the first goes to SpecColumnCount,
        // the second to one past it.
        qsizetype at = SpecColumnCount;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].field == Estimate::Field::Number)
                continue;
            const qsizetype to = columns[c].tableColumn ? qsizetype(*columns[c].tableColumn) : at++;
            line[to] = priced[r][qsizetype(c)];
        }
    }
    return rows;
}

// The same, the explanations a last column of their own.
QList<QStringList> gridWith(const SpecTable &table, const Calculation::Explanations *explained,
                            const Estimate *estimate, const QList<House::Position> *house)
{
    QList<QStringList> rows = gridOf(table, estimate, house);
    // The cell is added to each row, empty where there is nothing to explain, so all lines keep
    // the same number of fields.
    if (explained) {
        rows[0] << QStringLiteral("Как посчитано");
        // Explanation r belongs to grid row r + 1, since the header takes row 0.
        for (int r = 0; r < SpecTable::RowCount; ++r)
            rows[r + 1] << (*explained)[r].line();
        for (qsizetype r = 1 + SpecTable::RowCount; r < rows.size(); ++r)
            rows[r] << QString(); // the lines under the positions explain nothing
        // The house's positions stand after their heading, under the sixteen.
        const qsizetype first = 2 + SpecTable::RowCount;
        // With sixteen rows the heading is grid row 17 and the first position row 18. With an
        // estimate this needs its grid to put the house's heading and positions directly after the
        // sixteen, ahead of other lines.
        for (qsizetype i = 0; hasHouse(house) && i < house->size(); ++i)
            rows[first + i].last() = (*house)[i].explanation.line();
    }
    return rows;
}

} // namespace

// Explanations go below the table rather than into a column, so they do not count towards its
// width. Without a console width nothing is shortened.
QByteArray Cli::formatTable(const SpecTable &table, const Calculation::Explanations *explained,
                            const Estimate *estimate, const QList<House::Position> *house,
                            std::optional<int> console)
{
    QList<QStringList> rows = gridOf(table, estimate, house);
    const qsizetype columns = rows.front().size();
    QList<qsizetype> widths(columns, 0);
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    // A line as wide as the console would wrap on Windows' own (its cursor
    // goes on to the next line before the line end does): one column spare.
    const qsizetype name = qsizetype(SpecColumn::Name);
    // Column widths plus the two spaces that join neighbouring columns: five columns totalling 90
    // need 98.
    const qsizetype needed = std::accumulate(widths.begin(), widths.end(), qsizetype(0))
                             + 2 * (columns - 1);
    if (console && needed > *console - 1) {
        constexpr qsizetype kShortestName = 12;
        // Only the name column gives way. Needing 98 on a console of 80 is 19 too many, so a name
        // column of 40 becomes 21. One of 25 would become 6 and is held at 12, and the table then
        // stays wider than the console.
        const qsizetype shortened = std::max(kShortestName, widths[name] - (needed - (*console - 1)));
        // A name column already at or under the minimum is left alone: for a width of 10 the
        // maximum above gives 12, which must not widen it.
        if (shortened < widths[name]) {
            widths[name] = shortened;
            for (QStringList &row : rows) {
                if (row[name].size() > shortened)
                    row[name] = row[name].left(shortened - 1).trimmed() + u'…';
            }
        }
    }
    // Built after the shortening so that the dashes match the final widths, and inserted after the
    // measuring loop. From here on row numbers are shifted by one.
    QStringList rule;
    for (qsizetype width : widths)
        rule << QString(width, QLatin1Char('-'));
    rows.insert(1, rule);

    // Quantities and money line up on their last digit.
    const qsizetype firstNumber = int(SpecColumn::Quantity);
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (qsizetype c = 0; c < columns; ++c)
            cells << (c < firstNumber ? row[c].leftJustified(widths[c])
                                      : row[c].rightJustified(widths[c]));
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    if (explained) {
        text += QLatin1Char('\n');
        for (const Calculation::Explanation &row : *explained)
            text += row.line() + QLatin1Char('\n');
        for (qsizetype i = 0; hasHouse(house) && i < house->size(); ++i)
            text += (*house)[i].explanation.line() + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QByteArray Cli::formatTsv(const SpecTable &table, const Calculation::Explanations *explained,
                          const Estimate *estimate, const QList<House::Position> *house)
{
    return joined(gridWith(table, explained, estimate, house), QLatin1Char('\t'),
                  QStringLiteral("\n"), tsvField);
}

// Lines end in CR LF, the usual line end for CSV, where the tab-separated form uses a bare LF.
QByteArray Cli::formatCsv(const SpecTable &table, const Calculation::Explanations *explained,
                          const Estimate *estimate, const QList<House::Position> *house)
{
    return joined(gridWith(table, explained, estimate, house), QLatin1Char(','),
                  QStringLiteral("\r\n"), csvField);
}

namespace {

// QJsonObject keeps its keys sorted; a reader of the output expects them in
// the table's order, so the objects are written here.
QByteArray jsonString(const QString &text)
{
    // JSON does not allow raw control characters in strings. Those without a short escape here are
    // written as four hexadecimal digits, padded with zeros: U+0001 ends in 0001, U+001F in 001f.
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            out += '\\' + QByteArray(1, char(u));
        else if (u == u'\n')
            out += "\\n";
        else if (u == u'\r')
            out += "\\r";
        else if (u == u'\t')
            out += "\\t";
        else if (u < 0x20)
            out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += QString(c).toUtf8();
    }
    return out + '"';
}

// Independent of locale, so the decimal sign is a point whatever the run's number format, with the
// fewest digits that read back as the same double.
QByteArray jsonNumber(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// {"key": value, ...} with each member on its own line, `indent` deep.
QByteArray jsonObject(const QList<std::pair<const char *, QByteArray>> &members, int indent)
{
    // The opening brace gets no indent, as it follows a key or the caller's own spaces. At indent
    // 2 members stand 12 deep and the closing brace 8. Values must already be JSON text, and keys
    // are written unescaped.
    const QByteArray inner(4 * (indent + 1), ' ');
    QByteArray out = "{\n";
    for (qsizetype i = 0; i < members.size(); ++i) {
        out += inner + '"' + members[i].first + "\": " + members[i].second;
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    return out + QByteArray(4 * indent, ' ') + '}';
}

// Roubles as a string of exact digits, "1234.50"; null for no amount.
QByteArray jsonMoney(std::optional<Kopecks> kopecks)
{
    // Null keeps a missing amount apart from a zero one, which is written as a string of digits.
    if (!kopecks)
        return QByteArrayLiteral("null");
    return '"' + Money::asciiText(*kopecks).toLatin1() + '"';
}

// Folds two cases into one, no amount at all and an amount that is not ok, so that both come out
// as null in the JSON.
std::optional<Kopecks> heldAmount(const std::optional<Money::Amount> &amount)
{
    if (!amount || !amount->ok())
        return std::nullopt;
    return amount->kopecks;
}

} // namespace

QByteArray Cli::formatJson(const NumberFormat &numbers, const InputData &input, const SpecTable &table,
                           const Calculation::Explanations *explained, const Estimate *estimate,
                           const JsonExtras *extras, const QList<House::Position> *house)
{
    QList<std::pair<const char *, QByteArray>> inputs;
    // House inputs replace the input data fields entirely; the two sets are not mixed.
    if (extras && !extras->houseInputs.isEmpty()) {
        // Exact decimals: the number their text reads as, written shortest;
        // the command line fails a house whose totals are not held before this.
        for (const auto &[key, text] : extras->houseInputs) {
            const std::optional<double> value = TextToNumber(text, numbers);
            inputs.append({key, value ? jsonNumber(*value) : QByteArray("null")});
        }
    } else {
        // Takes the key from kInputOptions and the value from the input by the same index, so both
        // must keep the same order.
        for (int i = 0; i < InputData::FieldCount; ++i)
            inputs.append({kInputOptions[i].fieldName, jsonNumber(input.field(i))});
    }
    QByteArray rows = "[\n";
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        const SpecRow &row = table[r];
        // The quantity is text in the run's number format and is read back in that format. A text
        // that does not read as a number gives a null value, while the text itself is still
        // written.
        const std::optional<double> value = TextToNumber(row.Quantity, numbers);
        QList<std::pair<const char *, QByteArray>> members = {
            {"mark", jsonString(row.Mark)},
            {"designation", jsonString(row.Designation)},
            {"name", jsonString(row.Name)},
            {"unit", jsonString(row.Unit)},
            {"quantity", jsonString(row.Quantity)},
            {"value", value ? jsonNumber(*value) : QByteArray("null")}};
        if (estimate) {
            // The estimate's lines are matched to the table by index, line r to row r.
            const Estimate::Line &line = estimate->lines()[std::size_t(r)];
            // Order and pack are bare JSON numbers, while price and cost are strings, which keeps
            // the kopecks exact for readers that parse numbers as binary fractions.
            members.append({"order", line.order ? QByteArray::fromStdString(line.order->ascii())
                                                : QByteArray("null")});
            members.append({"orderUnit", jsonString(line.purchase.unit)});
            members.append({"pack", QByteArray::fromStdString(line.purchase.pack.ascii())});
            members.append({"price", jsonMoney(line.price)});
            members.append({"cost", jsonMoney(heldAmount(line.cost))});
        }
        if (explained)
            members.append({"explain", jsonString((*explained)[r].line())});
        // The eight spaces match the closing brace that jsonObject puts at indent 2.
        rows += "        " + jsonObject(members, 2);
        rows += r + 1 < SpecTable::RowCount ? ",\n" : "\n";
    }
    rows += "    ]";
    // The house's own positions, each as a row is told, without a designation.
    QByteArray houseRows;
    // A null list leaves the member out of the document altogether; an empty one gives an empty
    // array.
    if (house) {
        houseRows = "[";
        for (qsizetype i = 0; i < house->size(); ++i) {
            const House::Position &position = (*house)[i];
            const std::optional<double> value = TextToNumber(position.quantity, numbers);
            QList<std::pair<const char *, QByteArray>> members = {
                {"mark", jsonString(position.mark)},
                {"name", jsonString(position.name)},
                {"unit", jsonString(position.unit)},
                {"quantity", jsonString(position.quantity)},
                {"value", value ? jsonNumber(*value) : QByteArray("null")}};
            // The estimate may hold fewer house lines than there are positions. A position without
            // one is written without the order and price members, not with nulls.
            const Estimate::Line *line = estimate && i < estimate->houseLines().size()
                                             ? &estimate->houseLines()[i]
                                             : nullptr;
            if (line) {
                members.append({"order", line->order ? QByteArray::fromStdString(line->order->ascii())
                                                     : QByteArray("null")});
                members.append({"orderUnit", jsonString(line->purchase.unit)});
                members.append({"pack", QByteArray::fromStdString(line->purchase.pack.ascii())});
                members.append({"price", jsonMoney(line->price)});
                members.append({"cost", jsonMoney(heldAmount(line->cost))});
            }
            if (explained)
                members.append({"explain", jsonString(position.explanation.line())});
            // The last position is followed by a line break and four spaces, so the closing
            // bracket lines up with the one that ends the rows.
            houseRows += "\n        " + jsonObject(members, 2)
                         + (i + 1 < house->size() ? "," : "\n    ");
        }
        houseRows += "]";
    }
    QList<std::pair<const char *, QByteArray>> document;
    if (extras && (!extras->project.isEmpty() || !extras->projectDetails.isEmpty())) {
        QList<std::pair<const char *, QByteArray>> header;
        for (const auto &[key, text] : extras->project)
            header.append({key, jsonString(text)});
        for (const auto &[key, details] : extras->projectDetails) {
            QList<std::pair<const char *, QByteArray>> members;
            // The key pointers are borrowed from the extras, which outlive this list; jsonObject
            // copies the characters before the list goes.
            for (const auto &[name, text] : details)
                members.append({name.constData(), jsonString(text)});
            header.append({key, jsonObject(members, 2)});
        }
        document.append({"project", jsonObject(header, 1)});
    }
    document.append({"inputs", jsonObject(inputs, 1)});
    // Facades and layout arrive as finished JSON and are inserted as they are, without escaping or
    // indenting.
    if (extras && !extras->facades.isEmpty())
        document.append({"facades", extras->facades});
    if (extras && !extras->layout.isEmpty())
        document.append({"layout", extras->layout});
    document.append({"rows", rows});
    if (house)
        document.append({"houseRows", houseRows});
    if (estimate) {
        QByteArray works = "[";
        for (const Estimate::Line &line : estimate->extras()) {
            // The array starts with its bracket, so a size above 1 means an object is already
            // there and a comma is due.
            works += works.size() > 1 ? ", " : "";
            works += jsonObject({{"name", jsonString(line.name)},
                                 {"unit", jsonString(line.unit)},
                                 {"quantity", line.order ? QByteArray::fromStdString(line.order->ascii())
                                                         : QByteArray("null")},
                                 {"price", jsonMoney(line.price)},
                                 {"cost", jsonMoney(heldAmount(line.cost))}},
                                2);
        }
        document.append({"extras", works + "]"});
        document.append({"total", jsonMoney(heldAmount(estimate->total()))});
        const Vat::Setting &vat = estimate->order().vat;
        // No VAT rate makes the whole member null. With a rate, the amount inside can still be
        // null when the estimate has none.
        document.append({"vat", vat.rate ? jsonObject({{"rate", QByteArray::number(*vat.rate)},
                                                       {"included", vat.included ? "true" : "false"},
                                                       {"amount", jsonMoney(estimate->vat())}},
                                                      1)
                                         : QByteArray("null")});
        document.append({"due", jsonMoney(estimate->due())});
        // An incomplete amount says so, as the other formats' words do.
        document.append({"unpriced", QByteArray::number(estimate->unpriced())});
        // The words are asked for only when there is an amount due; otherwise the member is null,
        // like the amount itself.
        document.append({"dueInWords", estimate->due()
                                           ? jsonString(estimate->unpriced() == 0
                                                            ? estimate->dueInWords()
                                                            : estimate->dueInWords() + u" ("_s
                                                                  + estimate->unpricedText() + u')')
                                           : QByteArray("null")});
    }
    return jsonObject(document, 0) + '\n';
}

QByteArray Cli::format(Format format, const NumberFormat &numbers, const InputData &input,
                       const SpecTable &table, const Calculation::Explanations *explained,
                       const Estimate *estimate, const JsonExtras *extras,
                       const QList<House::Position> *house, std::optional<int> tableWidth)
{
    // Only the console table uses the width, and only JSON uses the number format, the input and
    // the extras. JSON leaves the switch to the final return, so each path through the function
    // returns a value.
    switch (format) {
    case Format::Table: return formatTable(table, explained, estimate, house, tableWidth);
    case Format::Tsv: return formatTsv(table, explained, estimate, house);
    case Format::Csv: return formatCsv(table, explained, estimate, house);
    case Format::Json: break;
    }
    return formatJson(numbers, input, table, explained, estimate, extras, house);
}
