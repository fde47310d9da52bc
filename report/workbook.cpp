// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/workbook.h"

#include "io/platform.h"
#include "io/savefile.h"
#include "report/layoutdxf.h"
#include "report/specreport.h"
#include "spec/clock.h"
#include "spec/estimate.h"
#include "spec/numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace {

// No grouping: a spreadsheet saving the sheet as CSV writes the money as
// shown, and a price list takes no grouped number.
const char *const kMoneyFormat = "0.00";
// An upper limit in characters, so that one long name cannot push the other columns off the
// screen.
constexpr double kWidestColumn = 80;

// libxlsxwriter writes numbers with printf's "%.16G", and under a comma
// locale the file would hold "149,33", which no spreadsheet reads as a
// number: a workbook is made with Platform::CNumbers (the library writes its
// texts byte for byte, whatever the locale's characters).

// The calls on one workbook: the first error is kept, and every text handed
// over stays alive until the workbook is closed.
class Book
{
public:
    // The encoded folder name is a member because the options hold only a pointer into it. A null
    // workbook is recorded as a memory error, so ok() is false from the start and the caller must
    // not go on to use the book.
    Book(const QString &file, const QString &tempFolder)
    {
        m_tempFolder = QFile::encodeName(tempFolder);
        lxw_workbook_options options{};
        options.tmpdir = m_tempFolder.data();
        m_workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!m_workbook)
            m_error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    // close() sets the pointer to null, so the workbook is freed once on either way out.
    ~Book()
    {
        if (m_workbook)
            lxw_workbook_free(m_workbook); // only when close() was never reached
    }
    // A copy would free the same workbook a second time in its destructor.
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;

    bool ok() const { return m_error == LXW_NO_ERROR; }
    lxw_error error() const { return m_error; }
    // Later errors are dropped, because the first one is the cause worth reporting. Writing goes
    // on after an error; it is sheet() that refuses further work.
    void check(lxw_error error)
    {
        if (ok())
            m_error = error;
    }

    // Converts to UTF-8, which the library expects, and returns a pointer into the stored copy. A
    // deque leaves its existing elements in place when one is appended, so pointers given out
    // earlier stay valid.
    const char *text(const QString &text)
    {
        return m_texts.emplace_back(text.toUtf8()).constData();
    }

    // Gives null once any error has been kept, and each writer returns at once on null, so a
    // failed book gets no further sheets.
    lxw_worksheet *sheet(const QString &name)
    {
        if (!ok())
            return nullptr;
        lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, text(name));
        // The library returns only null here, without a code, so a code is set to make ok() false.
        if (!sheet)
            m_error = LXW_ERROR_PARAMETER_VALIDATION;
        return sheet;
    }

    // Needs a live workbook: the writers ask for formats only after sheet() has given them a
    // sheet. The format belongs to the workbook and is freed with it.
    lxw_format *format() { return workbook_add_format(m_workbook); }
    lxw_workbook *workbook() const { return m_workbook; }

    // This is where the library writes the file, so disk errors first show up here. It is called
    // even when an error was already kept; check() then leaves that first error in place.
    void close()
    {
        lxw_workbook *workbook = m_workbook;
        m_workbook = nullptr; // freed by the close, whatever its outcome
        check(workbook_close(workbook));
    }

private:
    QByteArray m_tempFolder;
    lxw_workbook *m_workbook = nullptr;
    lxw_error m_error = LXW_NO_ERROR;
    std::deque<QByteArray> m_texts;
};

// Column widths in characters of the sheet's font, wide enough for the
// longest text put in each column.
class Widths
{
public:
    // Grows the list up to the column asked for; columns skipped on the way start at zero
    // characters.
    void fit(lxw_col_t column, const QString &text)
    {
        if (column >= m_chars.size())
            m_chars.resize(column + 1, 0);
        m_chars[column] = std::max(m_chars[column], text.size());
    }

    // Ten characters give a width of 10 * 1.1 + 2 = 13; 71 characters would give 80.1 and are held
    // at 80. A column that was skipped gets the bare 2.
    void apply(Book &book, lxw_worksheet *sheet) const
    {
        for (std::size_t column = 0; column < m_chars.size(); ++column) {
            // Cyrillic letters run a little wider than the font's digit.
            const double width = std::min(kWidestColumn, double(m_chars[column]) * 1.1 + 2);
            book.check(
                worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
        }
    }

private:
    std::vector<qsizetype> m_chars;
};

// 14933 kopecks become 149.33. Sums are safe to show with two decimals, but the result is a double
// and not for exact comparison.
double roubles(Kopecks kopecks) { return double(kopecks) / 100; }

// A column of the sheet: the estimate's, and the designation after the
// mark, as the sheet of the drawing has it.
struct SheetColumn
{
    QString header;
    std::optional<SpecColumn> tableColumn;
    Estimate::Field field;
    Estimate::Kind kind;
    // Tells the added column apart from the mark's own, since both carry Field::Mark. Its text
    // comes from the table row and not from the estimate line.
    bool designation = false;
};

// Copies the estimate's columns in their order and puts the designation right after the mark.
// Positions in this list are the sheet's column numbers, so the header, the cells and the
// formulas' letters all follow from it.
std::vector<SheetColumn> sheetColumns()
{
    std::vector<SheetColumn> columns;
    for (const Estimate::Column &column : Estimate::columns()) {
        columns.push_back({column.header, column.tableColumn, column.field, column.kind});
        if (column.field == Estimate::Field::Mark)
            columns.push_back({QStringLiteral("Обозначение"), SpecColumn::Designation,
                               Estimate::Field::Mark, Estimate::Kind::Text, true});
    }
    return columns;
}

// The spreadsheet's letters of a column: A to Z, then AA.
QString columnLetters(std::size_t column)
{
    // The letters are a base-26 number without a zero, hence the n - 1 in both places. Column 25
    // is n = 26 and gives Z; column 26 is n = 27, which gives A, then n = 26 / 26 = 1 and another
    // A, so AA.
    QString letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (n - 1) % 26)));
    return letters;
}

// Skips the designation column, which would otherwise answer for the mark as well. A field that no
// column has gives 0, the first column.
std::size_t sheetColumnOf(const std::vector<SheetColumn> &columns, Estimate::Field field)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].field == field && !columns[c].designation)
            return c;
    }
    return 0;
}

// The number of a text the estimate shows, as a spreadsheet holds it.
std::optional<double> number(const QString &text, const NumberFormat &format)
{
    return TextToNumber(text, format);
}

// A decimal as a spreadsheet holds it: its 15 digits, as a text of it shows them.
double number(const Decimal &value)
{
    return TextToNumber(value.text(NumberFormat::c()), NumberFormat::c()).value_or(0);
}

struct Formats
{
    lxw_format *title, *header, *text, *name, *number, *money, *caption, *captionMoney, *warning,
        *warningMoney, *heading, *setting, *stale;
};

Formats makeFormats(Book &book)
{
    Formats f{};
    const auto framed = [&book](bool bold) {
        lxw_format *format = book.format();
        format_set_border(format, LXW_BORDER_THIN);
        if (bold)
            format_set_bold(format);
        return format;
    };
    f.title = book.format();
    format_set_bold(f.title);
    format_set_font_size(f.title, 14);
    f.header = framed(true);
    format_set_text_wrap(f.header);
    format_set_align(f.header, LXW_ALIGN_CENTER);
    format_set_align(f.header, LXW_ALIGN_VERTICAL_CENTER);
    f.text = framed(false);
    // A long name wraps in its cell rather than being cut in print.
    f.name = framed(false);
    format_set_text_wrap(f.name);
    format_set_align(f.name, LXW_ALIGN_VERTICAL_TOP);
    f.number = framed(false);
    f.money = framed(false);
    format_set_num_format(f.money, kMoneyFormat);
    f.caption = book.format();
    format_set_bold(f.caption);
    format_set_align(f.caption, LXW_ALIGN_RIGHT);
    f.captionMoney = framed(true);
    format_set_num_format(f.captionMoney, kMoneyFormat);
    // An incomplete total: not bold, in the colour of a warning.
    f.warning = book.format();
    format_set_font_color(f.warning, 0xC00000);
    format_set_align(f.warning, LXW_ALIGN_RIGHT);
    f.warningMoney = framed(false);
    format_set_font_color(f.warningMoney, 0xC00000);
    format_set_num_format(f.warningMoney, kMoneyFormat);
    f.heading = framed(true);
    f.setting = framed(false);
    f.stale = book.format();
    format_set_font_color(f.stale, 0xC00000);
    format_set_bold(f.stale);
    return f;
}

// A text inside a formula's double quotes.
QString quotedFormulaText(QString text) { return text.replace(u'"', QStringLiteral("\"\"")); }

// Each sheet on A4, one page wide, its header row on every page and its
// pages numbered on their own from 1.
void setUpPrint(Book &book, lxw_worksheet *sheet, std::optional<lxw_row_t> headerRow, bool landscape)
{
    if (landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    if (headerRow)
        book.check(worksheet_repeat_rows(sheet, *headerRow, *headerRow));
    // The count of pages (&N) is the whole workbook's to both LibreOffice and
    // Excel: each sheet names itself and numbers its own pages from 1.
    worksheet_set_start_page(sheet, 1);
    book.check(worksheet_set_footer(sheet, "&C&A, лист &P"));
    worksheet_set_margins(sheet, 0.4, 0.4, 0.6, 0.6);
}

// A failed calculation's partial quantities cannot pass for a result: the
// first rows of a sheet say so, in red. Gives the rows they took.
lxw_row_t writeWarning(Book &book, lxw_worksheet *sheet, const ReportInputs &inputs)
{
    // The caller starts its own content at the returned row: 0 without a warning, 1 with it. Row
    // numbers in the formulas shift accordingly, because they are derived from the running row.
    const QStringList warning = inputs.warning();
    if (warning.isEmpty())
        return 0;
    lxw_format *red = book.format();
    format_set_font_color(red, 0xC00000);
    format_set_bold(red);
    // One row, its lines joined: a sheet's tables keep their own rows.
    book.check(worksheet_write_string(sheet, 0, 0, book.text(warning.join(QStringLiteral(". "))), red));
    return 1;
}

// A sheet's header row, its columns widened to their headers.
void writeHeaderRow(Book &book, lxw_worksheet *sheet, lxw_row_t row, const QStringList &headers,
                    lxw_format *format, Widths &widths)
{
    for (qsizetype c = 0; c < headers.size(); ++c) {
        book.check(worksheet_write_string(sheet, row, lxw_col_t(c), book.text(headers[c]), format));
        widths.fit(lxw_col_t(c), headers[c]);
    }
}

// The estimate's sheet as its parts are written down it: the cursor `at` is
// the next free row, and the cells the formulas refer to are kept once written.
struct EstimateSheet
{
    EstimateSheet(Book &into, lxw_worksheet *onto, const Estimate &of)
        : book(into)
        , sheet(onto)
        , estimate(of)
        , f(makeFormats(into))
        , columns(sheetColumns())
    {}

    QString lettersOf(Estimate::Field field) const
    {
        return columnLetters(sheetColumnOf(columns, field));
    }
    lxw_col_t columnOf(Estimate::Field field) const
    {
        return lxw_col_t(sheetColumnOf(columns, field));
    }

    Book &book;
    lxw_worksheet *sheet;
    const Estimate &estimate;
    const Formats f;
    const std::vector<SheetColumn> columns;
    const QString quantityLetters = lettersOf(Estimate::Field::Quantity);
    const QString orderLetters = lettersOf(Estimate::Field::Order);
    const QString packLetters = lettersOf(Estimate::Field::Pack);
    const QString priceLetters = lettersOf(Estimate::Field::Price);
    const QString costLetters = lettersOf(Estimate::Field::Cost);
    const lxw_col_t costColumn = columnOf(Estimate::Field::Cost);
    const lxw_col_t nameColumn = columnOf(Estimate::Field::Name);
    const lxw_col_t settingColumn = columnOf(Estimate::Field::Unit);
    Widths widths;
    lxw_row_t at = 0;
    QString allowanceCell, rateCell; // the settings' cells, absolute
    lxw_row_t firstRow = 0;          // of the positions
    // The spreadsheet's own count of what has no price, a term per part.
    QStringList blanks;
    double total = 0; // of the costs written
};

// The header: the title, who it is for and who made it.
void writeEstimateHeader(EstimateSheet &s, const ReportInputs &inputs)
{
    Book &book = s.book;
    s.at = writeWarning(book, s.sheet, inputs);
    const Estimate::Heading &heading = s.estimate.heading();
    const QString title = heading.number.trimmed().isEmpty()
                              ? QStringLiteral("Смета")
                              : QStringLiteral("Смета № %1").arg(heading.number.trimmed());
    book.check(worksheet_write_string(s.sheet, s.at++, 0, book.text(title), s.f.title));
    for (const auto &[caption, text] : heading.fields) {
        if (caption == QStringLiteral("Номер сметы"))
            continue; // in the title
        book.check(worksheet_write_string(s.sheet, s.at++, 0,
                                          book.text(caption + QStringLiteral(": ") + text), nullptr));
    }
    ++s.at;
}

// The settings in cells of their own, which the formulas refer to.
void writeSettings(EstimateSheet &s)
{
    Book &book = s.book;
    const OrderSettings &order = s.estimate.order();
    const auto absolute = [&](lxw_row_t row) {
        return QStringLiteral("$%1$%2").arg(columnLetters(s.settingColumn)).arg(row + 1);
    };
    book.check(worksheet_write_string(s.sheet, s.at, s.nameColumn,
                                      book.text(QStringLiteral("Запас на подрезку, %")), s.f.caption));
    book.check(worksheet_write_number(s.sheet, s.at, s.settingColumn, number(order.allowance),
                                      s.f.setting));
    s.allowanceCell = absolute(s.at++);
    if (order.vat.rate) {
        book.check(worksheet_write_string(
            s.sheet, s.at, s.nameColumn,
            book.text(order.vat.included ? QStringLiteral("Ставка НДС (в ценах), %")
                                         : QStringLiteral("Ставка НДС (сверх цен), %")),
            s.f.caption));
        book.check(worksheet_write_number(s.sheet, s.at, s.settingColumn, *order.vat.rate, s.f.setting));
        s.rateCell = absolute(s.at++);
    } else {
        book.check(worksheet_write_string(s.sheet, s.at, s.nameColumn,
                                          book.text(QStringLiteral("Ставка НДС")), s.f.caption));
        book.check(worksheet_write_string(s.sheet, s.at++, s.settingColumn,
                                          book.text(Vat::rateText(std::nullopt)), s.f.setting));
    }
    ++s.at;
}

// The columns' header, frozen above the lines.
void writeColumnHeader(EstimateSheet &s)
{
    Book &book = s.book;
    const lxw_row_t headerRow = s.at++;
    for (std::size_t c = 0; c < s.columns.size(); ++c) {
        const lxw_col_t column = lxw_col_t(c);
        book.check(worksheet_write_string(s.sheet, headerRow, column,
                                          book.text(s.columns[c].header), s.f.header));
        s.widths.fit(column, s.columns[c].header);
    }
    book.check(worksheet_set_row(s.sheet, headerRow, 30, nullptr));
    worksheet_freeze_panes(s.sheet, headerRow + 1, 0);
    book.check(worksheet_repeat_rows(s.sheet, headerRow, headerRow));
}

// The order's cell of a line: the program's value under the formula that
// rounds the quantity with its allowance up to whole packs.
void writeOrderCell(EstimateSheet &s, const Estimate::Line &line, lxw_row_t r, lxw_col_t col)
{
    Book &book = s.book;
    const QString n = QString::number(r + 1);
    const double value = line.order ? number(*line.order) : 0;
    QString formula;
    if (line.extra) {
        formula = QStringLiteral("=%1%2").arg(s.quantityLetters, n);
    } else {
        const QString allowance = line.withAllowance
                                      ? QStringLiteral("*(1+%1/100)").arg(s.allowanceCell)
                                      : QString();
        formula = QStringLiteral("=IF(%1%2<=0,0,ROUNDUP(%1%2%3/%4%2,%5))")
                      .arg(s.quantityLetters, n, allowance, s.packLetters)
                      .arg(line.hundredths ? 2 : 0);
    }
    if (line.order)
        book.check(worksheet_write_formula_num(s.sheet, r, col, book.text(formula), s.f.number, value));
    else
        book.check(worksheet_write_blank(s.sheet, r, col, s.f.number));
}

// The cost's cell of a line, its formula of the order and the price; an
// unpriced position's cost stays empty, not 0,00.
void writeCostCell(EstimateSheet &s, const Estimate::Line &line, lxw_row_t r, lxw_col_t col)
{
    Book &book = s.book;
    if (!line.price || !line.cost) {
        book.check(worksheet_write_blank(s.sheet, r, col, s.f.money));
        return;
    }
    const double cost = line.cost->ok() ? roubles(line.cost->kopecks) : 0;
    const QString n = QString::number(r + 1);
    const QString formula = QStringLiteral("=ROUND(%1%3*%2%3,2)").arg(s.orderLetters, s.priceLetters, n);
    book.check(worksheet_write_formula_num(s.sheet, r, col, book.text(formula), s.f.money, cost));
    s.total += cost;
}

// Every cell of a line, its formulas carrying the program's values.
void writeLine(EstimateSheet &s, const Estimate::Line &line, const SpecRow *row)
{
    Book &book = s.book;
    const lxw_row_t r = s.at++;
    for (std::size_t c = 0; c < s.columns.size(); ++c) {
        const SheetColumn &column = s.columns[c];
        const lxw_col_t col = lxw_col_t(c);
        QString text;
        if (column.designation)
            text = row ? row->Designation : QString();
        else
            text = line.text(column.field, true);
        switch (column.field) {
        case Estimate::Field::Number:
            book.check(worksheet_write_number(s.sheet, r, col, line.number, s.f.number));
            break;
        case Estimate::Field::Quantity:
        case Estimate::Field::Pack:
            if (const std::optional<double> value = number(text, s.estimate.format()))
                book.check(worksheet_write_number(s.sheet, r, col, *value, s.f.number));
            else
                book.check(worksheet_write_string(s.sheet, r, col, book.text(text), s.f.text));
            break;
        case Estimate::Field::Order: writeOrderCell(s, line, r, col); break;
        case Estimate::Field::Price:
            // No price goes with quantities a completed calculation did not give.
            if (line.price && s.estimate.calculated())
                book.check(worksheet_write_number(s.sheet, r, col, roubles(*line.price), s.f.money));
            else
                book.check(worksheet_write_blank(s.sheet, r, col, s.f.money));
            break;
        case Estimate::Field::Cost: writeCostCell(s, line, r, col); break;
        default: {
            lxw_format *format = column.field == Estimate::Field::Name ? s.f.name : s.f.text;
            if (text.isEmpty())
                book.check(worksheet_write_blank(s.sheet, r, col, format));
            else
                book.check(worksheet_write_string(s.sheet, r, col, book.text(text), format));
            break;
        }
        }
        if (column.field == Estimate::Field::Price || column.field == Estimate::Field::Cost)
            s.widths.fit(col, line.text(column.field, false));
        else
            s.widths.fit(col, text);
    }
}

// The sixteen positions of the table.
void writePositions(EstimateSheet &s, const SpecTable &table)
{
    s.firstRow = s.at;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        writeLine(s, s.estimate.lines()[std::size_t(row)], &table[row]);
    // One rule with the program's: a position without a price, a work
    // without a price or without a quantity; an estimate of works alone
    // leaves the materials out rather than missing.
    if (!s.estimate.worksOnly())
        s.blanks
            << QStringLiteral("COUNTBLANK(%1%2:%1%3)").arg(s.priceLetters).arg(s.firstRow + 1).arg(s.at);
}

// The house's own positions or the works, under a heading of their own.
void writeSection(EstimateSheet &s, const QString &caption, const QList<Estimate::Line> &lines,
                  bool works)
{
    if (lines.isEmpty())
        return;
    Book &book = s.book;
    for (std::size_t c = 0; c < s.columns.size(); ++c)
        book.check(worksheet_write_blank(s.sheet, s.at, lxw_col_t(c), s.f.heading));
    book.check(worksheet_write_string(s.sheet, s.at++, s.nameColumn, book.text(caption), s.f.heading));
    const lxw_row_t first = s.at;
    for (const Estimate::Line &line : lines)
        writeLine(s, line, nullptr);
    const QString prices = QStringLiteral("%1%2:%1%3").arg(s.priceLetters).arg(first + 1).arg(s.at);
    if (works) {
        const QString quantities =
            QStringLiteral("%1%2:%1%3").arg(s.quantityLetters).arg(first + 1).arg(s.at);
        s.blanks << QStringLiteral("SUMPRODUCT(((%1=\"\")+(%2=\"\")>0)*1)").arg(prices, quantities);
    } else if (!s.estimate.worksOnly()) {
        s.blanks << QStringLiteral("COUNTBLANK(%1)").arg(prices);
    }
}

// The summary's cells the later lines' formulas refer to.
struct SummaryCells
{
    QString total, vat, due;
};

// A wide line of the summary: a note, or the amount in words with the row
// under it that says when the amount due is no longer the one written.
void writeWideSummaryLine(EstimateSheet &s, const Estimate::SummaryLine &line, lxw_row_t r,
                          const SummaryCells &cells)
{
    Book &book = s.book;
    book.check(worksheet_write_string(s.sheet, r, 0, book.text(line.caption),
                                      line.incomplete ? s.f.warning : nullptr));
    if (line.kind != Estimate::SummaryLine::Kind::Words)
        return; // a note, of no amount
    // The words are of the amount they were written for: the row
    // under them says so plainly once the amount due no longer is that.
    const QString due = cells.due.isEmpty() ? cells.total : cells.due;
    const QString stale = QStringLiteral("Сумма прописью написана для %1 руб.; сумма к оплате изменилась — "
                                         "напишите её прописью заново")
                              .arg(Money::text(line.kopecks.value_or(0), s.estimate.format()));
    // A formula's number has a full stop whatever the locale.
    const Kopecks written = line.kopecks.value_or(0);
    const QString writtenFor = Money::asciiText(written);
    const QString check = QStringLiteral("=IF(ABS(%1-%2)<0.005,\"\",\"%3\")")
                              .arg(due, writtenFor, quotedFormulaText(stale));
    book.check(worksheet_write_formula_str(s.sheet, s.at++, 0, book.text(check), s.f.stale,
                                           book.text(QString())));
}

// A summary line's caption as a formula: the caption, its rate from the
// rate's cell, and the count of what has no price.
QString summaryCaptionFormula(const EstimateSheet &s, const Estimate::SummaryLine &line,
                              const QString &unpriced)
{
    const Estimate &estimate = s.estimate;
    // The caption without its note, which the formula gives again.
    QString bare = line.caption;
    const QString note = QStringLiteral(" (%1)").arg(estimate.unpricedText());
    if (line.incomplete && bare.endsWith(note))
        bare.chop(note.size());
    QString captionText = QStringLiteral("\"%1\"").arg(quotedFormulaText(bare));
    // The rate from its cell, so that a rate typed there is the caption's.
    const QString rate = Vat::rateText(estimate.order().vat.rate);
    if (line.kind == Estimate::SummaryLine::Kind::Vat && !s.rateCell.isEmpty() && bare.endsWith(rate))
        captionText = QStringLiteral("\"%1\"&%2&\" %\"")
                          .arg(quotedFormulaText(bare.chopped(rate.size())), s.rateCell);
    return QStringLiteral("=%1&IF(%2=0,\"\",\" (без цены: \"&(%2)&\" поз.)\")").arg(captionText, unpriced);
}

// A summary line's amount as a formula of the costs or of the lines above
// it; empty for an amount with nothing to compute. Keeps the cells it makes.
QString summaryAmountFormula(const EstimateSheet &s, const Estimate::SummaryLine &line, lxw_row_t r,
                             const QString &costRange, SummaryCells &cells)
{
    const Estimate &estimate = s.estimate;
    const QString here = QStringLiteral("%1%2").arg(s.costLetters).arg(r + 1);
    QString formula;
    switch (line.kind) {
    case Estimate::SummaryLine::Kind::Total:
        formula = QStringLiteral("=SUM(%1)").arg(costRange);
        cells.total = here;
        break;
    case Estimate::SummaryLine::Kind::Vat:
        cells.vat = here;
        if (!estimate.order().vat.rate)
            break; // «НДС не облагается»: nothing to compute
        formula = estimate.order().vat.included
                      ? QStringLiteral("=ROUND(%1*%2/(100+%2),2)").arg(cells.total, s.rateCell)
                      : QStringLiteral("=ROUND(%1*%2/100,2)").arg(cells.total, s.rateCell);
        break;
    case Estimate::SummaryLine::Kind::Due:
        formula = QStringLiteral("=%1+%2").arg(cells.total, cells.vat);
        cells.due = here;
        break;
    case Estimate::SummaryLine::Kind::Note:
    case Estimate::SummaryLine::Kind::Words: break;
    }
    return formula;
}

// A line of an amount: its caption, counting what has no price, and its
// formula over the costs or the lines above it.
void writeAmountLine(EstimateSheet &s, const Estimate::SummaryLine &line, lxw_row_t r,
                     const QString &unpriced, const QString &costRange, SummaryCells &cells)
{
    Book &book = s.book;
    lxw_format *caption = line.incomplete ? s.f.warning : s.f.caption;
    lxw_format *amount = line.incomplete ? s.f.warningMoney : s.f.captionMoney;
    const QString captionFormula = summaryCaptionFormula(s, line, unpriced);
    book.check(worksheet_write_formula_str(s.sheet, r, s.costColumn - 1, book.text(captionFormula),
                                           caption, book.text(line.caption)));
    const QString formula = summaryAmountFormula(s, line, r, costRange, cells);
    const double value = line.kopecks ? roubles(*line.kopecks) : 0;
    if (formula.isEmpty())
        book.check(worksheet_write_blank(s.sheet, r, s.costColumn, amount));
    else
        book.check(worksheet_write_formula_num(s.sheet, r, s.costColumn, book.text(formula), amount,
                                               line.kopecks ? value : s.total));
    s.widths.fit(s.costColumn, Money::text(line.kopecks.value_or(Money::Max), s.estimate.format()));
}

// The total, the VAT, the amount due and the words, under the lines.
void writeSummary(EstimateSheet &s)
{
    if (s.blanks.isEmpty())
        s.blanks << QStringLiteral("0");
    const QString costRange = QStringLiteral("%1%2:%1%3").arg(s.costLetters).arg(s.firstRow + 1).arg(s.at);
    // Counted by the spreadsheet too, so that a price typed there is no
    // longer counted as missing.
    const QString unpriced = s.blanks.join(u'+');
    SummaryCells cells;
    for (const Estimate::SummaryLine &line : s.estimate.summary()) {
        const lxw_row_t r = s.at++;
        if (line.wide)
            writeWideSummaryLine(s, line, r, cells);
        else
            writeAmountLine(s, line, r, unpriced, costRange, cells);
    }
}

// The terms, the parties' details and the signatures, as the page ends.
void writeSignatures(EstimateSheet &s)
{
    Book &book = s.book;
    const Estimate::Heading &heading = s.estimate.heading();
    ++s.at;
    QStringList closing;
    if (heading.validUntil.isValid())
        closing << QStringLiteral("Смета действительна до %1.")
                       .arg(heading.validUntil.toString(QStringLiteral("dd.MM.yyyy")));
    if (!heading.terms.isEmpty())
        closing << QStringLiteral("Условия оплаты: ") + heading.terms;
    if (!heading.contractorDetails.isEmpty())
        closing << QStringLiteral("Реквизиты исполнителя: ")
                       + heading.contractorDetails.lines().join(QStringLiteral("; "));
    if (!heading.customerDetails.isEmpty())
        closing << QStringLiteral("Реквизиты заказчика: ")
                       + heading.customerDetails.lines().join(QStringLiteral("; "));
    for (const QString &line : closing)
        book.check(worksheet_write_string(s.sheet, s.at++, 0, book.text(line), nullptr));
    if (!closing.isEmpty())
        ++s.at;
    const auto signature = [](const QString &who, const QString &name) {
        return QStringLiteral("%1 ________________ / %2 /")
            .arg(who, name.isEmpty() ? QStringLiteral("________________") : name);
    };
    for (const QString &line : {signature(QStringLiteral("Составил"), heading.author),
                                signature(QStringLiteral("Исполнитель"), heading.contractor),
                                signature(QStringLiteral("Заказчик"), heading.customer)}) {
        book.check(worksheet_write_string(s.sheet, s.at, 0, book.text(line), nullptr));
        s.at += 2;
    }
}

void writeSpecification(Book &book, const Estimate &estimate, const SpecTable &table,
                        const ReportInputs &inputs)
{
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Спецификация"));
    if (!sheet)
        return;
    EstimateSheet s(book, sheet, estimate);
    writeEstimateHeader(s, inputs);
    writeSettings(s);
    writeColumnHeader(s);
    writePositions(s, table);
    writeSection(s, Estimate::houseCaption(), estimate.houseLines(), false);
    writeSection(s, Estimate::extrasCaption(), estimate.extras(), true);
    writeSummary(s);
    writeSignatures(s);
    s.widths.apply(book, sheet);
    // One page wide on A4 landscape, the columns' header on every page.
    setUpPrint(book, sheet, std::nullopt, true);
}

// The house's walls: a row per facade, its openings in the rows under it,
// the areas as formulas of the sizes beside them, so that a size changed in
// the spreadsheet changes them; each with the program's exact value cached.
void writeFacades(Book &book, const QList<Facade> &facades, const ReportInputs &inputs)
{
    if (facades.isEmpty())
        return;
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Фасады"));
    if (!sheet)
        return;
    lxw_format *header = book.format();
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    lxw_format *bold = book.format();
    format_set_bold(bold);
    Widths widths;
    const QStringList headers = {QStringLiteral("Фасад"),
                                 QStringLiteral("Кол-во"),
                                 QStringLiteral("Форма, проём"),
                                 QStringLiteral("Ширина, м"),
                                 QStringLiteral("Высота, м"),
                                 QStringLiteral("Фронтон, м"),
                                 QStringLiteral("Проёмов"),
                                 QStringLiteral("Площадь, м²"),
                                 QStringLiteral("Площадь за вычетом проёмов, м²")};
    lxw_row_t row = writeWarning(book, sheet, inputs);
    const lxw_row_t headerRow = row;
    writeHeaderRow(book, sheet, row++, headers, header, widths);
    const auto number = [&](lxw_col_t column, double value) {
        book.check(worksheet_write_number(sheet, row, column, value, nullptr));
    };
    const auto cached = [&inputs](const QString &text) {
        return TextToNumber(text, inputs.format).value_or(0);
    };
    for (qsizetype f = 0; f < facades.size(); ++f) {
        const Facade &facade = facades[f];
        const Facades::Derived derived = Facades::derive(facade, inputs.values.InsulationThickness,
                                                         inputs.values.PanelLength, inputs.format,
                                                         false);
        const lxw_row_t facadeRow = row;
        const QString name = Facades::label(facade, int(f));
        book.check(worksheet_write_string(sheet, row, 0, book.text(name), bold));
        widths.fit(0, name);
        number(1, facade.count);
        book.check(worksheet_write_string(sheet, row, 2,
                                          book.text(Facades::shapeName(facade.shape)), nullptr));
        widths.fit(2, Facades::shapeName(facade.shape));
        number(3, facade.width);
        number(4, facade.height);
        number(5, facade.shape == Facade::Shape::Gable ? facade.gable : 0);
        const QString r = QString::number(facadeRow + 1);
        book.check(worksheet_write_formula_num(sheet, row, 7,
                                               book.text(QStringLiteral("=D%1*E%1+D%1*F%1/2").arg(r)),
                                               nullptr, cached(derived.grossArea)));
        const qsizetype openings = facade.openings.size();
        const QString net =
            openings == 0
                ? QStringLiteral("=H%1").arg(r)
                : QStringLiteral("=H%1-SUM(H%2:H%3)").arg(r).arg(facadeRow + 2).arg(facadeRow + 1 + openings);
        book.check(worksheet_write_formula_num(
            sheet, row, 8, book.text(net), nullptr,
            cached(derived.values.FacadeArea == 0 ? QString() : derived.texts[0])));
        ++row;
        for (const Opening &opening : facade.openings) {
            book.check(worksheet_write_string(sheet, row, 2,
                                              book.text(Facades::kindName(opening.kind)), nullptr));
            number(3, opening.width);
            number(4, opening.height);
            number(6, opening.count);
            const QString o = QString::number(row + 1);
            book.check(worksheet_write_formula_num(
                sheet, row, 7, book.text(QStringLiteral("=D%1*E%1*G%1").arg(o)), nullptr,
                opening.width * opening.height * opening.count));
            ++row;
        }
    }
    widths.fit(7, headers[7]);
    widths.apply(book, sheet);
    setUpPrint(book, sheet, headerRow, true);
}

// The cutting plan, as the crew cuts it: a row per stock panel.
void writeCutting(Book &book, const Layout::HouseLayout &layout, const QList<Facade> &facades,
                  const ReportInputs &inputs)
{
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Раскрой"));
    if (!sheet)
        return;
    lxw_format *header = book.format();
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    format_set_text_wrap(header);
    lxw_format *wrapped = book.format();
    format_set_text_wrap(wrapped);
    Widths widths;
    const QStringList headers = {QStringLiteral("№ панели"), QStringLiteral("Детали, мм"),
                                 QStringLiteral("Деталей"), QStringLiteral("Остаток, мм"),
                                 QStringLiteral("Куда: фасад, ряды")};
    lxw_row_t row = writeWarning(book, sheet, inputs);
    const lxw_row_t headerRow = row;
    writeHeaderRow(book, sheet, row++, headers, header, widths);
    const Layout::Plan &plan = layout.plan;
    for (qsizetype p = 0; p < qsizetype(plan.panels.size()); ++p) {
        const Layout::StockPanel &panel = plan.panels[std::size_t(p)];
        QStringList lengths;
        for (const Layout::PlacedPiece &piece : panel.pieces)
            lengths << QString::number(piece.length);
        const QString pieces = lengths.join(QStringLiteral(" + "));
        book.check(worksheet_write_number(sheet, row, 0, double(p + 1), nullptr));
        book.check(worksheet_write_string(sheet, row, 1, book.text(pieces), wrapped));
        widths.fit(1, pieces);
        book.check(worksheet_write_number(sheet, row, 2, double(panel.pieces.size()), nullptr));
        book.check(worksheet_write_number(sheet, row, 3, double(panel.offcut), nullptr));
        const QString places = Report::placesOf(facades, panel.pieces);
        book.check(worksheet_write_string(sheet, row, 4, book.text(places), wrapped));
        widths.fit(4, places);
        ++row;
    }
    ++row;
    const auto total = [&](const QString &caption, double value) {
        book.check(worksheet_write_string(sheet, row, 1, book.text(caption), nullptr));
        book.check(worksheet_write_number(sheet, row, 3, value, nullptr));
        ++row;
    };
    total(QStringLiteral("Панелей по раскладке"), plan.count());
    total(QStringLiteral("Нижняя граница (сумма длин деталей / длина панели)"), plan.bound);
    total(QStringLiteral("Панелей, если каждый ряд из новых"), plan.freshPanels);
    total(QStringLiteral("Отход, м²"), std::round(plan.wasteArea * 1000) / 1000);
    total(QStringLiteral("Отход, % от площади панелей"), std::round(plan.wastePercent * 10) / 10);
    if (std::any_of(layout.facades.begin(), layout.facades.end(),
                    [](const Layout::FacadeLayout &facade) { return facade.upperBound; }))
        book.check(worksheet_write_string(
            sheet, row++, 1,
            book.text(QStringLiteral("На фасадах с проёмами без положения ряды идут сквозь "
                                     "проёмы: число панелей — оценка сверху")),
            nullptr));
    widths.apply(book, sheet);
    // The pieces' list wraps rather than run off the page.
    book.check(worksheet_set_column(sheet, 1, 1, 50, wrapped));
    book.check(worksheet_set_column(sheet, 4, 4, 40, wrapped));
    setUpPrint(book, sheet, headerRow, false);
}

void writeInputs(Book &book, const ReportInputs &inputs, const QDateTime &now)
{
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Исходные данные"));
    if (!sheet)
        return;
    Widths widths;
    lxw_row_t row = writeWarning(book, sheet, inputs);
    for (const QString &note : inputs.notes())
        book.check(worksheet_write_string(sheet, row++, 0, book.text(note), nullptr));
    if (inputs.showsValues()) {
        // The six values, or the house's totals: numbers read back from the
        // texts the page shows, so both tell the same.
        const QList<ReportInputs::Value> shown = inputs.shownValues();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const ReportInputs::Value &value = shown[i];
            book.check(worksheet_write_string(sheet, row, 0, book.text(value.caption), nullptr));
            // The six values as they are; the house's totals as their exact texts say.
            const std::optional<double> number = inputs.house
                                                     ? TextToNumber(value.text, inputs.format)
                                                     : std::optional(inputs.values.field(int(i)));
            if (number)
                book.check(worksheet_write_number(sheet, row, 1, *number, nullptr));
            else
                book.check(worksheet_write_string(sheet, row, 1, book.text(value.text), nullptr));
            ++row;
            widths.fit(0, value.caption);
            widths.fit(1, value.text);
        }
    }
    ++row; // a line apart, as on the page

    lxw_format *dateFormat = book.format();
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    const QDate date = now.date();
    lxw_datetime day{};
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    book.check(worksheet_write_string(sheet, row, 0, book.text(QStringLiteral("Дата")), nullptr));
    book.check(worksheet_write_datetime(sheet, row, 1, &day, dateFormat));
    widths.fit(1, QStringLiteral("00.00.0000"));
    widths.apply(book, sheet);
    setUpPrint(book, sheet, std::nullopt, false);
}

// Lowest byte first, as ZIP stores numbers: 50 4B 05 06 reads as 0x06054B50. The casts to uchar
// keep bytes above 0x7F from being sign-extended into the higher ones. The caller makes sure that
// four bytes are there.
quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8
           | quint32(uchar(bytes[at + 2])) << 16 | quint32(uchar(bytes[at + 3])) << 24;
}

// The same for two bytes, which the caller must have checked to be present.
quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

QString tempFolderNamed() { return QDir::toNativeSeparators(QDir::tempPath()); }

// What the user is told of a failed workbook: where the library's files go
// and the system's reason it printed, or else its own description.
QString libraryReason(lxw_error error, const QByteArray &printed)
{
    static const QByteArray kSystemError = "System error = ";
    // The last such message is taken, as the library may print several. The text runs to the end
    // of its line, or to the end of the output when no newline follows.
    const qsizetype at = printed.lastIndexOf(kSystemError);
    if (at >= 0) {
        const qsizetype start = at + kSystemError.size();
        const qsizetype end = printed.indexOf('\n', start);
        const QString system =
            QString::fromLocal8Bit(printed.mid(start, end < 0 ? -1 : end - start)).trimmed();
        const QString reason = Platform::inRussian(system);
        // As a Russian sentence says it of a folder.
        if (reason == QStringLiteral("на диске не осталось места"))
            return QStringLiteral("в папке временных файлов «%1» не осталось места на диске")
                .arg(tempFolderNamed());
        return QStringLiteral("книгу Excel не удалось составить в папке временных файлов «%1»: %2")
            .arg(tempFolderNamed(), reason);
    }
    return QStringLiteral("книгу Excel не удалось составить в папке временных файлов «%1»: %2")
        .arg(tempFolderNamed(), QString::fromUtf8(lxw_strerror(error)));
}

// The workbook names its application: libxlsxwriter writes Excel's name into
// docProps/app.xml, so that part is written again, stored, with ours.

QByteArray applicationPart(const QStringList &sheets, const QStringList &titled)
{
    const auto escaped = [](const QString &text) { return text.toHtmlEscaped().toUtf8(); };
    QByteArray titles;
    for (const QString &name : sheets)
        titles += "<vt:lpstr>" + escaped(name) + "</vt:lpstr>";
    for (const QString &name : titled)
        titles += "<vt:lpstr>" + escaped(u'\'' + name + QStringLiteral("'!Print_Titles"))
                  + "</vt:lpstr>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<Application>"
           + escaped(pdfCreator())
           + "</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
             "<HeadingPairs><vt:vector size=\"4\" baseType=\"variant\">"
             "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>"
           + QByteArray::number(sheets.size())
           + "</vt:i4></vt:variant>"
             "<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>"
           + QByteArray::number(titled.size())
           + "</vt:i4></vt:variant>"
             "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\""
           + QByteArray::number(sheets.size() + titled.size()) + "\" baseType=\"lpstr\">" + titles
           + "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
             "<HyperlinksChanged>false</HyperlinksChanged></Properties>";
}

// The CRC-32 that ZIP requires for each part, one table step per byte. The register starts with
// all bits set and is inverted at the end; the text "123456789" gives 0xCBF43926, which is a handy
// check after a change.
std::uint32_t crc32Of(const QByteArray &bytes)
{
    // Built on the first call and kept. Each entry is the effect of shifting one byte value
    // through the reversed polynomial, bit by bit.
    static const auto table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Starts from the highest byte and shifts it up, so the lowest byte in the file ends up lowest in
// the value. Meant for sizes up to 4.
std::uint32_t readLe(const QByteArray &bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// Overwrites bytes in place, lowest first: 0x1234 with size 2 becomes 34 12. The field must
// already lie inside the array, and higher bits that do not fit are dropped.
void writeLe(QByteArray &bytes, qsizetype at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

// The archive with one part's data replaced by `data`, stored; none when it
// is not laid out as libxlsxwriter lays it out (one disk, no descriptors).
std::optional<QByteArray> withPart(const QByteArray &zip, const QByteArray &name, const QByteArray &data)
{
    // The end record is 22 bytes without a comment, and it must be the very last thing in the
    // archive for this function to go on.
    constexpr qsizetype kEndSize = 22;
    if (zip.size() < kEndSize || readLe(zip, zip.size() - kEndSize, 4) != 0x06054b50)
        return std::nullopt;
    const qsizetype end = zip.size() - kEndSize;
    const int entries = int(readLe(zip, end + 10, 2));
    const qsizetype directory = readLe(zip, end + 16, 4);
    // The archive is put together anew in two pieces, members and directory, because a replaced
    // part of another length moves whatever follows it.
    QByteArray parts, central;
    qsizetype at = directory;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > end || readLe(zip, at, 4) != 0x02014b50)
            return std::nullopt;
        const qsizetype nameSize = readLe(zip, at + 28, 2);
        // A directory entry is 46 fixed bytes followed by name, extra field and comment, each of
        // its own length.
        const qsizetype entrySize = 46 + nameSize + readLe(zip, at + 30, 2) + readLe(zip, at + 32, 2);
        QByteArray entry = zip.mid(at, entrySize);
        const qsizetype local = readLe(zip, at + 42, 4);
        const qsizetype localSize = 30 + readLe(zip, local + 26, 2) + readLe(zip, local + 28, 2);
        // Bit 3 means that the sizes and checksum follow the data in a descriptor, which this copy
        // would not carry over.
        if ((readLe(zip, local + 6, 2) & 0x8) != 0 || readLe(zip, local, 4) != 0x04034b50)
            return std::nullopt;
        QByteArray header = zip.mid(local, localSize);
        // The compressed size comes from the directory entry; the data are copied as they are,
        // without unpacking.
        QByteArray body = zip.mid(local + localSize, readLe(zip, at + 20, 4));
        // If no member has this name, the archive is still rebuilt, with its contents unchanged.
        if (zip.mid(at + 46, nameSize) == name) {
            body = data;
            for (QByteArray *fields : {&header, &entry}) {
                // The directory entry begins with one extra two-byte field, so the method sits at
                // 10 rather than 8, the checksum at 16 rather than 14 and the sizes at 20 and 24.
                // Stored data are not compressed, so both sizes are the same.
                const qsizetype offset = fields == &header ? 0 : 2; // the central one has its version
                writeLe(*fields, 8 + offset, 0, 2);                 // stored
                writeLe(*fields, 14 + offset, crc32Of(data), 4);
                writeLe(*fields, 18 + offset, std::uint32_t(data.size()), 4);
                writeLe(*fields, 22 + offset, std::uint32_t(data.size()), 4);
            }
        }
        // The member's new offset is the length collected so far, so it has to be taken before the
        // member is appended; the first one gets 0.
        writeLe(entry, 42, std::uint32_t(parts.size()), 4);
        parts += header + body;
        central += entry;
        at += entrySize;
    }
    // The number of members does not change, so only the directory's size and its start need
    // rewriting.
    QByteArray tail = zip.mid(end, kEndSize);
    writeLe(tail, 12, std::uint32_t(central.size()), 4);
    writeLe(tail, 16, std::uint32_t(parts.size()), 4);
    return parts + central + tail;
}

} // namespace

// Follows the archive from its end: end record, directory, then each member's header and data. A
// file cut short loses the end record and fails at once; the remaining checks make sure that what
// the directory names lies within the bytes. Contents are not unpacked and checksums are not
// compared.
bool Workbook::isWholeZip(QByteArrayView bytes)
{
    // The end record, found from the end (a comment may follow it).
    constexpr qsizetype kEndSize = 22;
    qsizetype end = -1;
    // A comment is at most 0xFFFF bytes long, which bounds the search.
    for (qsizetype at = bytes.size() - kEndSize; at >= 0 && at >= bytes.size() - kEndSize - 0xFFFF;
         --at) {
        if (le32(bytes, at) == 0x06054B50) {
            end = at;
            break;
        }
    }
    if (end < 0 || !bytes.startsWith("PK\x03\x04"))
        return false;
    const quint16 entries = le16(bytes, end + 10);
    // Held in 64 bits, so that sums of two 32-bit values from the file cannot wrap around and pass
    // the comparisons.
    const qint64 directorySize = le32(bytes, end + 12);
    const qint64 directory = le32(bytes, end + 16);
    if (entries == 0 || directory + directorySize > end)
        return false;
    // Every member the directory lists is in place, whole, before the directory.
    bool contentTypes = false;
    qint64 at = directory;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > end || le32(bytes, at) != 0x02014B50)
            return false;
        const qint64 compressed = le32(bytes, at + 20);
        const qint64 nameLength = le16(bytes, at + 28);
        const qint64 extraLength = le16(bytes, at + 30);
        const qint64 commentLength = le16(bytes, at + 32);
        const qint64 local = le32(bytes, at + 42);
        if (at + 46 + nameLength > end)
            return false;
        // An Office document must have this part; without it the bytes are a ZIP archive but not a
        // workbook.
        if (bytes.sliced(at + 46, nameLength) == "[Content_Types].xml")
            contentTypes = true;
        if (local + 30 > directory || le32(bytes, local) != 0x04034B50)
            return false;
        // The lengths are read from the member's own header, since its extra field may differ in
        // length from the one in the directory.
        const qint64 data = local + 30 + le16(bytes, local + 26) + le16(bytes, local + 28);
        if (data + compressed > directory)
            return false;
        at += 46 + nameLength + extraLength + commentLength;
    }
    // The entries must fill exactly the size that the end record states, neither more nor less.
    return contentTypes && at == directory + directorySize;
}

// Reads until the device reports its end, then requires the expected length and a whole archive.
// The size comes from the caller, so a read that ends early without an error is still noticed.
Result<QByteArray> Workbook::readBack(QIODevice &device, qint64 size)
{
    const auto refused = [](const QString &reason) {
        return Failure{QString(), QStringLiteral("готовую книгу Excel не удалось прочитать из папки "
                                                 "временных файлов «%1»: %2")
                                      .arg(tempFolderNamed(), reason)};
    };
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 read = device.read(chunk, sizeof chunk);
        // A negative count is an error and zero is the end; only a positive count carries data.
        if (read < 0)
            return refused(Platform::inRussian(device.errorString()));
        if (read == 0)
            break;
        bytes.append(chunk, read);
    }
    if (bytes.size() != size)
        return refused(QStringLiteral("прочитано %1 байт из %2").arg(bytes.size()).arg(size));
    if (!isWholeZip(bytes))
        return refused(QStringLiteral("это не целый архив ZIP"));
    return bytes;
}

Result<QByteArray> Workbook::build(const SpecTable &table, const PriceList &prices,
                                   const ReportInputs &inputs, const ProjectHeader &header,
                                   const QList<Facade> &facades,
                                   const std::optional<Layout::HouseLayout> &layout)
{
    // Nothing is priced but what a completed calculation gave, as in the window.
    return build(table,
                 Estimate(table, prices, inputs.state == ReportInputs::State::Calculated, inputs.format),
                 inputs, header, facades, layout);
}

Result<QByteArray> Workbook::build(const SpecTable &table, const Estimate &estimate,
                                   const ReportInputs &inputs, const ProjectHeader &header,
                                   const QList<Facade> &facades,
                                   const std::optional<Layout::HouseLayout> &layout)
{
    const bool cutting = !facades.isEmpty() && layout && layout->status == Layout::Status::Done
                         && !layout->plan.panels.empty();
    // libxlsxwriter writes only to a named file: it goes to a folder of our
    // own, is read back, and the caller saves the bytes where they belong.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return Failure{QString(),
                       QStringLiteral("не удалось создать папку в папке временных файлов "
                                      "«%1»: %2")
                           .arg(tempFolderNamed(), Platform::inRussian(folder.errorString()))};
    const QString file = folder.filePath(QStringLiteral("workbook.xlsx"));
    // A run ended by a signal meanwhile leaves neither behind.
    const Platform::RemovedOnSignal removedFolder(folder.path(), true);
    const Platform::RemovedOnSignal removedFile(file, false);
    const QDateTime now = Clock::now();
    lxw_error error = LXW_NO_ERROR;
    // The library prints its failures on standard error, in English, and
    // names the file rather than the cause: what it says is kept from the
    // stream and its system error told in the user's message.
    const QByteArray printed = Platform::captureStandardError([&] {
        const Platform::CNumbers numbers;
        Book book(file, folder.path());
        if (!book.ok()) {
            error = book.error();
            return;
        }
        const QByteArray title =
            (header.object.trimmed().isEmpty() ? Report::title() : header.object.trimmed()).toUtf8();
        const QByteArray author =
            (header.author.trimmed().isEmpty() ? pdfCreator() : header.author.trimmed()).toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char *>(title.constData());
        properties.author = const_cast<char *>(author.constData());
        properties.created = time_t(now.toSecsSinceEpoch());
        book.check(workbook_set_properties(book.workbook(), &properties));
        writeSpecification(book, estimate, table, inputs);
        writeInputs(book, inputs, now);
        writeFacades(book, facades, inputs);
        if (cutting)
            writeCutting(book, *layout, facades, inputs);
        book.close();
        error = book.error();
    });
    if (error != LXW_NO_ERROR)
        return Failure{QString(), libraryReason(error, printed)};
    // The file is all the save gets: a read that fails or stops short would
    // replace the user's workbook with a part of one.
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        return Failure{QString(),
                       QStringLiteral("готовую книгу Excel не удалось открыть в папке "
                                      "временных файлов «%1»: %2")
                           .arg(tempFolderNamed(), Platform::inRussian(written.errorString()))};
    const Result<QByteArray> bytes = readBack(written, written.size());
    if (!bytes)
        return bytes;
    QStringList sheets = {QStringLiteral("Спецификация"), QStringLiteral("Исходные данные")};
    QStringList titled = {sheets.front()};
    if (!facades.isEmpty()) {
        sheets << QStringLiteral("Фасады");
        titled << sheets.back();
    }
    if (cutting) {
        sheets << QStringLiteral("Раскрой");
        titled << sheets.back();
    }
    return withPart(bytes.value(), "docProps/app.xml", applicationPart(sheets, titled))
        .value_or(bytes.value());
}

Result<Saved> Workbook::save(const QString &path, const SpecTable &table, const PriceList &prices,
                             const ReportInputs &inputs, const ProjectHeader &header,
                             const QList<Facade> &facades)
{
    return save(path, table,
                Estimate(table, prices, inputs.state == ReportInputs::State::Calculated, inputs.format),
                inputs, header, facades);
}

Result<Saved> Workbook::save(const QString &path, const SpecTable &table, const Estimate &estimate,
                             const ReportInputs &inputs, const ProjectHeader &header,
                             const QList<Facade> &facades,
                             const std::optional<Layout::HouseLayout> &layout)
{
    const Result<QByteArray> bytes = build(table, estimate, inputs, header, facades, layout);
    if (!bytes)
        return Failure{path, bytes.failure().reason};
    return saveBytes(path, bytes.value());
}
