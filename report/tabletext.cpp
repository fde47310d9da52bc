// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/tabletext.h"

#include <QStringList>

namespace {

// Turns the specification into a grid of strings, then into tab-separated text or an HTML table.
// The SpecTable overloads build the grid and pass it to the overloads taking rows, so both forms
// carry the same cells in the same order.
QString htmlRow(const QStringList &cells, QLatin1String tag)
{
    QString row = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        row += QLatin1Char('<') + tag + QLatin1Char('>') + cell.toHtmlEscaped()
               + QStringLiteral("</") + tag + QLatin1Char('>');
    return row + QStringLiteral("</tr>\r\n");
}

} // namespace

QList<QStringList> TableText::grid(const SpecTable &table)
{
    QList<QStringList> rows;
    // This reference holds only until the next emplace_back(), which may move the rows, so the
    // header is filled before the loop below.
    QStringList &header = rows.emplace_back();
    for (const SpecColumnInfo &info : SpecColumns)
        header << QString::fromUtf16(info.header).trimmed();
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        QStringList &row = rows.emplace_back();
        // Walking SpecColumns again keeps each cell under its own header.
        for (const SpecColumnInfo &info : SpecColumns)
            row << table[r].cell(info.column);
    }
    return rows;
}

QString TableText::plainText(const SpecTable &table) { return plainText(grid(table)); }

QString TableText::plainText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += row.join(u'\t') + QStringLiteral("\r\n");
    return text;
}

QString TableText::html(const SpecTable &table) { return html(grid(table)); }

QString TableText::html(const QList<QStringList> &rows)
{
    // The charset is named in the document: some spreadsheets read pasted
    // HTML without it as Latin-1.
    QString html = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/></head>"
        "<body>\r\n<table>\r\n");
    // Only row 0 gets th cells; an empty grid gives a table without rows.
    for (qsizetype r = 0; r < rows.size(); ++r)
        html += htmlRow(rows[r], QLatin1String(r == 0 ? "th" : "td"));
    return html + QStringLiteral("</table>\r\n</body></html>\r\n");
}
