#include "spec/tabletext.h"

#include <QStringList>

namespace {

constexpr SpecColumn kColumns[] = {SpecColumn::Mark, SpecColumn::Designation, SpecColumn::Name,
                                   SpecColumn::Unit, SpecColumn::Quantity};

// The header as the window shows it, without the blank that one header
// carries at its end: a pasted grid should not keep it.
QStringList headerCells()
{
    QStringList cells;
    for (SpecColumn column : kColumns)
        cells << Catalogue::columnHeader(column).trimmed();
    return cells;
}

QStringList rowCells(const SpecRow &row)
{
    QStringList cells;
    for (SpecColumn column : kColumns)
        cells << row.cell(column);
    return cells;
}

// Turns a specification table into clipboard text in two steps: grid() lays it out as lists of
// strings, header first, and plainText() or html() renders such a grid. The overloads taking a
// table only pass it through grid(), so both formats hold the same cells in the same order. Cells
// are escaped for HTML alone, in htmlRow().
QString htmlRow(const QStringList &cells, QLatin1String tag)
{
    QString row = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        row += QLatin1Char('<') + tag + QLatin1Char('>') + cell.toHtmlEscaped()
               + QStringLiteral("</") + tag + QLatin1Char('>');
    return row + QStringLiteral("</tr>\r\n");
}

} // namespace

QString TableText::plainText(const SpecTable &table)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = headerCells().join(u'\t') + lineEnd;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        text += rowCells(table[row]).join(u'\t') + lineEnd;
    return text;
}

QString TableText::html(const SpecTable &table)
{
    // The charset is named in the document: some spreadsheets read pasted
    // HTML without it as Latin-1.
    QString html = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/></head>"
        "<body>\r\n<table>\r\n");
    html += htmlRow(headerCells(), QLatin1String("th"));
    for (int row = 0; row < SpecTable::RowCount; ++row)
        html += htmlRow(rowCells(table[row]), QLatin1String("td"));
    return html + QStringLiteral("</table>\r\n</body></html>\r\n");
}
