// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/guifixture.h"
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "common/windows.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "report/workbook.h"
#include "spec/clock.h"
#include "spec/numbers.h"

#include <QRegularExpression>

// The estimate from the main window: the menu-bar command «Смета», costs that
// follow the calculations, the estimate's page in the PDF and the printout,
// and the workbook of the report menu.

namespace {

// One moment for the whole run: a PDF saved by the window and one built by a test then carry the
// same date and can be compared byte for byte.
const QDateTime kNow(QDate(2026, 12, 23), QTime(12, 0));
const QString kNbsp(QChar(0x00A0));

// Lets the expected amounts be typed with plain blanks: "34 030,00" comes out with a no-break
// space between the digits, as ru_RU groups them. It replaces every blank, so it suits amounts but
// not phrases.
QString ru(const char *text) { return QString::fromUtf8(text).replace(u' ', kNbsp); }

// Without blanks of any kind, the no-break space of ru_RU's grouping too.
QString squeezed(QString text)
{
    // By default \s matches ASCII blanks only; the Unicode option makes it take U+00A0 as well, so
    // that an amount such as 34 030,00 becomes 34030,00.
    return text.remove(
        QRegularExpression(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption));
}

// One page of the PDF as text, in the order drawn, without blanks: the
// blanks between texts are the reader's guess.
QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page, -raw keeps the order
    // of the content stream, and the final "-" sends the text to standard output.
    QString text = Poppler::run(QStringLiteral("pdftotext"),
                                {QStringLiteral("-raw"), QStringLiteral("-f"), number,
                                 QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    // Expected texts have to be written without blanks as well: «Лист 1 из 2» is looked for as
    // «Лист1из2».
    return squeezed(text);
}

int pageCount(const QString &pdf)
{
    // The multiline option lets ^ and $ match at each line of the output; without it they would
    // match only at the ends of the whole text.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(Poppler::info(pdf));
    // -1 when there is no such line, a number no expected page count equals.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestSmetaMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture.init();
        Clock::setFixed(kNow);
        // Set before the window is made: a default QLocale takes up the setting when it is
        // constructed, so one made earlier would keep the old format.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        m_desktop = m_fixture.reportDesktopHere();
        QVERIFY(QDir().mkpath(m_desktop));
        m_window = new Form1;
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        // The locale and the clock are process-wide and would otherwise outlive the window.
        QLocale::setDefault(QLocale::c());
        Clock::setFixed(std::nullopt);
        m_fixture.cleanup();
    }

    void oneWindowBroughtForwardAndKeptWithItsPrices();
    void costsFollowEveryCalculation();
    void withPricesThePdfHasTheEstimatesPage();
    void withoutPricesThePdfIsTheOnePageOfBefore();
    void thePrintoutHasTheEstimatesPageToo();
    void workbookIsSavedBesideTheOtherReports();
    void workbookSaveAddsXlsxAndAsksBeforeReplacing();
    void failedWorkbookSaveKeepsTheOldFileAndSaysWhy();

private:
    void calculateWith(const InputData &input) { User::calculateWith(*m_window, input); }
    void typePrice(int row, const QString &text)
    {
        // The first call opens the window and later ones get the same one back, so prices typed in
        // turn add up in one list.
        User::typeInto(User::priceField(*User::openSmetaWindow(*m_window), row), text);
    }
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
    QString m_desktop;
};

void TestSmetaMenu::oneWindowBroughtForwardAndKeptWithItsPrices()
{
    QVERIFY(!m_window->smetaWindow()); // none before the first Smeta
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    QVERIFY(smeta);
    QVERIFY(smeta->isVisible());
    QCOMPARE(smeta->windowTitle(), QStringLiteral("Смета"));
    QVERIFY(!smeta->parentWidget()); // a top-level window of its own
    QVERIFY(!smeta->isModal());
    QVERIFY(QTest::qWaitForWindowActive(smeta));

    // The main window is made active first, so that the estimate being active afterwards is the
    // command's doing and not left over from before.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(User::openSmetaWindow(*m_window), smeta); // the same one, brought forward
    QVERIFY(QTest::qWaitForWindowActive(smeta));

    User::typeInto(User::priceField(*smeta, 0), QStringLiteral("410"));
    // Text that is no price stays in its field, framed red, through closing and reopening.
    User::typeInto(User::priceField(*smeta, 3), QStringLiteral("не цена"));
    smeta->close();
    QVERIFY(!smeta->isVisible());
    QCOMPARE(User::openSmetaWindow(*m_window), smeta);
    QCOMPARE(User::priceField(*smeta, 0)->text(), QStringLiteral("410"));
    QCOMPARE(User::priceField(*smeta, 3)->text(), QStringLiteral("не цена"));
    QVERIFY(User::isFramedRed(User::priceField(*smeta, 3)));
    // Prices are held in whole kopecks: 410 roubles are 410 × 100 = 41000.
    QCOMPARE(m_window->prices().priceOfRow(0), std::optional<Kopecks>(41000));
    // Row 3 keeps its text but adds no price, so row 0 is the only one counted.
    QCOMPARE(m_window->prices().count(), 1);
}

// Uses one open window through no calculation, two good ones and a failed one, then a new window
// opened only after a calculation.
void TestSmetaMenu::costsFollowEveryCalculation()
{
    typePrice(0, QStringLiteral("410"));
    SmetaWindow *smeta = m_window->smetaWindow();
    QCOMPARE(User::smetaQuantity(*smeta, 0)->text(), QString());
    QCOMPARE(User::smetaTotal(*smeta)->text(), QStringLiteral("Выполните расчёт"));

    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 3});
    QCOMPARE(User::smetaQuantity(*smeta, 0)->text(), QStringLiteral("83"));
    // 83 pieces at 410,00 make 34 030,00. It is also the total, as no other row has a price.
    QCOMPARE(User::costCell(*smeta, 0)->text(), ru("34 030,00"));
    QCOMPARE(User::smetaTotal(*smeta)->text(), ru("34 030,00"));

    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 2.5}); // 100 panels
    // 100 × 410,00; the price typed once is used again with the new quantity.
    QCOMPARE(User::costCell(*smeta, 0)->text(), ru("41 000,00"));

    calculateWith(InputData{56, 0.1, 2, 0, 5.5, 3}); // fails in row 3
    QVERIFY(!m_fixture.boxes.isEmpty());
    QCOMPARE(m_fixture.boxes.last().notice.text, QStringLiteral("Ошибка в исходных данных!"));
    // A failed calculation clears the cost and the total instead of leaving the 41 000,00 of the
    // last good one.
    QCOMPARE(User::costCell(*smeta, 0)->text(), QString());
    QCOMPARE(User::smetaTotal(*smeta)->text(), QStringLiteral("Выполните расчёт"));
    m_fixture.boxes.clear();

    // A window opened after a calculation starts from its table.
    delete m_window;
    m_window = new Form1;
    m_window->show();
    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 3});
    SmetaWindow *fresh = User::openSmetaWindow(*m_window);
    QCOMPARE(User::smetaQuantity(*fresh, 14)->text(), QStringLiteral("1478"));
    User::typeInto(User::priceField(*fresh, 14), QStringLiteral("1,17"));
    // 1478 × 1,17 = 1 729,26, from a quantity that was calculated before this window existed.
    QCOMPARE(User::smetaTotal(*fresh)->text(), ru("1 729,26"));
}

void TestSmetaMenu::withPricesThePdfHasTheEstimatesPage()
{
    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 3});
    // The four values go round the rows in turn, so every fourth row is without a price. Those
    // rows are the 4 unpriced items the total line has to mention.
    const PriceList prices = PricedTables::inTurn({41000, 350050, std::nullopt, 117});
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        // A row without a price gets an empty field.
        typePrice(row, price ? Money::plainText(*price, Formats::ru()) : QString());
    }
    // Queues the path for the next file dialog and returns it, so it has to come before the save.
    const QString pdf = m_fixture.nextChoice(QStringLiteral("смета.pdf"));
    User::savePdf(*m_window);
    QCOMPARE(pageCount(pdf), 2);

    const QString first = pageText(pdf, 1);
    QVERIFY2(first.contains(QStringLiteral("Исходныеданные")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Лист1из2")), qPrintable(first));
    QVERIFY(!first.contains(QStringLiteral("Смета")));

    QString second = pageText(pdf, 2);
    QVERIFY2(second.contains(QStringLiteral("Лист2из2")), qPrintable(second));
    // The page number is taken out because its place in the drawing order is not what is tested;
    // what remains must begin with the title.
    second.remove(QStringLiteral("Лист2из2"));
    QVERIFY2(second.startsWith(QStringLiteral("Смета")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("№МаркаНаименование")), qPrintable(second));
    // A new estimate buys the guides and trims in pieces of 3 м.п.
    const Estimate estimate(PricedTables::calculated("defaults"), prices, OrderSettings(), true,
                            Formats::ru());
    // Each search starts where the last one ended up, so a mark or cost that stands only further
    // up the page does not count. This is what checks the order of the rows.
    qsizetype from = 0;
    for (const Estimate::Line &line : estimate.lines()) {
        // Each row's mark, then its cost where it has one, in the table's order.
        from = second.indexOf(squeezed(line.mark), from);
        QVERIFY2(from >= 0, qPrintable(line.mark));
        if (line.cost) {
            from = second.indexOf(squeezed(Estimate::costText(line.cost, Formats::ru())), from);
            QVERIFY2(from >= 0, qPrintable(Estimate::costText(line.cost, Formats::ru())));
        }
    }
    QVERIFY2(second.indexOf(QStringLiteral("Итого(безцены:4поз.)") + squeezed(estimate.totalText()), from)
                 > 0,
             qPrintable(second));
    // The page was compared with texts from Estimate itself; a fixed sum also catches a mistake
    // that both would share.
    QCOMPARE(estimate.totalText(), ru("564 743,67"));
    QVERIFY(second.contains(QStringLiteral("безцены:4поз.")));
}

void TestSmetaMenu::withoutPricesThePdfIsTheOnePageOfBefore()
{
    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 3});
    // Three decimals would be 100,5 kopecks, so the list stays empty and the PDF gets no second
    // page.
    typePrice(0, QStringLiteral("1,005")); // no price, only a red field
    const QString pdf = m_fixture.nextChoice(QStringLiteral("без цен.pdf"));
    User::savePdf(*m_window);
    QCOMPARE(pageCount(pdf), 1);

    // The expected document is built directly from the drawing and the inputs, with no estimate
    // passed in.
    FormDXF canvas;
    drawSpecificationReport(canvas, m_window->specTable());
    ReportInputs inputs;
    inputs.state = ReportInputs::State::Calculated;
    inputs.values = m_window->inputData();
    // The date the fixed clock gives the window too; with another one the bytes could not agree.
    inputs.date = kNow.date();
    inputs.format = Formats::ru();
    const Result<QByteArray> before = specificationPdf(canvas, inputs);
    QVERIFY(before);
    QCOMPARE(Files::bytes(pdf), before.value()); // the very document of before
    // Sheets are numbered only when there is more than one.
    QVERIFY(!pageText(pdf, 1).contains(QStringLiteral("Лист")));
}

// A price but no calculation: the estimate's page is printed all the same, with the price in it
// and the request to calculate where the total would stand.
void TestSmetaMenu::thePrintoutHasTheEstimatesPageToo()
{
    typePrice(14, QStringLiteral("1,17"));
    const QString printed = m_fixture.path(QStringLiteral("printed.pdf"));
    // Queued before the command, so that the printout goes to a file whose pages can be read back.
    m_fixture.printFiles << printed;
    User::print(*m_window);
    QCOMPARE(pageCount(printed), 2);
    const QString second = pageText(printed, 2);
    QVERIFY2(second.contains(QStringLiteral("ИтогоВыполнитерасчёт")), qPrintable(second));
    QVERIFY(second.contains(QStringLiteral("Кзаказу")));
    QVERIFY(second.contains(QStringLiteral("1,17")));
}

void TestSmetaMenu::workbookIsSavedBesideTheOtherReports()
{
    calculateWith(InputData{56, 0.1, 2, 3, 5.5, 3});
    typePrice(14, QStringLiteral("1,17"));
    const QString path = m_desktop + QStringLiteral("/Спецификация элементов.xlsx");
    m_fixture.choices << path;
    User::saveWorkbook(*m_window);

    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].mode, FileDialog::Mode::Save);
    QCOMPARE(m_fixture.dialogs[0].proposedPath, reportPath(u".xlsx"));
    // absoluteFilePath() gives forward slashes on every platform, as path has; the proposal itself
    // may have native ones.
    QCOMPARE(QFileInfo(m_fixture.dialogs[0].proposedPath).absoluteFilePath(), path);
    QVERIFY(m_fixture.dialogs[0].nameFilter.contains(QStringLiteral("(*.xlsx)")));

    ReportInputs inputs;
    inputs.state = ReportInputs::State::Calculated;
    inputs.values = m_window->inputData();
    inputs.format = Formats::ru();
    // The expected workbook is built from the window's own table, estimate and inputs. Unlike for
    // the PDF, inputs.date is left unset, and the bytes still have to match.
    const Result<QByteArray> expected = Workbook::build(m_window->specTable(), m_window->estimate(),
                                                        inputs);
    QVERIFY(expected);
    QCOMPARE(Files::bytes(path), expected.value());
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);
    QCOMPARE(m_fixture.boxes[0].notice.text,
             QStringLiteral("Спецификация сохранена в формате Excel (XLSX).\r\nФайл находится: ")
                 + QDir::toNativeSeparators(path));
}

void TestSmetaMenu::workbookSaveAddsXlsxAndAsksBeforeReplacing()
{
    const QString path = m_fixture.path(QStringLiteral("смета.xlsx"));
    Files::write(path, "old");
    // «смета» becomes «смета.xlsx», which exists, so the question is about the completed name.
    // After No the dialog comes back, and std::nullopt cancels it, which ends the command with no
    // further message.
    m_fixture.choices << m_fixture.path(QStringLiteral("смета")) << std::nullopt;
    m_fixture.answers << MessageBox::Answer::No;
    User::saveWorkbook(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(Files::bytes(path), QByteArray("old"));

    m_fixture.choices << m_fixture.path(QStringLiteral("смета"));
    m_fixture.answers << MessageBox::Answer::Yes;
    User::saveWorkbook(*m_window);
    // An .xlsx file is a ZIP archive, and these four bytes open one, so the old text has been
    // replaced by a real workbook.
    QVERIFY(Files::bytes(path).startsWith("PK\x03\x04"));
    // The boxes of both saves are in the list, so the result of the second is the last one.
    QCOMPARE(m_fixture.boxes.last().notice.icon, Notice::Icon::Information);
}

void TestSmetaMenu::failedWorkbookSaveKeepsTheOldFileAndSaysWhy()
{
    // The folder is never made, so there is no file to ask about and the single box is the failure
    // itself.
    const QString path = m_fixture.path(QStringLiteral("нет такой папки/смета.xlsx"));
    m_fixture.choices << path;
    User::saveWorkbook(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &failed = m_fixture.boxes[0].notice;
    QCOMPARE(failed.icon, Notice::Icon::Stop);
    QVERIFY2(failed.text.startsWith(QStringLiteral("Не удалось сохранить книгу Excel «%1».\n")
                                        .arg(QDir::toNativeSeparators(path))),
             qPrintable(failed.text));
    // A failed save leaves nothing at the chosen path, not even an empty file.
    QVERIFY(!QFileInfo::exists(path));
}

OBLINOR_GUI_TEST_MAIN(TestSmetaMenu)
#include "tst_smetamenu.moc"
