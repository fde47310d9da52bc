// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "io/projectfile.h"
#include "ui/fasadywindow.h"
#include "ui/projectdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The slips of the windows a change could make and nothing else would
// notice: a price list opened over the order, an order shown stale after
// opening, a facade off screen applied unchecked, a house without walls,
// a saved date lost by the properties dialog.

class TestWindowSlips : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each test function and around each data
    // row, so m_window is set anew each time and no test may rely on a window or order left by an
    // earlier one.
    void init() { m_window = User::begin(m_fixture); }
    void cleanup() { User::end(m_fixture, m_window); }

    void aPriceListLeavesTheOrdersOwnSettings();
    void openingShowsTheOrdersVatAllowanceAndTicks();
    void applyChecksTheFacadesOffScreenToo();
    void theLastFacadeStays();
    void thePropertiesDialogKeepsASavedDate();
    // Qt Test pairs the two by the _data suffix: this one fills the table, the other runs once per
    // row. Renaming one alone breaks the pair.
    void aPackOrQuantityTheSaveCannotHoldIsRefusedWhereTyped_data();
    void aPackOrQuantityTheSaveCannotHoldIsRefusedWhereTyped();

private:
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

// The allowance, VAT rate and extra work are set through the fields, then a price list is
// imported. Both the project and the fields are checked, as either could be overwritten without
// the other.
void TestWindowSlips::aPriceListLeavesTheOrdersOwnSettings()
{
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    User::typeInto(User::control<QLineEdit>(*smeta, u"SmetaAllowance"_s), u"7,5"_s);
    QComboBox *rate = User::control<QComboBox>(*smeta, u"SmetaVatRate"_s);
    // findText gives -1 for a missing entry, which would clear the selection and fail the rate
    // checks below.
    rate->setCurrentIndex(rate->findText(u"10 %"_s));
    User::click(*smeta, "AddExtra");
    // Rows are numbered from 0, so this field exists only once AddExtra has been clicked.
    User::typeInto(User::control<QLineEdit>(*smeta, u"SmetaExtraName_0"_s), u"Монтаж"_s);
    const QString list = m_fixture.path(u"цены.csv"_s);
    Files::write(list, "Марка;Цена, руб.;Ед. закупки;Кратность\r\nКПГ;510;шт;3\r\n");
    // Queued before the click, because the click is what asks for the file.
    m_fixture.choices << list;
    User::click(*smeta, Names::OpenPricesButton);
    const OrderSettings &order = m_window->project().order();
    // 75 with exponent -1 is 7.5, the typed "7,5".
    QCOMPARE(order.allowance, Decimal(75, -1));
    QCOMPARE(order.vat.rate, std::optional<int>(10));
    QCOMPARE(order.extras.size(), 1);
    QCOMPARE(User::control<QLineEdit>(*smeta, u"SmetaAllowance"_s)->text(), u"7,5"_s);
    QCOMPARE(rate->currentText(), u"10 %"_s);
    QCOMPARE(User::control<QLineEdit>(*smeta, u"SmetaExtraName_0"_s)->text(), u"Монтаж"_s);
    // 510 roubles are 51000 kopecks. This proves the list was really read; without it, an import
    // that did nothing would pass every check above.
    QCOMPARE(m_window->project().prices().price(u"КПГ"), std::optional<Kopecks>(51000));
}

void TestWindowSlips::openingShowsTheOrdersVatAllowanceAndTicks()
{
    ProjectContents contents;
    contents.order.allowance = Decimal(25, -1);
    contents.order.vat = {20, false};
    contents.order.withAllowance[4] = false;
    contents.prices.setPrice(u"КПГ", 51000);
    const QString path = m_fixture.path(u"заказ.oblinor"_s);
    QVERIFY(ProjectFile::save(path, contents, Formats::ru()));
    SmetaWindow *smeta = User::openSmetaWindow(*m_window); // open before, on the start-up project
    QVERIFY(m_window->openProject(path));
    QCOMPARE(User::control<QLineEdit>(*smeta, u"SmetaAllowance"_s)->text(), u"2,5"_s);
    QCOMPARE(User::control<QComboBox>(*smeta, u"SmetaVatRate"_s)->currentText(), u"20 %"_s);
    QVERIFY(!User::control<QCheckBox>(*smeta, u"SmetaVatIncluded"_s)->isChecked());
    QVERIFY(!User::control<QCheckBox>(*smeta, u"SmetaWithAllowance_4"_s)->isChecked());
    // Row 3 was left at its default, so a window that cleared all the ticks, not just row 4's,
    // fails here.
    QVERIFY(User::control<QCheckBox>(*smeta, u"SmetaWithAllowance_3"_s)->isChecked());
}

void TestWindowSlips::applyChecksTheFacadesOffScreenToo()
{
    User::action(*m_window, "Fasady")->trigger();
    FasadyWindow *fasady = m_window->fasadyWindow();
    User::typeInto(User::control<QLineEdit>(*fasady, u"facadeWidth"_s), u"-1"_s); // facade 1, refused
    QTest::mouseClick(User::control<QPushButton>(*fasady, u"addFacade"_s), Qt::LeftButton);
    // currentFacade() counts from 0 while the notice counts from 1: the added facade is 1 here,
    // and the refused "Фасад 1" is 0.
    QCOMPARE(fasady->currentFacade(), 1); // the refused one is off screen now
    QTest::mouseClick(User::control<QPushButton>(*fasady, u"apply"_s), Qt::LeftButton);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY2(m_fixture.boxes[0].notice.text.startsWith(u"Фасад 1"_s),
             qPrintable(m_fixture.boxes[0].notice.text));
    QCOMPARE(fasady->currentFacade(), 0); // shown where it is
    // One refused facade stops the whole apply, so the project does not switch to facades as its
    // source.
    QVERIFY(!m_window->project().facadesAreTheSource());
}

void TestWindowSlips::theLastFacadeStays()
{
    User::action(*m_window, "Fasady")->trigger();
    FasadyWindow *fasady = m_window->fasadyWindow();
    QCOMPARE(fasady->facadeCount(), 1);
    QTest::mouseClick(User::control<QPushButton>(*fasady, u"removeFacade"_s), Qt::LeftButton);
    QCOMPARE(fasady->facadeCount(), 1);
    // The list is counted apart from facadeCount(), so a row removed from the list alone is
    // noticed too.
    QCOMPARE(User::control<QListWidget>(*fasady, u"facadeList"_s)->count(), 1);
}

void TestWindowSlips::thePropertiesDialogKeepsASavedDate()
{
    ProjectHeader header;
    header.object = u"Дом"_s;
    header.date = QDate(2026, 11, 30);
    m_window->project().setHeader(header);
    // The real dialog, accepted as it opens.
    std::optional<ProjectHeader> accepted;
    // The hook stands in for showing the dialog: it builds the real one from the header it is
    // given and accepts it at once, so nothing waits for a user.
    ProjectDialog::setHook([&accepted](const ProjectHeader &shown) {
        ProjectDialog dialog(shown);
        dialog.accept();
        accepted = dialog.header();
        return accepted;
    });
    User::action(*m_window, "ProektSvoistva")->trigger();
    QVERIFY(accepted);
    // The first check covers what the dialog returns, the second what the project stores, which
    // tells where a date was lost.
    QCOMPARE(accepted->date, QDate(2026, 11, 30));
    QCOMPARE(m_window->project().header().date, QDate(2026, 11, 30));
}

void TestWindowSlips::aPackOrQuantityTheSaveCannotHoldIsRefusedWhereTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // 1E-310 is under the smallest normal double, about 2.2E-308, yet above zero, so a plain check
    // for a positive number would let it through.
    QTest::newRow("a pack below what is held") << u"SmetaPack_1"_s << u"1E-310"_s;
    QTest::newRow("a pack of seven decimals") << u"SmetaPack_1"_s << u"0,0000001"_s;
    QTest::newRow("a work's quantity below what is held") << u"SmetaExtraQuantity_0"_s << u"1E-310"_s;
    QTest::newRow("a work's quantity past a million") << u"SmetaExtraQuantity_0"_s << u"1000001"_s;
}

void TestWindowSlips::aPackOrQuantityTheSaveCannotHoldIsRefusedWhereTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    // Done for every row, though only the SmetaExtraQuantity_0 rows need the added work.
    User::click(*smeta, "AddExtra");
    QLineEdit *edit = User::control<QLineEdit>(*smeta, field);
    User::typeInto(edit, typed);
    QVERIFY(User::isFramedRed(edit));
    // The project keeps the last value the field took, which the save can hold.
    QCOMPARE(Order::brokenRule(m_window->project().order(), Formats::ru()), QString());
    // And the project saves, and opens again.
    const QString path = m_fixture.path(u"заказ.oblinor"_s);
    m_fixture.choices << path;
    User::action(*m_window, "ProektSohranitKak")->trigger();
    QVERIFY(ProjectFile::open(path, Formats::ru()));
}

OBLINOR_GUI_TEST_MAIN(TestWindowSlips)
#include "tst_windowslips.moc"
