// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxftext.h"

#include "common/clocale.h"
#include "common/desktop.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/sheettexts.h"
#include "common/windows1251.h"
#include "report/messages.h"
#include "report/specreport.h"
#include "spec/calculation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

// Checks the DXF drawing made from a specification table: where its texts and lines sit on the
// canvas, which bytes reach the disk, which folder the file goes to and which notice the user
// gets. A test prepares the table, exports it through one helper that fills a shared canvas and a
// list of notices, then compares canvas, file and notices with each other. The helpers above the
// class judge one drawing twice, once from the canvas objects and once from the text read back out
// of the file. Environment variables point at a temporary home folder that is made anew for every
// test, so they must be set before a path is asked for.
Q_DECLARE_METATYPE(InputData)

namespace {

// Both names are part of the expected path: the folder is looked for in the home folder, and the
// notices quote the full path in their text.
const QString kDesktop = QStringLiteral("Рабочий стол");
const QString kFileName = QStringLiteral("Спецификация элементов.dxf");

// The order is shared by index with kCellRooms and with the middles in verifyCellPlacement, and
// loops up to SpecColumnCount read all three. A column added or moved here has to be added or
// moved there as well.
constexpr SpecColumn kColumns[] = {SpecColumn::Mark, SpecColumn::Designation, SpecColumn::Name,
                                   SpecColumn::Unit, SpecColumn::Quantity};

// Keeps the drawing order, so the sheet's own captions can be cut off the front and compared as
// one list.
QStringList captions(const FormDXF &canvas)
{
    QStringList texts;
    for (const TextElement &text : canvas.Text1())
        texts << text.Caption();
    return texts;
}

// Where a text may lie: between the column lines less 50 on each side, or
// from its left edge to 50 short of the next line for a left-aligned one.
struct Room
{
    double left, right;
};

// The rooms of the sheet's nine texts, in the order they are added.
const Room kSheetRooms[] = {
    {50, 18450}, // the title spans the sheet
    {100, 1450}, // "Марка", left-aligned at 100
    {1550, 6950},   {7050, 13950},  {14050, 14950}, {14050, 14950},
    {15050, 16450}, {16550, 18450}, {16550, 18450},
};
// The rooms of the five filled columns.
const Room kCellRooms[] = {{50, 1450}, {1550, 6950}, {7100, 13950}, {14050, 14950}, {15050, 16450}};

// True when the text, squeezed by its factor, lies inside `room`; a text
// is squeezed only when it does not fit as it is.
bool staysInside(double left, double width, double factor, const Room &room)
{
    // For example, a mark 2787.56 wide in a room of 1400 does not fit, so a factor of 1 is
    // refused; with 0.502 it takes about 1399.4 and passes if its left edge is right. The
    // comparison with fitsUnsqueezed works both ways: squeezing a text that fits fails just like
    // leaving a long one alone.
    constexpr double kSlack = 1e-3; // float positions
    const bool fitsUnsqueezed = width <= room.right - room.left + kSlack;
    return left >= room.left - kSlack && left + width * factor <= room.right + kSlack
           && (factor == 1) == fitsUnsqueezed && factor > 0 && factor <= 1;
}

// Checks that each cell text of the table sits in its row and column, inside its room.
void verifyCellPlacement(const FormDXF &canvas, const SpecTable &table)
{
    // Middle of the column for centred texts, the left edge for the name.
    const float middles[] = {750, 4250, 0, 14500, 15750};
    // The sheet's captions come before the cells on the canvas, so the index of a caption is also
    // the index of its room. A failed check returns from this function alone, which is why it is
    // void; the calling test is marked as failed but runs on.
    for (qsizetype i = 0; i < kSheetTexts.size(); ++i) {
        const TextElement &text = canvas.Text1()[i];
        QVERIFY2(staysInside(text.Left, text.Width(), text.WidthFactor, kSheetRooms[i]),
                 qPrintable(text.Caption()));
    }
    // Walks the canvas texts in step with the table, row by row and column by column. It advances
    // just for cells that hold something, so one text too many or too few shifts the pairing and
    // shows up as a wrong caption.
    qsizetype next = kSheetTexts.size();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int c = 0; c < SpecColumnCount; ++c) {
            // Empty means no characters at all. A cell of blanks counts as filled and must have
            // its text on the canvas.
            const QString &cell = table[row].cell(kColumns[c]);
            if (cell.isEmpty())
                continue;
            QVERIFY(next < canvas.Text1().size());
            const TextElement &text = canvas.Text1()[next++];
            QCOMPARE(text.Caption(), cell);
            // Rows are 800 apart from 1660 down, whatever cells were skipped: row 3 lies at 1660 +
            // 2400 = 4060 even if row 2 is empty.
            QCOMPARE(text.Top, 1660.0f + 800.0f * float(row));
            // A centred text is checked by its middle, with the width it has after squeezing.
            // Taking the unsqueezed width would put the middle of a long text too far right.
            if (kColumns[c] == SpecColumn::Name)
                QCOMPARE(text.Left, 7100.0f);
            else
                QCOMPARE(text.Left + text.fittedWidth() / 2, middles[c]);
            QVERIFY2(staysInside(text.Left, text.Width(), text.WidthFactor, kCellRooms[c]),
                     qPrintable(cell));
        }
    }
    // Catches texts left over after the last filled cell, which the loop itself would not notice.
    QCOMPARE(next, canvas.Text1().size());
}

// What the user reads when the drawing cannot be written to `path`.
QString failureText(const QString &path, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for the place of the reason.
    return QStringLiteral("Не удалось сохранить чертёж «%1».\n%2").arg(QDir::toNativeSeparators(path), reason);
}

QString successText(const QString &path)
{
    // The line break here is CR LF, while failureText has a bare LF. The tests compare the whole
    // text, so the difference matters.
    return QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ")
           + QDir::toNativeSeparators(path);
}

// The count feeds the expected length of the file, where a squeezed text takes two extra lines for
// group 41.
int squeezedTexts(const FormDXF &canvas)
{
    return int(std::count_if(canvas.Text1().begin(), canvas.Text1().end(),
                             [](const TextElement &t) { return t.WidthFactor != 1; }));
}

// A TEXT entity as a reader finds it in the file.
struct WrittenText
{
    double left = 0;
    double factor = 1; // group 41, 1 when absent
    // Kept apart from the factor so that a written factor of 1 can be told from a missing one.
    bool hasFactor = false;
    QString caption;
};

QList<WrittenText> writtenTexts(const QByteArray &bytes)
{
    // A DXF file is a run of line pairs, a group code and then its value. The loop steps by two
    // and relies on entitiesStart giving the index of a code line; an odd start would read values
    // as codes.
    const QByteArrayList lines = dxfLines(bytes);
    QList<WrittenText> texts;
    for (qsizetype i = entitiesStart(lines); i + 1 < lines.size(); i += 2) {
        const QByteArray &code = lines[i];
        const QByteArray &value = lines[i + 1];
        // Group 0 opens a new entity. The codes are compared with their padding to three
        // characters, so "0" without the blanks would not match. The first LINE after a text ends
        // the scan, which means texts written after the lines would be missed; LINE entities
        // before the first text are passed over.
        if (code == "  0") {
            if (value == "TEXT")
                texts.append(WrittenText());
            else if (value != "TEXT" && !texts.isEmpty() && value == "LINE")
                break;
            continue;
        }
        // Pairs that come before the first TEXT belong to something else, and last() needs a list
        // that is not empty.
        if (texts.isEmpty())
            continue;
        // Group 10 is the x of the insertion point, taken here as the left edge of the text.
        if (code == " 10")
            texts.last().left = value.toDouble();
        else if (code == " 41") {
            texts.last().factor = value.toDouble();
            texts.last().hasFactor = true;
        } else if (code == "  1")
            texts.last().caption = Windows1251::text(value);
    }
    return texts;
}

// Every text of the written file, measured as the program measures it,
// lies inside its room; only a text that would not fit carries group 41.
void verifyFileTextsInsideTheirRooms(const QByteArray &bytes, const FormDXF &canvas,
                                     const SpecTable &table)
{
    // Works from the file's own captions, positions and factors; the canvas supplies nothing but
    // the expected number of texts. This way a value lost or changed while writing is found even
    // when the canvas is right.
    const QList<WrittenText> texts = writtenTexts(bytes);
    QCOMPARE(texts.size(), canvas.Text1().size());
    // Builds the rooms in the order the texts are drawn: nine for the sheet, then one for every
    // filled cell, row by row. A table with 16 rows of four filled cells gives 9 + 64 = 73 rooms.
    QList<Room> rooms(std::begin(kSheetRooms), std::end(kSheetRooms));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int c = 0; c < SpecColumnCount; ++c) {
            if (!table[row].cell(kColumns[c]).isEmpty())
                rooms << kCellRooms[c];
        }
    }
    // Must hold before the loop below, which uses one index for both lists.
    QCOMPARE(rooms.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const WrittenText &text = texts[i];
        const double width = elementTextWidth(text.caption);
        QVERIFY2(staysInside(text.left, width, text.factor, rooms[i]), qPrintable(text.caption));
        // Group 41 has to be there exactly when the factor differs from 1, so writing a factor of
        // 1 is a failure too.
        QCOMPARE(text.hasFactor, text.factor != 1);
        if (text.hasFactor) {
            // Rounding to thousandths must give the same number back: 0.502 becomes floor(502.5) /
            // 1000 = 0.502, while 0.5022 would come back as 0.502 and fail. The check after it
            // then proves the value is the largest that fits: in a room of 1400 a width of 2787.56
            // takes about 1402.1 at 0.503.
            QCOMPARE(text.factor, std::floor(text.factor * 1000 + 0.5) / 1000); // thousandths
            // Rounded down: a thousandth more would overflow the room.
            QVERIFY2(width * (text.factor + 0.001) > rooms[i].right - rooms[i].left,
                     qPrintable(text.caption));
        }
    }
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each test and each of
// its data rows; a slot ending in _data supplies the rows for the test of the same name. The home,
// the table and the notices start fresh every time, but m_canvas is not reset, so a drawing must
// replace what the canvas held before.
class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    void init();
    void cleanup();

    void reportCarriesTheTableAsItIs_data();
    void reportCarriesTheTableAsItIs();
    void sixInputSheetIsTheFileItWasBefore_data();
    void sixInputSheetIsTheFileItWasBefore();
    void emptyCellsAreSkippedAndBlanksPlaced();
    void longTextsAreSqueezedIntoTheirColumns_data();
    void longTextsAreSqueezedIntoTheirColumns();
    void defaultSheetSqueezesOnlyWhatWouldOverflow();
    void platformDesktopTakesOverWhenTheFolderIsMissing();
    void russianFolderComesBeforeThePlatformDesktop();
    void windowsProfileDesktopIsNotGuessed();
    void secondExportGivesTheSameFile();
    void pathFollowsHomeDriveAndHomePath_data();
    void pathFollowsHomeDriveAndHomePath();
    void missingDesktopGivesStopAndNoFile();
    void targetThatCannotBeReplacedIsKept_data();
    void targetThatCannotBeReplacedIsKept();
    void failedWriteKeepsTheOldReport();

private:
    // Draws m_table into m_canvas, writes the file and adds the resulting notice to m_notices.
    void exportReport();
    QString desktop() const { return m_home->filePath(kDesktop); }
    QString target() const { return QDir(desktop()).filePath(kFileName); }

    // An optional because the folder is made on construction and deleted on destruction, which
    // lets init() and cleanup() replace it between tests.
    std::optional<QTemporaryDir> m_home;
    // Grows by one with every export in a test, so its size also shows that an export gave a
    // single notice.
    QList<Notice> m_notices;
    SpecTable m_table;
    FormDXF m_canvas;
};

void TestReportExport::init()
{
    // Making a new folder first drops one that might still be held.
    m_home.emplace();
    QVERIFY(m_home->isValid());
    // Nothing may reach the real home folder.
    qunsetenv("HOMEDRIVE");
    // With HOMEDRIVE unset, the home is HOMEPATH alone. HOME is set to the same folder for lookups
    // that do not use these two variables.
    qputenv("HOMEPATH", QFile::encodeName(m_home->path()));
    qputenv("HOME", QFile::encodeName(m_home->path()));
    // The platform's desktop folder is looked up under the home folder too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath(QStringLiteral(".config"))));
    qunsetenv("XDG_DESKTOP_DIR");
    // The usual case is a home that has the Russian desktop folder; tests of a missing folder
    // remove it themselves.
    QVERIFY(QDir(m_home->path()).mkdir(kDesktop));
    // setUp() fills in the fixed cells and leaves the quantities empty, so a test that needs them
    // has to calculate first.
    m_table = SpecTable();
    m_table.setUp();
    m_notices.clear();
}

void TestReportExport::cleanup()
{
    // The default locale belongs to the whole process and would otherwise leak from one test into
    // the next.
    QLocale::setDefault(QLocale::c());
    m_home.reset();
}

void TestReportExport::exportReport()
{
    // The outcome of the export is turned into the notice that the user would read, so the tests
    // cover the wording along with the file.
    m_notices << Report::drawingNotice(exportSpecificationReport(m_canvas, m_table));
}

void TestReportExport::reportCarriesTheTableAsItIs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("texts");

    // Before a calculation every quantity is empty: 16 rows of four cells.
    QTest::newRow("before calculation") << QStringLiteral("C") << false << 9 + 16 * 4;
    QTest::newRow("after calculation") << QStringLiteral("C") << true << 9 + 16 * 5;
    QTest::newRow("after calculation, ru_RU") << QStringLiteral("ru_RU") << true << 9 + 16 * 5;
}

void TestReportExport::reportCarriesTheTableAsItIs()
{
    QFETCH(QString, locale);
    QFETCH(bool, calculated);
    QFETCH(int, texts);

    // Set before the calculation and the export so that both run under it; ru_RU writes a decimal
    // comma where C writes a point.
    QLocale::setDefault(QLocale(locale));
    if (calculated)
        QVERIFY(CalculateQuantities(InputData(), m_table, Formats::current()));
    exportReport();

    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Information);
    QCOMPARE(m_notices.first().text, successText(target()));

    QCOMPARE(m_canvas.Line1().size(), 27);
    QCOMPARE(m_canvas.Text1().size(), texts);
    // The captions must open the list in their own order, as the placement checks below pair them
    // with rooms by index.
    QCOMPARE(captions(m_canvas).mid(0, kSheetTexts.size()), kSheetTexts);
    verifyCellPlacement(m_canvas, m_table);
    QCOMPARE(m_canvas.Text1().last().Top, 13660.0f); // the last row, i = 15

    const QByteArray bytes = Files::bytes(target());
    // Eighteen lines a text, two more for a squeezed one's group 41.
    QCOMPARE(dxfLines(bytes).size(), 962 + 18 * texts + 2 * squeezedTexts(m_canvas) + 20 * 27);
    QCOMPARE(bytes, dxfBytes(m_canvas));
    verifyFileTextsInsideTheirRooms(bytes, m_canvas, m_table);
}

void TestReportExport::sixInputSheetIsTheFileItWasBefore_data()
{
    QTest::addColumn<QString>("locale");
    // A column of this type needs the metatype declared at the top of the file.
    QTest::addColumn<InputData>("input");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("sha256");

    // The files the export wrote before the number format was handed to the
    // rules, when the calculation read it from the default locale: the same
    // bytes whatever the C library's locale.
    const InputData fraction{56, 0.1, 2.5, 3, 5.5, 2.5};
    const InputData manyDigits{123456.78, 0.137, 7, 2.71, 987.65, 2.95};
    // Rows with the same input have equal sizes in both locales but different hashes, so the size
    // alone cannot tell the two number formats apart. Any change to the drawing or the writer
    // alters these values.
    QTest::newRow("defaults, en_US")
        << QStringLiteral("en_US") << InputData() << qsizetype(19511)
        << QByteArray("9486a8a3be4a4e792eb0e974045152ab9d262d9d8d976c4a08c50f5f04cad2e4");
    QTest::newRow("fractions, en_US")
        << QStringLiteral("en_US") << fraction << qsizetype(19512)
        << QByteArray("04a179c70bbd784ffa7e612a56c9606d881dd5c4dcc047a0f55948a6720e72d6");
    QTest::newRow("many digits, en_US")
        << QStringLiteral("en_US") << manyDigits << qsizetype(19713)
        << QByteArray("7ae2191c39ba0200522831a7c3b83e0c5f0e6b4502a3f18d72e5d5272b201ab4");
    QTest::newRow("defaults, ru_RU")
        << QStringLiteral("ru_RU") << InputData() << qsizetype(19511)
        << QByteArray("e8ca8ebc4ed159aa86d73aff3ecb38e0e4169df0ad62f57c9fbc10a9d8cc8208");
    QTest::newRow("fractions, ru_RU")
        << QStringLiteral("ru_RU") << fraction << qsizetype(19512)
        << QByteArray("2b2f2b7e022f8850c15377e3f3823ac7bd36e29fd0e56ac0f2f9ec52dc58aad6");
    QTest::newRow("many digits, ru_RU")
        << QStringLiteral("ru_RU") << manyDigits << qsizetype(19713)
        << QByteArray("41650c5e74f50b3adb06066c7bfed1ec823dc22462a6d0c8fd653c45b3eb908d");
}

void TestReportExport::sixInputSheetIsTheFileItWasBefore()
{
    QFETCH(QString, locale);
    QFETCH(InputData, input);
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, sha256);

    // The other locale the default one: only the format handed over counts.
    QLocale::setDefault(QLocale(locale == QLatin1String("ru_RU") ? QStringLiteral("en_US")
                                                                 : QStringLiteral("ru_RU")));
    QVERIFY(CalculateQuantities(input, m_table, Formats::named(locale)));
    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().text, successText(target()));
    const QByteArray bytes = Files::bytes(target());
    // Compared before the hash because a wrong size says more about what went wrong than two
    // unlike hashes.
    QCOMPARE(bytes.size(), size);
    // toHex() gives lowercase digits, so the expected hashes have to be lowercase too.
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

void TestReportExport::emptyCellsAreSkippedAndBlanksPlaced()
{
    // Row 3 loses every cell, and the rows after it must still keep their own heights.
    for (SpecColumn column : kColumns)
        m_table[3].cell(column).clear();
    // Blanks are not an empty cell: this mark must still be drawn and counted.
    m_table[5].Mark = QStringLiteral("   ");
    m_table[7].Name.clear();

    drawSpecificationReport(m_canvas, m_table);
    // The quantities were not calculated, so a row has four filled cells. Row 3 drops out and row
    // 7 lacks its name: 9 + 60 - 1 = 68 texts.
    QCOMPARE(m_canvas.Text1().size(), 9 + 15 * 4 - 1);
    QCOMPARE(m_canvas.Line1().size(), 27);
    verifyCellPlacement(m_canvas, m_table);
}

void TestReportExport::longTextsAreSqueezedIntoTheirColumns_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("name");

    const QString longName = QStringLiteral(
        "Панель металлосайдинга \"ВЕЛСТОН\" с полимерным покрытием, t=0.8 мм, длиной 6 м");
    QTest::newRow("exponent quantities")
        << QStringLiteral("C") << QStringLiteral("1.23456789012346E+15") << longName;
    // The quantity is put into the table as ready text, so the decimal comma is spelled out here
    // and not made by the locale.
    QTest::newRow("exponent quantities, ru_RU")
        << QStringLiteral("ru_RU") << QStringLiteral("1,23456789012346E+15") << longName;
    QTest::newRow("long digits") << QStringLiteral("C") << QStringLiteral("999999999999999")
                                 << QStringLiteral("ш").repeated(80);
}

void TestReportExport::longTextsAreSqueezedIntoTheirColumns()
{
    QFETCH(QString, locale);
    QFETCH(QString, quantity);
    QFETCH(QString, name);

    QLocale::setDefault(QLocale(locale));
    // Fills three narrow columns in every row with text wider than their rooms, which gives 16 * 3
    // = 48 squeezed texts.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        m_table[row].Quantity = quantity;
        m_table[row].Mark = quantity;
        m_table[row].Unit = QStringLiteral("м2/шт/кг");
    }
    // The long text goes into the first and the last row, in two different columns, and adds two
    // to the 48. The check below asks for at least 50 because the table's other texts may need
    // squeezing as well.
    m_table[0].Name = name;
    m_table[15].Designation = name;
    exportReport();

    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().text, successText(target()));
    verifyCellPlacement(m_canvas, m_table);
    // Every quantity, mark and unit is squeezed, and the long name and designation.
    QVERIFY(squeezedTexts(m_canvas) >= 16 * 3 + 2);
    const QByteArray bytes = Files::bytes(target());
    QCOMPARE(dxfLines(bytes).size(),
             962 + 18 * int(m_canvas.Text1().size()) + 2 * squeezedTexts(m_canvas) + 20 * 27);
    verifyFileTextsInsideTheirRooms(bytes, m_canvas, m_table);
}

void TestReportExport::defaultSheetSqueezesOnlyWhatWouldOverflow()
{
    QVERIFY(CalculateQuantities(InputData(), m_table, Formats::current()));
    drawSpecificationReport(m_canvas, m_table);
    // The bytes are made in memory; this test writes no file.
    const QByteArray bytes = dxfBytes(m_canvas);
    verifyFileTextsInsideTheirRooms(bytes, m_canvas, m_table);

    // The mark "МП СК-14*226" ran out of the frame to the left: squeezed to
    // 1400 / 2787.56 = 0.5022…, written cut down to thousandths.
    const QList<WrittenText> texts = writtenTexts(bytes);
    const auto mark = std::find_if(texts.begin(), texts.end(), [](const WrittenText &t) {
        return t.caption == QStringLiteral("МП СК-14*226");
    });
    // Guards the dereference below, as find_if gives end() when no text has this caption.
    QVERIFY(mark != texts.end());
    QCOMPARE(mark->factor, 0.502);
    // Looks for the factor as a whole line, which pins its spelling in the file: no trailing zeros
    // and a decimal point.
    QVERIFY(dxfLines(bytes).contains("0.502"));
    // The header captions and the title fit as they are.
    for (qsizetype i = 0; i < kSheetTexts.size(); ++i)
        QVERIFY2(!texts[i].hasFactor, qPrintable(texts[i].caption));
    QVERIFY(squeezedTexts(m_canvas) >= 15);
}

void TestReportExport::platformDesktopTakesOverWhenTheFolderIsMissing()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' desktop is the one the system names, outside the home the test makes: "
          "windowsProfileDesktopIsNotGuessed shows it taking over");
#endif
    // With this folder in place the platform's desktop would not be considered.
    QVERIFY(QDir(desktop()).removeRecursively());
    const QString platformDesktop = m_home->filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(platformDesktop));
    const QString written = QDir::toNativeSeparators(QDir(platformDesktop).filePath(kFileName));

    // The path is asked for before the export, so a wrong choice of folder is told apart from a
    // failed write.
    QCOMPARE(reportPath(), written);
    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Information);
    QCOMPARE(m_notices.first().text, successText(written));
    QCOMPARE(Files::bytes(written), dxfBytes(m_canvas));
    QVERIFY(!QFileInfo::exists(desktop())); // nothing is created in its place
}

void TestReportExport::russianFolderComesBeforeThePlatformDesktop()
{
    // Both folders exist now, which makes the order of preference visible.
    QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("Desktop"))));
    QCOMPARE(reportPath(), QDir::toNativeSeparators(target()));
    exportReport();
    QCOMPARE(m_notices.first().text, successText(target()));
    QVERIFY(QFileInfo::exists(target()));
    // The report goes to one place; no copy may land in the other folder.
    QVERIFY(QDir(m_home->filePath(QStringLiteral("Desktop"))).isEmpty());
}

void TestReportExport::windowsProfileDesktopIsNotGuessed()
{
#ifndef Q_OS_WIN
    QSKIP("The profile's \"Desktop\" is Windows' own; elsewhere the desktop folder is the "
          "platform's, as platformDesktopTakesOverWhenTheFolderIsMissing shows");
#endif
    QVERIFY(QDir(desktop()).removeRecursively());
    // The shell's desktop folder of the account running the test, outside the
    // home the test made: where the report goes once the home has no
    // «Рабочий стол», even with a "Desktop" of its own, which may be one the
    // user's desktop was moved away from.
    const QString shellDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QVERIFY(QFileInfo(shellDesktop).isDir());
    // If the shell's desktop lay inside the test's home, the check at the end could not tell it
    // from the "Desktop" made below.
    QVERIFY2(!QDir::cleanPath(shellDesktop).startsWith(QDir::cleanPath(m_home->path())),
             qPrintable(shellDesktop));
    QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("Desktop"))));
    // Checks the path alone and exports nothing, since the file would land on the real desktop of
    // the account.
    QCOMPARE(reportPath(), QDir::toNativeSeparators(QDir(shellDesktop).filePath(kFileName)));
}

void TestReportExport::secondExportGivesTheSameFile()
{
    QVERIFY(CalculateQuantities(InputData(), m_table, Formats::current()));
    exportReport();
    const QByteArray first = Files::bytes(target());
    QVERIFY(!first.isEmpty());
    exportReport();
    QCOMPARE(Files::bytes(target()), first);
    // 9 sheet texts and 16 * 5 cells. A canvas that kept the first drawing would hold twice as
    // many.
    QCOMPARE(m_canvas.Text1().size(), 89); // nothing carried over from the first run
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices.last().icon, Notice::Icon::Information);
}

void TestReportExport::pathFollowsHomeDriveAndHomePath_data()
{
    // An optional tells a variable that is unset from one that is set to nothing; the last two
    // rows differ in just that.
    QTest::addColumn<std::optional<QString>>("drive");
    QTest::addColumn<std::optional<QString>>("path");
    QTest::addColumn<QString>("home"); // the expected folder before "Рабочий стол"

    using Text = std::optional<QString>;
    QTest::newRow("both") << Text(QStringLiteral("C:")) << Text(QStringLiteral("\\Users\\user"))
                          << QStringLiteral("C:\\Users\\user");
    QTest::newRow("path only") << Text() << Text(QStringLiteral("/tmp/x")) << QStringLiteral("/tmp/x");
    QTest::newRow("drive only") << Text(QStringLiteral("/mnt")) << Text() << QStringLiteral("/mnt");
    // Set but empty counts as given, so the expected path starts at the root: "/Рабочий стол/…".
    QTest::newRow("both set, empty") << Text(QString()) << Text(QString()) << QString();
    // A placeholder, because the rows are built before init() makes the folder; the test puts in
    // the real path.
    QTest::newRow("neither") << Text() << Text() << QStringLiteral("<HOME>");
}

void TestReportExport::pathFollowsHomeDriveAndHomePath()
{
    QFETCH(std::optional<QString>, drive);
    QFETCH(std::optional<QString>, path);
    QFETCH(QString, home);
#ifdef Q_OS_WIN
    if (drive && drive->isEmpty())
        QSKIP("Windows holds no empty environment variable: setting one to nothing removes it");
#endif

    // No value removes the variable, while an empty string sets it to nothing.
    const auto set = [](const char *name, const std::optional<QString> &value) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    };
    set("HOMEDRIVE", drive);
    set("HOMEPATH", path);
    if (home == QLatin1String("<HOME>")) {
#ifdef Q_OS_WIN
        home = QDir::homePath(); // the account's profile: Windows reads no HOME
#else
        home = m_home->path();
#endif
    }
    const QString expected = QDir::toNativeSeparators(
        home + QStringLiteral("/Рабочий стол/Спецификация элементов.dxf"));
#ifdef Q_OS_WIN
    // The account's desktop folder takes over from the missing folder there:
    // the joined folder is checked before that.
    QCOMPARE(QDir::toNativeSeparators(reportDesktopFolder() + QLatin1Char('/') + kFileName), expected);
#else
    // None of these rows has a desktop folder of the platform to fall back on, so the joined path
    // stays even where its folder does not exist.
    QCOMPARE(reportPath(), expected);
#endif
}

void TestReportExport::missingDesktopGivesStopAndNoFile()
{
    SKIP_UNLESS_DESKTOP_CAN_BE_MISSING();
    QVERIFY(QDir(desktop()).removeRecursively());
    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Stop);
    QCOMPARE(m_notices.first().caption, QStringLiteral("Облинор"));
    // With no folder to fall back on, the notice still names the path under the Russian folder.
    QCOMPARE(m_notices.first().text,
             failureText(target(), QStringLiteral("Нет такого файла или папки")));
    QVERIFY(!QFileInfo::exists(desktop())); // the folder is not created either
    QVERIFY(QDir(m_home->path()).isEmpty());
}

void TestReportExport::targetThatCannotBeReplacedIsKept_data()
{
    QTest::addColumn<bool>("desktopIsAFile");
    QTest::addColumn<QString>("error");
    // Permission bits do not stop root; these fail for anyone.
    QTest::newRow("desktop is a file")
        << true
        << failureText(
               QDir::toNativeSeparators(
                   QDir(QStringLiteral("<HOME>")).filePath(kDesktop + QLatin1Char('/') + kFileName)),
               QStringLiteral("Часть пути не является папкой"));
    // An empty error means that the wording is left open: the test then asks just for some text
    // under the Stop icon.
    QTest::newRow("report name is a folder") << false << QString();
}

void TestReportExport::targetThatCannotBeReplacedIsKept()
{
    QFETCH(bool, desktopIsAFile);
    QFETCH(QString, error);
    // This row takes the desktop folder away, so it has the same precondition as the test of a
    // missing desktop. The other row keeps the folder and can run anywhere.
    if (desktopIsAFile)
        SKIP_UNLESS_DESKTOP_CAN_BE_MISSING();

    QString kept;
    if (desktopIsAFile) {
        QVERIFY(QDir(desktop()).removeRecursively());
        // The file object lives in this block, so its content is flushed and the file closed
        // before the export runs.
        QFile file(desktop());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        kept = desktop();
    } else {
        // A folder that is not empty stands where the report should go; the marker inside shows
        // whether it was removed or replaced.
        QVERIFY(QDir(desktop()).mkdir(kFileName));
        QFile marker(QDir(target()).filePath(QStringLiteral("old.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("not a folder");
        kept = marker.fileName();
    }

    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Stop);
    QVERIFY(!m_notices.first().text.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(m_notices.first().text, error.replace(QStringLiteral("<HOME>"), m_home->path()));
    // Both rows store the same content, so one check proves that what stood in the way was left as
    // it was.
    QCOMPARE(Files::bytes(kept), QByteArray("not a folder"));
}

void TestReportExport::failedWriteKeepsTheOldReport()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    // Written without quantities, so the old report has 73 texts.
    exportReport();
    const QByteArray old = Files::bytes(target());
    QVERIFY(!old.isEmpty());

    // Now the new report would have 89 texts. Without this step it would equal the old one, and
    // the comparison at the end could not tell a kept file from a rewritten one.
    QVERIFY(CalculateQuantities(InputData(), m_table, Formats::current()));
    {
        // Half the old size is too little for the new, longer report, so the write breaks off
        // partway. The block keeps the limit to this one export.
        const FileSizeLimit diskFull(old.size() / 2);
        exportReport();
    }
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices.last().icon, Notice::Icon::Stop);
    QCOMPARE(m_notices.last().text, failureText(target(), QStringLiteral("Файл слишком велик")));
    QCOMPARE(Files::bytes(target()), old);
    // The report must be the sole entry, so a half-written temporary file left beside it fails the
    // test.
    QCOMPARE(QDir(desktop()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{kFileName});
}

// The .moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
