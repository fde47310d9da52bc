// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/windows.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/clock.h"
#include "spec/numbers.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>

#include <cerrno>
#include <cstring>

// Drives the main window's report menu through saving a PDF, printing and copying the table, then
// compares each result with what the window shows. A test queues its replies in the fixture first
// (file choices, question answers, print files), triggers the command, and then reads the dialogs
// and boxes the fixture recorded. The order matters, since a command asks for its replies while it
// runs. Two tests take the hooks away and work Qt's own dialogs from a callback. The clock and
// default locale are shared by the whole process, so they are set for a test and put back after
// it.
Q_DECLARE_METATYPE(InputData)

// The report menu's page commands, from the menu to the file, the printout
// and the clipboard. Files are read back with Poppler's tools, the way a
// reader of the file sees them.

namespace {

QString pdfText(const QString &pdf) { return Poppler::layoutText(pdf); }

QString pdfInfo(const QString &pdf) { return Poppler::info(pdf); }

// The value is escaped and held between the blanks and the line's end, so "Pages: 1" is found but
// "Pages: 12" is not. The key goes into the pattern unescaped and must hold no special characters.
bool hasInfo(const QString &info, const QString &key, const QString &value)
{
    return info.contains(
        QRegularExpression(QStringLiteral("^%1:\\s+%2$").arg(key, QRegularExpression::escape(value)),
                           QRegularExpression::MultilineOption));
}

// The texts on one line of the layout, in this order, apart.
bool hasLine(const QString &layout, const QStringList &texts)
{
    QStringList parts;
    // Blanks are first reduced to single ones. Escaping then turns each into a backslash and a
    // blank, which is replaced by "one blank or more". So "Дата: 23.12.2026" matches however far
    // apart the layout sets its two words, while its dots match only dots.
    for (const QString &text : texts)
        parts << QRegularExpression::escape(text.simplified())
                     .replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    // Only blanks may stand before, between and after the texts. A wanted "12,5" is therefore not
    // met by "112,5", nor by a row with a further figure in it.
    return layout.contains(QRegularExpression(
        QStringLiteral("^\\s*") + parts.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$"),
        QRegularExpression::MultilineOption));
}

// In the order the texts were drawn, whatever overlaps what, without blanks:
// the blanks between texts are the reader's guess.
QString drawnText(const QString &pdf)
{
    QString text = Poppler::drawingOrderText(pdf);
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Where `pieces` run out of order in `text`, if they do.
QString outOfOrder(const QString &text, const QStringList &pieces)
{
    // The search starts again behind each piece found, so a text listed twice must be drawn twice.
    // With the text "ab12" and the pieces "b", "a", the "b" is found at 1, the search goes on from
    // 2, and "a" is reported. Other text between the pieces is allowed.
    qsizetype from = 0;
    for (QString piece : pieces) {
        // The pieces lose their blanks just as drawnText() drops them from the page; otherwise a
        // cell of several words would never be found. The loop works on a copy, so the caller's
        // list stays whole.
        piece.remove(QRegularExpression(QStringLiteral("\\s")));
        const qsizetype at = text.indexOf(piece, from);
        if (at < 0)
            return QStringLiteral("«%1» after position %2 of %3").arg(piece).arg(from).arg(text);
        from = at + piece.size();
    }
    // An empty string means that everything was found in order; callers test for that and print
    // anything else as the failure's message.
    return QString();
}

// The block beneath the sheet.
QString inputBlock(const QString &layout)
{
    const qsizetype at = layout.indexOf(QStringLiteral("Исходные данные"));
    // An empty result means the heading was not found. A check that some text is absent from the
    // block would then pass for nothing, so a caller relying on such checks should first make sure
    // that the block is there.
    return at < 0 ? QString() : layout.mid(at);
}

// The report's clock stands still in these tests; the page shows its day.
const QDateTime kNow(QDate(2026, 12, 23), QTime(23, 59, 59));
// Written out by hand from the day in kNow, so the two must change together. The same form is
// expected under each locale tested.
const QString kDateLine = QStringLiteral("Дата: 23.12.2026");

} // namespace

class TestPdfPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuOffersThePageCommandsAfterTheDxfItem();
    void pageTellsTheLastCalculation_data();
    void pageTellsTheLastCalculation();
    void pageKeepsTheInputsOfTheTableShownUntilTheNextCalculation();
    void saveProposesTheReportPathAndEndsTheNameInPdf_data();
    void saveProposesTheReportPathAndEndsTheNameInPdf();
    void cancelWritesNothing();
    void replacingAFileAsksFirst();
    void failedSaveKeepsTheOldFileAndSaysWhy_data();
    void failedSaveKeepsTheOldFileAndSaysWhy();
    void realSaveDialogOpensOnTheProposedPath();
    void printoutHoldsTheSavedPdfsText_data();
    void printoutHoldsTheSavedPdfsText();
    void cancelledPrintPrintsNothing();
    void failedPrintNamesWhereItWent();
    void ctrlPOpensThePrintDialog();
    void realPrintDialogCancelsAndPrints();
    void wholeTableGoesToTheClipboardAsTextAndHtml_data();
    void wholeTableGoesToTheClipboardAsTextAndHtml();

private:
    void calculateWith(const InputData &input) { User::calculateWith(*m_window, input); }
    // The user's locale changed while the window runs, as the system tells it.
    void useLocale(const QString &name)
    {
        // Changing the default locale tells nothing to widgets that already exist, so the window
        // is sent the event as well. It is delivered before sendEvent() returns, which is why an
        // event on the stack will do. The window must already exist.
        QLocale::setDefault(QLocale(name));
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(m_window, &changed);
    }
    // Saves the PDF through the menu to `name` in the test's folder.
    QString savePdf(const QString &name = QStringLiteral("отчёт.pdf"))
    {
        // The choice is queued before the command that asks for it. A test that saves more than
        // once gives each file its own name, or the question about replacing a file would come up.
        const QString path = m_fixture.nextChoice(name);
        User::savePdf(*m_window);
        return path;
    }

    GuiFixture m_fixture;
    // Owned here: made anew by init() and deleted by cleanup(), so no calculation carries over
    // from one test to the next.
    Form1 *m_window = nullptr;
    // The folder the proposed report path leads to. Tests that save there or look into it create
    // it first with mkpath().
    QString m_desktop;
};

void TestPdfPrint::init()
{
    // The fixture comes first, and the clock and the desktop folder are set before the window is
    // made, so they already hold when its constructor runs.
    m_fixture.init();
    Clock::setFixed(kNow);
    m_desktop = m_fixture.reportDesktopHere();
    m_window = new Form1;
    m_window->show();
}

void TestPdfPrint::cleanup()
{
    // The window goes while the fixture is still up. QtTest calls cleanup() after a failed test
    // too, so a locale or a fixed clock cannot leak into the next one.
    delete m_window;
    QLocale::setDefault(QLocale::c());
    Clock::setFixed(std::nullopt);
    m_fixture.cleanup();
}

void TestPdfPrint::menuOffersThePageCommandsAfterTheDxfItem()
{
    QMenu *menu = User::reportMenu(*m_window);
    QCOMPARE(menu->title(), QStringLiteral("Отчёт"));
    const QList<QAction *> items = menu->actions();
    // Separators are actions too: nine commands and the two lines at 6 and 8. A new item shifts
    // the indexes below as well as this count.
    QCOMPARE(items.size(), 11);
    QCOMPARE(items[0], User::reportAction(*m_window)); // still first
    QCOMPARE(items[0]->text(), QStringLiteral("Вывести в графическом варианте (DXF формат)"));
    QCOMPARE(items[1], User::reportAsAction(*m_window)); // the drawing, to a place of the user's
    QCOMPARE(items[2], User::pdfAction(*m_window));
    QCOMPARE(items[2]->text(), QStringLiteral("Сохранить в PDF…"));
    QCOMPARE(items[3], User::printAction(*m_window));
    QCOMPARE(items[3]->text(), QStringLiteral("Печать…"));
    QCOMPARE(items[4]->objectName(), QStringLiteral("SmetaPdf"));
    QCOMPARE(items[4]->text(), QStringLiteral("Сохранить смету в PDF…"));
    QCOMPARE(items[5], User::workbookAction(*m_window));
    QCOMPARE(items[5]->text(), QStringLiteral("Сохранить в Excel (XLSX)…"));
    QVERIFY(items[6]->isSeparator());
    QCOMPARE(items[7], User::copyTableAction(*m_window));
    QCOMPARE(items[7]->text(), QStringLiteral("Копировать всю таблицу"));
    QVERIFY(items[8]->isSeparator());
    QCOMPARE(items[9]->text(), QStringLiteral("Сохранить фасады в DXF…")); // the house, last
    QCOMPARE(items[10]->text(), QStringLiteral("Сохранить раскладку в DXF…"));
    QCOMPARE(items[10]->objectName(), QStringLiteral("RaskladkaDxf"));
    // Like the DXF item, every one can be chosen before any calculation, but
    // the customer's estimate, which waits for a price.
    for (QAction *item : items)
        QVERIFY2(item->isEnabled() == (item != items[4]), qPrintable(item->text()));
    // Calculating has to wait for inputs, while the page commands above are already enabled
    // without them.
    QVERIFY(!User::calculateAction(*m_window)->isEnabled());

    // The menu bar: two commands, the drop-down, the estimate after it, the project last.
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QCOMPARE(bar.size(), 8);
    QCOMPARE(bar[0], User::inputAction(*m_window));
    QCOMPARE(bar[1], User::calculateAction(*m_window));
    QCOMPARE(bar[2]->menu(), menu);
    QCOMPARE(bar[3], User::smetaAction(*m_window));
    QCOMPARE(bar[4]->text(), QStringLiteral("Фасады дома"));
    QCOMPARE(bar[5]->text(), QStringLiteral("Раскладка"));
    QCOMPARE(bar[6]->text(), QStringLiteral("Проект"));
}

void TestPdfPrint::pageTellsTheLastCalculation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("state");
    QTest::addColumn<InputData>("input");
    // Fractions are used so that the decimal sign shows: 12.5 has to appear as "12,5" under ru_RU.
    const InputData fractions{12.5, 0.15, 2, 3.25, 7.75, 2.5};
    const InputData failing{12.5, 0.15, 2, 0, 7.75, 2.5}; // no finishing height
    for (const char *locale : {"en_US", "ru_RU"}) {
        // Two locales by three states give six rows. The inputs here are only a filler: without a
        // calculation the test never looks at them.
        QTest::addRow("before any calculation, %s", locale)
            << QString::fromLatin1(locale) << int(ReportInputs::State::NotCalculated) << InputData();
        QTest::addRow("failed, %s", locale)
            << QString::fromLatin1(locale) << int(ReportInputs::State::Failed) << failing;
        QTest::addRow("calculated, %s", locale)
            << QString::fromLatin1(locale) << int(ReportInputs::State::Calculated) << fractions;
    }
}

void TestPdfPrint::pageTellsTheLastCalculation()
{
    QFETCH(QString, locale);
    QFETCH(int, state);
    QFETCH(InputData, input);
    useLocale(locale);

    // True for a failed calculation as well: it was started, it fills the first row, and its
    // inputs belong on the page.
    const bool calculate = ReportInputs::State(state) != ReportInputs::State::NotCalculated;
    if (calculate) {
        calculateWith(input);
        const bool failed = ReportInputs::State(state) == ReportInputs::State::Failed;
        QCOMPARE(m_fixture.boxes.size(), failed ? 1 : 0);
        // The error's box is taken out of the list, so that the count after saving covers the
        // save's own notice alone.
        if (failed)
            QCOMPARE(m_fixture.boxes.takeFirst().notice.text,
                     QStringLiteral("Ошибка в исходных данных!"));
    }
    const QString pdf = savePdf();
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);

    const QString text = pdfText(pdf);
    const QString block = inputBlock(text);
    QVERIFY2(!block.isEmpty(), qPrintable(text));
    // The table as the window shows it, row by row.
    QStringList cells{QStringLiteral("Спецификация элементов")};
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            const QString cell = User::tableCell(*m_window, SpecColumn(column), row)->text();
            // Empty cells are left out, as they draw nothing that could be looked for.
            if (!cell.isEmpty())
                cells << cell;
        }
    }
    // A failed calculation stops part way, after the first row.
    QCOMPARE(User::tableCell(*m_window, SpecColumn::Quantity, 0)->text().isEmpty(), !calculate);
    // The first row is filled even when the calculation fails, so only a quantity in the last row
    // shows that it ran to its end.
    if (ReportInputs::State(state) == ReportInputs::State::Calculated)
        QVERIFY(
            !User::tableCell(*m_window, SpecColumn::Quantity, SpecTable::RowCount - 1)->text().isEmpty());
    // The sheet's title is the first piece, so cell texts count only when drawn after it. Text
    // printed above the sheet cannot stand in for a missing cell.
    const QString misplaced = outOfOrder(drawnText(pdf), cells);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));

    // A failed calculation's partial quantities cannot pass for a result:
    // above the sheet, why it stopped and that they are not final.
    const bool failed = ReportInputs::State(state) == ReportInputs::State::Failed;
    // Only the part before the sheet's title is searched, so nothing in the block beneath can
    // satisfy this check. Comparing with `failed` tests both ways: the reason must be there after
    // a failure and absent in the other two states.
    const QString aboveSheet = text.left(text.indexOf(QStringLiteral("Спецификация элементов")));
    QVERIFY2(aboveSheet.contains(QStringLiteral(
                 "Расчёт не выполнен: ККУ: деление на ноль: высота отделки фасада = 0"))
                 == failed,
             qPrintable(aboveSheet));
    QCOMPARE(aboveSheet.contains(QStringLiteral("Количества не окончательные")), failed);

    const bool listsValues = calculate;
    // The block differs by state. Before any calculation it says that none was made and lists no
    // inputs; after a failure it gives the error and the inputs tried; after a success, the inputs
    // alone. The phrase checked here must be missing from the block even after a failure, when it
    // stands above the sheet instead.
    QCOMPARE(block.contains(QStringLiteral("Расчёт не выполнен")), !calculate);
    QCOMPARE(block.contains(QStringLiteral("Ошибка в исходных данных!")),
             ReportInputs::State(state) == ReportInputs::State::Failed);
    for (int i = 0; i < InputData::FieldCount; ++i) {
        QCOMPARE(block.contains(Catalogue::inputCaption(i)), listsValues);
        if (listsValues) {
            // The expected number goes through the same formatting as the current locale asks for,
            // so one check serves both locales. The failing row's zero has to be listed like any
            // other value.
            const QStringList line{Catalogue::inputCaption(i),
                                   NumberToText(input.field(i), Formats::current())};
            QVERIFY2(hasLine(block, line), qPrintable(line.join(u' ') + QStringLiteral("\n") + block));
        }
    }
    // The date in the block cannot upset this check: "23.12.2026" contains "12.2", not "12.5".
    if (locale == QLatin1String("ru_RU") && calculate)
        QVERIFY(block.contains(QStringLiteral("12,5")) && !block.contains(QStringLiteral("12.5")));
    QVERIFY2(hasLine(block, {kDateLine}), qPrintable(block));
}

void TestPdfPrint::pageKeepsTheInputsOfTheTableShownUntilTheNextCalculation()
{
    useLocale(QStringLiteral("ru_RU"));
    const InputData first{12.5, 0.15, 2, 3.25, 7.75, 2.5};
    calculateWith(first);

    // Applied but not calculated: the table still shows the first inputs.
    Form2 *input = User::openInputWindow(*m_window);
    User::typeInto(User::field(*input, 0), QStringLiteral("99,5"));
    User::apply(*input);
    // The window already holds 99.5 here, while the page saved next must still say 12,5, the value
    // its table was calculated from.
    QCOMPARE(m_window->inputData().FacadeArea, 99.5);
    QString block = inputBlock(pdfText(savePdf(QStringLiteral("1.pdf"))));
    QVERIFY2(hasLine(block, {Catalogue::inputCaption(0), QStringLiteral("12,5")}), qPrintable(block));
    QVERIFY(!block.contains(QStringLiteral("99,5")));

    // A failed calculation over a good one: the page says so, with what it tried.
    input = User::openInputWindow(*m_window);
    User::typeInto(User::field(*input, 3), QStringLiteral("0"));
    User::apply(*input);
    // Field 3 is the finishing height, and a zero there makes the calculation fail. The page must
    // now show 99,5 and 0, the inputs of the failed attempt, and no longer those of the last good
    // one.
    User::calculate(*m_window);
    block = inputBlock(pdfText(savePdf(QStringLiteral("2.pdf"))));
    QVERIFY(block.contains(QStringLiteral("Ошибка в исходных данных!")));
    QVERIFY2(hasLine(block, {Catalogue::inputCaption(0), QStringLiteral("99,5")}), qPrintable(block));
    QVERIFY2(hasLine(block, {Catalogue::inputCaption(3), QStringLiteral("0")}), qPrintable(block));

    // And a good one again.
    input = User::openInputWindow(*m_window);
    User::typeInto(User::field(*input, 3), QStringLiteral("3"));
    User::apply(*input);
    User::calculate(*m_window);
    block = inputBlock(pdfText(savePdf(QStringLiteral("3.pdf"))));
    // Only the word's beginning is looked for, so an error in other words would be caught as well.
    QVERIFY(!block.contains(QStringLiteral("Ошибка")));
    QVERIFY2(hasLine(block, {Catalogue::inputCaption(3), QStringLiteral("3")}), qPrintable(block));
    QVERIFY2(hasLine(block, {Catalogue::inputCaption(0), QStringLiteral("99,5")}), qPrintable(block));
}

void TestPdfPrint::saveProposesTheReportPathAndEndsTheNameInPdf_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("the proposed name") << QStringLiteral("Спецификация элементов.pdf")
                                       << QStringLiteral("Спецификация элементов.pdf");
    QTest::newRow("no extension") << QStringLiteral("смета") << QStringLiteral("смета.pdf");
    // The extension is recognised in capitals too, and the name keeps the user's spelling.
    QTest::newRow("capital extension") << QStringLiteral("Смета.PDF") << QStringLiteral("Смета.PDF");
    // Here ".2" looks like an extension. The ending must be added to the whole name, not put in
    // place of what follows the last dot, which would give "смета v1.pdf".
    QTest::newRow("a dot in the name")
        << QStringLiteral("смета v1.2") << QStringLiteral("смета v1.2.pdf");
    QTest::newRow("another extension")
        << QStringLiteral("смета.txt") << QStringLiteral("смета.txt.pdf");
}

void TestPdfPrint::saveProposesTheReportPathAndEndsTheNameInPdf()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QVERIFY(QDir().mkpath(m_desktop));
    // Queued by its full path, because this choice lies in the report's folder and the names in
    // this test are given as the user typed them, before any ending is added.
    m_fixture.choices << m_desktop + u'/' + chosen;
    User::savePdf(*m_window);

    QCOMPARE(m_fixture.dialogs.size(), 1);
    const FileDialog::Request &dialog = m_fixture.dialogs[0];
    QCOMPARE(dialog.mode, FileDialog::Mode::Save);
    QCOMPARE(dialog.proposedPath, reportPath(u".pdf"));
    QCOMPARE(QFileInfo(dialog.proposedPath).absoluteFilePath(),
             m_desktop + QStringLiteral("/Спецификация элементов.pdf"));
    QVERIFY(dialog.nameFilter.contains(QStringLiteral("(*.pdf)")));

    const QString path = m_desktop + u'/' + saved;
    // The whole listing is compared, so a second file left under the name as typed would fail the
    // test too.
    QCOMPARE(QDir(m_desktop).entryList(QDir::Files), QStringList{saved});
    QVERIFY(hasInfo(pdfInfo(path), QStringLiteral("Pages"), QStringLiteral("1")));
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &done = m_fixture.boxes[0].notice;
    QCOMPARE(done.text, QStringLiteral("Спецификация сохранена в формате PDF.\r\nФайл находится: ")
                            + QDir::toNativeSeparators(path));
    QCOMPARE(done.caption, QStringLiteral("Облинор"));
    QCOMPARE(done.icon, Notice::Icon::Information);
}

void TestPdfPrint::cancelWritesNothing()
{
    QVERIFY(QDir().mkpath(m_desktop));
    // An empty choice stands for the dialog being cancelled.
    m_fixture.choices << std::nullopt;
    User::savePdf(*m_window);
    QCOMPARE(m_fixture.dialogs.size(), 1);
    QVERIFY(m_fixture.boxes.isEmpty());
    QVERIFY(QDir(m_desktop).isEmpty());
}

void TestPdfPrint::replacingAFileAsksFirst()
{
    const QByteArray old("%PDF-1.4 the old report");
    const QString path = m_fixture.path(QStringLiteral("смета.pdf"));
    Files::write(path, old);

    // No: the dialog comes back on the name chosen, and a cancel keeps the file.
    m_fixture.choices << m_fixture.path(QStringLiteral("смета")) << std::nullopt;
    // The name chosen above has no ending, yet the question and the second dialog must both speak
    // of "смета.pdf". That shows the ending is added before the program looks for an existing
    // file. The second, empty choice ends the round that No starts.
    m_fixture.answers << MessageBox::Answer::No;
    User::savePdf(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &question = m_fixture.boxes[0];
    // Our own save names the file (the input file's keeps its own words).
    QCOMPARE(question.notice.text, QStringLiteral("Файл «смета.pdf» уже существует. Заменить его?"));
    QCOMPARE(question.notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(question.notice.icon, Notice::Icon::Question);
    QCOMPARE(question.buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(m_fixture.dialogs.size(), 2);
    QCOMPARE(m_fixture.dialogs[1].proposedPath, path);
    QCOMPARE(Files::bytes(path), old);

    // Yes: replaced by the page.
    m_fixture.boxes.clear();
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    User::savePdf(*m_window);
    // The question first, then the notice of success; the boxes of the first round were cleared
    // above.
    QCOMPARE(m_fixture.boxes.size(), 2);
    QCOMPARE(m_fixture.boxes[1].notice.icon, Notice::Icon::Information);
    QVERIFY(pdfText(path).contains(QStringLiteral("Расчёт не выполнен")));
}

void TestPdfPrint::failedSaveKeepsTheOldFileAndSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("reason");
    // The limit of 4000 bytes is less than the page needs, so writing breaks off part way. The
    // reason expected is therefore the one for a file too large.
    QTest::newRow("disk full") << QStringLiteral("смета.pdf") << true << qint64(4000)
                               << QStringLiteral("Файл слишком велик");
    // A limit of 0 means none is set, and an empty reason means that its wording is not compared,
    // only that there is one.
    QTest::newRow("folder missing")
        << QStringLiteral("нет такой папки/смета.pdf") << false << qint64(0) << QString();
}

void TestPdfPrint::failedSaveKeepsTheOldFileAndSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(bool, oldFile);
    QFETCH(qint64, sizeLimit);
    if (sizeLimit > 0)
        SKIP_UNLESS_FILE_SIZE_LIMIT();
    QFETCH(QString, reason);
    const QByteArray old("%PDF-1.4 the old report");
    const QString path = m_fixture.path(name);
    if (oldFile) {
        // The old file is written before the limit applies. Because it exists, the save asks about
        // replacing it, so a Yes is queued for that question.
        Files::write(path, old);
        m_fixture.answers << MessageBox::Answer::Yes;
    }
    m_fixture.choices << path;
    {
        // The limit lives only inside these braces and is lifted when the optional is destroyed,
        // before the checks read any files. It stays empty for a row without a limit.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        User::savePdf(*m_window);
    }

    // With an old file there are two boxes, the question and the error; without one, just the
    // error. The error is the last box either way.
    QCOMPARE(m_fixture.boxes.size(), oldFile ? 2 : 1);
    const Notice &error = m_fixture.boxes.last().notice;
    QCOMPARE(error.icon, Notice::Icon::Stop);
    QCOMPARE(error.caption, QStringLiteral("Облинор"));
    const QString head =
        QStringLiteral("Не удалось сохранить PDF «%1».\n").arg(QDir::toNativeSeparators(path));
    QVERIFY2(error.text.startsWith(head), qPrintable(error.text));
    QVERIFY(error.text.size() > head.size());
    if (!reason.isEmpty())
        QCOMPARE(error.text.mid(head.size()), reason);
    QCOMPARE(Files::bytes(path), oldFile ? old : QByteArray("<missing>"));
    // No half-written file may stay beside the old one, nor any file at all where there was none.
    QCOMPARE(QDir(m_fixture.dir->path()).entryList(QDir::Files).size(), oldFile ? 1 : 0);
}

void TestPdfPrint::realSaveDialogOpensOnTheProposedPath()
{
    QVERIFY(QDir().mkpath(m_desktop));
    FileDialog::setHook({}); // the real dialog
    QString shownFolder, shownName;
    // Set before the command, since savePdf() does not return until the dialog has closed. The
    // callback only notes what it sees; the comparisons follow once the command is over.
    m_fixture.whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // An unexpected window is closed rather than left open, so the test fails on the empty
        // names below instead of waiting for ever.
        if (!dialog) {
            modal->close();
            return;
        }
        shownFolder = dialog->directory().absolutePath();
        auto *name = User::control<QLineEdit>(*dialog, QLatin1String(Names::FileNameField));
        shownName = name->text();
        QTest::keyClick(name, Qt::Key_Return);
    });
    User::savePdf(*m_window);

    QCOMPARE(shownFolder, m_desktop);
    QCOMPARE(shownName, QStringLiteral("Спецификация элементов.pdf"));
    const QString path = m_desktop + QStringLiteral("/Спецификация элементов.pdf");
    QVERIFY(pdfText(path).contains(QStringLiteral("Расчёт не выполнен")));
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);
}

void TestPdfPrint::printoutHoldsTheSavedPdfsText_data() { addLocaleRows(); }

void TestPdfPrint::printoutHoldsTheSavedPdfsText()
{
    QFETCH(QString, locale);
    useLocale(locale);
    calculateWith(InputData{12.5, 0.15, 2, 3.25, 7.75, 2.5});
    const QString saved = savePdf();

    const QString printed = m_fixture.path(QStringLiteral("printed.pdf"));
    m_fixture.printFiles << printed;
    User::print(*m_window);
    QCOMPARE(m_fixture.printDialogs, 1);
    QCOMPARE(m_fixture.boxes.size(), 1); // the save's; printing tells nothing when it went well

    const QString text = pdfText(saved);
    // Looked for separately, because two files with the same wrong number format would still equal
    // each other.
    QVERIFY(text.contains(NumberToText(7.75, Formats::current())));
    QCOMPARE(pdfText(printed), text);
    const QString info = pdfInfo(printed);
    QVERIFY2(hasInfo(info, QStringLiteral("Pages"), QStringLiteral("1")), qPrintable(info));
    QVERIFY2(hasInfo(info, QStringLiteral("Title"), QStringLiteral("Спецификация элементов")),
             qPrintable(info));
    // The dimensions are left open; only the format's name at the end of the line is fixed.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page size:.*\\(A4\\)$"),
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
}

void TestPdfPrint::cancelledPrintPrintsNothing()
{
    m_fixture.printFiles << std::nullopt;
    User::print(*m_window);
    QCOMPARE(m_fixture.printDialogs, 1);
    QVERIFY(m_fixture.boxes.isEmpty());
    QVERIFY(QDir(m_fixture.dir->path()).isEmpty());
}

void TestPdfPrint::failedPrintNamesWhereItWent()
{
    const QString printed = m_fixture.path(QStringLiteral("нет такой папки/printed.pdf"));
    m_fixture.printFiles << printed;
    User::print(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &error = m_fixture.boxes[0].notice;
    QCOMPARE(error.icon, Notice::Icon::Stop);
    QCOMPARE(error.caption, QStringLiteral("Облинор"));
    QCOMPARE(error.text, QStringLiteral("Не удалось напечатать спецификацию в файл «%1».")
                             .arg(QDir::toNativeSeparators(printed)));
}

void TestPdfPrint::ctrlPOpensThePrintDialog()
{
    // A shortcut reaches only the active window, so the key must wait until this one is.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_fixture.printFiles << std::nullopt;
    QTest::keyClick(m_window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_fixture.printDialogs, 1);
}

void TestPdfPrint::realPrintDialogCancelsAndPrints()
{
#ifdef Q_OS_WIN
    QSKIP("Qt's print dialog on Windows is the system's own window, not widgets a test can drive");
#endif
    useLocale(QStringLiteral("ru_RU"));
    calculateWith(InputData{12.5, 0.15, 2, 3.25, 7.75, 2.5});
    // The PDF to compare with is saved before the print hook is taken away, and its notice is the
    // one box counted until the end.
    const QString saved = savePdf();
    PrintDialog::setHook({}); // the real dialog

    // Cancelled: nothing printed, nothing told.
    QString title;
    m_fixture.whenModal([&](QWidget *modal) {
        title = modal->windowTitle();
        QVERIFY(qobject_cast<QPrintDialog *>(modal));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    User::print(*m_window);
    QCOMPARE(title, QStringLiteral("Печать"));
    QCOMPARE(m_fixture.boxes.size(), 1);

    // Printed to a file, chosen as a user does, and written like the saved PDF.
    const QString printed = m_fixture.path(QStringLiteral("printed.pdf"));
    m_fixture.whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // Qt puts "print to file" last, after the printers the system has.
        auto *printers = User::control<QComboBox>(*dialog, QLatin1String(Names::PrinterChoice));
        printers->setCurrentIndex(printers->count() - 1);
        auto *file = User::control<QLineEdit>(*dialog, QLatin1String(Names::PrintFileField));
        // The file name can be typed only once printing to a file is chosen, so the order of these
        // steps matters.
        QVERIFY(file->isEnabled());
        User::typeInto(file, printed);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QPushButton *print = nullptr;
        // The button is found by its role, so its caption may be in any language.
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                print = qobject_cast<QPushButton *>(button);
        }
        QVERIFY(print);
        QTest::mouseClick(print, Qt::LeftButton);
    });
    User::print(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(pdfText(printed), pdfText(saved));
}

void TestPdfPrint::wholeTableGoesToTheClipboardAsTextAndHtml_data() { addLocaleRows(); }

void TestPdfPrint::wholeTableGoesToTheClipboardAsTextAndHtml()
{
    QFETCH(QString, locale);
    useLocale(locale);
    calculateWith(InputData{12.5, 0.15, 2, 3.25, 7.75, 2.5});
    QTest::mouseClick(User::copyButton(*m_window, 2), Qt::LeftButton); // a column first: replaced whole
    User::copyTable(*m_window);

    // What the window shows, header first.
    QList<QStringList> expected;
    QStringList header;
    for (int column = 0; column < SpecColumnCount; ++column)
        header << User::headerCell(*m_window, SpecColumn(column))->text().trimmed();
    expected << header;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QStringList cells;
        for (int column = 0; column < SpecColumnCount; ++column)
            cells << User::tableCell(*m_window, SpecColumn(column), row)->text();
        expected << cells;
    }
    QCOMPARE(expected[0][1], QStringLiteral("Обазначение")); // without the header's trailing blank
    // At least one of the first two table rows must show the locale's decimal sign in column 4.
    // Otherwise the comparisons below could pass on whole numbers alone and say nothing about the
    // locale.
    QVERIFY(expected[1][4].contains(QLocale().decimalPoint())
            || expected[2][4].contains(QLocale().decimalPoint()));

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The exact list is compared, so an extra format would fail the test as much as a missing one.
    QCOMPARE(data->formats(), (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/html")}));

    // Plain text: tab-separated cells, every line ended with CR LF.
    const QString text = data->text();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // As the text ends with a line end, splitting leaves an empty string last. Taking it off
    // leaves the header and the table's rows, and nothing else.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 1 + SpecTable::RowCount);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(!lines[i].contains(u'\n') && !lines[i].contains(u'\r'), qPrintable(lines[i]));
        // Splitting keeps empty parts, so an empty cell must still have its tab; without it the
        // later cells would move a column to the left.
        QCOMPARE(lines[i].split(u'\t'), expected[i]);
    }

    // HTML: one table of the same cells, as a rich-text reader parses it.
    QTextDocument document;
    document.setHtml(data->html());
    QTextTable *table = nullptr;
    // A table is a frame in Qt's document model, so it turns up among the root frame's children.
    // Any other frame there gives a null table or a second pass, and both fail.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        QVERIFY(!table); // one table only
        table = qobject_cast<QTextTable *>(frame);
    }
    QVERIFY(table);
    QCOMPARE(table->rows(), 1 + SpecTable::RowCount);
    QCOMPARE(table->columns(), SpecColumnCount);
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
            // Moving the cursor with its anchor kept selects the cell from its first to its last
            // position. A cell split into paragraphs would bring a separator character into the
            // text and not match.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells << cursor.selectedText();
        }
        QCOMPARE(cells, expected[row]);
    }
}

OBLINOR_GUI_TEST_MAIN(TestPdfPrint)
#include "tst_pdfprint.moc"
