// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "common/windows.h"

#include <QSignalSpy>

// The input window on its own, as the main window opens it: filled from the
// inputs, then shown.
class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test a shown window with the default inputs. A test for another locale sets it
    // and calls open() again, because this first window was built with the formats in force
    // before.
    void init()
    {
        m_fixture.init();
        open(InputData{});
    }
    // The spies go before the window they watch. Deleting is harmless when the window has already
    // gone, as the QPointer is then null.
    void cleanup()
    {
        m_applied.reset();
        m_closed.reset();
        delete m_input;
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void opensWithTheInputsAndNormalFields_data();
    void opensWithTheInputsAndNormalFields();
    void layoutInTwips();
    void fieldsAreRedWhileNotANumber_data();
    void fieldsAreRedWhileNotANumber();
    void onlyTheChangedFieldIsColoured();
    void programmaticTextIsColouredToo();
    void applyStoresAllSixAndCloses();
    void appliedTextsComeBackInNumberForm();
    void closingByTheTitleBarChangesNothing();
    void applyIsRefusedWhileAFieldIsRed();
    void theOtherDecimalPointIsNamed_data();
    void theOtherDecimalPointIsNamed();
    void enterInAnyFieldApplies_data();
    void enterInAnyFieldApplies();
    void enterIsRefusedWhileAFieldIsRed();
    void enterWarnsOnceReleased();
    void escapeClosesWithoutApplying();
    void buttonsNameTheirKeys();

private:
    // Can be called more than once in a test: it replaces the window from init() and builds new
    // spies, so signal counts start again from zero. The spies are attached before filling and
    // showing, so a signal sent during either would be counted.
    void open(const InputData &input)
    {
        delete m_input;
        // In the user's format, as the main window makes it.
        m_input = new Form2(Formats::current());
        m_applied.emplace(m_input.data(), &Form2::applied);
        m_closed.emplace(m_input.data(), &Form2::closed);
        m_input->fill(input);
        m_input->bringToFront();
    }
    // Needs at least one applied signal, as first() must not be called on an empty list, so
    // callers check the count beforehand. Returning by value matters too: a result passed straight
    // to open() stays valid while open() replaces the spy it was read from.
    InputData appliedInput() const { return m_applied->first().first().value<InputData>(); }

    GuiFixture m_fixture;
    // A QPointer turns null when its window is destroyed, so the deletes in open() and cleanup()
    // can't hit a window twice.
    QPointer<Form2> m_input;
    // A QSignalSpy is bound to its object when constructed and can't be pointed at another. The
    // optional lets open() build a new one for each window.
    std::optional<QSignalSpy> m_applied;
    std::optional<QSignalSpy> m_closed;
};

void TestForm2::opensWithTheInputsAndNormalFields_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::newRow("full stop") << "en_US";
    QTest::newRow("comma") << "ru_RU";
}

void TestForm2::opensWithTheInputsAndNormalFields()
{
    QFETCH(QString, localeName);
    QLocale::setDefault(QLocale(localeName));
    open(InputData{}); // filled in this locale

    const QStringList expected = {"56", "0.1", "2", "3", "5.5", "3"};
    for (int i = 0; i < InputData::FieldCount; ++i) {
        // Written with a full stop and converted for the row: "5.5" must show as "5,5" under
        // ru_RU.
        QCOMPARE(User::field(*m_input, i)->text(), inLocale(expected[i]));
        QVERIFY(!User::isRed(User::field(*m_input, i)));
    }
    // Until the window is active the application has no focus widget to compare, so this wait has
    // to come before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    QCOMPARE(QApplication::focusWidget(), User::field(*m_input, 0));
}

void TestForm2::layoutInTwips()
{
    QCOMPARE(m_input->windowTitle(), QStringLiteral("Исходные данные по расчёту \"Облинор\""));
    // The content just fits: the rightmost button ends at 294 + 100 = 394 of 398, and the buttons'
    // lower edge lies at 150 + 25 = 175 of 178.
    QCOMPARE(m_input->size(), QSize(398, 178));
    QCOMPARE(m_input->minimumSize(), m_input->maximumSize());
    QVERIFY(!(m_input->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_input->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!m_input->parentWidget()); // not owned by the main window
    QVERIFY(!m_input->windowIcon().availableSizes().isEmpty());
    for (int i = 0; i < InputData::FieldCount; ++i) {
        // Fields repeat every 24 pixels. The last, i = 5, starts at 6 + 120 = 126 and ends at 145,
        // 5 pixels above the buttons. Captions start at 90, 5 pixels right of the fields, and sit
        // 3 pixels lower.
        QCOMPARE(User::field(*m_input, i)->geometry(), QRect(3, 6 + 24 * i, 82, 19));
        QCOMPARE(User::field(*m_input, i)->alignment(), Qt::AlignCenter);
        QLabel *caption = User::caption(*m_input, i);
        QCOMPARE(caption->pos(), QPoint(90, 9 + 24 * i));
        QCOMPARE(caption->text(), Catalogue::inputCaption(i));
    }
    // The three buttons share their top and size and differ only in caption and left edge, so only
    // those are listed.
    const struct
    {
        QPushButton *button;
        const char *text;
        int left;
    } buttons[] = {{User::applyButton(*m_input), "Применить", 3},
                   {User::saveButton(*m_input), "Сохранить", 189},
                   {User::openButton(*m_input), "Открыть", 294}};
    for (const auto &b : buttons) {
        QCOMPARE(b.button->text(), QString::fromUtf8(b.text));
        QCOMPARE(b.button->geometry(), QRect(b.left, 150, 100, 25));
    }
}

void TestForm2::fieldsAreRedWhileNotANumber_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("red");
    // An empty field is not read as zero; it counts as no number.
    QTest::newRow("empty") << "en_US"
                           << "" << true;
    QTest::newRow("number") << "en_US"
                            << "12.5" << false;
    QTest::newRow("letters after digits") << "en_US"
                                          << "12m" << true;
    // In en_US the comma separates thousands. The field must turn red here and not take the text
    // as 25.
    QTest::newRow("comma in a full-stop locale") << "en_US"
                                                 << "2,5" << true;
    QTest::newRow("comma in ru_RU") << "ru_RU"
                                    << "2,5" << false;
    QTest::newRow("full stop in ru_RU") << "ru_RU"
                                        << "2.5" << true;
    // The colour says only whether the text is a number. A negative value makes no sense as a
    // length or an area, yet it isn't marked.
    QTest::newRow("negative") << "ru_RU"
                              << "-3" << false;
    // Qt's own conversion to double accepts "inf", so a successful conversion alone isn't enough
    // for a field to count as a number.
    QTest::newRow("inf") << "en_US"
                         << "inf" << true;
}

void TestForm2::fieldsAreRedWhileNotANumber()
{
    QFETCH(QString, localeName);
    QFETCH(QString, typed);
    QFETCH(bool, red);
    QLocale::setDefault(QLocale(localeName));
    open(InputData{}); // reads in this locale

    QLineEdit *edit = User::field(*m_input, 2);
    User::typeInto(edit, typed);
    QCOMPARE(User::isRed(edit), red);
    // And back to normal the moment a number is typed over it.
    User::typeInto(edit, QStringLiteral("7"));
    QVERIFY(!User::isRed(edit));
    // Not being red isn't sufficient: the field must return to the window's own background colour.
    QCOMPARE(edit->palette().color(QPalette::Base), m_input->palette().color(QPalette::Base));
}

void TestForm2::onlyTheChangedFieldIsColoured()
{
    User::typeInto(User::field(*m_input, 1), QStringLiteral("x"));
    User::typeInto(User::field(*m_input, 4), QStringLiteral("y"));
    // Two fields apart from each other are spoiled, so colouring by a wrong index, or all at once,
    // would show.
    for (int i = 0; i < InputData::FieldCount; ++i)
        QCOMPARE(User::isRed(User::field(*m_input, i)), i == 1 || i == 4);
    // Deletes the only character. Going from one invalid text to another must not clear the
    // colour.
    QTest::keyClick(User::field(*m_input, 1), Qt::Key_Backspace); // now empty: still red
    QVERIFY(User::isRed(User::field(*m_input, 1)));
}

void TestForm2::programmaticTextIsColouredToo()
{
    // Set from code and not typed. QLineEdit sends textEdited only for the user's edits, so
    // colouring tied to that signal would miss this text.
    m_input->setFieldText(5, QStringLiteral("Длина панелей металлосайдинга в метрах"));
    QVERIFY(User::isRed(User::field(*m_input, 5)));
    m_input->fill(InputData{});
    QVERIFY(!User::isRed(User::field(*m_input, 5)));
}

void TestForm2::applyStoresAllSixAndCloses()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    open(InputData{}); // reads in this locale
    const QStringList typed = {"120", "0,15", "2,5", "4", "-1", "0"};
    for (int i = 0; i < InputData::FieldCount; ++i)
        User::typeInto(User::field(*m_input, i), typed[i]);
    // -1 means that closed never arrived, which the comparison below can tell from closed arriving
    // before applied, when the count would be 0.
    qsizetype appliedWhenClosed = -1;
    connect(m_input, &Form2::closed, this, [&] { appliedWhenClosed = m_applied->size(); });
    User::apply(*m_input);

    QCOMPARE(m_applied->size(), 1);
    const InputData stored = appliedInput();
    QCOMPARE(stored.FacadeArea, 120.0);
    QCOMPARE(stored.InsulationThickness, 0.15);
    QCOMPARE(stored.CornerCount, 2.5); // not rounded to a whole count
    QCOMPARE(stored.FinishHeight, 4.0);
    // A negative number isn't red, so it is passed on unchanged; this window doesn't judge ranges.
    QCOMPARE(stored.WindowPerimeter, -1.0);
    QCOMPARE(stored.PanelLength, 0.0);
    // Told first, then closed: the owner has the values when it hears of the close.
    QCOMPARE(appliedWhenClosed, 1);
    QCOMPARE(m_closed->size(), 1);
    QVERIFY(!m_input->isVisible());
}

void TestForm2::appliedTextsComeBackInNumberForm()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    open(InputData{}); // filled in this locale, so the other five are numbers too
    User::typeInto(User::field(*m_input, 4), QStringLiteral("5,50"));
    User::apply(*m_input);
    QCOMPARE(m_applied->size(), 1);
    open(appliedInput()); // built anew and filled from what was applied
    QCOMPARE(User::field(*m_input, 4)->text(), QStringLiteral("5,5"));
}

void TestForm2::closingByTheTitleBarChangesNothing()
{
    User::typeInto(User::field(*m_input, 0), QStringLiteral("999"));
    m_input->close();
    // closed is sent for any way of closing, and only applied tells whether there are new inputs.
    QCOMPARE(m_closed->size(), 1);
    QVERIFY(!m_input->isVisible());
    QVERIFY(m_applied->isEmpty());
}

void TestForm2::applyIsRefusedWhileAFieldIsRed()
{
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 0), QStringLiteral("80"));
    // Two fields are bad, this one and the emptied field 5. The message must name the first in
    // field order, and the focus must go there.
    User::typeInto(User::field(*m_input, 3), QStringLiteral("3 м"));
    User::typeInto(User::field(*m_input, 5), QString());
    User::apply(*m_input);

    QVERIFY(m_input && m_input->isVisible());
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &notice = m_fixture.boxes.first().notice;
    QVERIFY2(notice.text.contains(Catalogue::inputCaption(3)), qPrintable(notice.text));
    QCOMPARE(notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(notice.icon, Notice::Icon::Warning);
    // The focus moves to the field to correct, though the last text was entered in field 5.
    QCOMPARE(QApplication::focusWidget(), User::field(*m_input, 3));
    // Nothing half-applied, and the typed texts are still there.
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_closed->isEmpty());
    QCOMPARE(User::field(*m_input, 3)->text(), QStringLiteral("3 м"));
}

// The hint about the separator is for texts that would be numbers with the other one: under ru_RU
// "0.15" is answered with "0,15". "0,15м" is wrong with either, so it gets the general advice.
void TestForm2::theOtherDecimalPointIsNamed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("advice");
    QTest::newRow("ru_RU, a full stop")
        << "ru_RU"
        << "0.15" << QStringLiteral("Десятичный разделитель — запятая: 0,15");
    QTest::newRow("en_US, a comma")
        << "en_US"
        << "0,15" << QStringLiteral("Десятичный разделитель — точка: 0.15");
    QTest::newRow("ru_RU, a letter")
        << "ru_RU"
        << "0,15м" << QStringLiteral("Исправьте значение, выделенное красным.");
}

void TestForm2::theOtherDecimalPointIsNamed()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, advice);
    QLocale::setDefault(QLocale(locale));
    open(InputData{});
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 1), typed);
    User::apply(*m_input);

    QCOMPARE(m_fixture.boxes.size(), 1);
    // Compared whole and not by a fragment: the first sentence names field 1 and stays the same in
    // all rows, and only the advice varies.
    QCOMPARE(m_fixture.boxes.first().notice.text,
             QStringLiteral("Поле «Толщина утеплителя в метрах» не содержит числа. ") + advice);
    // A hint only: the field keeps what was typed, and nothing is applied.
    QCOMPARE(User::field(*m_input, 1)->text(), typed);
    QVERIFY(User::isRed(User::field(*m_input, 1)));
    QVERIFY(m_applied->isEmpty());
}

void TestForm2::enterInAnyFieldApplies_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    for (int i = 0; i < InputData::FieldCount; ++i)
        QTest::addRow("Return in field %d", i) << i << int(Qt::Key_Return);
    // The main Enter key and the one on the keypad have different key codes in Qt, so handling
    // just one of them would leave the other dead.
    QTest::newRow("keypad Enter") << 2 << int(Qt::Key_Enter);
}

void TestForm2::enterInAnyFieldApplies()
{
    QFETCH(int, index);
    QFETCH(int, key);
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    // 42 differs from all six defaults, so a value stored in the wrong field can't go unnoticed.
    User::typeInto(User::field(*m_input, index), QStringLiteral("42"));
    QTest::keyClick(User::field(*m_input, index), Qt::Key(key));

    QCOMPARE(m_applied->size(), 1);
    InputData expected;
    // Starts from the defaults and changes just the tested field, so the loop also proves that the
    // other five are passed on untouched.
    expected.field(index) = 42;
    for (int i = 0; i < InputData::FieldCount; ++i)
        QCOMPARE(appliedInput().field(i), expected.field(i));
    QCOMPARE(m_closed->size(), 1);
    QVERIFY(!m_input->isVisible());
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm2::enterIsRefusedWhileAFieldIsRed()
{
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 4), QStringLiteral("пять"));
    QTest::keyClick(User::field(*m_input, 1), Qt::Key_Return); // in a field that is fine

    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(Catalogue::inputCaption(4)));
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Warning);
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_closed->isEmpty());
    QVERIFY(m_input->isVisible());
    // Enter was pressed in field 1, so the focus has to have moved to the field that is wrong.
    QCOMPARE(QApplication::focusWidget(), User::field(*m_input, 4));
}

// The warning comes after the key is up, so that its release cannot close it
// unread; a key held down, repeating, warns once.
void TestForm2::enterWarnsOnceReleased()
{
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 4), QStringLiteral("пять"));
    QLineEdit *field = User::field(*m_input, 1);
    // Press and release are sent separately, as keyClick would do both at once and hide when the
    // warning appears.
    QTest::keyPress(field, Qt::Key_Return);
    // The last argument marks the event as an auto-repeat, which is how a key held down arrives.
    // It is built by hand because keyPress sends a fresh press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(field, &repeat);
    // Still no message after the press and its repeat; the release below must bring exactly one.
    QVERIFY(m_fixture.boxes.isEmpty());
    QTest::keyRelease(field, Qt::Key_Return);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(Catalogue::inputCaption(4)));
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_input->isVisible());
}

void TestForm2::escapeClosesWithoutApplying()
{
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 0), QStringLiteral("999"));
    // Escape leaves the typed 999 behind: it closes like the title bar does, with closed sent and
    // applied not.
    QTest::keyClick(User::field(*m_input, 0), Qt::Key_Escape);
    QCOMPARE(m_closed->size(), 1);
    QVERIFY(!m_input->isVisible());
    QVERIFY(m_applied->isEmpty());
}

void TestForm2::buttonsNameTheirKeys()
{
    QCOMPARE(User::applyButton(*m_input)->toolTip(), QStringLiteral("Применить (Enter)"));
    QCOMPARE(User::saveButton(*m_input)->toolTip(), QStringLiteral("Сохранить (Ctrl+S)"));
    QCOMPARE(User::openButton(*m_input)->toolTip(), QStringLiteral("Открыть (Ctrl+O)"));
}

// As the class with Q_OBJECT stands in this .cpp, its moc output has to be included after the
// declaration.
OBLINOR_GUI_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
