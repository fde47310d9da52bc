// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/windows.h"
#include "spec/numbers.h"

#include <QClipboard>
#include <QMimeData>

namespace {
using User::copyButton;

// Ends every line with CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n", and an empty
// list gives an empty string. A full column of sixteen rows therefore holds sixteen line ends, not
// fifteen.
QString lines(const QStringList &texts)
{
    QString text;
    for (const QString &line : texts)
        text += line + QStringLiteral("\r\n");
    return text;
}
} // namespace

// Clicks the copy buttons of a fresh Form1 and reads the result back from the application's
// clipboard. The clipboard outlives a single test, so a test that depends on its earlier content
// first puts something known there.
class TestCopyButtons : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixture is set up before the window exists and taken down after it is deleted, so
        // the window lives wholly inside it.
        m_fixture.init();
        m_window = new Form1;
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        // One test changes the process-wide default locale. Resetting it here, not at the end of
        // that test, also covers a check that fails halfway.
        QLocale::setDefault(QLocale::system());
        m_fixture.cleanup();
    }

    void fiveButtonsAboveTheHeaders_data();
    void fiveButtonsAboveTheHeaders();
    void eachColumnGoesToTheClipboardAsPlainText_data();
    void eachColumnGoesToTheClipboardAsPlainText();
    void quantitiesAndNameAfterACalculation();
    void framedOnlyWhileAMouseButtonIsHeld();

private:
    // Types only field 5 and leaves the others as the input window opened with them. The number is
    // written in the project's own format, so the same call works whichever decimal point is in
    // force.
    void calculateWithPanel(double length)
    {
        Form2 *input = User::openInputWindow(*m_window);
        User::typeInto(User::field(*input, 5),
                       NumberToText(length, m_window->project().numberFormat()));
        User::apply(*input);
        User::calculate(*m_window);
    }

    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

// The column text is searched for letter for letter in the tool tip and the accessible name, so
// its spelling here has to match the window's.
void TestCopyButtons::fiveButtonsAboveTheHeaders_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left"); // pixels
    QTest::addColumn<QString>("column");
    QTest::newRow("Марка") << 0 << 33 << "Марка";
    QTest::newRow("Обазначение") << 1 << 162 << "Обазначение";
    QTest::newRow("Наименование") << 2 << 393 << "Наименование";
    QTest::newRow("Ед. изм.") << 3 << 561 << "Ед. изм.";
    QTest::newRow("Кол-во") << 4 << 627 << "Кол-во";
}

void TestCopyButtons::fiveButtonsAboveTheHeaders()
{
    QFETCH(int, index);
    QFETCH(int, left);
    QFETCH(QString, column);
    CopyButton *button = copyButton(*m_window, index);
    QVERIFY(button);
    // Only the left edge differs between buttons. The hit test at the end reuses this rectangle in
    // the central widget's coordinates, so the button has to be placed relative to that widget.
    QCOMPARE(button->geometry(), QRect(left, 18, 15, 13));
    QCOMPARE(button->pixmap().size(), QSize(15, 13));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->toolTip().contains(column));
    QVERIFY(button->accessibleName().contains(column));
    // Drawn above the header cell it sits in, so a click reaches it.
    QCOMPARE(m_window->centralWidget()->childAt(button->geometry().center()), button);
}

void TestCopyButtons::eachColumnGoesToTheClipboardAsPlainText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    SpecTable catalogue;
    catalogue.setUp();
    // All sixteen rows start with the commonest text; rows 1, 2, 13, 14 and 15 are then replaced,
    // leaving it in rows 0 and 3 to 12.
    QStringList designations(16, QStringLiteral("\"ВЕЛСТОН\" г.Ловатск"));
    designations[1] = QStringLiteral("ТУ 5762-004-45757203-99");
    designations[2] = QStringLiteral("\"TYVEK House-Wrap\"");
    designations[13] = QStringLiteral("\"SORMAT\"");
    designations[14] = designations[15] = QStringLiteral("\"KenneR\"");
    QTest::newRow("designations") << 1 << lines(designations);
    QStringList marks;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        marks << catalogue[row].Mark;
    QTest::newRow("marks") << 0 << lines(marks);
    QTest::newRow("quantities before a calculation: sixteen empty lines")
        << 4 << QStringLiteral("\r\n").repeated(16);
}

void TestCopyButtons::eachColumnGoesToTheClipboardAsPlainText()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    // Whatever the clipboard held, in every format, is replaced.
    auto *before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    before->setData(QStringLiteral("application/x-old"), "old");
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(before);

    QTest::mouseClick(copyButton(*m_window, index), Qt::LeftButton);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The whole list of formats is compared: HTML or the private format left from before would
    // fail here even if the text were right.
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(data->text(), expected);
    // Checks the test's own data: an expected column must have sixteen rows.
    QCOMPARE(expected.count(QStringLiteral("\r\n")), 16);
}

void TestCopyButtons::quantitiesAndNameAfterACalculation()
{
    const CalculationCases::Case &calculated = calculationCase("panel length 2.5");
    // The length is typed as a literal below, so the named case must still be the one calculated
    // with it.
    QCOMPARE(calculated.inputs.last(), 2.5);
    // The quantities stand in the user's form, whatever the test machine's
    // locale: the window takes a new one when the system says it changed.
    for (const char *name : {"en_US", "ru_RU"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        QEvent changed(QEvent::LocaleChange);
        // sendEvent() returns after the window has handled the event, so the calculation that
        // follows already uses the new locale.
        QCoreApplication::sendEvent(m_window, &changed);
        calculateWithPanel(2.5);
        QTest::mouseClick(copyButton(*m_window, 4), Qt::LeftButton);
        QStringList expected;
        for (const QString &text : calculated.expected)
            expected << inLocale(text);
        QCOMPARE(QGuiApplication::clipboard()->text(), lines(expected));
    }
    // The name is compared twice, once built from the case's suffix and once written out: a length
    // of 2.5 must read 2500.
    QTest::mouseClick(copyButton(*m_window, 2), Qt::LeftButton);
    const QString names = QGuiApplication::clipboard()->text();
    QVERIFY(names.startsWith(QStringLiteral("Сайдинг МП СК-14*226х")
                             + QLatin1String(calculated.nameSuffix) + QStringLiteral("\r\n")));
    QVERIFY(names.startsWith(QStringLiteral("Сайдинг МП СК-14*226х2500\r\n")));

    // After a failed calculation the column holds what the failure left.
    calculateWithPanel(0);
    // Exactly one box: the two good calculations before showed none.
    QCOMPARE(m_fixture.boxes.size(), 1);
    QTest::mouseClick(copyButton(*m_window, 4), Qt::LeftButton);
    // join() puts line ends only between rows; the one added closes the last row, as lines() does.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             User::column(*m_window, SpecColumn::Quantity).join(QStringLiteral("\r\n"))
                 + QStringLiteral("\r\n"));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(calculated.expected[0]
                                                            + QStringLiteral("\r\n")));
}

void TestCopyButtons::framedOnlyWhileAMouseButtonIsHeld()
{
    CopyButton *button = copyButton(*m_window, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QCOMPARE(button->frameShape(), QFrame::NoFrame);
    // The right button must frame the button too, although neither press may copy anything here.
    for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(button, mouse);
        QCOMPARE(button->frameShape(), QFrame::Box);
        QCOMPARE(button->frameShadow(), QFrame::Plain);
        // Released outside: no click, but the frame goes.
        QTest::mouseRelease(button, mouse, {}, QPoint(40, 40));
        QCOMPARE(button->frameShape(), QFrame::NoFrame);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

OBLINOR_GUI_TEST_MAIN(TestCopyButtons)
#include "tst_copybuttons.moc"
