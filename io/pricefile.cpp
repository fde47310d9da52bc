// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/pricefile.h"

#include "io/filename.h"
#include "io/inputfile.h"
#include "io/savefile.h"
#include "spec/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

namespace {

const QString kPriceHeader = PriceList::priceHeader();
const QString kNotAPriceFile = QStringLiteral(" — это не файл цен");
constexpr char16_t kSeparator = u';';
// How far down the header may stand: below an estimate's title, header and settings.
constexpr int kHeaderSearch = 16;

QString quoted(const QString &field)
{
    // A comma too: a spreadsheet importing with its default separators splits on it.
    if (!field.contains(kSeparator) && !field.contains(u',') && !field.contains(u'"')
        && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString escaped = field;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString line(const QStringList &fields)
{
    QStringList quotedFields;
    for (const QString &field : fields)
        quotedFields << quoted(field);
    return quotedFields.join(kSeparator) + QStringLiteral("\r\n");
}

// The text of the bytes: UTF-8 when they are valid UTF-8, else Windows-1251,
// which is what a Russian spreadsheet saves as CSV.
QString decode(QByteArrayView bytes)
{
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kBom))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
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

bool isBlank(const QStringList &fields)
{
    for (const QString &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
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

QByteArray PriceFile::encode(const PriceList &prices)
{
    return encode(prices, OrderSettings::inTableUnits().units);
}

QByteArray PriceFile::encode(const PriceList &prices, const Units &units)
{
    QString text = line(header());
    const auto rows = Catalogue::rows();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const CatalogueRow &entry = rows[std::size_t(row)];
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        const PurchaseUnit &unit = units[std::size_t(row)];
        text += line({entry.mark.toString(), entry.name.toString(), entry.unit.toString(),
                      price ? Money::priceText(*price) : QString(), unit.unit, unit.pack.text()});
    }
    // The mark tells a spreadsheet that the file is UTF-8, not the system's code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

Result<Saved> PriceFile::save(const QString &path, const PriceList &prices)
{
    return save(path, prices, OrderSettings::inTableUnits().units);
}

Result<Saved> PriceFile::save(const QString &path, const PriceList &prices, const Units &units)
{
    const QByteArray bytes = encode(prices, units);
    return saveReplacing(path, [&bytes](QIODevice &file) {
        return writeAll(file, bytes.constData(), bytes.size());
    });
}

Result<PriceFile::Contents> PriceFile::read(QIODevice &device)
{
    const Result<QByteArray> bytes = InputFile::readAtMost(device, kNotAPriceFile);
    if (!bytes)
        return bytes.failure();
    const QString text = decode(bytes.value());
    if (const int line = firstOverlongLine(text))
        return Failure{
            QString(),
            QStringLiteral("строка %1 длиннее %2 знаков").arg(line).arg(InputFile::MaxLineLength)
                + kNotAPriceFile};

    // The separator is the one that leaves "Марка" alone in a field of the
    // header: the first line, or one of the first few of an estimate saved
    // from its workbook, whose title and settings stand above its columns.
    const QString markHeader = header().front();
    std::optional<CsvReader> reader;
    CsvReader::Record record;
    qsizetype markColumn = 0;
    for (const QChar separator : {QChar(u';'), QChar(u',')}) {
        CsvReader trial(text, separator);
        for (int line = 0; line < kHeaderSearch && !reader; ++line) {
            const Result<bool> next = trial.next(record);
            if (!next)
                return next.failure();
            if (!next.value())
                break;
            const qsizetype at = record.fields.indexOf(markHeader);
            const bool first = at == 0 || (at > 0 && record.fields.first().trimmed() == u"№");
            if (at >= 0 && (line == 0 ? record.fields.front().trimmed() == markHeader : first)) {
                reader = trial;
                markColumn = at;
            }
        }
        if (reader)
            break;
    }
    if (!reader)
        return Failure{
            QString(),
            QStringLiteral("первая строка — не заголовок «%1»").arg(header().join(kSeparator))};
    qsizetype priceColumn = -1;
    qsizetype unitColumn = -1;
    qsizetype packColumn = -1;
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        const QString name = record.fields[i].trimmed();
        if (name == kPriceHeader)
            priceColumn = i;
        else if (name == Order::unitHeader())
            unitColumn = i;
        else if (name == Order::packHeader())
            packColumn = i;
    }
    if (priceColumn < 0)
        return Failure{QString(), QStringLiteral("в заголовке нет столбца «%1»").arg(kPriceHeader)};

    Contents contents;
    // A list without the two columns, as every list was before them: its
    // prices are per the table's unit.
    contents.hasUnits = unitColumn >= 0 || packColumn >= 0;
    std::array<int, SpecTable::RowCount> lineOfRow{}; // 0: not met yet
    for (;;) {
        const Result<bool> more = reader->next(record);
        if (!more)
            return more.failure();
        if (!more.value())
            break;
        if (isBlank(record.fields))
            continue;
        const QString mark = record.fields.value(markColumn).trimmed();
        if (mark.isEmpty())
            continue; // a subtotal or a note, not a position
        const int row = Catalogue::rowOf(mark);
        if (row < 0) {
            if (!contents.unknownMarks.contains(mark))
                contents.unknownMarks << mark;
            continue;
        }
        if (const int earlier = lineOfRow[std::size_t(row)])
            return Failure{QString(), QStringLiteral("марка «%1» повторяется: строки %2 и %3")
                                          .arg(mark)
                                          .arg(earlier)
                                          .arg(record.line)};
        lineOfRow[std::size_t(row)] = record.line;
        const QString unitText = unitColumn >= 0 ? record.fields.value(unitColumn).trimmed()
                                                 : QString();
        const QString packText = packColumn >= 0 ? record.fields.value(packColumn).trimmed()
                                                 : QString();
        if (!unitText.isEmpty() || !packText.isEmpty()) {
            PurchaseUnit unit = OrderSettings::tableUnitOfRow(row);
            if (!unitText.isEmpty())
                unit.unit = unitText;
            if (!packText.isEmpty()) {
                const std::optional<Decimal> pack = Order::parsePack(packText);
                if (!pack)
                    return Failure{QString(),
                                   QStringLiteral("строка %1: «%2» — не кратность; кратность — %3")
                                       .arg(record.line)
                                       .arg(packText, Order::packRule())};
                unit.pack = *pack;
            }
            contents.units[std::size_t(row)] = unit;
        }
        const QString priceText = record.fields.value(priceColumn);
        if (priceText.isEmpty())
            continue;
        const std::optional<Kopecks> price = Money::parsePrice(priceText);
        if (!price)
            return Failure{QString(), QStringLiteral("строка %1: «%2» — не цена; цена — %3")
                                          .arg(record.line)
                                          .arg(priceText, Money::priceRule())};
        contents.prices.setPriceOfRow(row, price);
    }
    return contents;
}

Result<PriceFile::Contents> PriceFile::open(const QString &path)
{
    if (Result<> regular = refuseIfNotRegularFile(path); !regular)
        return regular.failure();
    if (QFileInfo(path).isDir())
        return Failure{path, QStringLiteral("это папка, а не файл")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{path, file.errorString()};
    Result<Contents> contents = read(file);
    if (!contents)
        return Failure{path, contents.failure().reason};
    return contents;
}
