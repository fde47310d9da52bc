#include "cli/formats.h"

#include "spec/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr SpecColumn kColumns[SpecColumnCount] = {SpecColumn::Mark, SpecColumn::Designation,
                                                  SpecColumn::Name, SpecColumn::Unit,
                                                  SpecColumn::Quantity};

// The header row (the main window's captions, without the designation's
// trailing blank) and then the sixteen rows.
QList<QStringList> rowsWithHeader(const SpecTable &table)
{
    QList<QStringList> rows;
    QStringList &header = rows.emplace_back();
    for (SpecColumn column : kColumns)
        header << Catalogue::columnHeader(column).trimmed();
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        QStringList &row = rows.emplace_back();
        for (SpecColumn column : kColumns)
            row << table[r].cell(column);
    }
    return rows;
}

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

QString tsvField(const QString &cell)
{
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    return QString(cell).replace(breaks, QStringLiteral(" "));
}

QString csvField(const QString &cell)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!cell.contains(special))
        return cell;
    return QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\""))
           + QLatin1Char('"');
}

} // namespace

QByteArray Cli::formatTable(const SpecTable &table)
{
    QList<QStringList> rows = rowsWithHeader(table);
    QList<qsizetype> widths(SpecColumnCount, 0);
    for (const QStringList &row : rows) {
        for (int c = 0; c < SpecColumnCount; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    QStringList rule;
    for (qsizetype width : widths)
        rule << QString(width, QLatin1Char('-'));
    rows.insert(1, rule);

    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int c = 0; c < SpecColumnCount - 1; ++c)
            cells << row[c].leftJustified(widths[c]);
        cells << row.last().rightJustified(widths.last()); // quantities line up on their last digit
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QByteArray Cli::formatTsv(const SpecTable &table)
{
    return joined(rowsWithHeader(table), QLatin1Char('\t'), QStringLiteral("\n"), tsvField);
}

QByteArray Cli::formatCsv(const SpecTable &table)
{
    return joined(rowsWithHeader(table), QLatin1Char(','), QStringLiteral("\r\n"), csvField);
}

QByteArray Cli::formatJson(const InputData &input, const SpecTable &table)
{
    QJsonObject inputs;
    for (int i = 0; i < InputData::FieldCount; ++i)
        inputs.insert(QLatin1String(kInputOptions[i].fieldName), input.field(i));
    QJsonArray rows;
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        const SpecRow &row = table[r];
        const std::optional<double> value = TextToNumber(row.Quantity);
        rows.append(QJsonObject{
            {QStringLiteral("mark"), row.Mark},
            {QStringLiteral("designation"), row.Designation},
            {QStringLiteral("name"), row.Name},
            {QStringLiteral("unit"), row.Unit},
            {QStringLiteral("quantity"), row.Quantity},
            {QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue()},
        });
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("inputs"), inputs}, {QStringLiteral("rows"), rows}})
        .toJson(QJsonDocument::Indented);
}

QByteArray Cli::format(Format format, const InputData &input, const SpecTable &table)
{
    switch (format) {
    case Format::Table: return formatTable(table);
    case Format::Tsv: return formatTsv(table);
    case Format::Csv: return formatCsv(table);
    case Format::Json: break;
    }
    return formatJson(input, table);
}
