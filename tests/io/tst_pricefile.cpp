// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clocale.h"
#include "common/fifo.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/fulldisk.h"
#include "common/hosttool.h"
#include "common/numberformats.h"
#include "io/inputfile.h"
#include "io/pricefile.h"
#include "spec/codepage.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>


namespace {

using PriceMap = QMap<QString, qint64>; // mark → kopecks; marks left out have no price

// Text that the code page cannot hold turns into a marker that is no price list, so a mistake in a
// test's data shows as a failed read.
QByteArray cp1251(const QString &text) { return CodePage::encode(text).value_or("<not encoded>"); }

// Builds a price list from marks and kopecks. A mark the list does not take ends the run at once:
// a typing slip in a test would otherwise pass for a position without a price.
PriceList listOf(const PriceMap &map)
{
    PriceList prices;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!prices.setPrice(it.key(), it.value()))
            qFatal("no mark %s", qPrintable(it.key()));
    }
    return prices;
}

// The way back from listOf, for comparing. It walks the catalogue, so the result does not depend
// on the order in a file.
PriceMap mapOf(const PriceList &prices)
{
    PriceMap map;
    for (const CatalogueRow &row : Catalogue::rows()) {
        // Tests whether there is a price, not its value: a price of 0 kopecks goes into the map, a
        // missing one does not.
        if (const std::optional<Kopecks> price = prices.price(row.mark))
            map.insert(row.mark.toString(), *price);
    }
    return map;
}

// The bytes are taken by value because QBuffer wants an array it may change and keeps a pointer to
// it; the parameter lives until the read is over.
Result<PriceFile::Contents> readBytes(QByteArray bytes, const NumberFormat &format)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PriceFile::read(buffer, format);
}

// The header of every list saved before purchase units were kept, and today's.
const QByteArray kHeader = "Марка;Наименование;Ед. изм.;Цена, руб.\r\n";
// The price column's name holds a comma and is therefore quoted here, unlike in the older header;
// both spellings have to be read.
const QByteArray kSavedHeader = "Марка;Наименование;Ед. изм.;\"Цена, руб.\";Ед. закупки;Кратность\r\n";

// The python3 that has Debian's modules: a pyenv shim ahead of it may not.
QString systemPython()
{
    // Under Wine the path is taken without looking at the executable bit; elsewhere a missing file
    // leads to a search of PATH.
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debian).isExecutable() || HostTool::underWine()
               ? debian
               : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

// Most tests go through memory: listOf makes the prices, encode or a literal gives the bytes,
// readBytes reads them and mapOf makes them comparable. Files in m_dir serve where save, open or
// another program is the subject. Number formats are handed over explicitly, and the default
// locale is put back after each row.
class TestPriceFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Runs before each data row too, so a missing temporary folder is reported in place of a
    // puzzling save error.
    void init() { QVERIFY(m_dir.isValid()); }
    // writtenAndReadInTheFormatGiven changes the default locale of the whole process; this undoes
    // it even when that test fails halfway.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void savedFileIsUtf8WithBomSemicolonsAndCrLf();
    void pythonsCsvReaderReadsTheSavedFile();
    void pricesRoundTrip_data();
    void pricesRoundTrip();
    void writtenAndReadInTheFormatGiven_data();
    void writtenAndReadInTheFormatGiven();
    void suppliersFilesAreReadByMark_data();
    void suppliersFilesAreReadByMark();
    void badFilesAreRefusedWithTheLine_data();
    void badFilesAreRefusedWithTheLine();
    void openRefusesWhatIsNoReadableFile();
    void csvIsAddedUnlessThereInAnyCase();
    void failedSaveLeavesTheOldFileAsItWas();
    void purchaseUnitsReadBackAndAnOldListKeepsItsMeaning();

private:
    // One folder for the whole run, removed with the object. Files stay from test to test, so
    // tests use names of their own, while the rows of pricesRoundTrip save over the same one.
    QTemporaryDir m_dir;
};

// Pins the saved bytes themselves, which a round trip cannot do: a writer and a reader that share
// a mistake would still agree.
void TestPriceFile::savedFileIsUtf8WithBomSemicolonsAndCrLf()
{
    const QByteArray bytes = PriceFile::encode(listOf({{"TYVEK", 123450}, {"ККУ", 0}}), Formats::ru());
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" + kSavedHeader));
    // One line for the header and one for each catalogue row. The same count for CR LF and for LF
    // alone means that no line ends in a bare LF.
    QCOMPARE(bytes.count("\r\n"), 1 + SpecTable::RowCount);
    QCOMPARE(bytes.count('\n'), 1 + SpecTable::RowCount);
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    // The name's quotes doubled inside a quoted field; an empty price is an empty field.
    QCOMPARE(lines[2], QByteArray("Утепл.(НГ);\"Утеплитель Rockwool \"\"ЛАЙТ БАТТС\"\"\";м3;;м3;1\r"));
    // A comma is quoted too: a spreadsheet's import splits on it by default.
    QCOMPARE(lines[3], QByteArray("TYVEK;Гидроветрозащитная пленка;м2;\"1234,50\";м2;1\r"));
    // A price of nothing is written out as 0,00, so it stays apart from the empty field of a
    // position without a price.
    QCOMPARE(lines[4],
             QByteArray("ККУ;Кронштейн ККУ-Lх80 с шайбой и паронитовой прокладкой;шт;\"0,00\";шт;1\r"));
    QCOMPARE(lines[15], QByteArray("\"ШС 4,2.16 Ц\";\"Саморез 4,2х16 оц. с пресс-шайбой\";шт;;шт;1\r"));

    // With a decimal point the price holds no comma and needs no quotes.
    QVERIFY(PriceFile::encode(listOf({{"TYVEK", 123450}}), Formats::en())
                .contains("пленка;м2;1234.50;м2;1\r\n"));
}

// Reads the file with a parser that shares no code with the program. Strict mode makes it raise an
// error on bad quoting, utf-8-sig drops the byte-order mark, and newline='' leaves the line ends
// to the csv module.
void TestPriceFile::pythonsCsvReaderReadsTheSavedFile()
{
    const QString path = m_dir.filePath(QStringLiteral("prices.csv"));
    QVERIFY(PriceFile::save(path, listOf({{"МП СК-14*226", 41000}, {"ШС 4,2.16 Ц", 117}}),
                            Formats::ru()));

    const HostTool::Output python = HostTool::run(
        systemPython(),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                        "    print(json.dumps(list(csv.reader(f, delimiter=';', strict=True))))\n"),
         path});
    // An exception in the script ends Python with another status, so bad quoting or encoding is
    // caught here before the rows are looked at.
    QCOMPARE(python.status, 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.out).array();
    QCOMPARE(rows.size(), 1 + SpecTable::RowCount);
    QCOMPARE(rows[0].toArray().toVariantList(),
             QVariantList(
                 {"Марка", "Наименование", "Ед. изм.", "Цена, руб.", "Ед. закупки", "Кратность"}));
    // Row 0 of the output is the header, so the catalogue's rows are shifted by one.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const CatalogueRow &entry = Catalogue::rows()[row];
        const QJsonArray fields = rows[row + 1].toArray();
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields[0].toString(), entry.mark.toString());
        QCOMPARE(fields[1].toString(), entry.name.toString());
        QCOMPARE(fields[2].toString(), entry.unit.toString());
    }
    // 41000 kopecks and 117 kopecks; the second row was given no price and comes back as an empty
    // text.
    QCOMPARE(rows[1].toArray()[3].toString(), QStringLiteral("410,00"));
    QCOMPARE(rows[15].toArray()[3].toString(), QStringLiteral("1,17"));
    QCOMPARE(rows[2].toArray()[3].toString(), QString());
}

void TestPriceFile::pricesRoundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<PriceMap>("prices");
    for (const char *locale : {"en_US", "ru_RU"}) {
        QTest::addRow("%s: none", locale) << QString::fromLatin1(locale) << PriceMap();
        // The edges of the range: 1 kopeck, a price of 0 and the largest amount, Money::Max.
        QTest::addRow("%s: some", locale)
            << QString::fromLatin1(locale)
            << PriceMap{{"Утепл.(НГ)", 350000}, {"ШС 4,2.20 Ц", 1}, {"ДС", 0}, {"ОО.Ц", Money::Max}};
        // Prices rise by a kopeck from row to row, 100, 101, 102 and so on, so two positions that
        // changed places would be noticed.
        PriceMap all;
        for (const CatalogueRow &row : Catalogue::rows())
            all.insert(row.mark.toString(), 100 + all.size());
        QTest::addRow("%s: all", locale) << QString::fromLatin1(locale) << all;
    }
}

void TestPriceFile::pricesRoundTrip()
{
    QFETCH(QString, locale);
    QFETCH(PriceMap, prices);
    const NumberFormat format = Formats::named(locale);
    const QString path = m_dir.filePath(QStringLiteral("round.csv"));
    QVERIFY(PriceFile::save(path, listOf(prices), format));
    const Result<PriceFile::Contents> back = PriceFile::open(path, format);
    // failure() is asked for only when the read has failed, as in the other checks of this form.
    QVERIFY2(back, qPrintable(back ? QString() : back.failure().reason));
    QCOMPARE(mapOf(back.value().prices), prices);
    QCOMPARE(back.value().unknownMarks, QStringList());
}

void TestPriceFile::writtenAndReadInTheFormatGiven_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("other"); // of the other decimal point
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<QString>("priceRefused");
    QTest::addColumn<QString>("packRefused");
    QTest::newRow("ru_RU") << "ru_RU"
                           << "en_US" << QByteArray("\"1234,50\"") << QByteArray("\"0,3\"")
                           << QStringLiteral("строка 2: «1234,50» — не цена. Десятичный "
                                             "разделитель — точка: 1234.50")
                           << QStringLiteral("строка 3: «0,3» — не кратность; кратность — число "
                                             "больше нуля, не более шести знаков после «.»");
    QTest::newRow("en_US") << "en_US"
                           << "ru_RU" << QByteArray("1234.50") << QByteArray("0.3")
                           << QStringLiteral("строка 2: «1234.50» — не цена. Десятичный "
                                             "разделитель — запятая: 1234,50")
                           << QStringLiteral("строка 3: «0.3» — не кратность; кратность — число "
                                             "больше нуля, не более шести знаков после «,»");
}

// Prices and «Кратность» in the format handed over, whatever the default
// locale; read in the other point's format a list is refused with the hint,
// never read as other numbers (in en_US "0,3" would be a grouped 3).
void TestPriceFile::writtenAndReadInTheFormatGiven()
{
    QFETCH(QString, locale);
    QFETCH(QString, other);
    QFETCH(QByteArray, price);
    QFETCH(QByteArray, pack);
    QFETCH(QString, priceRefused);
    QFETCH(QString, packRefused);
    const NumberFormat format = Formats::named(locale);
    // The default is the opposite of the format handed over, so a conversion that fell back on the
    // default would show the wrong decimal point.
    QLocale::setDefault(QLocale(other));
    // Starts from the table's own units with a pack of 1 and changes one row: Decimal(3, -1) is 3
    // × 10⁻¹ = 0,3, a pack with a decimal point to write.
    PriceFile::Units units = OrderSettings::inTableUnits().units;
    units[1] = {QStringLiteral("уп"), Decimal(3, -1)};
    const PriceList prices = listOf({{"МП СК-14*226", 123450}, {"ШС 4,2.16 Ц", 117}});
    const QByteArray bytes = PriceFile::encode(prices, units, format);
    const QList<QByteArray> lines = bytes.split('\n');
    // A pack of 1 is written without decimals, so this line differs between the two formats in its
    // price alone.
    QVERIFY2(lines[1].endsWith(";шт;" + price + ";шт;1\r"), lines[1].constData());
    QVERIFY2(lines[2].endsWith(";м3;;уп;" + pack + "\r"), lines[2].constData());

    const Result<PriceFile::Contents> back = readBytes(bytes, format);
    QVERIFY2(back, qPrintable(back ? QString() : back.failure().reason));
    QCOMPARE(back.value().prices, prices);
    // Units come back as optionals, because a list may have been saved without them.
    QCOMPARE(back.value().units[1], std::optional(units[1]));
    QCOMPARE(back.value().units[0], std::optional(units[0]));

    const Result<PriceFile::Contents> misread = readBytes(bytes, Formats::named(other));
    QVERIFY(!misread);
    QCOMPARE(misread.failure().reason, priceRefused);
    const Result<PriceFile::Contents> packOnly = readBytes(
        PriceFile::encode(PriceList(), units, format), Formats::named(other));
    QVERIFY(!packOnly);
    QVERIFY2(packOnly.failure().reason.startsWith(packRefused), qPrintable(packOnly.failure().reason));
}

void TestPriceFile::suppliersFilesAreReadByMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PriceMap>("prices");
    QTest::addColumn<QStringList>("unknown");

    // The mark alone decides: names and units that differ from the catalogue do not matter. ГВЛ is
    // unknown, stands there twice and is reported once, whereas a known mark given twice is
    // refused. 5600,5 becomes 560050 kopecks.
    QTest::newRow("other names, other order, extra marks")
        << kHeader
               + "ДС;Дюбель тарельчатый 10x90;уп;3,20\r\n"
                 "ГВЛ;Гипсоволокно;лист;410\r\n"
                 "TYVEK;Плёнка;рулон;5600,5\r\n"
                 "ГВЛ;Гипсоволокно повторно;лист;410\r\n"
                 "Профиль X;;;7\r\n"
        << PriceMap{{"ДС", 320}, {"TYVEK", 560050}} << QStringList{"ГВЛ", "Профиль X"};
    // With commas between the fields the mark and the price need quotes. The empty price of ККУ
    // gives no entry, not a zero.
    QTest::newRow("Windows-1251, commas, LF, no byte-order mark")
        << cp1251(QStringLiteral("Марка,Наименование,Ед. изм.,\"Цена, руб.\"\n"
                                 "\"ШС 4,2.16 Ц\",Саморез,шт,\"1,17\"\n"
                                 "ККУ,Кронштейн,шт,\n"))
        << PriceMap{{"ШС 4,2.16 Ц", 117}} << QStringList();
    // Columns are found by their names in the header, so a third one may follow the price. Quotes
    // in the middle of an unquoted field are ordinary characters.
    QTest::newRow("UTF-8 without the mark, more columns, the price not last")
        << QByteArray("Марка;Цена, руб.;Поставщик\r\nАКП;12,5;ООО \"Крепёж\"\r\n")
        << PriceMap{{"АКП", 1250}} << QStringList();
    // A line with an empty mark is passed over even when it has a price, as section totals do;
    // blanks around a mark are cut off.
    QTest::newRow("quoted line break, blank lines, a note without a mark, blanks around the mark")
        << kHeader
               + "\r\n;;;\r\n\"К.Ц\";\"Капельник\r\nоцинкованный\";м2;99\r\n"
                 ";Итого по разделу;;99\r\n  Ф.Ц ;;;1\r\n"
        << PriceMap{{"К.Ц", 9900}, {"Ф.Ц", 100}} << QStringList();
    // The unknown mark is reported as its text, with the doubled quotes made single and the
    // separator kept inside.
    QTest::newRow("a quoted name with quotes, a separator and a line break, a quoted mark")
        << kHeader
               + "ДС;\"Дюбель \"\"Тарельчатый\"\"; 10x90\r\n(уп. 100 шт)\";уп;3,20\r\n"
                 "\"Профиль \"\"X\"\";2\";;;7\r\nКПГ;;;1\r\n"
        << PriceMap{{"ДС", 320}, {"КПГ", 100}} << QStringList{"Профиль \"X\";2"};
    // Ends in lone CR must split lines as well, and the last record counts though nothing closes
    // it.
    QTest::newRow("a last line without an end, lone CR line ends")
        << QByteArray("Марка;Цена, руб.\rКПГ;0\rПНС;15") << PriceMap{{"КПГ", 0}, {"ПНС", 1500}}
        << QStringList();
    // A list without positions is valid and simply has no prices.
    QTest::newRow("header only") << kHeader << PriceMap() << QStringList();
    // Two letters and a separator before the blanks, two separators and a digit after them: 3 +
    // (limit − 6) + 3 is the limit exactly. Characters are counted, not the bytes of UTF-8, and
    // the line end is left out.
    QTest::newRow("a line at the limit")
        << kHeader + "ДС;" + QByteArray(InputFile::MaxLineLength - 6, ' ') + ";;1\r\n"
        << PriceMap{{"ДС", 100}} << QStringList();
}

void TestPriceFile::suppliersFilesAreReadByMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PriceMap, prices);
    QFETCH(QStringList, unknown);
    const Result<PriceFile::Contents> read = readBytes(bytes, Formats::ru());
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE(mapOf(read.value().prices), prices);
    QCOMPARE(read.value().unknownMarks, unknown);
}

void TestPriceFile::badFilesAreRefusedWithTheLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // a part of it

    // Refused although both prices are the same; the reason gives the first line and the repeated
    // one.
    QTest::newRow("a mark twice") << kHeader + "ДС;;;1\r\nКПГ;;;2\r\nДС;;;1\r\n"
                                  << QStringLiteral("марка «ДС» повторяется: строки 2 и 4");
    QTest::newRow("a mark twice, once without a price") << kHeader + "ДС;;;\r\nДС;;;1\r\n"
                                                        << QStringLiteral("строки 2 и 3");
    QTest::newRow("three decimals") << kHeader + "ДС;;;1,005\r\n"
                                    << QStringLiteral("строка 2: «1,005» — не цена");
    QTest::newRow("negative price") << kHeader + "КПГ;;;2\r\nДС;;;-1\r\n"
                                    << QStringLiteral("строка 3: «-1» — не цена");
    QTest::newRow("a word for a price") << kHeader + "ДС;;;договорная\r\n"
                                        << QStringLiteral("строка 2: «договорная»");
    QTest::newRow("the line counts the quoted line break")
        << kHeader + "К.Ц;\"две\r\nстроки\";;1\r\nДС;;;x\r\n"
        << QStringLiteral("строка 4:");
    QTest::newRow("the line after a field of quotes, a separator and a line break")
        << kHeader + "ДС;\"a \"\"b\"\"; c\r\nd\";;1\r\nКПГ;;;2\r\nПНС;;;x\r\n"
        << QStringLiteral("строка 5: «x» — не цена");
    QTest::newRow("a mark twice after a field of two line breaks")
        << kHeader + "ДС;\"\r\n\"\"\r\n;\";;1\r\nДС;;;2\r\n"
        << QStringLiteral("марка «ДС» повторяется: строки 2 и 5");
    QTest::newRow("the line after a quoted line break, lone CR line ends")
        << QByteArray("Марка;Наименование;Цена, руб.\rДС;\"a\rb\";1\rКПГ;;x\r")
        << QStringLiteral("строка 4: «x»");
    // The reason points to the line where the quote opens, not to the end of the file, where its
    // absence is noticed.
    QTest::newRow("a quote left open") << kHeader + "ДС;\"Крепитель;;1\r\nКПГ;;;2\r\n"
                                       << QStringLiteral("строка 2: кавычка не закрыта");
    QTest::newRow("no header") << QByteArray("ДС;;;1\r\n")
                               << QStringLiteral("первая строка — не заголовок «Марка;");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("не заголовок");
    // A tab is not among the separators read, so the whole first line looks like one unknown name.
    QTest::newRow("another separator")
        << QByteArray("Марка\tЦена, руб.\r\nДС\t1\r\n") << QStringLiteral("не заголовок");
    QTest::newRow("no price column") << QByteArray("Марка;Наименование\r\nДС;x\r\n")
                                     << QStringLiteral("нет столбца «Цена, руб.»");
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    QTest::newRow("binary noise") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18)
                                  << QStringLiteral("не заголовок");
    // Taking "151" and leaving "21" would price the position at 151,00.
    QTest::newRow("an unquoted decimal comma")
        << QByteArray("Марка,Наименование,Ед. изм.,\"Цена, руб.\"\r\nККУ,Кронштейн,шт,151,21\r\n")
        << QStringLiteral("строка 2: полей больше, чем в заголовке — возможно, десятичная запятая "
                          "без кавычек");
    // The good line before it does not help: one line with a field too many refuses the whole
    // list, so no part of it is taken.
    QTest::newRow("more fields than the header, after good lines")
        << kHeader + "ДС;;;1\r\nКПГ;;;2;3\r\n"
        << QStringLiteral("строка 3: полей больше");
    QTest::newRow("a stray byte in a UTF-8 list")
        << "\xEF\xBB\xBF" + kHeader + "ДС;;;1\r\nК\xFFПГ;;;2\r\n"
        << QStringLiteral("файл не в кодировке UTF-8 (строка 3: байт 0xFF) и не список цен в "
                          "кодировке Windows-1251");
    // 0xC3 opens a sequence of two bytes in UTF-8, and the CR after it cannot be the second one.
    QTest::newRow("a stray byte in a UTF-8 list without the mark")
        << kHeader + "ДС;;;1\xC3\r\n"
        << QStringLiteral("(строка 2: байт 0xC3)");

    const int longest = InputFile::MaxLineLength;
    // One blank more than in the row at the limit above: 3 + (limit − 5) + 3 is the limit plus
    // one.
    QTest::newRow("a line one past the limit")
        << kHeader + "ДС;" + QByteArray(longest - 5, ' ') + ";;1\r\n"
        << QStringLiteral("строка 2 длиннее %1 знаков — это не файл цен").arg(longest);
    // Grows line by line until it is just past the limit. Its lines have far more fields than the
    // header, yet the reason expected is the size.
    QByteArray full = kHeader;
    while (full.size() <= InputFile::MaxFileSize)
        full += QByteArray(1000, ';') + "\r\n";
    QTest::newRow("a file past the size limit")
        << full
        << QStringLiteral("файл больше %1 байт — это не файл цен").arg(InputFile::MaxFileSize);
}

void TestPriceFile::badFilesAreRefusedWithTheLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<PriceFile::Contents> read = readBytes(bytes, Formats::ru());
    QVERIFY(!read);
    // Only a part is compared, so the rest of a sentence may be reworded without touching these
    // rows.
    QVERIFY2(read.failure().reason.contains(reason), qPrintable(read.failure().reason));
}

// Collects paths that cannot be price files and expects a refusal with the path and a reason for
// each one. None may hang the program: /dev/zero has no end, and a plain open of a FIFO waits for
// a writer.
void TestPriceFile::openRefusesWhatIsNoReadableFile()
{
    QStringList paths{m_dir.path(), QStringLiteral("/dev/zero"),
                      m_dir.filePath(QStringLiteral("missing.csv"))};
    // A FIFO where the system keeps them in folders (not Windows).
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.csv"));
    // Failing to make a FIFO is accepted only on a system that does not keep them in folders.
    if (makeFifo(fifo))
        paths.prepend(fifo);
    else
        QVERIFY(!FifosInFolders);
    // A file that cannot be read: only where permissions hold (not for root).
    const QString locked = m_dir.filePath(QStringLiteral("locked.csv"));
    Files::write(locked, kHeader);
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // Tries the file itself in place of asking who runs the tests. Where it opens all the same, as
    // for root, it is left out, since a header alone is a valid list.
    if (!QFile(locked).open(QIODevice::ReadOnly))
        paths << locked;
    for (const QString &path : paths) {
        const Result<PriceFile::Contents> read = PriceFile::open(path, NumberFormat::c());
        QVERIFY2(!read, qPrintable(path));
        QCOMPARE(read.failure().path, path);
        QVERIFY2(!read.failure().reason.isEmpty(), qPrintable(path));
    }

    // A refusal of what is read names the path too.
    const QString bad = m_dir.filePath(QStringLiteral("bad.csv"));
    Files::write(bad, kHeader + "ДС;;;1,005\r\n");
    const Result<PriceFile::Contents> read = PriceFile::open(bad, NumberFormat::c());
    QVERIFY(!read);
    QCOMPARE(read.failure().path, bad);
    QVERIFY(read.failure().reason.contains(QStringLiteral("строка 2")));
}

// The ending is added, not exchanged: p.txt becomes p.txt.csv, so the name that was typed stays
// recognisable.
void TestPriceFile::csvIsAddedUnlessThereInAnyCase()
{
    QCOMPARE(PriceFile::withCsvExtension(QStringLiteral("/tmp/цены")), QStringLiteral("/tmp/цены.csv"));
    QCOMPARE(PriceFile::withCsvExtension(QStringLiteral("/tmp/P.CSV")), QStringLiteral("/tmp/P.CSV"));
    QCOMPARE(PriceFile::withCsvExtension(QStringLiteral("/tmp/p.txt")),
             QStringLiteral("/tmp/p.txt.csv"));
}

// The save is handed over as a function, and the helper gives back the failure it ended in. Even
// an empty price list has a header and the catalogue's rows to write.
void TestPriceFile::failedSaveLeavesTheOldFileAsItWas()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    const std::optional<Failure> failure = failureOnAFullDisk(
        QStringLiteral("kept.csv"), 64,
        [](const QString &path) { return PriceFile::save(path, PriceList(), NumberFormat::c()); });
    QVERIFY(failure);
    QCOMPARE(failure->reason, QStringLiteral("файл слишком велик")); // the system's reason
}

void TestPriceFile::purchaseUnitsReadBackAndAnOldListKeepsItsMeaning()
{
    const NumberFormat ru = Formats::ru();
    OrderSettings order;
    // Row 1 is Утепл.(НГ), bought here in packs of 0,3; the other rows keep the units
    // OrderSettings starts with.
    order.units[1] = {QStringLiteral("уп"), Decimal(3, -1)};
    PriceList prices = listOf({{"КПГ", 51000}, {"Утепл.(НГ)", 99000}});
    QBuffer buffer;
    buffer.setData(PriceFile::encode(prices, order.units, ru));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const Result<PriceFile::Contents> read = PriceFile::read(buffer, ru);
    QVERIFY(read);
    QVERIFY(read.value().hasUnits);
    QCOMPARE(read.value().prices, prices);
    QCOMPARE(read.value().units[1], std::optional(PurchaseUnit{QStringLiteral("уп"), Decimal(3, -1)}));
    // This unit was not set in the test: КПГ, row 4, is bought by the piece with a pack of 3 as
    // OrderSettings starts.
    QCOMPARE(read.value().units[4], std::optional(PurchaseUnit{QStringLiteral("шт"), Decimal(3)}));

    // A list of before: no units, so that its prices stay per the table's unit.
    QBuffer old;
    old.setData("\xEF\xBB\xBF" + kHeader + "КПГ;x;м.п.;170\r\n");
    QVERIFY(old.open(QIODevice::ReadOnly));
    const Result<PriceFile::Contents> before = PriceFile::read(old, ru);
    QVERIFY(before);
    QVERIFY(!before.value().hasUnits);
    // Not a unit with a pack of 1 but no unit at all, so the caller can see that the list says
    // nothing about it.
    QCOMPARE(before.value().units[4], std::nullopt);
    QCOMPARE(before.value().prices.priceOfRow(4), std::optional<Kopecks>(17000));

    // Past the order's rules: none, too many decimals to write back, too large.
    for (const QByteArray &pack : {QByteArray("0"), QByteArray("1E-310"), QByteArray("1.23456789E-30"),
                                   QByteArray("0.0000001"), QByteArray("1000000.5")}) {
        QBuffer bad;
        // The rest of the line is in order, with a known mark, a price and a unit, so the pack is
        // what the refusal has to be about. The reason must quote it as it stands in the file,
        // 1E-310 included.
        bad.setData(kSavedHeader + "КПГ;x;м.п.;170;шт;" + pack + "\r\n");
        QVERIFY(bad.open(QIODevice::ReadOnly));
        const Result<PriceFile::Contents> refused = PriceFile::read(bad, ru);
        QVERIFY2(!refused, pack.constData());
        QVERIFY2(refused.failure().reason.startsWith(
                     QStringLiteral("строка 2: «%1» — не кратность").arg(QString::fromLatin1(pack))),
                 qPrintable(refused.failure().reason));
    }
}

QTEST_GUILESS_MAIN(TestPriceFile)
#include "tst_pricefile.moc"
