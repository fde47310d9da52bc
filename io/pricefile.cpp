// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/pricefile.h"

#include "io/csv.h"
#include "io/filename.h"
#include "io/inputfile.h"
#include "io/readfile.h"
#include "io/savefile.h"
#include "spec/codepage.h"
#include "spec/inputfields.h"

#include <QSet>
#include <QStringDecoder>

#include <array>

namespace {

const QString kPriceHeader = PriceList::priceHeader();
const QString kNotAPriceFile = QStringLiteral(" — это не файл цен");
constexpr char16_t kSeparator = u';';
// How far down the header may stand: below an estimate's title, header and settings.
constexpr int kHeaderSearch = 16;

// A comma too: a spreadsheet importing with its default separators splits on it.
QString quoted(const QString &field) { return Csv::field(field, kSeparator, u','); }

QString line(const QStringList &fields)
{
    QStringList quotedFields;
    for (const QString &field : fields)
        quotedFields << quoted(field);
    return quotedFields.join(kSeparator) + QStringLiteral("\r\n");
}

const QByteArrayView kBom("\xEF\xBB\xBF");

// Where the bytes stop being UTF-8, or -1 when they all are.
qsizetype firstNonUtf8Byte(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const uchar lead = uchar(bytes[at]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return at;
        }
        if (at + length > bytes.size())
            return at;
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(bytes[at + i]);
            if ((next & 0xC0) != 0x80)
                return at;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and what lies past U+10FFFF are no UTF-8.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return at;
        at += length;
    }
    return -1;
}

// The line, counted from 1, on which the byte at `at` stands.
int lineOf(QByteArrayView bytes, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= at || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The text of the bytes: UTF-8 when they are valid UTF-8, else Windows-1251,
// which is what a Russian spreadsheet saves as CSV; `badUtf8` then says
// where the UTF-8 broke off.
QString decode(QByteArrayView bytes, qsizetype &badUtf8)
{
    if (bytes.startsWith(kBom))
        bytes = bytes.sliced(3);
    badUtf8 = firstNonUtf8Byte(bytes);
    if (badUtf8 < 0)
        return QString::fromUtf8(bytes);
    return CodePage::decode(bytes); // every byte is a character there
}

// The number of the first line longer than the limit, or 0.
int firstOverlongLine(QStringView text)
{
    int line = 1;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const bool end = at == text.size();
        if (!end && text[at] != u'\r' && text[at] != u'\n')
            continue;
        if (at - start > InputFile::MaxLineLength)
            return line;
        if (!end && text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
        start = at + 1;
        ++line;
    }
    return 0;
}

// RFC 4180 records, read as leniently as spreadsheets read them: a quote
// inside a field that does not start with one is a quote like any other
// character, and so is what follows a closing quote before the separator.
class CsvReader
{
public:
    CsvReader(QStringView text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    {}

    struct Record
    {
        QStringList fields;
        int line = 0; // where it starts, counted from 1
    };

    // False at the end of the text; a failure for a quote left open.
    Result<bool> next(Record &record)
    {
        if (m_at >= m_text.size())
            return false;
        record.line = m_line;
        record.fields = QStringList{QString()};
        bool fieldStarted = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c == u'"' && !fieldStarted) {
                fieldStarted = true;
                if (!readQuoted(record.fields.last()))
                    return Failure{QString(), QStringLiteral("строка %1: кавычка не закрыта до "
                                                             "конца файла")
                                                  .arg(record.line)};
                continue;
            }
            ++m_at;
            if (c == m_separator) {
                record.fields.append(QString());
                fieldStarted = false;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n')
                    ++m_at;
                ++m_line;
                return true;
            } else {
                record.fields.last() += c;
                fieldStarted = true;
            }
        }
        return true;
    }

private:
    // From the opening quote past the closing one; false when none closes it.
    bool readQuoted(QString &field)
    {
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == u'"') {
                if (m_at < m_text.size() && m_text[m_at] == u'"') {
                    field += c;
                    ++m_at;
                    continue;
                }
                return true;
            }
            // A line end inside quotes belongs to the field; CR LF counts once.
            if (c == u'\n' || (c == u'\r' && (m_at >= m_text.size() || m_text[m_at] != u'\n')))
                ++m_line;
            field += c;
        }
        return false;
    }

    QStringView m_text;
    QChar m_separator;
    qsizetype m_at = 0;
    int m_line = 1;
};

// A reader past the header, whose separator is the one that leaves "Марка"
// alone in a field of the header: the first line's first, or, in one of the
// first few lines, the second after «№», as an estimate saved from its
// workbook has it under its title and settings. None when neither does.
Result<std::optional<CsvReader>> headedReader(QStringView text, CsvReader::Record &header,
                                              qsizetype &markColumn)
{
    const QString markHeader = PriceFile::header().front();
    for (const QChar separator : {QChar(u';'), QChar(u',')}) {
        CsvReader trial(text, separator);
        for (int line = 0; line < kHeaderSearch; ++line) {
            const Result<bool> next = trial.next(header);
            if (!next)
                return next.failure();
            if (!next.value())
                break;
            if (header.fields.front().trimmed() == markHeader) {
                if (line > 0)
                    break; // a list's header is its first line
                markColumn = 0;
                return std::optional<CsvReader>(trial);
            }
            if (header.fields.size() > 1 && header.fields[0].trimmed() == u"№"
                && header.fields[1].trimmed() == markHeader) {
                markColumn = 1;
                return std::optional<CsvReader>(trial);
            }
        }
    }
    return std::optional<CsvReader>();
}

// Where the header puts what a line is read by; -1 for a column it lacks.
struct Columns
{
    qsizetype mark = 0;
    qsizetype price = -1;
    qsizetype unit = -1;
    qsizetype pack = -1;
    qsizetype count = 0; // the header's fields: a line has no more
};

// A field of the line, trimmed; empty for a column the header lacks.
QString trimmedField(const CsvReader::Record &record, qsizetype column)
{
    return column >= 0 ? record.fields.value(column).trimmed() : QString();
}

// A line of one of the house's own positions: bought in the catalogue's
// unit, which a line may repeat but not change, so that its price is never
// taken per another unit.
Result<> readHouseLine(const CsvReader::Record &record, int houseRow, const Columns &columns,
                       PriceFile::Contents &contents, int &seenAt, const NumberFormat &format)
{
    const CatalogueRow &entry = Catalogue::houseRows()[std::size_t(houseRow)];
    if (seenAt)
        return Failure{QString(), QStringLiteral("марка «%1» повторяется: строки %2 и %3")
                                      .arg(entry.mark.toString())
                                      .arg(seenAt)
                                      .arg(record.line)};
    seenAt = record.line;
    const CataloguePurchase purchase = Catalogue::purchaseOfHouseRow(houseRow);
    const QString unitText = trimmedField(record, columns.unit);
    const QString packText = trimmedField(record, columns.pack);
    const std::optional<Decimal> pack = packText.isEmpty() ? std::optional(Decimal(purchase.pack))
                                                           : Order::parsePack(packText, format);
    if ((!unitText.isEmpty() && unitText != purchase.unit) || !pack || *pack != Decimal(purchase.pack))
        return Failure{QString(), QStringLiteral("строка %1: «%2» покупается в %3 по %4 %5; другая единица "
                                                 "закупки для неё пока не задаётся")
                                      .arg(record.line)
                                      .arg(entry.mark.toString(), purchase.unit.toString())
                                      .arg(purchase.pack)
                                      .arg(entry.unit.toString())};
    const QString priceText = record.fields.value(columns.price);
    if (priceText.isEmpty())
        return {};
    const std::optional<Kopecks> price = Money::parsePrice(priceText, format);
    if (!price)
        return Failure{QString(), QStringLiteral("строка %1: «%2» — не цена; цена — %3")
                                      .arg(record.line)
                                      .arg(priceText, Money::priceRule(format))};
    contents.prices.setPriceOfHouseRow(houseRow, price);
    return {};
}

bool isBlank(const QStringList &fields)
{
    for (const QString &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

// The text of the list, in whichever encoding it is; refused with a line
// too long to be one of a list. `badUtf8`: the first byte that is not
// UTF-8, -1 for none.
Result<QString> listText(QByteArrayView bytes, qsizetype &badUtf8)
{
    badUtf8 = -1;
    const QString text = decode(bytes, badUtf8);
    if (const int line = firstOverlongLine(text))
        return Failure{
            QString(),
            QStringLiteral("строка %1 длиннее %2 знаков").arg(line).arg(InputFile::MaxLineLength)
                + kNotAPriceFile};
    return text;
}

// The header's columns: the price's is a must, the units' are not.
Result<Columns> headerColumns(const QStringList &fields, qsizetype markColumn)
{
    Columns columns;
    columns.mark = markColumn;
    columns.count = fields.size();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].trimmed();
        if (name == kPriceHeader)
            columns.price = i;
        else if (name == Order::unitHeader())
            columns.unit = i;
        else if (name == Order::packHeader())
            columns.pack = i;
    }
    if (columns.price < 0)
        return Failure{QString(), QStringLiteral("в заголовке нет столбца «%1»").arg(kPriceHeader)};
    return columns;
}

struct Headed
{
    CsvReader reader; // past the header
    Columns columns;
};

// The list's header: found in the text, or why the text is no list. A
// UTF-8 list with a stray byte, which Windows-1251 made no list of, is told
// where the byte is.
Result<Headed> readHeader(QByteArrayView bytes, QStringView text, qsizetype badUtf8)
{
    CsvReader::Record header;
    qsizetype markColumn = 0;
    const Result<std::optional<CsvReader>> found = headedReader(text, header, markColumn);
    if (!found)
        return found.failure();
    const std::optional<CsvReader> &reader = found.value();
    const qsizetype skipped = bytes.startsWith(kBom) ? 3 : 0;
    CsvReader::Record lenientHeader;
    qsizetype lenientMark = 0;
    const QString lenient = badUtf8 >= 0 && !reader ? QString::fromUtf8(bytes.sliced(skipped))
                                                    : QString();
    const Result<std::optional<CsvReader>> utf8Header = headedReader(lenient, lenientHeader,
                                                                     lenientMark);
    if (utf8Header && utf8Header.value()) {
        return Failure{QString(),
                       QStringLiteral("файл не в кодировке UTF-8 (строка %1: байт 0x%2) и не список "
                                      "цен в кодировке Windows-1251")
                           .arg(lineOf(bytes, skipped + badUtf8))
                           .arg(QString::number(uchar(bytes[skipped + badUtf8]), 16).toUpper())};
    }
    if (!reader)
        return Failure{QString(), QStringLiteral("первая строка — не заголовок «%1»")
                                      .arg(PriceFile::header().join(kSeparator))};
    const Result<Columns> columns = headerColumns(header.fields, markColumn);
    if (!columns)
        return columns.failure();
    return Headed{*reader, columns.value()};
}

// The purchase unit a line of the sixteen gives, if it gives one: the
// table's unit with what the line changes of it.
Result<> readUnits(const CsvReader::Record &record, int row, const Columns &columns,
                   PriceFile::Contents &contents, const NumberFormat &format)
{
    const QString unitText = trimmedField(record, columns.unit);
    const QString packText = trimmedField(record, columns.pack);
    if (unitText.isEmpty() && packText.isEmpty())
        return {};
    PurchaseUnit unit = OrderSettings::tableUnitOfRow(row);
    if (!unitText.isEmpty())
        unit.unit = unitText;
    if (!packText.isEmpty()) {
        const std::optional<Decimal> pack = Order::parsePack(packText, format);
        if (!pack)
            return Failure{QString(), QStringLiteral("строка %1: «%2» — не кратность; кратность — %3")
                                          .arg(record.line)
                                          .arg(packText, Order::packRule(format))};
        unit.pack = *pack;
    }
    contents.units[std::size_t(row)] = unit;
    return {};
}

// The price of a line of the sixteen, when it has one.
Result<> readPrice(const CsvReader::Record &record, int row, const Columns &columns,
                   PriceFile::Contents &contents, const NumberFormat &format)
{
    const QString priceText = record.fields.value(columns.price);
    if (priceText.isEmpty())
        return {};
    const std::optional<Kopecks> price = Money::parsePrice(priceText, format);
    if (!price) {
        // Only the decimal point is the other one: the hint the input file gives.
        const QString &point = format.decimalPoint;
        const QString other = point == u"," ? QStringLiteral(".") : QStringLiteral(",");
        QString corrected = priceText.trimmed();
        corrected.replace(other, point);
        if (priceText.contains(other) && Money::parsePrice(corrected, format))
            return Failure{QString(),
                           QStringLiteral("строка %1: «%2» — не цена. %3")
                               .arg(record.line)
                               .arg(priceText, InputFields::decimalPointHint(corrected, format))};
        return Failure{QString(), QStringLiteral("строка %1: «%2» — не цена; цена — %3")
                                      .arg(record.line)
                                      .arg(priceText, Money::priceRule(format))};
    }
    contents.prices.setPriceOfRow(row, price);
    return {};
}

// What the lines read so far have met.
struct Met
{
    QSet<QString> unknown; // a supplier's list may hold hundreds of thousands
    std::array<int, SpecTable::RowCount> lineOfRow{}; // 0: not met yet
    std::array<int, Catalogue::HouseRowCount> lineOfHouseRow{};
};

// A line after the header: a position of the sixteen or of the house, a
// mark the catalogue lacks, or a line without a mark, which is passed by.
Result<> readLine(const CsvReader::Record &record, const Columns &columns, Met &met,
                  PriceFile::Contents &contents, const NumberFormat &format)
{
    if (isBlank(record.fields))
        return {};
    // A decimal comma left unquoted in a comma-separated file splits the
    // price: taking the first part would drop the kopecks.
    if (record.fields.size() > columns.count)
        return Failure{QString(), QStringLiteral("строка %1: полей больше, чем в заголовке — "
                                                 "возможно, десятичная запятая без кавычек")
                                      .arg(record.line)};
    const QString mark = record.fields.value(columns.mark).trimmed();
    if (mark.isEmpty())
        return {}; // a subtotal or a note, not a position
    const int row = Catalogue::rowOf(mark);
    if (const int houseRow = row < 0 ? Catalogue::houseRowOf(mark) : -1; houseRow >= 0)
        return readHouseLine(record, houseRow, columns, contents,
                             met.lineOfHouseRow[std::size_t(houseRow)], format);
    if (row < 0) {
        if (!met.unknown.contains(mark)) {
            met.unknown.insert(mark);
            contents.unknownMarks << mark;
        }
        return {};
    }
    if (const int earlier = met.lineOfRow[std::size_t(row)])
        return Failure{QString(), QStringLiteral("марка «%1» повторяется: строки %2 и %3")
                                      .arg(mark)
                                      .arg(earlier)
                                      .arg(record.line)};
    met.lineOfRow[std::size_t(row)] = record.line;
    if (Result<> units = readUnits(record, row, columns, contents, format); !units)
        return units;
    return readPrice(record, row, columns, contents, format);
}

} // namespace

QStringList PriceFile::header()
{
    return {Catalogue::columnHeader(SpecColumn::Mark).trimmed(),
            Catalogue::columnHeader(SpecColumn::Name).trimmed(),
            Catalogue::columnHeader(SpecColumn::Unit).trimmed(),
            kPriceHeader,
            Order::unitHeader(),
            Order::packHeader()};
}

QString PriceFile::withCsvExtension(const QString &path) { return withExtension(path, u".csv"); }

QByteArray PriceFile::encode(const PriceList &prices, const NumberFormat &format)
{
    return encode(prices, OrderSettings::inTableUnits().units, format);
}

QByteArray PriceFile::encode(const PriceList &prices, const Units &units, const NumberFormat &format)
{
    QString text = line(header());
    const auto rows = Catalogue::rows();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const CatalogueRow &entry = rows[std::size_t(row)];
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        const PurchaseUnit &unit = units[std::size_t(row)];
        text += line({entry.mark.toString(), entry.name.toString(), entry.unit.toString(),
                      price ? Money::plainText(*price, format) : QString(), unit.unit,
                      unit.pack.text(format)});
    }
    // The house's own positions only where priced: a list of the sixteen
    // stays the list it always was.
    const auto house = Catalogue::houseRows();
    for (int row = 0; row < Catalogue::HouseRowCount; ++row) {
        const std::optional<Kopecks> price = prices.priceOfHouseRow(row);
        if (!price)
            continue;
        const CatalogueRow &entry = house[std::size_t(row)];
        const CataloguePurchase purchase = Catalogue::purchaseOfHouseRow(row);
        text += line({entry.mark.toString(), entry.name.toString(), entry.unit.toString(),
                      Money::plainText(*price, format), purchase.unit.toString(),
                      QString::number(purchase.pack)});
    }
    // The mark tells a spreadsheet that the file is UTF-8, not the system's code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

Result<Saved> PriceFile::save(const QString &path, const PriceList &prices, const NumberFormat &format)
{
    return save(path, prices, OrderSettings::inTableUnits().units, format);
}

Result<Saved> PriceFile::save(const QString &path, const PriceList &prices, const Units &units,
                              const NumberFormat &format)
{
    return saveBytes(path, encode(prices, units, format));
}

Result<PriceFile::Contents> PriceFile::read(QIODevice &device, const NumberFormat &format)
{
    const Result<QByteArray> bytes = readAtMost(device, kNotAPriceFile);
    if (!bytes)
        return bytes.failure();
    return parse(bytes.value(), format);
}

Result<PriceFile::Contents> PriceFile::parse(QByteArrayView bytes, const NumberFormat &format)
{
    qsizetype badUtf8 = -1;
    const Result<QString> text = listText(bytes, badUtf8);
    if (!text)
        return text.failure();
    Result<Headed> headed = readHeader(bytes, text.value(), badUtf8);
    if (!headed)
        return headed.failure();
    CsvReader &reader = headed.value().reader;
    const Columns &columns = headed.value().columns;

    Contents contents;
    // A list without the two columns, as every list was before them: its
    // prices are per the table's unit.
    contents.hasUnits = columns.unit >= 0 || columns.pack >= 0;
    Met met;
    CsvReader::Record record;
    for (;;) {
        const Result<bool> more = reader.next(record);
        if (!more)
            return more.failure();
        if (!more.value())
            break;
        if (Result<> read = readLine(record, columns, met, contents, format); !read)
            return read.failure();
    }
    return contents;
}

Result<PriceFile::Contents> PriceFile::open(const QString &path, const NumberFormat &format,
                                            std::optional<ReadFault> *readFault)
{
    ReadFault fault{};
    const Result<QByteArray> bytes = readFileAtMost(path, kNotAPriceFile, &fault);
    if (!bytes) {
        if (readFault)
            *readFault = fault;
        return bytes.failure();
    }
    Result<Contents> contents = parse(bytes.value(), format);
    if (!contents)
        return Failure{path, contents.failure().reason};
    return contents;
}
