// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/guifixture.h"
#include "common/pricedtables.h"
#include "common/windows.h"
#include "io/pricefile.h"
#include "report/estimatetable.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

// The estimate window on its own real widgets: prices typed key by key, the
// costs and the total read from the cells, files through the dialog seam.

namespace {

const QString kNbsp(QChar(0x00A0)); // ru_RU's digit grouping

// "1 729,26" with ru_RU's no-break space for each blank.
QString ru(const char *text) { return QString::fromUtf8(text).replace(u' ', kNbsp); }

} // namespace

// Drives one estimate window through its own widgets and compares cells, project state, written
// files and recorded dialogs with worked figures. Qt Test runs init() before and cleanup() after
// each test function and each data row, so a test starts from the "defaults" calculation, ru_RU
// numbers and no typed price. Tests that need another locale call open() again, which replaces
// project and window together. Rows count from 0, so row 14 is the fifteenth of the 16.
class TestSmetaWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixture comes up before the window, and cleanup() takes it down after the window is
        // gone.
        m_fixture.init();
        open(Formats::ru());
    }
    void cleanup()
    {
        // The window goes first because it was built on a reference to the project. Being a
        // QPointer, m_window then reads as null by itself.
        delete m_window;
        // A plain pointer does not clear itself. Without the exchange, the delete in open() at the
        // next init() would free the same project a second time.
        delete std::exchange(m_project, nullptr);
        QGuiApplication::clipboard()->clear();
        m_fixture.cleanup();
    }

    void settingsChangeWhatIsOrderedAndTheVat();
    void unitAndPackChangeTheOrderAndARefusedPackIsFramed();
    void extraLinesAreAddedPricedAndRemoved();
    void anIncompleteTotalIsInTheWarningColourNotBold();
    void anOldListIsPricedPerTheTablesUnitAndSaysSo();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // added there. Renaming one of the two breaks the pair.
    void aRedPriceSaysTheRule_data();
    void aRedPriceSaysTheRule();
    void typedPricesGiveCostsAndTheTotal_data();
    void typedPricesGiveCostsAndTheTotal();
    void everyKeystrokeCounts();
    void notAPriceIsRedAndGivesNoCost_data();
    void notAPriceIsRedAndGivesNoCost();
    void aNewTableChangesQuantitiesAndCosts();
    void withoutACalculationTheTotalAsksForOne();
    void enterGoesToTheNextPriceField();
    void escapeHidesAndThePricesStay();
    void copyPutsTheEstimateOnTheClipboard();
    void eachColumnStandsOnItsSide_data();
    void eachColumnStandsOnItsSide();
    void savedPricesOpenAgain();
    void aRedPriceIsNotSaved();
    void replacingAFileAsksFirst();
    void openingASuppliersFileWarnsOfUnknownMarks();
    void aSuppliersWholeListWarnsInABoxOfNormalSize();
    void aRefusedFileChangesNoPrice();

private:
    // A project in the user's `format`, calculated, and its estimate window.
    void open(const NumberFormat &format)
    {
        // Same order as in cleanup(): window, then project. On the first call both pointers are
        // null, and deleting null does nothing.
        delete m_window;
        delete m_project;
        m_project = new Project(format);
        // The table is calculated before the window exists, so the window first shows itself over
        // finished quantities.
        PricedTables::calculate(*m_project, "defaults");
        m_window = new SmetaWindow(*m_project);
        m_window->bringToFront();
    }
    template<typename T>
    T *control(const QString &name) const
    {
        // Looks the child up by object name and by type T. A wrong name or type ends the whole
        // test program through qFatal, so callers use the result without a null check. A test that
        // expects a widget to be absent has to call findChild itself.
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QString textOf(const QString &name) const { return control<QLabel>(name)->text(); }
    void type(int row, const QString &text)
    {
        User::typeInto(User::priceField(*m_window, row), text);
    }
    // A snapshot of the price fields' texts, refused ones included. The list index is the table
    // row.
    QStringList priceTexts() const
    {
        QStringList texts;
        for (int row = 0; row < SpecTable::RowCount; ++row)
            texts << User::priceField(*m_window, row)->text();
        return texts;
    }

    // Stands in for the user at dialogs: a test queues paths in choices and replies in answers
    // before the click that needs them, then reads what was asked from dialogs and boxes.
    GuiFixture m_fixture;
    Project *m_project = nullptr;
    // A QPointer, so that a test can tell a hidden window from a deleted one.
    QPointer<SmetaWindow> m_window;
};

void TestSmetaWindow::settingsChangeWhatIsOrderedAndTheVat()
{
    // The spy belongs to the project that init() made. A call to open() after this line would
    // leave it watching a deleted object.
    QSignalSpy told(m_project, &Project::orderChanged);
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_4")), QStringLiteral("50")); // КПГ in pieces of 3
    type(4, QStringLiteral("510"));
    // 149,33 running metres in pieces of 3 make 49,78, so 50 are ordered, and 50 × 510 = 25 500.
    QCOMPARE(User::costCell(*m_window, 4)->text(), ru("25 500,00"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaAllowance")), QStringLiteral("10"));
    // The allowance is applied before the rounding to pieces: 149,33 × 1,1 = 164,26, and divided
    // by 3 that is 54,75, so 55. Row 2 is not rounded to whole units: 56 × 1,1 = 61,6.
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_4")), QStringLiteral("55"));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_2")), QStringLiteral("61,6"));
    QCOMPARE(User::costCell(*m_window, 4)->text(), ru("28 050,00"));
    QVERIFY(!told.isEmpty());
    QCOMPARE(m_project->order().allowance, Decimal(10));

    // The anchors unticked keep their quantity.
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_13")), QStringLiteral("87"));
    // With the allowance 79 × 1,1 = 86,9 is ordered as 87. The click takes this row out of the
    // allowance and leaves the plain 79.
    control<QCheckBox>(QStringLiteral("SmetaWithAllowance_13"))->click();
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_13")), QStringLiteral("79"));

    QCOMPARE(textOf(QStringLiteral("SmetaVatCaption")),
             QStringLiteral("в т. ч. НДС 22 % (без цены: 15 поз.)"));
    // The tax is contained in the total here, so it is a share of it: 28 050 × 22 / 122 = 5
    // 058,20.
    QCOMPARE(textOf(QStringLiteral("SmetaVat")), ru("5 058,20"));
    QComboBox *rate = control<QComboBox>(QStringLiteral("SmetaVatRate"));
    rate->setCurrentIndex(rate->findText(QStringLiteral("10 %")));
    // The click unticks the box, and the tax is now added on top: 28 050 × 10 % = 2 805, which
    // makes 30 855 due.
    control<QCheckBox>(QStringLiteral("SmetaVatIncluded"))->click();
    QCOMPARE(textOf(QStringLiteral("SmetaTotalCaption")),
             QStringLiteral("Итого без НДС (без цены: 15 поз.)"));
    QCOMPARE(textOf(QStringLiteral("SmetaVat")), ru("2 805,00"));
    QCOMPARE(textOf(QStringLiteral("SmetaDue")), ru("30 855,00"));
    QCOMPARE(textOf(QStringLiteral("SmetaWords")),
             QStringLiteral("Всего к оплате (без цены: 15 поз.): Тридцать тысяч восемьсот "
                            "пятьдесят пять рублей 00 копеек"));
    rate->setCurrentIndex(rate->findText(QStringLiteral("Без НДС")));
    QCOMPARE(textOf(QStringLiteral("SmetaVatCaption")),
             QStringLiteral("НДС не облагается (без цены: 15 поз.)"));
    // Uses findChild and not control(), which would abort on the missing label. Without a tax
    // there is no separate sum due, and its label is gone altogether, not just hidden.
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("SmetaDue")));

    // A refused allowance is framed and changes nothing.
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaAllowance")), QStringLiteral("101"));
    QVERIFY(User::isFramedRed(control<QLineEdit>(QStringLiteral("SmetaAllowance"))));
    // The last accepted allowance, 10 %, stays in force. Falling back to none would show 50 here.
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_4")), QStringLiteral("55"));
}

void TestSmetaWindow::unitAndPackChangeTheOrderAndARefusedPackIsFramed()
{
    // The pointer is used to the end of the test, so the window has to keep this field alive while
    // unit and pack change.
    QLineEdit *pack = control<QLineEdit>(QStringLiteral("SmetaPack_1"));
    QCOMPARE(pack->text(), QStringLiteral("1"));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_1")), QStringLiteral("5,6"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaOrderUnit_1")), QStringLiteral("уп"));
    User::typeInto(pack, QStringLiteral("0,3"));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_1")), QStringLiteral("19")); // 5,6 / 0,3 = 18,7
    // The pack is held as an exact decimal, 3 × 10⁻¹, so the comparison does not depend on binary
    // fractions.
    QCOMPARE(m_project->order().units[1], (PurchaseUnit{QStringLiteral("уп"), Decimal(3, -1)}));
    // A quantity cannot be divided into packs of zero, so this text is refused and the stored pack
    // of 0,3 goes on giving 19.
    User::typeInto(pack, QStringLiteral("0"));
    QVERIFY(User::isFramedRed(pack));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_1")), QStringLiteral("19")); // the last pack taken
    User::typeInto(pack, QStringLiteral("1"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaOrderUnit_1")), QStringLiteral("м3"));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_1")), QStringLiteral("5,6")); // to hundredths again
}

void TestSmetaWindow::extraLinesAreAddedPricedAndRemoved()
{
    // One priced table row, 1478 pieces at 1, gives the extra lines a known sum to be added to.
    type(14, QStringLiteral("1"));
    User::click(*m_window, "AddExtra");
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraName_0")), QStringLiteral("Монтаж"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraUnit_0")), QStringLiteral("м2"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraQuantity_0")), QStringLiteral("56"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraPrice_0")), QStringLiteral("450"));
    QCOMPARE(textOf(QStringLiteral("SmetaExtraCost_0")), ru("25 200,00"));
    // Extra lines carry on the numbering of the table, whose 16 rows come first.
    QCOMPARE(textOf(QStringLiteral("SmetaExtraNumber_0")), QStringLiteral("17"));
    // 1 478 for the table row plus 56 × 450 = 25 200 for the extra line.
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("26 678,00"));
    User::click(*m_window, "AddExtra");
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraName_1")), QStringLiteral("Доставка"));
    // This line gets no unit, and its cost still counts: 26 678 + 3 500 = 30 178.
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraQuantity_1")), QStringLiteral("1"));
    User::typeInto(control<QLineEdit>(QStringLiteral("SmetaExtraPrice_1")), QStringLiteral("3500"));
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("30 178,00"));
    QCOMPARE(m_project->order().extras.size(), 2);

    QTest::mouseClick(control<QPushButton>(QStringLiteral("SmetaExtraRemove_0")), Qt::LeftButton);
    QCOMPARE(m_project->order().extras.size(), 1);
    QCOMPARE(control<QLineEdit>(QStringLiteral("SmetaExtraName_0"))->text(),
             QStringLiteral("Доставка"));
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("4 978,00"));
    QVERIFY(EstimateTable::plainText(m_window->estimate()).contains(QStringLiteral("Работы и услуги")));
}

void TestSmetaWindow::anIncompleteTotalIsInTheWarningColourNotBold()
{
    // Pricing each row first gives the complete state, whose caption, weight and colour the
    // incomplete one is compared with.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        type(row, QStringLiteral("1"));
    // The pointer is read again after a price is cleared, so the window must update this label in
    // place and not replace it.
    QLabel *caption = control<QLabel>(QStringLiteral("SmetaTotalCaption"));
    QCOMPARE(caption->text(), QStringLiteral("Итого"));
    QVERIFY(caption->font().bold());
    const QColor normal = caption->palette().color(QPalette::WindowText);
    type(3, QString());
    QCOMPARE(caption->text(), QStringLiteral("Итого (без цены: 1 поз.)"));
    QVERIFY(!caption->font().bold());
    const QColor warning = caption->palette().color(QPalette::WindowText);
    QVERIFY(warning != normal);
    // Checks for a clearly red shade by range, so the exact colour may be adjusted without
    // touching the test.
    QVERIFY(warning.red() > 150 && warning.green() < 60);
    QCOMPARE(control<QLabel>(QStringLiteral("SmetaTotal"))->palette().color(QPalette::WindowText),
             warning);
    QVERIFY(textOf(QStringLiteral("SmetaWords")).contains(QStringLiteral("(без цены: 1 поз.)")));
}

void TestSmetaWindow::anOldListIsPricedPerTheTablesUnitAndSaysSo()
{
    QSignalSpy told(m_project, &Project::orderChanged);
    const QString old = m_fixture.path(QStringLiteral("старые цены.csv"));
    // The list has a unit column but none for the order unit or the pack. The bytes in front are
    // the UTF-8 byte order mark; the Cyrillic letter after them is no hex digit, so the last
    // escape ends where it should. The row is found by its mark, КПГ, while the name is a mere
    // "x".
    Files::write(old, "\xEF\xBB\xBFМарка;Наименование;Ед. изм.;Цена, руб.\r\nКПГ;x;м.п.;170\r\n");
    // The path is queued before the click, because the click itself opens the dialog that takes
    // it.
    m_fixture.choices << old;
    User::click(*m_window, Names::OpenPricesButton);
    // 149,33 м.п. at 170,00 a running metre, as the list always meant.
    QCOMPARE(control<QLineEdit>(QStringLiteral("SmetaOrderUnit_4"))->text(), QStringLiteral("м.п."));
    QCOMPARE(control<QLineEdit>(QStringLiteral("SmetaPack_4"))->text(), QStringLiteral("1"));
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_4")), QStringLiteral("149,33"));
    // 149,33 × 170 = 25 386,10. Had the row kept its pieces of 3, the price of one metre would
    // have been charged for each of 50 pieces, 8 500 in all.
    QCOMPARE(User::costCell(*m_window, 4)->text(), ru("25 386,10"));
    QLabel *note = control<QLabel>(QStringLiteral("SmetaUnitsNote"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("взяты за единицу измерения таблицы")),
             qPrintable(note->text()));
    QVERIFY(!told.isEmpty());
    // The unpriced guides keep the catalogue's pieces.
    QCOMPARE(control<QLineEdit>(QStringLiteral("SmetaOrderUnit_5"))->text(), QStringLiteral("шт"));

    // A list with the columns is taken as it says, and the note goes.
    const QString saved = m_fixture.path(QStringLiteral("новые цены"));
    // Saving writes the order units and packs along with the prices. Reading that file back
    // therefore leaves nothing to assume, and the note is hidden while the quantity stays at
    // 149,33.
    m_fixture.choices << saved;
    User::click(*m_window, Names::SavePricesButton);
    m_fixture.choices << saved + QStringLiteral(".csv");
    User::click(*m_window, Names::OpenPricesButton);
    QVERIFY(!note->isVisible());
    QCOMPARE(textOf(QStringLiteral("SmetaOrder_4")), QStringLiteral("149,33"));
}

void TestSmetaWindow::aRedPriceSaysTheRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mark");
    QTest::newRow("ru_RU") << "ru_RU"
                           << "запятой";
    QTest::newRow("en_US") << "en_US"
                           << "точки";
}

void TestSmetaWindow::aRedPriceSaysTheRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, mark);
    open(Formats::named(locale));
    // Refused in both locales, for different reasons: in ru_RU it has three decimals, in en_US the
    // comma is not the decimal mark. One text thus serves both rows, and only the word at the end
    // of the tooltip differs.
    type(0, QStringLiteral("1,005"));
    QLineEdit *field = User::priceField(*m_window, 0);
    QVERIFY(User::isFramedRed(field));
    QCOMPARE(field->toolTip(),
             QStringLiteral("Цена — число не меньше нуля, не более двух знаков после ") + mark);
    // Only the price fields change: the input window keeps its red background.
    QVERIFY(!User::isRed(field));
}

void TestSmetaWindow::typedPricesGiveCostsAndTheTotal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("screws"); // 1478 pieces in row 14
    QTest::addColumn<QString>("film");   // 56 m² in row 2
    QTest::addColumn<QString>("screwCost");
    QTest::addColumn<QString>("filmCost");
    QTest::addColumn<QString>("total");
    // 1478 × 1.17 = 1,729.26 and 56 × 1,250.50 = 70,028.00, together 71,757.26. Prices are typed
    // without grouping, while costs are shown with it.
    QTest::newRow("en_US") << "en_US"
                           << "1.17"
                           << "1250.5"
                           << "1,729.26"
                           << "70,028.00"
                           << "71,757.26";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "1,17"
                           << "1250,5" << ru("1 729,26") << ru("70 028,00") << ru("71 757,26");
}

void TestSmetaWindow::typedPricesGiveCostsAndTheTotal()
{
    QFETCH(QString, locale);
    QFETCH(QString, screws);
    QFETCH(QString, film);
    QFETCH(QString, screwCost);
    QFETCH(QString, filmCost);
    QFETCH(QString, total);
    open(Formats::named(locale));
    // Made after open(), which replaces the project; a spy made earlier would be attached to the
    // deleted one.
    QSignalSpy changed(m_project, &Project::pricesChanged);

    QCOMPARE(User::smetaQuantity(*m_window, 14)->text(), QStringLiteral("1478"));
    type(14, screws);
    type(2, film);
    QCOMPARE(User::costCell(*m_window, 14)->text(), screwCost);
    QCOMPARE(User::costCell(*m_window, 2)->text(), filmCost);
    QCOMPARE(User::smetaTotal(*m_window)->text(), total);
    // Two of the 16 rows have a price, which leaves 14.
    QCOMPARE(User::smetaUnpriced(*m_window)->text(), QStringLiteral("Итого (без цены: 14 поз.)"));
    QVERIFY(!changed.isEmpty());
    const PriceList told = m_project->prices();
    // The project holds prices as whole kopecks, whatever the locale they were typed in: 1,17 is
    // 117 and 1250,5 is 125050.
    QCOMPARE(told.priceOfRow(14), std::optional<Kopecks>(117));
    QCOMPARE(told.priceOfRow(2), std::optional<Kopecks>(125050));
    QCOMPARE(told.count(), 2);
}

void TestSmetaWindow::everyKeystrokeCounts()
{
    QLineEdit *field = User::priceField(*m_window, 14);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_1);
    QCOMPARE(User::costCell(*m_window, 14)->text(), ru("1 478,00"));
    // A price half typed, "1,", is still the number 1. The cost must neither vanish nor turn red
    // between two keys.
    QTest::keyClick(field, Qt::Key_Comma);
    QCOMPARE(User::costCell(*m_window, 14)->text(), ru("1 478,00"));
    QTest::keyClick(field, Qt::Key_1);
    // 1478 × 1,1 = 1 625,80; the next key makes it 1,17 and 1 729,26, and Backspace leads back to
    // the same 1 625,80.
    QCOMPARE(User::costCell(*m_window, 14)->text(), ru("1 625,80"));
    QTest::keyClick(field, Qt::Key_7);
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("1 729,26"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("1 625,80"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(User::costCell(*m_window, 14)->text(), QString());
    // With the last price gone the total is a plain zero, not empty, and the caption counts 16
    // rows without a price.
    QCOMPARE(User::smetaTotal(*m_window)->text(), QStringLiteral("0,00"));
    QCOMPARE(User::smetaUnpriced(*m_window)->text(), QStringLiteral("Итого (без цены: 16 поз.)"));
}

void TestSmetaWindow::notAPriceIsRedAndGivesNoCost_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("cost"); // of 83 pieces in row 0
    QTest::newRow("a price") << "410" << false << ru("34 030,00");
    // Zero is a price: it gives a cost of 0,00 and the row counts as priced. An empty field is no
    // price, yet it is not an error either.
    QTest::newRow("zero") << "0" << false << QStringLiteral("0,00");
    QTest::newRow("empty: no price") << "" << false << QString();
    QTest::newRow("three decimals") << "1,005" << true << QString();
    QTest::newRow("negative") << "-5" << true << QString();
    QTest::newRow("the other decimal point") << "1.5" << true << QString();
    // Grouping is refused on input even though the window groups the costs it shows.
    QTest::newRow("grouped") << "1 000" << true << QString();
    QTest::newRow("a word") << "дорого" << true << QString();
}

void TestSmetaWindow::notAPriceIsRedAndGivesNoCost()
{
    QFETCH(QString, typed);
    QFETCH(bool, red);
    QFETCH(QString, cost);
    // A second priced row, 5,6 × 100 = 560, shows that a refused price adds nothing to the total
    // and does not spoil the rest of it.
    type(1, QStringLiteral("100")); // 5,6 m³ elsewhere
    type(0, typed);
    QLineEdit *field = User::priceField(*m_window, 0);
    QCOMPARE(User::isFramedRed(field), red);
    if (!red) // exactly the window's own base colour, as in the input window
        QCOMPARE(field->palette().color(QPalette::Base), m_window->palette().color(QPalette::Base));
    QCOMPARE(User::costCell(*m_window, 0)->text(), cost);
    QCOMPARE(field->text(), typed); // kept as typed
    // 560 alone when row 0 has no cost or costs nothing, and 34 030 + 560 = 34 590 for the price
    // of 410.
    QCOMPARE(User::smetaTotal(*m_window)->text(), cost.isEmpty()   ? QStringLiteral("560,00")
                                                  : cost == "0,00" ? "560,00"
                                                                   : ru("34 590,00"));
    QCOMPARE(User::smetaUnpriced(*m_window)->text(),
             QStringLiteral("Итого (без цены: %1 поз.)").arg(cost.isEmpty() ? 15 : 14));
}

void TestSmetaWindow::aNewTableChangesQuantitiesAndCosts()
{
    type(0, QStringLiteral("410"));
    QCOMPARE(User::costCell(*m_window, 0)->text(), ru("34 030,00"));
    // The calculation runs on the project alone. The open window has to follow by itself: 83
    // panels become 100, and 100 × 410 = 41 000.
    PricedTables::calculate(*m_project, "panel length 2.5"); // 100 panels
    QCOMPARE(User::smetaQuantity(*m_window, 0)->text(), QStringLiteral("100"));
    QCOMPARE(User::costCell(*m_window, 0)->text(), ru("41 000,00"));
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("41 000,00"));
    QCOMPARE(User::priceField(*m_window, 0)->text(), QStringLiteral("410")); // the price stays
}

void TestSmetaWindow::withoutACalculationTheTotalAsksForOne()
{
    // Empties the project under the open window, which stays attached to the same Project object.
    m_project->reset(ProjectContents{}, QString());
    type(0, QStringLiteral("410"));
    QCOMPARE(User::smetaQuantity(*m_window, 0)->text(), QString());
    QCOMPARE(User::costCell(*m_window, 0)->text(), QString());
    QCOMPARE(User::smetaTotal(*m_window)->text(), QStringLiteral("Выполните расчёт"));

    // After a failed calculation the table still holds numbers: none is priced.
    QList<double> failing = PricedTables::inputsOf("defaults");
    failing[3] = 0; // the finish height: row 3 divides by it, after rows 0 to 2
    QVERIFY(!PricedTables::calculate(*m_project, failing));
    QVERIFY(!User::smetaQuantity(*m_window, 0)->text().isEmpty());
    // Row 0 has both a quantity and the price of 410 at this point, so its empty cost comes from
    // the failed calculation and not from a missing number.
    QCOMPARE(User::costs(*m_window), QStringList(SpecTable::RowCount, QString()));
    QCOMPARE(User::smetaTotal(*m_window)->text(), QStringLiteral("Выполните расчёт"));
}

void TestSmetaWindow::enterGoesToTheNextPriceField()
{
    // QApplication::focusWidget() reports a field only while its window is active, so the checks
    // below would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    type(3, QStringLiteral("12"));
    QTest::keyClick(User::priceField(*m_window, 3), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), User::priceField(*m_window, 4));
    QTest::keyClick(User::priceField(*m_window, 4), Qt::Key_Enter); // the keypad's
    QCOMPARE(QApplication::focusWidget(), User::priceField(*m_window, 5));
    // Row 15 is the last one, and from there Enter goes round to row 0.
    type(15, QStringLiteral("1"));
    QTest::keyClick(User::priceField(*m_window, 15), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), User::priceField(*m_window, 0));
    QCOMPARE(User::priceField(*m_window, 3)->text(), QStringLiteral("12"));
}

void TestSmetaWindow::escapeHidesAndThePricesStay()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // A refused text lives only in its field, since the project can hold no price for it. Finding
    // it again shows that the window was hidden and not filled anew.
    type(5, QStringLiteral("abc"));
    type(6, QStringLiteral("95"));
    QTest::keyClick(User::priceField(*m_window, 6), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_window); // hidden, not deleted
    m_window->bringToFront();
    QCOMPARE(User::priceField(*m_window, 5)->text(), QStringLiteral("abc"));
    QVERIFY(User::isFramedRed(User::priceField(*m_window, 5)));
    // ПСТС, 18,67 м.п., bought as 7 pieces of 3 м.п.
    QCOMPARE(User::costCell(*m_window, 6)->text(), QStringLiteral("665,00"));
}

void TestSmetaWindow::copyPutsTheEstimateOnTheClipboard()
{
    type(14, QStringLiteral("1234,56"));
    // A refused price is copied as an empty price and an empty cost, not as the text in the field.
    type(0, QStringLiteral("x"));
    User::click(*m_window, Names::CopySmetaButton);
    // The clipboard owns this object, so nothing may be copied or cleared while the test reads it.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QString text = copied->text();
    QVERIFY(text.startsWith(QStringLiteral("№\tМарка\tНаименование\tЕд. изм.\tКол-во\tК заказу\t"
                                           "Ед. закупки\tКратность\tЦена, руб.\tСтоимость, руб.\r\n")));
    // Money without grouping, so that a spreadsheet pastes numbers.
    QVERIFY(text.contains(QStringLiteral("\tшт\t1478\t1478\tшт\t1\t1234,56\t1824679,68\r\n")));
    QVERIFY(text.contains(QStringLiteral("Сайдинг МП СК-14*226х3000\tшт\t83\t83\tшт\t1\t\t\r\n")));
    // The caption stands in the third of the ten columns and the sum in the tenth, under the
    // costs, hence two tabs before the one and seven before the other.
    QVERIFY(text.contains(QStringLiteral("\t\tИтого (без цены: 15 поз.)\t\t\t\t\t\t\t1824679,68\r\n")));
    QVERIFY(text.contains(
        QStringLiteral("\t\tв т. ч. НДС 22 % (без цены: 15 поз.)\t\t\t\t\t\t\t329040,60\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\t\tВсего к оплате (без цены: 15 поз.): Один миллион восемьсот "
                                         "двадцать четыре тысячи шестьсот семьдесят девять рублей 68 "
                                         "копеек\t\t\t\t\t\t\t\r\n")));
    // One heading, 16 table rows, the total, the tax and the sum in words.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 20);
    QVERIFY(copied->hasHtml());
    QVERIFY(copied->html().contains(QStringLiteral("<td>1824679,68</td>")));
    QVERIFY(copied->html().contains(QStringLiteral("<th>Стоимость, руб.</th>")));
}

void TestSmetaWindow::eachColumnStandsOnItsSide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("alignment");
    QTest::newRow("number") << QStringLiteral("SmetaNumber_3") << int(Qt::AlignHCenter);
    QTest::newRow("mark") << QStringLiteral("SmetaMark_3") << int(Qt::AlignHCenter);
    QTest::newRow("name") << QStringLiteral("SmetaName_3") << int(Qt::AlignLeft);
    QTest::newRow("quantity") << QStringLiteral("SmetaQuantity_3") << int(Qt::AlignRight);
    QTest::newRow("order") << QStringLiteral("SmetaOrder_3") << int(Qt::AlignRight);
    QTest::newRow("order unit field") << QStringLiteral("SmetaOrderUnit_3") << int(Qt::AlignHCenter);
    QTest::newRow("pack field") << QStringLiteral("SmetaPack_3") << int(Qt::AlignRight);
    QTest::newRow("price field") << QStringLiteral("SmetaPrice_3") << int(Qt::AlignRight);
    QTest::newRow("cost") << QStringLiteral("SmetaCost_3") << int(Qt::AlignRight);
}

void TestSmetaWindow::eachColumnStandsOnItsSide()
{
    QFETCH(QString, name);
    QFETCH(int, alignment);
    // Labels and line edits share no base class with an alignment() method, but both have a Qt
    // property of this name, so one test serves both kinds.
    const QVariant shown = control<QWidget>(name)->property("alignment");
    QVERIFY(shown.isValid());
    // The vertical flags are masked out, so right with vertical centring still compares equal to
    // right.
    QCOMPARE(int(shown.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask), alignment);
}

void TestSmetaWindow::savedPricesOpenAgain()
{
    type(0, QStringLiteral("410"));
    type(1, QStringLiteral("3500,5"));
    type(14, QStringLiteral("0"));
    const QStringList typed = priceTexts();
    const QString chosen = m_fixture.path(QStringLiteral("цены")); // ".csv" is added
    m_fixture.choices << chosen;
    User::click(*m_window, Names::SavePricesButton);
    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].mode, FileDialog::Mode::Save);
    QCOMPARE(m_fixture.dialogs[0].nameFilter, QStringLiteral("Списки цен (*.csv)"));
    // The expected bytes come from the same encoder, so this checks that the window saves the
    // project's prices and units in the user's format. The encoding itself is not judged here.
    QCOMPARE(Files::bytes(chosen + ".csv"),
             PriceFile::encode(m_project->prices(), m_project->order().units, Formats::ru()));
    // «Цены.csv» proposed; the save says where it went, as the reports' do.
    QCOMPARE(QFileInfo(m_fixture.dialogs[0].proposedPath).fileName(), QStringLiteral("Цены.csv"));
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);
    QVERIFY(m_fixture.boxes.takeFirst().notice.text.startsWith(QStringLiteral("Цены сохранены.")));

    // Puts another price in each row, so that what is read afterwards can only come from the file.
    // Row 2 must even end up empty again.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        type(row, QStringLiteral("7"));
    m_fixture.choices << chosen;
    User::click(*m_window, Names::OpenPricesButton);
    QCOMPARE(m_fixture.dialogs[1].mode, FileDialog::Mode::Open);
    QCOMPARE(m_fixture.dialogs[1].extension, QStringLiteral(".csv"));
    // Prices read from a file are written with two decimals, so "410" comes back as "410,00": the
    // same price, but not the same text.
    QCOMPARE(priceTexts()[0], QStringLiteral("410,00"));
    QCOMPARE(priceTexts()[1], QStringLiteral("3500,50"));
    QCOMPARE(priceTexts()[2], QString());
    QCOMPARE(priceTexts()[14], QStringLiteral("0,00"));
    QCOMPARE(m_project->prices().count(), 3);
    // 83 × 410 = 34 030 and 5,6 × 3 500,50 = 19 602,80. The screws at zero add nothing but are
    // among the three prices counted.
    QCOMPARE(User::smetaTotal(*m_window)->text(), ru("53 632,80"));
    QCOMPARE(typed.size(), SpecTable::RowCount);
}

void TestSmetaWindow::aRedPriceIsNotSaved()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    type(3, QStringLiteral("12"));
    // Three decimals, so row 9 is refused. One such field stops the whole save, though row 3 holds
    // a good price.
    type(9, QStringLiteral("1,234"));
    User::click(*m_window, Names::SavePricesButton);
    QVERIFY(m_fixture.dialogs.isEmpty()); // no file chosen, none written
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY2(m_fixture.boxes[0].notice.text.contains(QStringLiteral("«ОО.Ц»")),
             qPrintable(m_fixture.boxes[0].notice.text));
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Warning);
    // The user is taken to the field to correct, and its text is left as it was.
    QCOMPARE(QApplication::focusWidget(), User::priceField(*m_window, 9));
    QCOMPARE(User::priceField(*m_window, 9)->text(), QStringLiteral("1,234"));
}

void TestSmetaWindow::replacingAFileAsksFirst()
{
    // The extension in capitals counts as present: the file is written under exactly this name,
    // with no second ".csv" added.
    const QString path = m_fixture.path(QStringLiteral("old.CSV"));
    Files::write(path, "old");
    type(0, QStringLiteral("1"));
    // Two dialogs are answered: the first with the existing file, the second, which follows the
    // No, with nullopt for Cancel.
    m_fixture.choices << path << std::nullopt;
    m_fixture.answers << MessageBox::Answer::No;
    User::click(*m_window, Names::SavePricesButton); // No: the dialog again, cancelled
    QCOMPARE(m_fixture.dialogs.size(), 2);
    QCOMPARE(m_fixture.dialogs[1].proposedPath, path);
    QCOMPARE(Files::bytes(path), QByteArray("old"));

    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    User::click(*m_window, Names::SavePricesButton);
    QCOMPARE(Files::bytes(path),
             PriceFile::encode(m_project->prices(), m_project->order().units, Formats::ru()));
    // The question answered No, the question answered Yes and the notice of the save. The
    // cancelled dialog adds none.
    QCOMPARE(m_fixture.boxes.size(), 3);
    QCOMPARE(m_fixture.boxes[1].buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(m_fixture.boxes[2].notice.icon, Notice::Icon::Information);
    // The next save proposes its name in the folder last used.
    m_fixture.choices << std::nullopt;
    User::click(*m_window, Names::SavePricesButton);
    QCOMPARE(QFileInfo(m_fixture.dialogs.last().proposedPath).absolutePath(),
             QFileInfo(path).absolutePath());
}

void TestSmetaWindow::openingASuppliersFileWarnsOfUnknownMarks()
{
    // A refused text in a row that the file does not mention. Opening the file must clear it along
    // with its red frame.
    type(4, QStringLiteral("abc"));
    const QString path = m_fixture.path(QStringLiteral("supplier.csv"));
    // Two marks belong to rows 12 and 11, while ГВЛ is in no row. The unknown one is skipped with
    // a warning and the other prices are still taken.
    Files::write(path, "Марка;Наименование;Ед. изм.;Цена, руб.\r\n"
                       "ДС;Дюбель;уп;3,2\r\nГВЛ;Гипсоволокно;лист;410\r\nФ.Ц;;;99\r\n");
    m_fixture.choices << path;
    User::click(*m_window, Names::OpenPricesButton);
    QCOMPARE(priceTexts()[12], QStringLiteral("3,20"));
    QCOMPARE(priceTexts()[11], QStringLiteral("99,00"));
    QCOMPARE(priceTexts()[4], QString()); // the file's prices replace all
    QVERIFY(!User::isFramedRed(User::priceField(*m_window, 4)));
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Warning);
    QVERIFY2(m_fixture.boxes[0].notice.text.endsWith(QStringLiteral("пропущены:\nГВЛ")),
             qPrintable(m_fixture.boxes[0].notice.text));
    // 449 at 3,20 make 1 436,80.
    QCOMPARE(User::costCell(*m_window, 12)->text(), ru("1 436,80"));
}

// A supplier's whole list: a box of normal size that names a few marks and
// the count, every mark in its details.
void TestSmetaWindow::aSuppliersWholeListWarnsInABoxOfNormalSize()
{
    // One known mark in front of 3000 unknown ones: its price must still arrive.
    QByteArray list = "Марка;Наименование;Ед. изм.;Цена, руб.\r\nДС;Дюбель;уп;3,2\r\n";
    for (int i = 0; i < 3000; ++i)
        list += "X-" + QByteArray::number(i) + ";;шт;1\r\n";
    const QString path = m_fixture.path(QStringLiteral("supplier.csv"));
    Files::write(path, list);
    m_fixture.choices << path;
    User::click(*m_window, Names::OpenPricesButton);
    QCOMPARE(priceTexts()[12], QStringLiteral("3,20"));
    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &box = m_fixture.boxes[0];
    QCOMPARE(box.notice.icon, Notice::Icon::Warning);
    QVERIFY2(box.notice.text.contains(
                 QStringLiteral("не найдено в каталоге 3000 марок, например: X-0, X-1")),
             qPrintable(box.notice.text));
    // A bound on the text keeps the box from growing with the list; the full list goes to the
    // details.
    QVERIFY2(box.notice.text.size() < 400, qPrintable(box.notice.text));
    // 3000 marks are parted by 2999 line breaks, with none after the last.
    QCOMPARE(box.details.count(u'\n'), 2999); // every mark, a line each
    QVERIFY(box.details.endsWith(QStringLiteral("X-2999")));
}

void TestSmetaWindow::aRefusedFileChangesNoPrice()
{
    type(0, QStringLiteral("410"));
    type(4, QStringLiteral("abc"));
    const QStringList before = priceTexts();
    const QString path = m_fixture.path(QStringLiteral("twice.csv"));
    Files::write(path, "Марка;Цена, руб.\r\nДС;1\r\nДС;2\r\n");
    m_fixture.choices << m_fixture.path(QStringLiteral("twice")); // ".csv" is added
    User::click(*m_window, Names::OpenPricesButton);
    // The refused text "abc" in row 4 is part of the comparison: a file that is turned down must
    // not even clear a red field.
    QCOMPARE(priceTexts(), before);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Stop);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(m_fixture.boxes[0].notice.text.contains(QStringLiteral("строки 2 и 3")));
    QCOMPARE(User::costCell(*m_window, 0)->text(), ru("34 030,00"));
}

// The .moc file is included after this line because the Q_OBJECT class is defined in a .cpp file,
// and its meta-object code has to be compiled together with it.
OBLINOR_GUI_TEST_MAIN(TestSmetaWindow)
#include "tst_smetawindow.moc"
