// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "spec/numbers.h"

#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QToolTip>

// Drives the main window, Form1, through the User helpers as a person at the keyboard would, and
// checks its table, menu bar, focus and tooltips. Each test builds its own Form1, so nothing
// stored in one window reaches the next test. What the tests do share is the default locale and
// m_fixture, whose boxes list collects the messages the program shows. The usual path is to open
// the input window, type, apply, calculate, and then read the quantity column, in that order,
// because calculating stays disabled until inputs have been applied. Functions ending in _data
// supply the rows for the test of the same name.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    // Qt Test runs this after each test and each data row, even when a failed QCOMPARE has
    // returned early. That is why the locale is reset here and not at the end of the tests that
    // change it; otherwise a failure under ru_RU would leave decimal commas to the tests after it.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void loadShowsTheCatalogueWithEmptyQuantities();
    void windowHasAFixedFrameWithoutMaximise();
    void cellsSitAtTheirTwipPositions_data();
    void cellsSitAtTheirTwipPositions();
    void menusInOrderWithRaschetDisabledUntilTheFirstApply();
    void typedInputsGiveTheRoundedTable_data();
    void typedInputsGiveTheRoundedTable();
    void failingCalculationShowsTheErrorAndKeepsWhatItWrote();
    void applyStoresTheInputsAndHandsTheFocusBack_data();
    void applyStoresTheInputsAndHandsTheFocusBack();
    void closingTheInputWindowChangesNothing_data();
    void closingTheInputWindowChangesNothing();
    void refusedApplyChangesNothing();
    void ishodnieAgainRefillsTheSameWindow();
    void inputWindowOpensCentredAndWhollyOnTheScreen_data();
    void inputWindowOpensCentredAndWhollyOnTheScreen();
    void activatingTheMainWindowHandsTheFocusBack();
    void closingTheMainWindowEndsTheProgramWithTheInputWindowOpen();
    void cutTextsHaveTheirWholeTextAsTooltip();
    void tooltipsFollowTheCalculation();
    void tooltipOnlyWhenTheTextIsWiderThanItsRoom_data();
    void tooltipOnlyWhenTheTextIsWiderThanItsRoom();
    void tooltipsFollowTheFont();
    void f9CalculatesOnceEnabled();
    void commandsWithKeysNameThemInTheirTooltips();

private:
    // A member and not a local, because the tests read its boxes after the windows have acted.
    // Checks such as boxes.size() being 1 hold only if each test starts with an empty list.
    GuiFixture m_fixture;
};

void TestForm1::loadShowsTheCatalogueWithEmptyQuantities()
{
    Form1 window;
    // A table set up independently of the window, so the expected texts come from the
    // specification and aren't copied into this test.
    SpecTable catalogue;
    catalogue.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            QCOMPARE(window.cell(row, SpecColumn(column))->text(),
                     catalogue[row].cell(SpecColumn(column)));
        }
    }
    // The loop above would also pass if catalogue and window held the same quantities, so
    // emptiness is checked by itself. The literal 16 pins the number of rows as well.
    QCOMPARE(User::column(window, SpecColumn::Quantity), QStringList(16, QString()));
    QCOMPARE(window.windowTitle(), QStringLiteral("Спецификация \"Облинор\""));
    QVERIFY(!window.windowIcon().availableSizes().isEmpty());
    const InputData &input = window.inputData();
    // The first and the last of the six inputs stand for the defaults; the input window's tests go
    // through all of them.
    QCOMPARE(input.FacadeArea, 56.0);
    QCOMPARE(input.PanelLength, 3.0);
}

void TestForm1::windowHasAFixedFrameWithoutMaximise()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QWidget *client = window.centralWidget();
    // At 15 twips to the pixel, 9960 / 15 = 664. The last table column starts at 603 and is 61
    // wide, so it ends on the same 664.
    QCOMPARE(client->width(), 664); // 9960 twips, exactly the table
    // Every row visible, with a margin below the last (5550 twips = 370 px).
    QVERIFY(client->height() > 370);
    // With the last row ending at 370, this bounds the margin below the table to between 1 and 20
    // pixels.
    QVERIFY(client->height() <= 390);
}

// The rectangles overlap by one pixel so that neighbouring frames share a line: the first column
// covers 0 to 78 and the second starts at 78. Rows are 22 high but only 21 apart, so row r starts
// at 33 + 21 * r. Row 7 gives 33 + 147 = 180, and row 15 gives 348 and ends at 370, which is 5550
// twips.
void TestForm1::cellsSitAtTheirTwipPositions_data()
{
    QTest::addColumn<SpecColumn>("column");
    QTest::addColumn<int>("row");        // -1: the header
    QTest::addColumn<QRect>("geometry"); // pixels
    QTest::addColumn<int>("alignment");
    const int header = Qt::AlignHCenter | Qt::AlignTop; // clear of the copy button below
    const int centred = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("header Марка") << SpecColumn::Mark << -1 << QRect(0, 0, 79, 34) << header;
    QTest::newRow("header Обазначение")
        << SpecColumn::Designation << -1 << QRect(78, 0, 187, 34) << header;
    QTest::newRow("header Наименование") << SpecColumn::Name << -1 << QRect(264, 0, 274, 34) << header;
    QTest::newRow("header Ед. изм.") << SpecColumn::Unit << -1 << QRect(537, 0, 67, 34) << header;
    QTest::newRow("header Кол-во") << SpecColumn::Quantity << -1 << QRect(603, 0, 61, 34) << header;
    QTest::newRow("row 0 mark") << SpecColumn::Mark << 0 << QRect(0, 33, 79, 22) << centred;
    QTest::newRow("row 1 designation")
        << SpecColumn::Designation << 1 << QRect(78, 54, 187, 22) << centred;
    QTest::newRow("row 7 name, left-aligned")
        << SpecColumn::Name << 7 << QRect(264, 180, 274, 22) << left;
    QTest::newRow("row 15 unit") << SpecColumn::Unit << 15 << QRect(537, 348, 67, 22) << centred;
    QTest::newRow("row 15 quantity ends at 5550")
        << SpecColumn::Quantity << 15 << QRect(603, 348, 61, 22) << centred;
}

void TestForm1::cellsSitAtTheirTwipPositions()
{
    QFETCH(SpecColumn, column);
    QFETCH(int, row);
    QFETCH(QRect, geometry);
    QFETCH(int, alignment);
    // The window isn't shown in this test, so the positions have to be in place once the
    // constructor has run and can't depend on a layout pass at showing time.
    Form1 window;
    // Headers are reached only through the helper; Form1::cell is asked for rows from 0 upwards,
    // so row -1 must not get to it.
    QLabel *label = row < 0 ? User::headerCell(window, column) : User::tableCell(window, column, row);
    if (row >= 0)
        QCOMPARE(label, window.cell(row, column)); // the named cell is the one the table fills
    QCOMPARE(label->geometry(), geometry);
    // alignment() returns a flags type while the data column holds a plain int, hence the cast to
    // compare them.
    QCOMPARE(int(label->alignment()), alignment);
    QCOMPARE(label->frameShape(), QFrame::Box);
}

void TestForm1::menusInOrderWithRaschetDisabledUntilTheFirstApply()
{
    Form1 window;
    const QList<QAction *> bar = window.menuBar()->actions();
    // This must come before the indexing below: a failed QCOMPARE returns, so bar[7] is read only
    // when there are eight entries.
    QCOMPARE(bar.size(), 8);
    // Compares the action objects and not just their captions. The helpers used across these tests
    // are thereby shown to act on the very entries that stand on the menu bar.
    QCOMPARE(bar[0], User::inputAction(window));
    QCOMPARE(bar[0]->text(), QStringLiteral("Ввести исходные данные"));
    QCOMPARE(bar[1], User::calculateAction(window));
    QCOMPARE(bar[1]->text(), QStringLiteral("Выполнить расчёт"));
    QCOMPARE(bar[2]->text(), QStringLiteral("Отчёт"));
    QCOMPARE(bar[2]->menu(), User::reportMenu(window));
    QCOMPARE(bar[3], User::smetaAction(window)); // the estimate, after the reports
    QCOMPARE(bar[3]->text(), QStringLiteral("Смета"));
    // No submenu means that the entry is itself the command, unlike the reports entry before it.
    QVERIFY(!bar[3]->menu());
    QVERIFY(bar[3]->isEnabled());
    QCOMPARE(bar[4]->text(), QStringLiteral("Фасады дома")); // the house, a window of its own
    QVERIFY(!bar[4]->menu());
    QCOMPARE(bar[5]->text(), QStringLiteral("Раскладка")); // the house's panels, after its facades
    QVERIFY(!bar[5]->menu());
    QCOMPARE(bar[6]->text(), QStringLiteral("Проект")); // the document's file
    QVERIFY(bar[6]->menu());
    QCOMPARE(bar[7]->text(), QStringLiteral("Справка")); // last, as on every desktop
    QVERIFY(bar[7]->menu());
    QAction *report = User::reportAction(window);
    QCOMPARE(report->text(), QStringLiteral("Вывести в графическом варианте (DXF формат)"));
    QVERIFY(bar[2]->menu()->actions().contains(report));

    QVERIFY(bar[0]->isEnabled());
    QVERIFY(report->isEnabled());
    // Without applied inputs there is nothing to calculate from, even though the defaults are
    // already loaded. Reports and the estimate don't wait for this.
    QVERIFY(!bar[1]->isEnabled());
    User::calculate(window); // greyed out: choosing does nothing
    QCOMPARE(User::column(window, SpecColumn::Quantity), QStringList(16, QString()));

    // The fields are left untouched: applying the defaults counts as applying and is enough to
    // enable the calculation.
    User::apply(*User::openInputWindow(window));
    QVERIFY(bar[1]->isEnabled());

    // Opened again and closed without applying: stays enabled.
    User::openInputWindow(window)->close();
    QVERIFY(bar[1]->isEnabled());
}

void TestForm1::typedInputsGiveTheRoundedTable_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QList<double>>("inputs"); // typed as the locale writes them
    QTest::addColumn<QStringList>("expected"); // full stop and "e", turned into the locale's form
    QTest::addColumn<QString>("nameSuffix");   // likewise
    // Each completing case runs once with a decimal point and once with a decimal comma, giving
    // row names made of the locale and the case's tag, such as "ru_RU defaults".
    for (const char *locale : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : CalculationCases::all()) {
            // Cases that stop with an error leave a half-written table and a message, so they
            // don't fit this test's checks. The failing calculation has a test of its own.
            if (!c.completes)
                continue;
            QTest::addRow("%s %s", locale, c.tag) << QString::fromLatin1(locale) << c.inputs
                                                  << c.expected << QString::fromLatin1(c.nameSuffix);
        }
    }
}

void TestForm1::typedInputsGiveTheRoundedTable()
{
    QFETCH(QString, localeName);
    QFETCH(QList<double>, inputs);
    QFETCH(QStringList, expected);
    QFETCH(QString, nameSuffix);
    // Set before the window is built, so that anything the windows take from the locale while
    // being constructed already belongs to this row.
    QLocale::setDefault(QLocale(localeName));

    Form1 window;
    window.show();
    QPointer<Form2> input = User::openInputWindow(window);
    // The pointer is tested before it is used, so a window that failed to open gives a test
    // failure and not a crash.
    QVERIFY(input && input->isVisible());
    for (int i = 0; i < InputData::FieldCount; ++i) {
        // The default texts, in field order. They are written with a full stop and converted, so
        // field 1 must read "0.1" under en_US and "0,1" under ru_RU.
        QCOMPARE(User::field(*input, i)->text(),
                 inLocale(QStringList{"56", "0.1", "2", "3", "5.5", "3"}[i]));
        // The number is written in the current format before it is typed. A full stop under ru_RU
        // would turn the field red, and the apply below would be refused.
        User::typeInto(User::field(*input, i), NumberToText(inputs[i], Formats::current()));
        QVERIFY(!User::isRed(User::field(*input, i)));
    }
    User::apply(*input);
    // The main window must drop its pointer as soon as apply returns, while the object itself may
    // need a turn of the event loop to go. Hence a plain check here and a retrying one after it.
    QVERIFY(!window.inputWindow());
    QTRY_VERIFY(!input); // ended, not just hidden

    User::calculate(window);
    // The cases are kept in one form and converted at comparison time: "5.6" stays as it is under
    // en_US and becomes "5,6" under ru_RU.
    QStringList inLocaleForm;
    for (const QString &text : expected)
        inLocaleForm << inLocale(text);
    QCOMPARE(User::column(window, SpecColumn::Quantity), inLocaleForm);
    // The name in row 0 ends in a number that varies with the case, so it needs the same
    // conversion as the quantities and isn't covered by the column check above.
    QCOMPARE(window.cell(0, SpecColumn::Name)->text(),
             QStringLiteral("Сайдинг МП СК-14*226х") + inLocale(nameSuffix));
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm1::failingCalculationShowsTheErrorAndKeepsWhatItWrote()
{
    const CalculationCases::Case &failing = calculationCase("finish height 0 fails in row 3");
    Form1 window;
    // A successful calculation comes first so that the rows the failing one doesn't reach have
    // real texts to keep. With an empty column, "kept" and "cleared" would look the same.
    User::apply(*User::openInputWindow(window));
    User::calculate(window);
    const QStringList before = User::column(window, SpecColumn::Quantity);

    User::applyTyped(window, failing.inputs);
    User::calculate(window);

    // Exactly one message: the successful calculation before it must have added none.
    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &box = m_fixture.boxes.first();
    QCOMPARE(box.notice.text, QStringLiteral("Ошибка в исходных данных!"));
    QCOMPARE(box.notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(box.notice.icon, Notice::Icon::None);
    QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
    // Rows 0 to 2 got their unrounded first-pass texts, the rest kept theirs.
    QStringList expected = failing.expected;
    // CalculationCases::Before marks a row the failing calculation never reached; such rows are
    // filled in from the snapshot taken above.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (expected[row] == CalculationCases::Before)
            expected[row] = before[row];
    }
    // Guards the case data itself: if these rows were marked as untouched, the final comparison
    // would no longer prove that partial results stay. Unrounded shows in row 0, which reads
    // 82.5958702064897 here, while a completed run with the defaults ends in 83. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(expected.mid(0, 3), (QStringList{"82.5958702064897", "5.6", "56"}));
    QCOMPARE(User::column(window, SpecColumn::Quantity), expected);
}

void TestForm1::applyStoresTheInputsAndHandsTheFocusBack_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Apply button") << false;
    QTest::newRow("Enter in a field") << true;
}

void TestForm1::applyStoresTheInputsAndHandsTheFocusBack()
{
    QFETCH(bool, byEnter);
    // The texts typed below use decimal commas, which count as numbers only in a locale that
    // writes them so.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<Form2> input = User::openInputWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(input));
    // Chosen to expose lossy storing: 2,5 corners would show a conversion to a whole number, and 0
    // must be accepted like other numbers. 5,50 equals the default 5.5 in value and differs only
    // as text, which matters for the reopened window at the end.
    const QStringList typed = {"120", "0,15", "2,5", "4", "5,50", "0"};
    for (int i = 0; i < InputData::FieldCount; ++i)
        User::typeInto(User::field(*input, i), typed[i]);
    if (byEnter)
        QTest::keyClick(User::field(*input, 5), Qt::Key_Return);
    else
        User::apply(*input);

    QTRY_VERIFY(!input);
    const InputData &stored = window.inputData();
    // QCOMPARE compares doubles with a relative tolerance. For PanelLength, where 0.0 is expected,
    // this leaves no slack: nothing but zero passes.
    QCOMPARE(stored.FacadeArea, 120.0);
    QCOMPARE(stored.InsulationThickness, 0.15);
    QCOMPARE(stored.CornerCount, 2.5);
    QCOMPARE(stored.FinishHeight, 4.0);
    QCOMPARE(stored.WindowPerimeter, 5.5);
    QCOMPARE(stored.PanelLength, 0.0);
    QVERIFY(User::calculateAction(window)->isEnabled());
    QVERIFY(window.isVisible());
    // Activation is carried out by the window system some time after the input window has closed,
    // so the check retries.
    QTRY_VERIFY(window.isActiveWindow());

    // Built anew and filled from the inputs: 5,50 comes back as 5,5.
    Form2 *again = User::openInputWindow(window);
    QCOMPARE(User::field(*again, 4)->text(), QStringLiteral("5,5"));
    QCOMPARE(User::field(*again, 1)->text(), QStringLiteral("0,15"));
}

void TestForm1::closingTheInputWindowChangesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("title bar") << false;
    QTest::newRow("Escape") << true;
}

void TestForm1::closingTheInputWindowChangesNothing()
{
    QFETCH(bool, byEscape);
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<Form2> input = User::openInputWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(input));
    // 999 is a valid number, so no refusal can be what keeps it out of the inputs; only the way of
    // closing does.
    User::typeInto(User::field(*input, 0), QStringLiteral("999"));
    if (byEscape)
        QTest::keyClick(User::field(*input, 0), Qt::Key_Escape);
    else
        input->close();

    QTRY_VERIFY(!input);
    QVERIFY(!window.inputWindow());
    QCOMPARE(window.inputData().FacadeArea, 56.0);
    // Closing doesn't count as a first apply, so the calculation stays disabled.
    QVERIFY(!User::calculateAction(window)->isEnabled());
    QTRY_VERIFY(window.isActiveWindow());
    // The reopened window is filled from the stored inputs, so the abandoned 999 must not come
    // back.
    QCOMPARE(User::field(*User::openInputWindow(window), 0)->text(), QStringLiteral("56"));
}

void TestForm1::refusedApplyChangesNothing()
{
    Form1 window;
    Form2 *input = User::openInputWindow(window);
    // A good value next to a bad one: 80 must not be stored on its own, as the six inputs are
    // taken together or not at all.
    User::typeInto(User::field(*input, 0), QStringLiteral("80"));
    User::typeInto(User::field(*input, 3), QStringLiteral("3 м"));
    User::apply(*input);
    // The second attempt comes from a field that is itself valid, to show that Enter checks all
    // fields and not just its own.
    QTest::keyClick(User::field(*input, 0), Qt::Key_Return);

    // One message for each of the two refused attempts, button and Enter.
    QCOMPARE(m_fixture.boxes.size(), 2);
    QCOMPARE(window.inputWindow(), input);
    QVERIFY(input->isVisible());
    QCOMPARE(window.inputData().FacadeArea, 56.0);
    QVERIFY(!User::calculateAction(window)->isEnabled());
}

void TestForm1::ishodnieAgainRefillsTheSameWindow()
{
    Form1 window;
    window.show();
    QPointer<Form2> input = User::openInputWindow(window);
    // One valid change and one invalid text, because refilling has to replace both the value and
    // the red colour.
    User::typeInto(User::field(*input, 0), QStringLiteral("77"));
    User::typeInto(User::field(*input, 2), QStringLiteral("x"));

    // The command reuses the open window: the same object comes back, with its fields set again
    // from the stored inputs.
    QCOMPARE(User::openInputWindow(window), input.data());
    QCOMPARE(User::field(*input, 0)->text(), QStringLiteral("56"));
    QVERIFY(!User::isRed(User::field(*input, 2)));
    QTRY_VERIFY(input->isActiveWindow());
}

void TestForm1::inputWindowOpensCentredAndWhollyOnTheScreen_data()
{
    QTest::addColumn<bool>("inTheCorner"); // the main window partly past the bottom right
    QTest::newRow("the main window in the middle: centred on it") << false;
    QTest::newRow("the main window in the corner: moved onto the screen") << true;
}

void TestForm1::inputWindowOpensCentredAndWhollyOnTheScreen()
{
    QFETCH(bool, inTheCorner);
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The available geometry leaves out areas such as taskbars, so fitting into it means that the
    // window isn't covered by them either.
    const QRect screen = window.screen()->availableGeometry();
    if (inTheCorner)
        window.move(screen.right() - 100, screen.bottom() - 100);
    else
        window.move(screen.center() - window.frameGeometry().center() + window.pos());

    Form2 *input = User::openInputWindow(window);
    QVERIFY(QTest::qWaitForWindowExposed(input));
    const QRect placed = input->frameGeometry();
    // The placement is put into the failure message as x,y width×height, since a bare "false"
    // wouldn't tell which edge was crossed.
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Two pixels are allowed because halving odd widths and heights rounds. In the corner the
    // window must touch the right or the bottom edge, which shows it was moved no further than
    // needed.
    if (!inTheCorner)
        QVERIFY((placed.center() - window.frameGeometry().center()).manhattanLength() <= 2);
    else
        QVERIFY(placed.right() == screen.right() || placed.bottom() == screen.bottom());
}

void TestForm1::activatingTheMainWindowHandsTheFocusBack()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<Form2> input = User::openInputWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(input));

    // While the input window is open the main window can't keep the focus: activating it must
    // bring the input window back to the front.
    window.activateWindow();
    QTRY_VERIFY(input->isActiveWindow());
    QVERIFY(!window.isActiveWindow());

    input->close();
    QTRY_VERIFY(window.isActiveWindow());
    // Waits until the input window is really gone, so that the activation below tests the state
    // without one.
    QTRY_VERIFY(!input);
    window.activateWindow(); // nothing to hand the focus to now
    QTRY_VERIFY(window.isActiveWindow());
}

void TestForm1::closingTheMainWindowEndsTheProgramWithTheInputWindowOpen()
{
    // On the heap because the close happens inside the event loop below; the object has to outlast
    // that loop and is deleted by hand afterwards.
    auto *window = new Form1;
    window->show();
    QPointer<Form2> input = User::openInputWindow(*window);
    // Leaves a typed but unapplied value, so that the last check proves closing doesn't ask about
    // it.
    User::typeInto(User::field(*input, 0), QStringLiteral("77"));

    QEventLoop loop; // stands in for the program's event loop
    // A zero timer fires only once the loop is running. Closing before exec() would leave no
    // running loop for the program's quit to end.
    QTimer::singleShot(0, window, [window] { window->close(); });
    // The time-out ends the loop with 1 and a normal quit with 0, so a program that doesn't end
    // becomes a failed comparison and not a hang.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0); // ended by the close, not by the time-out
    QVERIFY(!input);
    QVERIFY(m_fixture.boxes.isEmpty()); // nothing is asked
    delete window;
}

void TestForm1::cutTextsHaveTheirWholeTextAsTooltip()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The three names the table cuts mid-word at the window's font.
    for (int row : {3, 8, 9}) {
        QLabel *cell = window.cell(row, SpecColumn::Name);
        // Confirms the premise first: the text alone is wider than the whole label, frame
        // included, so it is certainly cut.
        QVERIFY2(cell->fontMetrics().horizontalAdvance(cell->text()) > cell->width(),
                 qPrintable(cell->text()));
        QCOMPARE(cell->toolTip(), cell->text());
    }
    // Texts that fit get none, not even their own text.
    QCOMPARE(window.cell(0, SpecColumn::Name)->toolTip(), QString());
    QCOMPARE(window.cell(10, SpecColumn::Name)->toolTip(), QString()); // "Капельник"
    QCOMPARE(window.cell(0, SpecColumn::Unit)->toolTip(), QString());
    QCOMPARE(window.cell(1, SpecColumn::Designation)->toolTip(), QString());
    QCOMPARE(User::headerCell(window, SpecColumn::Designation)->toolTip(), QString());
    // Every cell: either no tooltip or the whole text, and a tooltip only
    // where the label itself asks for more room than it has. Those three only.
    int withToolTip = 0;
    // Nothing has been calculated, so the quantity cells are empty and carry no explanation of
    // their result. After a calculation this loop's rule would not hold for that column.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            QLabel *cell = window.cell(row, SpecColumn(column));
            if (!cell->toolTip().isEmpty()) {
                ++withToolTip;
                QCOMPARE(cell->toolTip(), cell->text());
                QVERIFY2(cell->sizeHint().width() > cell->width(), qPrintable(cell->text()));
            }
        }
    }
    // Together with the three rows proven above, a total of three leaves no room for a tooltip on
    // any other cell.
    QCOMPARE(withToolTip, 3);
}

void TestForm1::tooltipsFollowTheCalculation()
{
    // The huge area's quantities are 21 characters long; the defaults' fit.
    // Under the cut text come the two lines of how the quantity was reached.
    Form1 window;
    User::applyTyped(window, calculationCase("huge area stays in exponent form").inputs);
    User::calculate(window);
    QLabel *quantity = window.cell(0, SpecColumn::Quantity);
    QCOMPARE(quantity->text(), QStringLiteral("1.47492625368732e+300"));
    QStringList lines = quantity->toolTip().split(u'\n');
    // The cut text takes the first line and the explanation the rest, so fewer than three lines
    // would mean that one of the two parts is missing.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], quantity->text());
    // Adding 0.6 and cutting to a whole number changes nothing at this size: neighbouring doubles
    // near 1e300 lie far more than 0.6 apart, so the result equals the number shown in the cell.
    QVERIFY2(lines.last().endsWith(u"→ 1.47492625368732e+300 шт (штучная позиция: +0.6 и до целого)"),
             qPrintable(lines.last()));
    // "6" fits: its tooltip is the explanation alone.
    QCOMPARE(window.cell(7, SpecColumn::Quantity)->toolTip().split(u'\n').size(), 2);

    // Calculated again in the same window, to show that the cut text's line disappears from the
    // tooltip when the new quantity fits.
    User::applyTyped(window, calculationCase("defaults").inputs);
    User::calculate(window);
    QCOMPARE(quantity->text(), QStringLiteral("83"));
    lines = quantity->toolTip().split(u'\n');
    QVERIFY2(lines[0].startsWith(u"МП СК-14*226 = "), qPrintable(lines[0]));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // No cut text above the formula.
        const QString text = window.cell(row, SpecColumn::Quantity)->toolTip();
        // The first line must open with the row's own mark. A leftover quantity text, or another
        // row's formula, would fail here.
        QVERIFY2(text.startsWith(window.cell(row, SpecColumn::Mark)->text() + QStringLiteral(" = ")),
                 qPrintable(text));
    }
}

void TestForm1::tooltipOnlyWhenTheTextIsWiderThanItsRoom_data()
{
    QTest::addColumn<SpecColumn>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("indented");
    QTest::addColumn<int>("narrower"); // pixels taken from the exact fit
    QTest::addColumn<bool>("tooltip");
    // Left-aligned framed text starts half an "x" in from the frame; centred text does not.
    QTest::newRow("left-aligned, fits exactly") << SpecColumn::Name << 10 << true << 0 << false;
    QTest::newRow("left-aligned, a pixel too wide") << SpecColumn::Name << 10 << true << 1 << true;
    QTest::newRow("centred, fits exactly") << SpecColumn::Mark << 0 << false << 0 << false;
    QTest::newRow("centred, a pixel too wide") << SpecColumn::Mark << 0 << false << 1 << true;
}

void TestForm1::tooltipOnlyWhenTheTextIsWiderThanItsRoom()
{
    QFETCH(SpecColumn, column);
    QFETCH(int, row);
    QFETCH(bool, indented);
    QFETCH(int, narrower);
    QFETCH(bool, tooltip);
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel *cell = window.cell(row, column);
    // Ties the data row to the real cell: the indent below is added only for left-aligned text, so
    // a wrong flag would shift the width under test.
    QCOMPARE(bool(cell->alignment() & Qt::AlignLeft), indented);
    const QFontMetrics metrics = cell->fontMetrics();
    // QLabel's own rule for framed text without a set indent: half the width of an "x", less the
    // margin. With an "x" 6 pixels wide and no margin, that is 3 pixels.
    const int indent = indented ? metrics.horizontalAdvance(u'x') / 2 - cell->margin() : 0;
    // The narrowest width that shows the text whole: text, frame and margin on both sides, and the
    // indent once. A 50 pixel text with a frame of 1, no margin and an indent of 3 needs 55; at 54
    // the tooltip must appear.
    const int exact = metrics.horizontalAdvance(cell->text()) + 2 * cell->frameWidth()
                      + 2 * cell->margin() + indent;
    QVERIFY(exact < cell->width()); // the catalogue text fits as laid out

    // The tooltip is compared directly after the resize, without waiting, so it has to be updated
    // as part of the size change.
    cell->setFixedWidth(exact - narrower);
    QCOMPARE(cell->toolTip(), tooltip ? cell->text() : QString());
    cell->setFixedWidth(exact + 30); // and goes again once there is room
    QCOMPARE(cell->toolTip(), QString());
}

void TestForm1::tooltipsFollowTheFont()
{
    Form1 window;
    QLabel *cut = window.cell(3, SpecColumn::Name);
    QLabel *fits = window.cell(10, SpecColumn::Name);
    // Starts with one cell on each side of the limit, so the two font changes can be seen to move
    // both.
    QVERIFY(!cut->toolTip().isEmpty());
    QVERIFY(fits->toolTip().isEmpty());

    QFont tiny = window.font();
    tiny.setPixelSize(5);
    // Only the window's font is set; the cells have to pick it up from their parent and check
    // their texts anew, though their own size stays the same.
    window.setFont(tiny);
    QCOMPARE(cut->toolTip(), QString());

    QFont large = window.font();
    large.setPixelSize(60);
    window.setFont(large);
    QCOMPARE(cut->toolTip(), cut->text());
    QCOMPARE(fits->toolTip(), fits->text());
}

void TestForm1::f9CalculatesOnceEnabled()
{
    Form1 window;
    window.show();
    // Shortcuts work only in the active window. Without this wait the key would do nothing for the
    // wrong reason, and the check after it would pass emptily.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F9); // disabled: nothing happens
    QCOMPARE(User::column(window, SpecColumn::Quantity), QStringList(16, QString()));

    User::applyTyped(window, calculationCase("panel length 2.5").inputs);
    // The input window had the focus until it was applied; F9 reaches the command only once the
    // main window is active again.
    QTRY_VERIFY(window.isActiveWindow());
    QTest::keyClick(&window, Qt::Key_F9);
    QCOMPARE(User::column(window, SpecColumn::Quantity), calculationCase("panel length 2.5").expected);
    QVERIFY(m_fixture.boxes.isEmpty());

    // Once more with a failing input: the same command, with its message.
    User::applyTyped(window, calculationCase("panel length 0 fails in row 0 after the name").inputs);
    QTRY_VERIFY(window.isActiveWindow());
    // Sent to a table cell this time and not to the window itself, to show that the key works from
    // within the table too.
    QTest::keyClick(window.cell(4, SpecColumn::Name), Qt::Key_F9);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.text, QStringLiteral("Ошибка в исходных данных!"));
}

void TestForm1::commandsWithKeysNameThemInTheirTooltips()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenuBar *bar = window.menuBar();
    // Sends the event Qt would deliver when the mouse rests on the middle of an entry, so the test
    // needs neither a real pointer nor the hover delay. The event carries the place twice,
    // relative to the bar and on the screen.
    const auto hover = [bar](QAction *action) {
        const QPoint at = bar->actionGeometry(action).center();
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QCoreApplication::sendEvent(bar, &help);
    };

    // A command of the menu bar: nothing else shows its key.
    hover(User::calculateAction(window));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Выполнить расчёт (F9)"));
    // One without a key has nothing to add to its caption.
    hover(User::inputAction(window));
    // The tip from the entry before may linger for a moment, so its disappearance is waited for.
    QTRY_VERIFY(!QToolTip::isVisible());

    QCOMPARE(User::printAction(window)->toolTip(), QStringLiteral("Печать… (Ctrl+P)"));
    // QMenu doesn't show its actions' tooltips unless told to, so the texts would never be seen
    // without this setting.
    QVERIFY(User::reportMenu(window)->toolTipsVisible());
    // With no key to name, the tooltip is just the caption.
    QCOMPARE(User::reportAction(window)->toolTip(), User::reportAction(window)->text());
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output must be
// included below it for the test to link.
OBLINOR_GUI_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
