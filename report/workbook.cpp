// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/workbook.h"

#include "io/platform.h"
#include "io/savefile.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/clock.h"
#include "spec/estimate.h"
#include "spec/numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// No grouping: a spreadsheet saving the sheet as CSV writes the money as
// shown, and a price list takes no grouped number.
const char *const kMoneyFormat = "0.00";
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
    Book(const QString &file, const QString &tempFolder)
    {
        m_tempFolder = QFile::encodeName(tempFolder);
        lxw_workbook_options options{};
        options.tmpdir = m_tempFolder.data();
        m_workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!m_workbook)
            m_error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    ~Book()
    {
        if (m_workbook)
            lxw_workbook_free(m_workbook); // only when close() was never reached
    }
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;

    bool ok() const { return m_error == LXW_NO_ERROR; }
    lxw_error error() const { return m_error; }
    void check(lxw_error error)
    {
        if (ok())
            m_error = error;
    }

    const char *text(const QString &text)
    {
        return m_texts.emplace_back(text.toUtf8()).constData();
    }

    lxw_worksheet *sheet(const QString &name)
    {
        if (!ok())
            return nullptr;
        lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, text(name));
        if (!sheet)
            m_error = LXW_ERROR_PARAMETER_VALIDATION;
        return sheet;
    }

    lxw_format *format() { return workbook_add_format(m_workbook); }
    lxw_workbook *workbook() const { return m_workbook; }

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
    void fit(lxw_col_t column, const QString &text)
    {
        if (column >= m_chars.size())
            m_chars.resize(column + 1, 0);
        m_chars[column] = std::max(m_chars[column], text.size());
    }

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

double roubles(Kopecks kopecks) { return double(kopecks) / 100; }

// What ROUND(E*F,2) comes to in a spreadsheet's doubles, for a cost too
// large for the program to hold exactly.
double spreadsheetCost(const QString &quantity, Kopecks price)
{
    const std::optional<double> value = TextToNumber(quantity);
    if (!value)
        return 0;
    const double cost = std::round(*value * double(price)) / 100;
    return std::isfinite(cost) ? cost : 0;
}

// A column of the sheet: the estimate's, and the designation after the
// mark, as the sheet of the drawing has it.
struct SheetColumn
{
    QString header;
    std::optional<SpecColumn> tableColumn;
    Estimate::Field field;
    Estimate::Kind kind;
};

std::vector<SheetColumn> sheetColumns()
{
    std::vector<SheetColumn> columns;
    for (const Estimate::Column &column : Estimate::columns()) {
        columns.push_back({column.header, column.tableColumn, column.field, column.kind});
        if (column.field == Estimate::Field::Mark)
            columns.push_back({QStringLiteral("Обозначение"), SpecColumn::Designation,
                               Estimate::Field::Mark, Estimate::Kind::Text});
    }
    return columns;
}

// The spreadsheet's letters of a column: A to Z, then AA.
QString columnLetters(std::size_t column)
{
    QString letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (n - 1) % 26)));
    return letters;
}

std::size_t sheetColumnOf(const std::vector<SheetColumn> &columns, Estimate::Field field)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].field == field && columns[c].kind != Estimate::Kind::Text)
            return c;
    }
    return 0;
}

void writeSpecification(Book &book, const SpecTable &table, const PriceList &prices)
{
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Спецификация"));
    if (!sheet)
        return;
    lxw_format *header = book.format();
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    lxw_format *money = book.format();
    format_set_num_format(money, kMoneyFormat);
    lxw_format *summaryCaption = book.format();
    format_set_bold(summaryCaption);
    lxw_format *summaryMoney = book.format();
    format_set_bold(summaryMoney);
    format_set_num_format(summaryMoney, kMoneyFormat);

    const std::vector<SheetColumn> columns = sheetColumns();
    const QString quantityLetters = columnLetters(sheetColumnOf(columns, Estimate::Field::Quantity));
    const std::size_t priceColumn = sheetColumnOf(columns, Estimate::Field::Price);
    const std::size_t costColumn = sheetColumnOf(columns, Estimate::Field::Cost);
    const QString priceLetters = columnLetters(priceColumn);
    const QString costLetters = columnLetters(costColumn);
    const lxw_row_t firstRow = 1;
    const lxw_row_t lastRow = SpecTable::RowCount; // zero-based: 1 + 16 − 1
    const auto range = [&](const QString &letters) {
        return QStringLiteral("%1%2:%1%3").arg(letters).arg(firstRow + 1).arg(lastRow + 1);
    };

    Widths widths;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const lxw_col_t column = lxw_col_t(c);
        book.check(worksheet_write_string(sheet, 0, column, book.text(columns[c].header), header));
        widths.fit(column, columns[c].header);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    // The formulas carry what the spreadsheet computes from the cells
    // beside them: the program's exact cost, 0 where a cell is empty.
    const Estimate estimate(table, prices, true);
    double total = 0;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const lxw_row_t at = lxw_row_t(row + 1);
        const SpecRow &cells = table[row];
        const Estimate::Line &line = estimate.lines()[std::size_t(row)];
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const SheetColumn &sheetColumn = columns[c];
            const lxw_col_t column = lxw_col_t(c);
            if (sheetColumn.kind == Estimate::Kind::Text) {
                const QString &text = cells.cell(*sheetColumn.tableColumn);
                if (!text.isEmpty())
                    book.check(worksheet_write_string(sheet, at, column, book.text(text), nullptr));
                widths.fit(column, text);
            } else if (sheetColumn.kind == Estimate::Kind::Quantity) {
                if (const std::optional<double> quantity = TextToNumber(cells.Quantity))
                    book.check(worksheet_write_number(sheet, at, column, *quantity, nullptr));
                else if (!cells.Quantity.isEmpty())
                    book.check(worksheet_write_string(sheet, at, column, book.text(cells.Quantity),
                                                      nullptr));
                widths.fit(column, cells.Quantity);
            } else if (sheetColumn.field == Estimate::Field::Price) {
                if (line.price) {
                    book.check(worksheet_write_number(sheet, at, column, roubles(*line.price), money));
                    widths.fit(column, Money::text(*line.price));
                }
            } else {
                double cost = 0;
                if (line.price && line.cost)
                    cost = line.cost->ok() ? roubles(line.cost->kopecks)
                                           : spreadsheetCost(cells.Quantity, *line.price);
                const QString formula =
                    QStringLiteral("=ROUND(%1%3*%2%3,2)").arg(quantityLetters, priceLetters).arg(row + 2);
                book.check(worksheet_write_formula_num(sheet, at, column, book.text(formula), money,
                                                       cost));
                total += cost;
            }
        }
    }

    const QList<Estimate::SummaryLine> summary = estimate.summary();
    lxw_row_t at = lastRow + 1;
    for (const Estimate::SummaryLine &line : summary) {
        book.check(worksheet_write_string(sheet, at, 0, book.text(line.caption), summaryCaption));
        QString formula;
        double value = 0;
        switch (line.kind) {
        case Estimate::SummaryLine::Kind::Total:
            formula = QStringLiteral("=SUM(%1)").arg(range(costLetters));
            value = line.kopecks ? roubles(*line.kopecks) : total;
            break;
        }
        book.check(worksheet_write_formula_num(sheet, at, lxw_col_t(costColumn), book.text(formula),
                                               summaryMoney, value));
        widths.fit(lxw_col_t(costColumn), Money::text(line.kopecks.value_or(Money::Max)));
        ++at;
    }

    // Counted by the spreadsheet too, so that a price typed there is no
    // longer counted as missing.
    for (const Estimate::SummaryLine &line : summary) {
        switch (line.kind) {
        case Estimate::SummaryLine::Kind::Total: {
            const QString unpriced =
                QStringLiteral("=IF(COUNTBLANK(%1)=0,\"\",\"без цены: \"&COUNTBLANK(%1)&\" поз.\")")
                    .arg(range(priceLetters));
            book.check(worksheet_write_formula_str(sheet, at++, 0, book.text(unpriced), nullptr,
                                                   book.text(line.note)));
            break;
        }
        }
    }
    widths.apply(book, sheet);
}

void writeInputs(Book &book, const ReportInputs &inputs, const QDateTime &now)
{
    lxw_worksheet *sheet = book.sheet(QStringLiteral("Исходные данные"));
    if (!sheet)
        return;
    Widths widths;
    lxw_row_t row = 0;
    for (const QString &note : inputs.notes())
        book.check(worksheet_write_string(sheet, row++, 0, book.text(note), nullptr));
    if (inputs.showsValues()) {
        for (int i = 0; i < InputData::FieldCount; ++i) {
            const QString caption = Catalogue::inputCaption(i);
            book.check(worksheet_write_string(sheet, row, 0, book.text(caption), nullptr));
            book.check(worksheet_write_number(sheet, row++, 1, inputs.values.field(i), nullptr));
            widths.fit(0, caption);
            widths.fit(1, NumberToText(inputs.values.field(i)));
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
}

quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8
           | quint32(uchar(bytes[at + 2])) << 16 | quint32(uchar(bytes[at + 3])) << 24;
}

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

} // namespace

bool Workbook::isWholeZip(QByteArrayView bytes)
{
    // The end record, found from the end (a comment may follow it).
    constexpr qsizetype kEndSize = 22;
    qsizetype end = -1;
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
        if (bytes.sliced(at + 46, nameLength) == "[Content_Types].xml")
            contentTypes = true;
        if (local + 30 > directory || le32(bytes, local) != 0x04034B50)
            return false;
        const qint64 data = local + 30 + le16(bytes, local + 26) + le16(bytes, local + 28);
        if (data + compressed > directory)
            return false;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return contentTypes && at == directory + directorySize;
}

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
                                   const ReportInputs &inputs)
{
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
        const QByteArray title = Report::title().toUtf8();
        const QByteArray author = pdfCreator().toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char *>(title.constData());
        properties.author = const_cast<char *>(author.constData());
        properties.created = time_t(now.toSecsSinceEpoch());
        book.check(workbook_set_properties(book.workbook(), &properties));
        writeSpecification(book, table, prices);
        writeInputs(book, inputs, now);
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
    return readBack(written, written.size());
}

Result<Saved> Workbook::save(const QString &path, const SpecTable &table, const PriceList &prices,
                             const ReportInputs &inputs)
{
    const Result<QByteArray> bytes = build(table, prices, inputs);
    if (!bytes)
        return Failure{path, bytes.failure().reason};
    return saveBytes(path, bytes.value());
}
