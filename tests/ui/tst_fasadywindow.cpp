// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "ui/fasadywindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// «Фасады» on its own, driven through its own fields and buttons.
class TestFasadyWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. It only sets the
    // scene: the project and the window come later from open(), so a test can change the locale in
    // between.
    void init()
    {
        m_fixture.init();
        QLocale::setDefault(QLocale::c()); // not the account's: a Russian one writes «0,1»
    }
    // Runs after each test, also when a check failed and the test returned early, so it has to
    // cope with a window that open() did not get to make.
    void cleanup()
    {
        // The window was built on a reference to the project, so it goes first. Deleting through
        // the QPointer does nothing if the window is already gone, and clears it for the next
        // test.
        delete m_window;
        m_project.reset();
        // The default locale belongs to the whole process; a row of addLocaleRows() would
        // otherwise leak into what runs next.
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void startsWithOneProposedFacade();
    void typedWorkedExampleShowsItsSixInputs_data() { addLocaleRows(); }
    void typedWorkedExampleShowsItsSixInputs();
    void refusedFieldIsRedAndNamed_data();
    void refusedFieldIsRedAndNamed();
    void applyIsRefusedWhileAFieldIsRefused();
    void textsTypedSurviveChoosingAnotherFacade();
    void houseCornersCountEachFacadeTimesItsCount();
    void applyEmitsTheListAndCloses();
    void saysWhatTheBillDoesNotCount();
    void calculationFailureIsToldOnTheFacade();
    void doorsAtTheBaseAndInsideCornersReachTheProject();
    void placedOpeningsAreAppliedAndRefusedWhereTheyOverlap();
    void aCountedOpeningSplitsIntoRowsToPlace();
    void openingsAreReadByAScreenReader();
    void eightOpeningsShowWithoutScrolling();
    void unlikelySizesAreWarnedAboutButAccepted();
    void theHousesTotalsAndOwnPositionsFollowThePause();

private:
    // Makes the project and shows the window on it. The formats are taken at this moment, so a
    // test that needs another locale sets it before calling. With no facades given, the window
    // proposes one of its own, which most tests here start from.
    void open(const QList<Facade> &facades = {})
    {
        m_project = std::make_unique<Project>(Formats::current()); // as the main window makes it
        ProjectContents contents;
        contents.facades = facades; // the house's thickness and panel length: 0,1 and 3
        m_project->reset(contents, QString());
        m_window = new FasadyWindow(*m_project);
        m_window->show();
        // In a helper QVERIFY returns from the helper alone: the failure is recorded, but the
        // calling test goes on to its next line.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // Finds a widget by its object name at any depth below the window. A name that is not there
    // stops the whole program with the name in the message, so callers use the result without a
    // null check. Without a template argument it looks for a line edit.
    template<typename T = QLineEdit>
    T *child(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    QLineEdit *field(const char *name) const { return child(QString::fromLatin1(name)); }
    // The texts of the read-only result fields in the order of the input data, for comparing all
    // of them in one go.
    QStringList derived() const
    {
        QStringList texts;
        for (int i = 0; i < InputData::FieldCount; ++i)
            texts << child(u"derived_%1"_s.arg(i))->text();
        return texts;
    }
    // Sends a press and a release to the button as a mouse would, so the window's own connections
    // do the work and no slot is called directly.
    void click(const char *name)
    {
        QTest::mouseClick(child<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    GuiFixture m_fixture;
    // Filled by open(), not by init(), and has to outlive m_window, which works on it.
    std::unique_ptr<Project> m_project;
    // Becomes null by itself when the window is destroyed, whoever destroys it.
    QPointer<FasadyWindow> m_window;
};

void TestFasadyWindow::startsWithOneProposedFacade()
{
    open();
    auto *list = child<QListWidget>(u"facadeList"_s);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), u"Фасад 1"_s);
    QCOMPARE(field("facadeWidth")->text(), u"10"_s);
    // The proposed wall is 10 × 3, so the area is 30 and the height 3. The corners and the
    // openings are 0; thickness 0.1 and panel length 3 come from the house.
    QCOMPARE(derived(), (QStringList{u"30"_s, u"0.1"_s, u"0"_s, u"3"_s, u"0"_s, u"3"_s}));
    // A plain rectangle has no gable to measure. The field wakes up when the second shape is
    // chosen, as the worked example below checks.
    QVERIFY(!field("facadeGable")->isEnabled());
    QVERIFY(child<QLabel>(u"message"_s)->text().isEmpty());
    for (int i = 0; i < InputData::FieldCount; ++i)
        QVERIFY(child(u"derived_%1"_s.arg(i))->isReadOnly());
}

// The same example in each locale: typed and expected numbers both pass through inLocale(), so the
// decimal separator is the one difference between rows. The height is not typed and stays at the
// proposed 3.
void TestFasadyWindow::typedWorkedExampleShowsItsSixInputs()
{
    QFETCH(QString, locale);
    // Before open(), because the project is made with the formats current at that moment.
    QLocale::setDefault(QLocale(locale));
    open();
    User::typeInto(field("facadeWidth"), inLocale(u"10.5"_s));
    child<QComboBox>(u"facadeShape"_s)->setCurrentIndex(1);
    QVERIFY(field("facadeGable")->isEnabled());
    User::typeInto(field("facadeGable"), inLocale(u"2.1"_s));
    User::typeInto(field("facadeCorners"), u"1"_s);
    click("addOpening");
    User::typeInto(field("openingWidth_0"), inLocale(u"1.2"_s));
    User::typeInto(field("openingHeight_0"), inLocale(u"1.4"_s));
    User::typeInto(field("openingCount_0"), u"2"_s);

    // Wall with gable: 10.5 × 3 + 10.5 × 2.1 / 2 = 42.525. Two openings of 1.2 × 1.4 take 3.36,
    // which leaves 39.165. The height is the mean one, 42.525 / 10.5 = 4.05, and the openings'
    // perimeter is 2 × 2 × (1.2 + 1.4) = 10.4.
    QStringList expected;
    for (const char *text : {"39.165", "0.1", "1", "4.05", "10.4", "3"})
        expected << inLocale(QString::fromLatin1(text));
    QCOMPARE(derived(), expected);
    // The tooltips show the steps, not just the result, with the numbers written in the same
    // locale as the fields.
    QVERIFY(child(u"derived_0"_s)->toolTip().contains(inLocale(u"42.525 − 3.36 = 39.165"_s)));
    QVERIFY(child(u"derived_3"_s)->toolTip().contains(inLocale(u"42.525 / 10.5 = 4.05"_s)));
    for (const char *name : {"facadeWidth", "facadeGable", "openingWidth_0", "openingCount_0"})
        QVERIFY2(!User::isFramedRed(field(name)), name);
}

// Each row spoils one field of an otherwise acceptable facade, so the message can be compared
// whole. The openingX_0 rows count on the opening the test adds first.
void TestFasadyWindow::refusedFieldIsRedAndNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("width not a number")
        << u"facadeWidth"_s << u"10 м"_s << u"Фасад 1: ширина — «10 м» — не число"_s << u"10"_s;
    // Under the C locale a comma is no decimal separator. The text is refused, not read as 27 or
    // 2, and the message offers the spelling that would be taken.
    QTest::newRow("the other decimal point")
        << u"facadeHeight"_s << u"2,7"_s
        << u"Фасад 1: высота — «2,7» — не число. Десятичный разделитель — точка: 2.7"_s << u"3"_s;
    QTest::newRow("height 0") << u"facadeHeight"_s << u"0"_s
                              << u"Фасад 1: высота — должна быть больше нуля"_s << u"3"_s;
    QTest::newRow("count a fraction")
        << u"facadeCount"_s << u"1.5"_s
        << u"Фасад 1: количество — должно быть целым числом от 1 и больше"_s << u"1"_s;
    // Measured against the proposed wall of 10 × 3: 12 is over its width, and 3.5 in the next row
    // is over its height.
    QTest::newRow("window wider than the wall")
        << u"openingWidth_0"_s << u"12"_s
        << u"Фасад 1, окно 1: ширина — 12 м больше ширины фасада 10 м"_s << u"1"_s;
    QTest::newRow("window higher than the wall")
        << u"openingHeight_0"_s << u"3.5"_s
        << u"Фасад 1, окно 1: высота — 3.5 м больше высоты фасада 3 м"_s << u"1"_s;
    // The boundary case: 30 openings of 1 m² are exactly the wall's 10 × 3 = 30 m². Each opening
    // fits by itself, but an area of 0 is already refused.
    QTest::newRow("openings leave no area")
        << u"openingCount_0"_s << u"30"_s
        << u"Фасад 1: проёмы (30 м²) не оставляют площади фасада (30 м²)"_s << u"1"_s;
}

void TestFasadyWindow::refusedFieldIsRedAndNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, fixed);
    open();
    // Added in every row, also those about the facade's own fields, so that openingWidth_0 and its
    // neighbours exist when child() looks for them.
    click("addOpening");
    QLineEdit *edit = child(name);
    // Shows that the red frame seen below comes from the typed text and was not there from the
    // start.
    QVERIFY(!User::isFramedRed(edit));
    User::typeInto(edit, text);
    QVERIFY(User::isFramedRed(edit));
    QCOMPARE(child<QLabel>(u"message"_s)->text(), message);
    QVERIFY(child(u"derived_0"_s)->text().isEmpty()); // nothing derived from a refused facade
    QCOMPARE(child(u"derived_0"_s)->toolTip(), message);
    // Put right, it is white again and the inputs come back.
    User::typeInto(edit, name.startsWith(u"facade"_s) ? (name == u"facadeWidth"_s ? u"10"_s : u"3"_s)
                                                      : u"1"_s);
    // The line above types 3 into any facade field but the width. The count therefore passes
    // through 3 and ends at 1 before the checks that follow.
    if (name == u"facadeCount"_s)
        User::typeInto(edit, u"1"_s);
    QVERIFY(!User::isFramedRed(edit));
    QVERIFY(child<QLabel>(u"message"_s)->text().isEmpty());
    QVERIFY(!child(u"derived_0"_s)->text().isEmpty());
}

void TestFasadyWindow::applyIsRefusedWhileAFieldIsRefused()
{
    open();
    // The spy has to be connected before the click, or an emission would go unseen and the empty
    // check below would prove nothing.
    QSignalSpy applied(m_window.data(), &FasadyWindow::applied);
    User::typeInto(field("facadeHeight"), u"-3"_s);
    click("apply");
    QVERIFY(applied.isEmpty());
    QVERIFY(m_window->isVisible());
    // The fixture gathers the message boxes in a list, so the test can read the refusal after the
    // click.
    QCOMPARE(m_fixture.boxes.size(), 1);
    // The same sentence as the label's for a height of 0, here closed with a full stop: a negative
    // height breaks the same rule.
    QCOMPARE(m_fixture.boxes[0].notice.text, u"Фасад 1: высота — должна быть больше нуля."_s);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Warning);
    QCOMPARE(field("facadeHeight")->text(), u"-3"_s); // what was typed stays
}

// One set of fields serves all facades and is refilled when another is chosen. The test checks
// that a text that is no number survives the trip, since it cannot be rebuilt from a numeric
// value.
void TestFasadyWindow::textsTypedSurviveChoosingAnotherFacade()
{
    open();
    click("addFacade");
    auto *list = child<QListWidget>(u"facadeList"_s);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(field("facadeName")->text(), u"Фасад 2"_s);
    User::typeInto(field("facadeWidth"), u"abc"_s);
    User::typeInto(field("facadeCount"), u"2"_s);
    // The name «Фасад 2» followed by × and the count. The list follows the count even while the
    // width of the same facade is refused.
    QCOMPARE(list->item(1)->text(), u"Фасад 2 × 2"_s);
    list->setCurrentRow(0);
    QCOMPARE(field("facadeWidth")->text(), u"10"_s);
    QVERIFY(!User::isFramedRed(field("facadeWidth")));
    // The other facade's refusal is still told.
    QCOMPARE(child<QLabel>(u"message"_s)->text(), u"Фасад 2: ширина — «abc» — не число"_s);
    list->setCurrentRow(1);
    QCOMPARE(field("facadeWidth")->text(), u"abc"_s);
    QVERIFY(User::isFramedRed(field("facadeWidth")));
    // Removes the chosen facade, the second. Its refusal goes with it, and the message becomes
    // empty.
    click("removeFacade");
    QCOMPARE(list->count(), 1);
    QVERIFY(child<QLabel>(u"message"_s)->text().isEmpty());
}

// The house's corners are summed over the facades, each multiplied by its count. The first sum is
// 2 × 1 + 2 × 1 = 4 outside corners and no inside ones.
void TestFasadyWindow::houseCornersCountEachFacadeTimesItsCount()
{
    Facade side;
    side.name = u"Бок"_s;
    side.count = 2;
    side.width = 10;
    side.height = 3;
    side.corners = 1;
    // The copy keeps the count of 2, the height and the one corner; only the name and the width
    // differ.
    Facade end = side;
    end.name = u"Торец"_s;
    end.width = 6;
    open({side, end});
    // The house's sums once the typing pauses.
    QTRY_COMPARE(child<QLabel>(u"houseCorners"_s)->text(), u"Углов в доме: внешних 4, внутренних 0"_s);
    // Changes the chosen facade alone: 2 × 0.5 + 2 × 1 = 3 outside and 2 × 1 = 2 inside.
    User::typeInto(field("facadeCorners"), u"0.5"_s);
    User::typeInto(field("facadeInsideCorners"), u"1"_s);
    QTRY_COMPARE(child<QLabel>(u"houseCorners"_s)->text(), u"Углов в доме: внешних 3, внутренних 2"_s);
    // Outside and inside corners together, 0.5 + 1, without the count of 2.
    QCOMPARE(child(u"derived_2"_s)->text(), u"1.5"_s); // the facade's own, not the house's
}

void TestFasadyWindow::applyEmitsTheListAndCloses()
{
    open();
    QSignalSpy applied(m_window.data(), &FasadyWindow::applied);
    User::typeInto(field("facadeName"), u"Главный"_s);
    child<QComboBox>(u"facadeShape"_s)->setCurrentIndex(1);
    User::typeInto(field("facadeGable"), u"2"_s);
    click("addOpening");
    child<QComboBox>(u"openingKind_0"_s)->setCurrentIndex(1);
    User::typeInto(field("openingWidth_0"), u"0.9"_s);
    User::typeInto(field("openingHeight_0"), u"2.1"_s);
    // Return in a field applies as the button does; no click("apply") is made in this test.
    QTest::keyClick(field("openingHeight_0"), Qt::Key_Return);
    // Exactly one emission: a key handled both by the field and by the window would show up here
    // as two.
    QCOMPARE(applied.size(), 1);
    const QList<Facade> facades = applied[0][0].value<QList<Facade>>();
    QCOMPARE(facades.size(), 1);
    QCOMPARE(facades[0].name, u"Главный"_s);
    QCOMPARE(facades[0].shape, Facade::Shape::Gable);
    QCOMPARE(facades[0].gable, 2.0);
    QCOMPARE(facades[0].openings.size(), 1);
    QCOMPARE(facades[0].openings[0].kind, Opening::Kind::Door);
    QCOMPARE(facades[0].openings[0].height, 2.1);
    QVERIFY(!m_window->isVisible());
}

void TestFasadyWindow::saysWhatTheBillDoesNotCount()
{
    open();
    const QString text = child<QLabel>(u"uncounted"_s)->text();
    // Comparing with the function's own text would also pass for an empty note, so two of the
    // words are looked for as well.
    QCOMPARE(text, Facades::uncountedNote());
    QVERIFY(text.contains(u"софиты"_s));
    QVERIFY(text.contains(u"фронтоны"_s));
}

void TestFasadyWindow::calculationFailureIsToldOnTheFacade()
{
    Facade wall;
    wall.width = 4;
    wall.height = 3;
    open({wall, wall});
    // The index counts from 0, so 1 is the facade that the message calls «Фасад 2». The reason
    // goes to that list entry's tooltip, and the other entry stays without one.
    m_window->setCalculationFailure(1, u"Фасад 2: деление на ноль: длина панелей = 0"_s);
    auto *list = child<QListWidget>(u"facadeList"_s);
    QCOMPARE(list->item(1)->toolTip(), u"Фасад 2: деление на ноль: длина панелей = 0"_s);
    QVERIFY(list->item(0)->toolTip().isEmpty());
}

void TestFasadyWindow::doorsAtTheBaseAndInsideCornersReachTheProject()
{
    open();
    User::typeInto(field("facadeInsideCorners"), u"1.5"_s);
    click("addOpening");
    // Two openings, so that one stays a window while the other becomes a door.
    click("addOpening");
    auto *atBase0 = child<QCheckBox>(u"openingAtBase_0"_s);
    QVERIFY(!atBase0->isEnabled()); // a window stands on no base
    child<QComboBox>(u"openingKind_1"_s)->setCurrentIndex(1);
    auto *atBase1 = child<QCheckBox>(u"openingAtBase_1"_s);
    QVERIFY(atBase1->isEnabled());
    QVERIFY(atBase1->isChecked()); // a door does, unless it is a balcony door
    atBase1->click();
    click("apply");
    // Read from the project, not from the signal: applying has to store the list there.
    const QList<Facade> applied = m_project->facades();
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied[0].insideCorners, 1.5);
    QCOMPARE(applied[0].openings.size(), 2);
    QCOMPARE(applied[0].openings[1].kind, Opening::Kind::Door);
    QVERIFY(!applied[0].openings[1].atBase);
    QVERIFY(applied[0].openings[0].atBase); // a window's is left as it comes
}

void TestFasadyWindow::placedOpeningsAreAppliedAndRefusedWhereTheyOverlap()
{
    open();
    click("addOpening");
    click("addOpening");
    User::typeInto(field("openingX_0"), u"1"_s);
    User::typeInto(field("openingY_0"), u"1"_s);
    // Half a metre from the first opening on both axes, so the two share some of the wall.
    User::typeInto(field("openingX_1"), u"1.5"_s); // onto the first
    User::typeInto(field("openingY_1"), u"1.5"_s);
    // Either coordinate may carry the frame, since changing either one could part the two
    // openings.
    QVERIFY(User::isFramedRed(field("openingX_1")) || User::isFramedRed(field("openingY_1")));
    QVERIFY2(child<QLabel>(u"message"_s)->text().startsWith(u"Фасад 1, окно 2"_s),
             qPrintable(child<QLabel>(u"message"_s)->text()));
    click("apply");
    QCOMPARE(m_fixture.boxes.size(), 1);
    // A refused apply leaves the project as it was: its input still does not come from facades.
    QVERIFY(!m_project->facadesAreTheSource());

    // Moving along the wall is enough: x = 5 is clear of the first opening although y stays at
    // 1.5.
    User::typeInto(field("openingX_1"), u"5"_s);
    QVERIFY2(!User::isFramedRed(field("openingX_1")), qPrintable(child<QLabel>(u"message"_s)->text()));
    QVERIFY(child<QLabel>(u"message"_s)->text().isEmpty());
    click("apply");
    // A position is optional, as an opening may have only a size. The expected value is spelled as
    // the optional type because QCOMPARE wants the same type on both sides.
    QCOMPARE(m_project->facades()[0].openings[1].x, std::optional<double>(5));
    QCOMPARE(m_project->facades()[0].openings[1].y, std::optional<double>(1.5));
    QVERIFY(m_project->facades()[0].openings[0].placed());
}

void TestFasadyWindow::aCountedOpeningSplitsIntoRowsToPlace()
{
    open();
    click("addOpening");
    User::typeInto(field("openingCount_0"), u"3"_s); // the row typed in is the one chosen
    click("splitOpening");
    QCOMPARE(child<QTableWidget>(u"openings"_s)->rowCount(), 3);
    // The fields are named by row, so the new rows must answer to 0, 1 and 2. The three counts of
    // 1 add up to the 3 that was typed.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(field(qPrintable(u"openingCount_%1"_s.arg(row)))->text(), u"1"_s);
    click("apply");
    QCOMPARE(m_project->facades()[0].openings.size(), 3);
}

void TestFasadyWindow::openingsAreReadByAScreenReader()
{
    open();
    click("addOpening");
    User::typeInto(field("openingWidth_0"), u"1.2"_s);
    child<QComboBox>(u"openingKind_0"_s)->setCurrentIndex(1);
    // The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(
        child<QTableWidget>(u"openings"_s));
    QVERIFY(table && table->tableInterface());
    // A missing cell gives an empty text, so the comparison fails with a readable message instead
    // of a crash. The cells hold widgets, and this asks what the table itself tells about them.
    const auto cellText = [&](int column) {
        QAccessibleInterface *cell = table->tableInterface()->cellAt(0, column);
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    QCOMPARE(cellText(0), u"Дверь"_s);
    QCOMPARE(cellText(1), u"1.2"_s);
    QCOMPARE(cellText(3), u"1"_s);
    QCOMPARE(cellText(4), u"да"_s);
    // Spoken numbering starts at 1, while the object names start at 0.
    QCOMPARE(field("openingWidth_0")->accessibleName(), u"Проём 1: ширина, м"_s);
}

void TestFasadyWindow::eightOpeningsShowWithoutScrolling()
{
    open();
    for (int i = 0; i < 8; ++i)
        click("addOpening");
    auto *table = child<QTableWidget>(u"openings"_s);
    // Lets the layout settle after the last added row, since the sizes are measured next.
    QCoreApplication::processEvents();
    QVERIFY2(!table->verticalScrollBar()->isVisible(),
             qPrintable(u"%1 of %2"_s.arg(table->viewport()->height()).arg(8 * table->rowHeight(0))));
    // A hidden scroll bar alone could also mean that it is switched off; this shows that eight
    // rows really fit.
    QVERIFY(table->viewport()->height() >= 8 * table->rowHeight(0));
}

void TestFasadyWindow::unlikelySizesAreWarnedAboutButAccepted()
{
    open();
    auto *warnings = child<QLabel>(u"warnings"_s);
    QVERIFY(warnings->text().isEmpty());
    User::typeInto(field("facadeWidth"), u"105"_s); // 10,5 with a slip
    QVERIFY(warnings->text().contains(u"105"_s));
    // A warning is not a refusal: no red frame and no message, and the apply below goes through
    // without a box.
    QVERIFY(!User::isFramedRed(field("facadeWidth")));
    QVERIFY(child<QLabel>(u"message"_s)->text().isEmpty());
    click("apply");
    QVERIFY(m_fixture.boxes.isEmpty());
    QCOMPARE(m_project->facades()[0].width, 105.0);
}

void TestFasadyWindow::theHousesTotalsAndOwnPositionsFollowThePause()
{
    Facade gable;
    gable.name = u"Торец"_s;
    gable.shape = Facade::Shape::Gable;
    gable.width = 6;
    gable.height = 3;
    gable.gable = 4;
    gable.corners = 1;
    open({gable});
    auto *totals = child<QLabel>(u"houseTotals"_s);
    auto *positions = child<QLabel>(u"housePositions"_s);
    QTRY_VERIFY(totals->text().contains(u"30"_s)); // 6 × 3 + 6 × 4 / 2
    QTRY_VERIFY2(positions->text().contains(u"ПJ"_s), qPrintable(positions->text()));
    // Comes after the wait above on purpose: while the label is still empty this check would pass
    // without proving anything.
    QVERIFY(!positions->text().contains(u"ПУВ"_s));
    User::typeInto(field("facadeInsideCorners"), u"1"_s);
    QTRY_VERIFY2(positions->text().contains(u"ПУВ"_s), qPrintable(positions->text()));
    // With a refused width there is nothing to add up, so the positions disappear instead of
    // keeping their last values.
    User::typeInto(field("facadeWidth"), u"x"_s);
    QTRY_VERIFY(positions->text().isEmpty());
}

OBLINOR_GUI_TEST_MAIN(TestFasadyWindow)
#include "tst_fasadywindow.moc"
