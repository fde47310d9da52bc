// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/command.h"
#include "cli/options.h"
#include "common/calculationcases.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "spec/numbers.h"

#include <QBuffer>
#include <QList>
#include <QStringList>

#include <optional>

// Reading the tool's text formats back, each strictly enough that output a
// spreadsheet or a terminal would take apart wrongly gives no rows at all.
namespace CliOutput {

// oblinor-cli run in this process through its own entry point.
struct InProcessRun
{
    int status;
    QByteArray out;
    QByteArray err;
};

inline InProcessRun runInProcess(const QStringList &arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = Cli::execute(Cli::parseArguments(arguments), out, err);
    return {status, out.data(), err.data()};
}

using Rows = QList<QStringList>;

inline constexpr int kColumns = SpecColumnCount;

// RFC 4180: CR LF after every record, the last one included; a quote only
// opens a field and, doubled, stands for itself inside a quoted one.
inline std::optional<Rows> parseCsv(const QString &text)
{
    Rows records;
    QStringList record;
    QString field;
    enum { FieldStart, Unquoted, Quoted, QuoteSeen } state = FieldStart;
    const auto endField = [&] {
        record << field;
        field.clear();
        state = FieldStart;
    };
    // Ends the field at `i`, which must be a CR followed by LF.
    const auto endRecord = [&](qsizetype &i) {
        if (i + 1 >= text.size() || text[i + 1] != u'\n')
            return false;
        ++i;
        endField();
        records << record;
        record.clear();
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (state) {
        case FieldStart:
            if (c == u'"') {
                state = Quoted;
                break;
            }
            state = Unquoted;
            [[fallthrough]];
        case Unquoted:
            if (c == u',')
                endField();
            else if (c == u'\r') {
                if (!endRecord(i))
                    return std::nullopt;
            } else if (c == u'"' || c == u'\n')
                return std::nullopt;
            else
                field += c;
            break;
        case Quoted:
            if (c == u'"')
                state = QuoteSeen;
            else
                field += c;
            break;
        case QuoteSeen:
            if (c == u'"') {
                field += c;
                state = Quoted;
            } else if (c == u',') {
                endField();
            } else if (c == u'\r') {
                if (!endRecord(i))
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            break;
        }
    }
    if (state != FieldStart || !record.isEmpty())
        return std::nullopt; // the last record lacks its CR LF
    return records;
}

// Tab between fields, LF after every line; no quoting at all.
inline std::optional<Rows> parseTsv(const QString &text)
{
    if (!text.endsWith(u'\n'))
        return std::nullopt;
    Rows rows;
    for (const QString &line : text.chopped(1).split(u'\n')) {
        if (line.contains(u'\r'))
            return std::nullopt;
        rows << line.split(u'\t');
    }
    return rows;
}

// The terminal table: the column spans are the dash runs of the rule under
// the headers. Every cell must lie within its span, the gaps between spans
// hold blanks only, texts start at the left of their span and quantities
// end at its right. With prices, the two money columns after the
// quantities end at their right too. An empty cell is all blanks.
inline std::optional<Rows> parseTable(const QString &text)
{
    if (!text.endsWith(u'\n'))
        return std::nullopt;
    QStringList lines = text.chopped(1).split(u'\n');
    if (lines.size() < 2)
        return std::nullopt;
    const QString rule = lines.takeAt(1);
    QList<std::pair<qsizetype, qsizetype>> spans; // start, length
    for (qsizetype i = 0; i < rule.size();) {
        if (rule[i] == u' ') {
            ++i;
            continue;
        }
        if (rule[i] != u'-')
            return std::nullopt;
        const qsizetype start = i;
        while (i < rule.size() && rule[i] == u'-')
            ++i;
        spans.append({start, i - start});
    }
    Rows rows;
    for (const QString &line : lines) {
        if (line.size() > rule.size())
            return std::nullopt;
        const QString padded = line.leftJustified(rule.size());
        for (qsizetype i = 0; i < rule.size(); ++i) {
            if (rule[i] == u' ' && padded[i] != u' ')
                return std::nullopt;
        }
        QStringList cells;
        for (qsizetype k = 0; k < spans.size(); ++k) {
            const QString cell = padded.mid(spans[k].first, spans[k].second);
            const bool right = k >= kColumns - 1;
            if (cell.trimmed().isEmpty()) { // no text to be aligned
                cells << QString();
                continue;
            }
            if (right ? cell.endsWith(u' ') : cell.startsWith(u' '))
                return std::nullopt;
            cells << cell.trimmed();
        }
        rows << cells;
    }
    return rows;
}

inline QStringList header()
{
    QStringList texts;
    for (int c = 0; c < kColumns; ++c)
        texts << Catalogue::columnHeader(SpecColumn(c)).trimmed();
    return texts;
}

// The sixteen rows the program's table shows for a completed case, in the
// default locale: the catalogue, row 0's new name and the expected figures.
inline Rows expectedRows(const CalculationCases::Case &c)
{
    SpecTable table;
    table.setUp();
    table[0].Name = Catalogue::rowZeroNamePrefix() + inLocale(QString::fromLatin1(c.nameSuffix));
    Rows rows;
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        table[r].Quantity = inLocale(c.expected[r]);
        QStringList &row = rows.emplace_back();
        for (int column = 0; column < kColumns; ++column)
            row << table[r].cell(SpecColumn(column));
    }
    return rows;
}

// The case's inputs as options, in the default locale's form.
inline QStringList inputOptions(const QList<double> &inputs)
{
    QStringList arguments;
    for (int i = 0; i < InputData::FieldCount; ++i)
        arguments << QStringLiteral("--") + QLatin1String(Cli::kInputOptions[i].option)
                  << NumberToText(inputs[i], Formats::current());
    return arguments;
}

inline QList<CalculationCases::Case> casesThat(bool complete)
{
    QList<CalculationCases::Case> cases;
    for (const CalculationCases::Case &c : CalculationCases::all()) {
        if (c.completes == complete)
            cases << c;
    }
    return cases;
}

inline CalculationCases::Case caseTagged(const char *tag)
{
    for (const CalculationCases::Case &c : CalculationCases::all()) {
        if (qstrcmp(c.tag, tag) == 0)
            return c;
    }
    qFatal("no calculation case tagged %s", tag);
}

} // namespace CliOutput
