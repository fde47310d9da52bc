// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/sheettexts.h"
#include "common/systemreason.h"
#include "drawing/bundledfonts.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/clock.h"
#include "spec/numbers.h"
#include "spec/version.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

// Draws specification sheets on a canvas, has the report code save or print them as PDF, and
// checks the outcome from outside: words and their places, page, font, dates. The usual path runs
// from a table, calculated or filled with short texts, through drawSpecificationReport to a
// canvas, which goes with a set of ReportInputs into a file in a temporary folder. Qt Test calls
// init before and cleanup after each data row, so the fixed clock and the folder are fresh for
// each. The failure tests use unwritable paths, narrow devices and NaN coordinates, and expect a
// reason instead of a document.
Q_DECLARE_METATYPE(InputData)
Q_DECLARE_METATYPE(ReportInputs)

// The saved PDF is read back with Poppler's tools, as a reader of the file
// would read it, never through the code that wrote it.

namespace {

// The one day behind three things: the clock that init fixes, the date in the report inputs, and
// the text of kDateLine. Change the date and the line together.
const QDate kDate(2026, 12, 22);
const QString kDateLine = QStringLiteral("Дата: 22.12.2026");

// In the order the columns stand on the sheet, left to right; rowCells hands the cells over in
// this order, and the row patterns depend on it.
constexpr SpecColumn kColumns[] = {SpecColumn::Mark, SpecColumn::Designation, SpecColumn::Name,
                                   SpecColumn::Unit, SpecColumn::Quantity};

// The page's area inside the 15 mm margins, in points. The PDF writer puts
// the margins on whole points or so; positions on the page are checked to
// within that, distances between texts closely.
constexpr double kMarginPt = 15 / 25.4 * 72;
// In points, so about 0.2 mm. The margin itself is 15 / 25.4 * 72 = 42.52 points and the area 180
// / 25.4 * 72 = 510.24 points wide.
constexpr double kPageSlack = 0.6;
constexpr double kAreaWidthPt = (210 - 30) / 25.4 * 72;

QString run(const QString &program, const QStringList &arguments)
{
    return Poppler::run(program, arguments);
}

QString layoutText(const QString &pdf) { return Poppler::layoutText(pdf); }

QString drawingOrderText(const QString &pdf) { return Poppler::drawingOrderText(pdf); }

// Applied to both the PDF's text and the text looked for, so that a blank the reader put in or
// left out cannot decide a comparison.
QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A pattern for the texts on one line of the layout, in this order, apart.
QRegularExpression lineOf(const QStringList &texts)
{
    // Simplifying first leaves single blanks inside a text; escaping puts a backslash before each,
    // and that pair is then replaced by a run of one or more blanks. "Обозн 1" is so found however
    // wide the reader spaces it. The anchors on both ends make the texts account for the whole
    // line: a stray word between or after them is a mismatch.
    QStringList parts;
    for (const QString &text : texts)
        parts << QRegularExpression::escape(text.simplified())
                     .replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    return QRegularExpression(QStringLiteral("^\\s*") + parts.join(QStringLiteral("\\s+"))
                                  + QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption);
}

QStringList rowCells(const SpecTable &table, int row)
{
    // Empty cells are left out because they leave no word in the PDF. Kept, they would add a
    // second obligatory blank run to the pattern of lineOf for a text that isn't there.
    QStringList cells;
    for (SpecColumn column : kColumns) {
        if (!table[row].cell(column).isEmpty())
            cells << table[row].cell(column);
    }
    return cells;
}

SpecTable calculatedTable(const InputData &input, const NumberFormat &format = NumberFormat::c())
{
    // The fixed texts go in before the quantities are calculated. The outcome of the calculation
    // isn't looked at here; textHoldsTheSheetAndTheInputsInOrder does the same steps and verifies
    // it.
    SpecTable table;
    table.setUp();
    CalculateQuantities(input, table, format);
    return table;
}

// Every cell a short text that fits its column with room to spare.
SpecTable shortTable(const NumberFormat &format = NumberFormat::c())
{
    // No setUp here: the five cells the tests read are filled by hand. The row number is in four
    // of them, so a row that changed places is noticed: row 1 reads М1, Обозн 1, Строка номер 1,
    // шт and 1.5.
    SpecTable table;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        table[row].Mark = QStringLiteral("М%1").arg(row);
        table[row].Designation = QStringLiteral("Обозн %1").arg(row);
        table[row].Name = QStringLiteral("Строка номер %1").arg(row);
        table[row].Unit = QStringLiteral("шт");
        table[row].Quantity = NumberToText(row * 1.5, format);
    }
    return table;
}

// Squeezes each cell text that runs over its column, about the point the
// report anchors it at, as the report's width fitting does. Texts that fit
// already, or were fitted by the report, stay as they are.
void squeezeOverflowing(FormDXF &canvas)
{
    // Edges of a table column in drawing units, the same units as a text's Left and Width.
    struct Column
    {
        double left, right;
    };
    constexpr double kPad = 60;
    QList<TextElement> texts = canvas.Text1();
    // The sheet's fixed texts come first in the canvas, so counting from their number on leaves
    // just the cell texts.
    for (qsizetype i = kSheetTexts.size(); i < texts.size(); ++i) {
        TextElement &text = texts[i];
        // Width() is the width before squeezing; with the factor it is what the text takes up now.
        const double width = double(text.Width()) * double(text.WidthFactor);
        // Name cells are recognised by their left edge, 100 right of the column's edge at 7000.
        // The exact comparison works because 7100 is a whole number that a float holds exactly.
        const bool name = text.Left == 7100.0f;
        const double middle = double(text.Left) + width / 2;
        // The Name column is the starting value. Any other text is centred in its column, so its
        // middle tells which one it is: 750, 4250, 14500 or 15750, give or take less than 1.
        Column column{7000, 14000};
        if (!name) {
            for (Column c :
                 {Column{0, 1500}, Column{1500, 7000}, Column{14000, 15000}, Column{15000, 16500}}) {
                if (std::abs(middle - (c.left + c.right) / 2) < 1)
                    column = c;
            }
        }
        // A centred text keeps 60 free on both sides: 1500 - 120 = 1380 in the first column. A
        // name starts 100 in instead of 60, which costs 40 more: 7000 - 120 - 40 = 6840, so it
        // ends at 7100 + 6840 = 13940, again 60 before the edge.
        const double room = column.right - column.left - 2 * kPad - (name ? 100 - kPad : 0);
        if (width <= room)
            continue;
        // Measured against the unsqueezed width, so it replaces the old factor and doesn't
        // multiply it. A text 2760 wide with room for 1380 gets 0.5; if centred about 750, its
        // left edge moves to 750 - 690 = 60. A name keeps its left edge.
        text.WidthFactor = float(room / double(text.Width()));
        if (!name)
            text.Left = float(middle - room / 2);
    }
    // The canvas is rebuilt from copies, so the lines have to be taken out before the reset
    // empties it; the texts were copied at the top.
    const QList<LineElement> lines = canvas.Line1();
    canvas.ResetOLL();
    for (const LineElement &line : lines)
        canvas.AddLine(line.X1, line.Y1, line.X2, line.Y2, line.BorderColor);
    for (const TextElement &text : texts) {
        // AddText takes no width factor, so it is set on the text just added, before the next one
        // becomes the last.
        canvas.AddText(text.Left, text.Top, text.Caption());
        canvas.lastText().WidthFactor = text.WidthFactor;
    }
}

ReportInputs calculated(const InputData &values, const NumberFormat &format = NumberFormat::c())
{
    // The format has to be the one the table was made with, or the input block would spell its
    // numbers another way than the cells do.
    ReportInputs inputs{ReportInputs::State::Calculated, values, kDate};
    inputs.format = format;
    return inputs;
}

// A word of `pdftotext -bbox`: its box in points, Y down from the page's top.
struct Word
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

QList<Word> words(const QString &pdf)
{
    QList<Word> found;
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // atEnd is also true after a parse error, so broken output ends the loop with the words read
    // so far; a test then finds its word missing.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        // The attributes are taken before the text, because readElementText moves the reader on to
        // the closing tag.
        const QXmlStreamAttributes a = xml.attributes();
        const auto at = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        Word w{QString(), at("xMin"), at("yMin"), at("xMax"), at("yMax")};
        w.text = xml.readElementText();
        found << w;
    }
    return found;
}

// The first word that matches exactly, or nothing. The tool splits texts at blanks, so only a
// single word can be found, which is why the position tests look for texts such as "Марка".
std::optional<Word> word(const QList<Word> &all, const QString &text)
{
    for (const Word &w : all) {
        if (w.text == text)
            return w;
    }
    return std::nullopt;
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two by name and runs them around each test function, once for each of
    // its data rows. A function ending in _data supplies the rows for the one it is named after.
    void init();
    void cleanup();

    void textHoldsTheSheetAndTheInputsInOrder_data();
    void textHoldsTheSheetAndTheInputsInOrder();
    void layoutKeepsEveryRowOnItsLine_data();
    void layoutKeepsEveryRowOnItsLine();
    void pageIsOneA4PageWithTheFontEmbedded();
    void inputBlockTellsWhatTheTableWasCalculatedFrom_data();
    void inputBlockTellsWhatTheTableWasCalculatedFrom();
    void sheetFillsThePageWidthWithinTheMargins();
    void glyphsSitOnTheBaselineOfTheDxf();
    void widthFactorSqueezesFromTheLeftEdge();
    void printerGivesTheSameTextAsTheSavedPdf_data();
    void printerGivesTheSameTextAsTheSavedPdf();
    void deviceThatTakesNothingIsAFailure();
    void failedSaveKeepsTheOldFileAndNamesThePath_data();
    void failedSaveKeepsTheOldFileAndNamesThePath();
    void saveReplacesAnOldFile();
    void creationDateIsTheReportClocks_data();
    void creationDateIsTheReportClocks();
    void canvasWithoutAPlaceWritesNothing_data();
    void canvasWithoutAPlaceWritesNothing();
    void pdfPathSitsBesideTheDxfReport();
    void bundledFontsComeFromAnyFolderName();
    void aDeviceThatStopsPartWayIsAFailure_data();
    void aDeviceThatStopsPartWayIsAFailure();

private:
    // Writes to a file of that name in m_dir.
    QString save(const FormDXF &canvas, const ReportInputs &inputs,
                 const QString &name = QStringLiteral("r.pdf"));

    // Optional so that init can put a new folder in its place for each row and cleanup can drop
    // it, which deletes the folder with its contents. It is empty outside a running test.
    std::optional<QTemporaryDir> m_dir;
};

void TestPdfReport::init()
{
    // A folder of its own for each row: failedSaveKeepsTheOldFileAndNamesThePath counts the
    // entries in it, so leftovers of an earlier row would be taken for a stray temporary file.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    // Two documents made a second apart are the same document.
    Clock::setFixed(QDateTime(kDate, QTime(20, 58, 7)));
}

void TestPdfReport::cleanup()
{
    // pdfPathSitsBesideTheDxfReport and creationDateIsTheReportClocks set these. They are cleared
    // here and not at the end of those tests, because a failed QVERIFY returns from a test at
    // once, while cleanup still runs.
    qunsetenv("HOMEPATH");
    qunsetenv("SOURCE_DATE_EPOCH");
    Clock::setFixed(std::nullopt);
    m_dir.reset();
}

QString TestPdfReport::save(const FormDXF &canvas, const ReportInputs &inputs, const QString &name)
{
    // Gives the path back, or an empty string when the save failed, with the failure's path and
    // reason in the log. Callers check for the empty string before they hand the path to a tool.
    const QString path = m_dir->filePath(name);
    const Result<Saved> saved = writeSpecificationPdfFile(canvas, inputs, path);
    if (!saved)
        qWarning().noquote() << saved.failure().path << saved.failure().reason;
    return saved ? path : QString();
}

void TestPdfReport::textHoldsTheSheetAndTheInputsInOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<InputData>("input");
    // The same numbers go through two locales below, so a decimal sign that didn't come from the
    // chosen format would show up in one of the rows.
    const InputData fraction{56, 0.1, 2.5, 3, 5.5, 2.5};
    QTest::newRow("before calculation") << QStringLiteral("C") << false << InputData();
    QTest::newRow("defaults") << QStringLiteral("C") << true << InputData();
    QTest::newRow("fractions, ru_RU") << QStringLiteral("ru_RU") << true << fraction;
    QTest::newRow("fractions, full stop") << QStringLiteral("en_US") << true << fraction;
}

void TestPdfReport::textHoldsTheSheetAndTheInputsInOrder()
{
    QFETCH(QString, locale);
    QFETCH(bool, calculate);
    QFETCH(InputData, input);
    const NumberFormat format = Formats::named(locale);

    SpecTable table;
    table.setUp();
    // The calculation has to succeed, or the table would be compared in a state its row doesn't
    // name.
    if (calculate)
        QVERIFY(CalculateQuantities(input, table, format));
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    ReportInputs inputs{calculate ? ReportInputs::State::Calculated : ReportInputs::State::NotCalculated,
                        input, kDate};
    inputs.format = format;
    const QString pdf = save(canvas, inputs);
    QVERIFY(!pdf.isEmpty());

    // Overlapping texts would interleave in a layout; the drawing order keeps
    // every text whole, and the blanks between texts are the reader's guess.
    QStringList expected = kSheetTexts;
    // Empty cells are skipped here too, so before calculation just the cells that setUp filled are
    // looked for.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        expected << rowCells(table, row);
    expected << QStringLiteral("Исходные данные");
    if (calculate) {
        // Caption and value alternate, field by field, as the input block draws them.
        for (int i = 0; i < InputData::FieldCount; ++i)
            expected << Catalogue::inputCaption(i) << NumberToText(input.field(i), format);
    } else {
        expected << QStringLiteral("Расчёт не выполнен");
    }
    expected << kDateLine;

    const QString text = withoutBlanks(drawingOrderText(pdf));
    // Moves past each piece once it is found, so the next has to come later in the text. Two rows
    // with the unit "шт" thus need two occurrences; without this the first would serve for both.
    qsizetype from = 0;
    for (const QString &piece : expected) {
        const qsizetype at = text.indexOf(withoutBlanks(piece), from);
        QVERIFY2(at >= 0,
                 qPrintable(
                     QStringLiteral("«%1» after position %2 of %3").arg(piece).arg(from).arg(text)));
        from = at + withoutBlanks(piece).size();
    }
    // The date line has to be the last text drawn. The search above steps over foreign text
    // between pieces, and this comparison covers what follows the last one.
    QCOMPARE(text.mid(from), QString());
}

void TestPdfReport::layoutKeepsEveryRowOnItsLine_data()
{
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<QString>("locale");
    QTest::newRow("short cells") << false << QStringLiteral("C");
    QTest::newRow("short cells, ru_RU") << false << QStringLiteral("ru_RU");
    QTest::newRow("calculated, long names squeezed") << true << QStringLiteral("C");
    QTest::newRow("calculated, long names squeezed, ru_RU") << true << QStringLiteral("ru_RU");
}

void TestPdfReport::layoutKeepsEveryRowOnItsLine()
{
    QFETCH(bool, calculate);
    QFETCH(QString, locale);
    const NumberFormat format = Formats::named(locale);
    // The short table needs no squeezing; the calculated one has names wider than their column,
    // which would run into the next cell and spoil the line for the reader.
    const SpecTable table = calculate ? calculatedTable(InputData(), format) : shortTable(format);

    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    // Counted before and compared after, because squeezeOverflowing empties the canvas and adds
    // the lines again.
    const qsizetype lines = canvas.Line1().size();
    squeezeOverflowing(canvas);
    QCOMPARE(canvas.Line1().size(), lines);
    // Not the values the table was calculated from: this test is about places, and the block
    // prints what it is handed. Several have a fraction, so the locale's decimal sign appears in
    // the block as well.
    const InputData input{12.5, 0.15, 3, 2.75, 8, 3};
    const QString pdf = save(canvas, calculated(input, format));
    QVERIFY(!pdf.isEmpty());
    const QString text = layoutText(pdf);

    // The title, then the header band: texts at three heights, on two lines.
    qsizetype from = 0;
    // The indices follow the drawing order, the lists follow the height on the page: text 7 is
    // drawn late but stands on the upper line with 1 to 4, while 5 and 6 belong on the lower line
    // with 8.
    for (const QStringList &line :
         {QStringList{kSheetTexts[0]},
          QStringList{kSheetTexts[1], kSheetTexts[2], kSheetTexts[3], kSheetTexts[4], kSheetTexts[7]},
          QStringList{kSheetTexts[5], kSheetTexts[6], kSheetTexts[8]}}) {
        // The search begins at from, but the text isn't cut there, so the pattern's start anchor
        // still demands the real start of a line.
        const QRegularExpressionMatch m = lineOf(line).match(text, from);
        QVERIFY2(m.hasMatch(), qPrintable(line.join(u' ') + QStringLiteral("\n") + text));
        from = m.capturedEnd();
    }
    // Each search begins where the row before ended, so the rows have to come in table order,
    // below the header.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const QRegularExpressionMatch m = lineOf(rowCells(table, row)).match(text, from);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("row %1\n%2").arg(row).arg(text)));
        from = m.capturedEnd();
    }
    for (const QStringList &line : {QStringList{QStringLiteral("Исходные данные")}}) {
        const QRegularExpressionMatch m = lineOf(line).match(text, from);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        from = m.capturedEnd();
    }
    // Caption and value have to share a line; a value that slipped to the next caption's line
    // would fail both patterns.
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const QRegularExpressionMatch m =
            lineOf({Catalogue::inputCaption(i), NumberToText(input.field(i), format)}).match(text, from);
        QVERIFY2(m.hasMatch(), qPrintable(Catalogue::inputCaption(i) + QStringLiteral("\n") + text));
        from = m.capturedEnd();
    }
    QVERIFY(lineOf({kDateLine}).match(text, from).hasMatch());
}

void TestPdfReport::pageIsOneA4PageWithTheFontEmbedded()
{
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable(InputData()));
    const QString pdf = save(canvas, calculated(InputData()));
    QVERIFY(!pdf.isEmpty());

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    const QRegularExpressionMatch size = QRegularExpression(
                                             QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                             QRegularExpression::MultilineOption)
                                             .match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // A4 is 210 by 297 mm, which makes 595.28 by 841.89 points. Rounding accepts both that and a
    // page of whole points.
    QCOMPARE(qRound(size.captured(1).toDouble()), 595);
    QCOMPARE(qRound(size.captured(2).toDouble()), 842);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+Спецификация элементов$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    // The version is escaped because a dot in it would otherwise match any character.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Creator:\\s+Облинор ")
                                                  + QRegularExpression::escape(OBLINOR_VERSION)
                                                  + QStringLiteral("$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));

    // One font, the one the canvas measures with, embedded.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    // Two header lines and one font make three; a second font, such as a fallback for glyphs the
    // first one lacks, would add a fourth.
    QVERIFY2(fonts.size() == 3, qPrintable(fonts.join(u'\n'))); // two header lines
    const QStringList columns = fonts[2].split(u' ', Qt::SkipEmptyParts);
    // QFontInfo tells the font the system really chose, which may differ from the one asked for.
    // Blanks go because a font's name in a PDF has none: "Liberation Sans" becomes
    // "LiberationSans".
    const QString family = QFontInfo(FormDXF::elementFont()).family().remove(u' ');
    // Compared at the end, since an embedded subset's name carries a prefix of letters and a plus
    // sign.
    QVERIFY2(columns.first().endsWith(family), qPrintable(fonts[2]));
    QVERIFY2(family.startsWith(QLatin1String("Arial")) || family == QLatin1String("LiberationSans"),
             qPrintable(family));
    QVERIFY2(columns.size() >= 7, qPrintable(fonts[2]));
    // Counted from the end, because the font's type may itself hold a blank, as "CID TrueType"
    // does. The last five columns are emb, sub, uni and the two numbers of the object.
    QCOMPARE(columns[columns.size() - 5], QStringLiteral("yes")); // emb
}

void TestPdfReport::inputBlockTellsWhatTheTableWasCalculatedFrom_data()
{
    QTest::addColumn<ReportInputs>("inputs");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<bool>("listsValues");

    const QString notDone = QStringLiteral("Расчёт не выполнен");
    const QString error = QStringLiteral("«Ошибка в исходных данных!»");
    // Built once, since the captions are expected in some rows and forbidden in another.
    const QStringList captions = [] {
        QStringList all;
        for (int i = 0; i < InputData::FieldCount; ++i)
            all << Catalogue::inputCaption(i);
        return all;
    }();
    // The state in the row is what marks this as failed; no calculation runs on these values here.
    const InputData failing{56, 0.1, 2, 0, 5.5, 3};

    // Values are handed over although nothing was calculated. Their captions are listed as absent,
    // so the block has to go by the state and not by whether numbers are there.
    QTest::newRow("not calculated")
        << ReportInputs{ReportInputs::State::NotCalculated, InputData{1, 2, 3, 4, 5, 6}, kDate}
        << QStringList{notDone, kDateLine} << (captions + QStringList{error}) << false;
    QTest::newRow("calculated") << calculated(InputData()) << (captions + QStringList{kDateLine})
                                << QStringList{notDone, error} << true;
    // A failed calculation still lists its inputs, next to the error, so that the reader can see
    // what it failed on.
    QTest::newRow("failed") << ReportInputs{ReportInputs::State::Failed, failing, kDate}
                            << (captions + QStringList{error, kDateLine}) << QStringList{notDone}
                            << true;
    // An invalid date leaves the date line out altogether, and not just its number.
    QTest::newRow("no date") << ReportInputs{ReportInputs::State::Calculated, InputData(), QDate()}
                             << captions << QStringList{QStringLiteral("Дата")} << true;
}

void TestPdfReport::inputBlockTellsWhatTheTableWasCalculatedFrom()
{
    QFETCH(ReportInputs, inputs);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(bool, listsValues);

    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    const QString pdf = save(canvas, inputs);
    QVERIFY(!pdf.isEmpty());
    const QString text = layoutText(pdf);
    // Without the heading indexOf gives -1, and mid(-1) is the whole text; the size check below
    // turns that into a failure instead of searching the sheet by mistake.
    const QString block = text.mid(text.indexOf(QStringLiteral("Исходные данные")));
    QVERIFY2(block.size() < text.size(), qPrintable(text));

    for (const QString &piece : present)
        QVERIFY2(block.contains(piece), qPrintable(piece + QStringLiteral("\n") + block));
    // Searched in the whole page and not just the block, so a forbidden text can't hide in the
    // sheet above it.
    for (const QString &piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(piece + QStringLiteral("\n") + text));
    // The captions alone were checked above; this ties each one to its own value on the same line.
    if (listsValues) {
        for (int i = 0; i < InputData::FieldCount; ++i) {
            const QStringList line{Catalogue::inputCaption(i),
                                   NumberToText(inputs.values.field(i), inputs.format)};
            QVERIFY2(lineOf(line).match(block).hasMatch(),
                     qPrintable(line.join(u' ') + QStringLiteral("\n") + block));
        }
    }
}

void TestPdfReport::sheetFillsThePageWidthWithinTheMargins()
{
    // "Марка" starts 100 right of the frame, "ние" is centred in the last
    // column: their boxes tell where the frame went on the page.
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    const QString pdf = save(canvas, calculated(InputData()));
    const QList<Word> all = words(pdf);
    const std::optional<Word> mark = word(all, QStringLiteral("Марка"));
    const std::optional<Word> tail = word(all, QStringLiteral("ние"));
    QVERIFY(mark && tail);
    // The frame's width and place on the page, from the two texts.
    const double width = ((tail->xMin + tail->xMax) / 2 - mark->xMin) * 18500 / 17400;
    // Steps back the 100 units from "Марка" to the frame: about 2.8 points at a width of 510.
    const double left = mark->xMin - width * 100 / 18500;
    // Qt sets A4 as 595 by 842 whole points and rounds the margins too.
    QVERIFY2(width > kAreaWidthPt - 1.5 && width <= kAreaWidthPt, qPrintable(QString::number(width)));
    // The left edge is checked apart from the width, since a sheet of the right width could still
    // stand in the wrong place.
    QVERIFY2(qAbs(left - kMarginPt) < kPageSlack, qPrintable(QString::number(left)));
    QVERIFY2(left + width <= kMarginPt + kAreaWidthPt + kPageSlack,
             qPrintable(QString::number(left + width)));
}

void TestPdfReport::glyphsSitOnTheBaselineOfTheDxf()
{
    // The DXF stands each text on a baseline 300 below its top.
    FormDXF canvas;
    // This line makes the drawing 10000 wide with its top at 0, which fixes the scale and the
    // origin that the expected places below are worked out from.
    canvas.AddLine(0, 0, 10000, 0, 1);
    canvas.AddText(1000, 2000, QStringLiteral("Шайба"));
    const QString pdf = save(canvas, calculated(InputData()));
    const std::optional<Word> w = word(words(pdf), QStringLiteral("Шайба"));
    QVERIFY(w);

    // 510.24 / 10000 = 0.051 points to a unit.
    const double scale = kAreaWidthPt / 10000; // the text ends well inside the line
    const QFontMetricsF metrics(FormDXF::elementFont());
    // The font has to be sized in pixels: for one sized in points, pixelSize() is -1. The metrics
    // are in the same pixels, so their ratio to it holds at any scale.
    const double em = FormDXF::elementFont().pixelSize();
    // Poppler's box spans the font's ascent and descent around the baseline.
    const double ascent = (w->yMax - w->yMin) * metrics.ascent()
                          / (metrics.ascent() + metrics.descent());
    const double baseline = w->yMin + ascent;
    // The text's top is 2000, so its baseline is at 2300: 42.52 + 2300 * 0.051 = 159.9 points
    // below the top of the page.
    QVERIFY2(qAbs(baseline - (kMarginPt + 2300 * scale)) < kPageSlack,
             qPrintable(QString::number(baseline)));
    // Height is checked against an em of 420 units, or 21.4 points here; the metrics turn the em
    // into ascent plus descent.
    QVERIFY2(qAbs((w->yMax - w->yMin) - (metrics.ascent() + metrics.descent()) / em * 420 * scale) < 0.2,
             qPrintable(QString::number(w->yMax - w->yMin)));
    QVERIFY2(qAbs(w->xMin - (kMarginPt + 1000 * scale)) < kPageSlack,
             qPrintable(QString::number(w->xMin)));
    // Width() is in drawing units, so this holds the canvas's own measuring against the glyphs
    // that ended up on the page.
    QVERIFY2(qAbs((w->xMax - w->xMin) - double(canvas.Text1().first().Width()) * scale) < 0.3,
             qPrintable(QString::number(w->xMax - w->xMin)));
}

void TestPdfReport::widthFactorSqueezesFromTheLeftEdge()
{
    FormDXF canvas;
    canvas.AddLine(0, 0, 10000, 0, 1);
    canvas.AddText(1000, 1000, QStringLiteral("Обычный"));
    canvas.AddText(1000, 3000, QStringLiteral("Сжатый"));
    // Applies to the text added last, "Сжатый"; the other keeps its full width as the one to
    // compare with.
    canvas.lastText().WidthFactor = 0.5f;
    const QList<Word> all = words(save(canvas, calculated(InputData())));
    const std::optional<Word> plain = word(all, QStringLiteral("Обычный"));
    const std::optional<Word> squeezed = word(all, QStringLiteral("Сжатый"));
    QVERIFY(plain && squeezed);

    const double scale = kAreaWidthPt / 10000;
    // Both texts have Left 1000, so squeezing about the middle or the right edge would move this
    // one away from the other.
    QVERIFY2(qAbs(squeezed->xMin - plain->xMin) < 0.1, qPrintable(QString::number(squeezed->xMin)));
    QVERIFY2(qAbs((squeezed->xMax - squeezed->xMin) - double(canvas.Text1()[1].Width()) * 0.5 * scale)
                 < 0.3,
             qPrintable(QString::number(squeezed->xMax - squeezed->xMin)));
    // Only the width: the height stays the font's.
    QVERIFY(qAbs((squeezed->yMax - squeezed->yMin) - (plain->yMax - plain->yMin)) < 0.1);
}

void TestPdfReport::printerGivesTheSameTextAsTheSavedPdf_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("letterLandscape");
    // At another resolution the margins' corner rounds to a slightly other
    // place, and the reader's guess at the blanks between texts may differ.
    QTest::addColumn<bool>("sameBlanks");
    // The mode travels as an int, which Qt Test can hold in a column without a metatype
    // declaration, and is cast back for the printer.
    QTest::newRow("high resolution") << int(QPrinter::HighResolution) << false << true;
    QTest::newRow("screen resolution") << int(QPrinter::ScreenResolution) << false << false;
    // The page set on the printer beforehand must not win: the test expects A4 and the same lines
    // as in the saved file.
    QTest::newRow("printer set to Letter, landscape") << int(QPrinter::HighResolution) << true << true;
}

void TestPdfReport::printerGivesTheSameTextAsTheSavedPdf()
{
    QFETCH(int, mode);
    QFETCH(bool, letterLandscape);
    QFETCH(bool, sameBlanks);

    FormDXF canvas;
    // Table and inputs get the same values and the same format, so both halves of the page have
    // decimal commas to compare.
    drawSpecificationReport(canvas,
                            calculatedTable(InputData{56, 0.15, 2.5, 3, 5.5, 3}, Formats::ru()));
    const ReportInputs inputs = calculated(InputData{56, 0.15, 2.5, 3, 5.5, 3}, Formats::ru());
    const QString saved = save(canvas, inputs);
    QVERIFY(!saved.isEmpty());

    const QString printed = m_dir->filePath(QStringLiteral("printed.pdf"));
    {
        // The printer lives in this block only, so it is gone, and done with the file, before the
        // tools read it.
        QPrinter printer{QPrinter::PrinterMode(mode)};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        if (letterLandscape) {
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setPageOrientation(QPageLayout::Landscape);
        }
        QVERIFY(printSpecificationPage(printer, canvas, inputs));
    }
    const QString text = layoutText(saved);
    // Makes sure that a decimal comma reached the page, since two texts that both lack it would
    // compare as equal too.
    QVERIFY(text.contains(QStringLiteral("2,5")));
    if (sameBlanks)
        QCOMPARE(layoutText(printed), text);
    // Evens out the blanks inside a line but keeps the line breaks, so the words and their lines
    // can be compared at any resolution.
    const auto lines = [](const QString &layout) {
        QStringList simplified;
        for (const QString &line : layout.split(u'\n'))
            simplified << line.simplified();
        return simplified;
    };
    QCOMPARE(lines(layoutText(printed)), lines(text));
    // The order of drawing has to agree as well, which the layout alone wouldn't show.
    QCOMPARE(drawingOrderText(printed), drawingOrderText(saved));
    const QString info = run(QStringLiteral("pdfinfo"), {printed});
    // The tool adds the name of a paper size it knows after the measures.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page size:.*\\(A4\\)$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
}

void TestPdfReport::deviceThatTakesNothingIsAFailure()
{
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    // Not opened at all, so the write has to be refused although the canvas and the inputs are fit
    // for printing, as the second half shows.
    QBuffer closed;
    QVERIFY(!writeSpecificationPdf(canvas, calculated(InputData()), closed));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeSpecificationPdf(canvas, calculated(InputData()), buffer));
    QVERIFY(bytes.startsWith("%PDF-"));
    // Trimmed because a line break may follow the end mark.
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
}

void TestPdfReport::failedSaveKeepsTheOldFileAndNamesThePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldFile");
    // In bytes, and 0 for no limit. At 4000 the document doesn't fit and the write breaks off part
    // way.
    QTest::addColumn<qint64>("sizeLimit");
    // Empty when the wording is left open; the test then just asks for some reason.
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << QStringLiteral("Спецификация элементов.pdf") << true
                               << qint64(4000) << QStringLiteral("файл слишком велик");
    QTest::newRow("folder missing") << QStringLiteral("нет такой папки/Спецификация элементов.pdf")
                                    << false << qint64(0) << QString();
    // The test writes old.pdf as a plain file first, and this path then uses it as a folder.
    QTest::newRow("folder is a file")
        << QStringLiteral("old.pdf/Спецификация элементов.pdf") << false << qint64(0)
        << SystemReason::text(QStringLiteral("часть пути не является папкой"),
                              SystemReason::PathNotFound);
}

void TestPdfReport::failedSaveKeepsTheOldFileAndNamesThePath()
{
    QFETCH(QString, name);
    QFETCH(bool, oldFile);
    QFETCH(qint64, sizeLimit);
    if (sizeLimit > 0)
        SKIP_UNLESS_FILE_SIZE_LIMIT();
    QFETCH(QString, reason);

    const QByteArray old("%PDF-1.4 the old report");
    // Written in each row: it is the file in the way of "folder is a file", and in the others a
    // neighbour that a failed save has to leave alone. It comes before the size limit, which would
    // otherwise apply to it too.
    Files::write(m_dir->filePath(QStringLiteral("old.pdf")), old);
    const QString path = m_dir->filePath(name);
    // With an old file the folder holds two entries, without it just old.pdf; the count at the end
    // of the test relies on this.
    if (oldFile)
        Files::write(path, old);

    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable(InputData()));
    // Declared outside the block below, since the result is needed after the limit is gone.
    std::optional<Result<Saved>> saved;
    {
        // Lifted at the end of the block, so the limit covers the save and nothing the checks do
        // afterwards.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        saved.emplace(writeSpecificationPdfFile(canvas, calculated(InputData()), path));
    }
    QVERIFY(!saved->ok());
    QCOMPARE(saved->failure().path, path);
    QVERIFY(!saved->failure().reason.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(saved->failure().reason, reason);
    QCOMPARE(Files::bytes(m_dir->filePath(QStringLiteral("old.pdf"))), old);
    // Where there was no file before, a failed save must not leave one either; "<missing>" is what
    // Files::bytes gives for such a path.
    QCOMPARE(Files::bytes(path), oldFile ? old : QByteArray("<missing>"));
    // No temporary file left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
             oldFile ? 2 : 1);
}

void TestPdfReport::saveReplacesAnOldFile()
{
    const QString path = m_dir->filePath(QStringLiteral("r.pdf"));
    // Long enough that writing over it without cutting it would leave a tail of x behind a shorter
    // PDF.
    Files::write(path, QByteArray(100000, 'x'));
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    const ReportInputs inputs = calculated(InputData());
    QVERIFY(writeSpecificationPdfFile(canvas, inputs, path).ok());
    // The document is made twice here, once for the file and once in memory. Equal bytes depend on
    // the clock that init holds still, since the creation date is part of them.
    QCOMPARE(Files::bytes(path), specificationPdf(canvas, inputs).value());
    QVERIFY(layoutText(path).contains(QStringLiteral("Спецификация элементов")));
}

void TestPdfReport::creationDateIsTheReportClocks_data()
{
    QTest::addColumn<QByteArray>("sourceDateEpoch");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<QByteArray>("zone"); // the local time zone, TZ; empty: the machine's
    // In New York this moment is 21:59:26 on the day before, in Kolkata 07:29:26 on the same day,
    // so a zone dropped or applied twice would change the result.
    const QDateTime stamp(QDate(2025, 3, 14), QTime(1, 59, 26), Qt::UTC);
    QTest::newRow("fixed by a test") << QByteArray() << true << stamp << QByteArray();
    QTest::newRow("SOURCE_DATE_EPOCH")
        << QByteArray::number(stamp.toSecsSinceEpoch()) << false << stamp << QByteArray();
    // Zero seconds would mean 1 January 1970; the expected stamp shows that the fixed clock was
    // used.
    QTest::newRow("fixed wins over SOURCE_DATE_EPOCH")
        << QByteArray("0") << true << stamp << QByteArray();
    // The writer stamps the local zone: behind UTC, and half an hour off the hour.
    QTest::newRow("New York") << QByteArray() << true << stamp << QByteArray("America/New_York");
    QTest::newRow("Kolkata") << QByteArray() << true << stamp << QByteArray("Asia/Kolkata");
}

void TestPdfReport::creationDateIsTheReportClocks()
{
    QFETCH(QByteArray, sourceDateEpoch);
    QFETCH(bool, fixed);
    QFETCH(QDateTime, expected);
    QFETCH(QByteArray, zone);
    if (!zone.isEmpty()) {
#ifdef Q_OS_WIN
        QSKIP("Windows' C library takes no IANA zone name in TZ");
#endif
        // The C library takes the new zone over when tzset reads TZ again, and both have to happen
        // before the document is written.
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on each way out, a failed QVERIFY included, so the zone doesn't leak into later tests.
    // The second tzset is needed for the same reason as the first.
    const auto restoreZone = qScopeGuard([&zone] {
        if (!zone.isEmpty()) {
            qunsetenv("TZ");
            tzset();
        }
    });
    if (!sourceDateEpoch.isEmpty())
        qputenv("SOURCE_DATE_EPOCH", sourceDateEpoch);
    // The rows without a fixed clock have to release the one that init set, since it would win
    // over the environment variable.
    Clock::setFixed(fixed ? std::optional(expected) : std::nullopt);
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    const QString path = save(canvas, calculated(InputData()));
    QVERIFY(!path.isEmpty());

    // ISO dates carry their offset from UTC, which makes the printed time a definite moment.
    const QString info = Poppler::run(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), path});
    const QRegularExpressionMatch created = QRegularExpression(
                                                QStringLiteral("^CreationDate:\\s*(\\S+)$"),
                                                QRegularExpression::MultilineOption)
                                                .match(info);
    QVERIFY2(created.hasMatch(), qPrintable(info));
    // Compared in UTC, so the same moment counts as equal whichever zone it was written in.
    QCOMPARE(QDateTime::fromString(created.captured(1), Qt::ISODate).toUTC(), expected);
    // The moment alone could also be right with another offset, so here the offset itself is
    // checked, down to its half hour.
    if (zone == "Asia/Kolkata")
        QVERIFY2(created.captured(1).endsWith(QStringLiteral("+05:30")), qPrintable(info));
}

void TestPdfReport::canvasWithoutAPlaceWritesNothing_data()
{
    QTest::addColumn<int>("what"); // 0: text left, 1: text top, 2: width factor, 3: line end
    QTest::addColumn<float>("value");
    // NaN is unequal to everything and false in each ordered comparison, so a check such as
    // "factor is not above zero" has to be put the right way round to catch it. That is why it has
    // rows beside zero and infinity.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("left NaN") << 0 << nan;
    QTest::newRow("top infinite") << 1 << -inf;
    // A text squeezed by nothing, by a negative factor or by NaN would vanish or turn round.
    QTest::newRow("width factor NaN") << 2 << nan;
    QTest::newRow("width factor zero") << 2 << 0.0f;
    QTest::newRow("width factor negative") << 2 << -0.5f;
    QTest::newRow("line end NaN") << 3 << nan;
}

void TestPdfReport::canvasWithoutAPlaceWritesNothing()
{
    QFETCH(int, what);
    QFETCH(float, value);
    const QString path = m_dir->filePath(QStringLiteral("r.pdf"));
    const QByteArray old("%PDF-1.4 the old report");
    Files::write(path, old);
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    // The sheet is drawn whole first and then spoilt in a single place, so the refusal can only
    // come from that value.
    switch (what) {
    case 0: canvas.lastText().Left = value; break;
    case 1: canvas.lastText().Top = value; break;
    case 2: canvas.lastText().WidthFactor = value; break;
    case 3: canvas.AddLine(0, 0, value, 0, 1); break;
    }
    const Result<Saved> saved = writeSpecificationPdfFile(canvas, calculated(InputData()), path);
    QVERIFY(!saved.ok());
    QCOMPARE(saved.failure().path, path);
    QVERIFY(!saved.failure().reason.isEmpty());
    QCOMPARE(Files::bytes(path), old);
    // The document made in memory is refused as well, so the check doesn't depend on there being a
    // file.
    QVERIFY(!specificationPdf(canvas, calculated(InputData())));
}

void TestPdfReport::pdfPathSitsBesideTheDxfReport()
{
    // With this gone, HOMEPATH alone names the home folder, and the test can point it at its own.
    qunsetenv("HOMEDRIVE");
    qputenv("HOMEPATH", QFile::encodeName(m_dir->path()));
    // The folder is there, so neither path depends on the machine's own desktop.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Рабочий стол")));
    const QString dxf = reportPath();
    // The suffix must change the file's name and not its folder.
    QCOMPARE(QFileInfo(reportPath(u".pdf")).absolutePath(), QFileInfo(dxf).absolutePath());
    QCOMPARE(QFileInfo(reportPath(u".pdf")).fileName(), QStringLiteral("Спецификация элементов.pdf"));
    // Compared with native separators, the form the report path comes in; on Windows they are
    // backslashes.
    QVERIFY(reportPath(u".pdf").startsWith(QDir::toNativeSeparators(m_dir->path())));
}

void TestPdfReport::bundledFontsComeFromAnyFolderName()
{
    // Cyrillic and Greek: no single code page spells this folder, and on
    // Windows Qt's own font folder is read through one.
    const QString folder = m_dir->filePath(QStringLiteral("Шрифты Облинора αβγ"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(QStringLiteral(OBLINOR_LIBERATION_SANS),
                        folder + QStringLiteral("/LiberationSans-Regular.ttf")));
    // Two files that must not count: one with a font's suffix but no font in it, one that only
    // mentions the font. The result has to stay 1.
    Files::write(folder + QStringLiteral("/broken.ttf"), "not a font");
    Files::write(folder + QStringLiteral("/readme.txt"), "Liberation Sans");
    QCOMPARE(addBundledFonts(folder), 1);
    // A folder that isn't there adds no fonts and is no error.
    QCOMPARE(addBundledFonts(m_dir->filePath(QStringLiteral("no such folder"))), 0);
}

namespace {

// Takes at most `each` bytes a write, and refuses every write once it holds
// `room` bytes; open for writing or, when `writable` is false, for reading.
class NarrowDevice : public QIODevice
{
public:
    NarrowDevice(qint64 each, qint64 room, bool writable)
        : m_each(each)
        , m_room(room)
    {
        // Opens itself, so a test can hand it on as it is.
        open(writable ? QIODevice::WriteOnly : QIODevice::ReadOnly);
    }
    // What came through and how often a write was refused, left open for the test to look at.
    QByteArray taken;
    int refusals = 0;

protected:
    // Nothing can be read back, even when the device is open for reading.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // The smallest of what is offered, what one write may take and what room is left. With 100
        // each and room for 1024, ten writes take 100, the next takes 24, and the one after is
        // refused. The cast is there because std::min wants one type throughout the list.
        const qint64 now = std::min({size, m_each, m_room - qint64(taken.size())});
        if (now <= 0) {
            // Refusing with -1 is how a QIODevice reports an error; a short count is no error, and
            // the writer has to offer the rest again.
            ++refusals;
            return -1;
        }
        taken.append(data, now);
        return now;
    }

private:
    qint64 m_each;
    qint64 m_room;
};

} // namespace

void TestPdfReport::aDeviceThatStopsPartWayIsAFailure_data()
{
    QTest::addColumn<qint64>("each");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("reason"); // empty: written whole
    // More than the document needs, so it stands for no limit, both for a single write and for the
    // room.
    const qint64 all = std::numeric_limits<qint32>::max();
    QTest::newRow("whole, a little at a time") << qint64(100) << all << true << QString();
    QTest::newRow("whole at once") << all << all << true << QString();
    QTest::newRow("full after a kilobyte")
        << all << qint64(1024) << true << QStringLiteral("не целиком");
    QTest::newRow("full after a kilobyte, a little at a time")
        << qint64(100) << qint64(1024) << true << QStringLiteral("не целиком");
    QTest::newRow("full from the start") << all << qint64(0) << true << QStringLiteral("не целиком");
    // Another reason than for a full device, since here the writer has to give up before it
    // writes.
    QTest::newRow("open for reading only") << all << all << false << QStringLiteral("закрыто");
}

void TestPdfReport::aDeviceThatStopsPartWayIsAFailure()
{
    QFETCH(qint64, each);
    QFETCH(qint64, room);
    QFETCH(bool, writable);
    QFETCH(QString, reason);
    FormDXF canvas;
    drawSpecificationReport(canvas, shortTable());
    NarrowDevice device(each, room, writable);
    const Result<> written = writeSpecificationPdf(canvas, calculated(InputData()), device);
    // An empty reason marks the rows where the document must arrive whole; both its ends are
    // checked, because a cut one would still begin correctly.
    if (reason.isEmpty()) {
        QVERIFY2(written, written ? "" : qPrintable(written.failure().reason));
        QVERIFY(device.taken.startsWith("%PDF-"));
        QVERIFY(device.taken.trimmed().endsWith("%%EOF"));
        return;
    }
    QVERIFY2(!written, "a cut document passed for a written one");
    // Only a part of the reason is fixed, so the wording around it may change.
    QVERIFY2(written.failure().reason.contains(reason), qPrintable(written.failure().reason));
    // QIODevice itself turns away a write on a device open for reading and doesn't call writeData,
    // so the count stays at zero.
    if (!writable)
        QCOMPARE(device.refusals, 0); // not even tried
}

// Supplies main with the Qt application object that fonts and painting need. The moc include after
// it is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
