#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/windows.h"

class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture.init();
        m_window = new Form1;
        m_window->show();
        User::choose(*m_window, "Ishodnie");
        m_input = m_window->inputWindow();
        QVERIFY(m_input);
    }
    void cleanup()
    {
        delete m_window;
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

private:
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
    QPointer<Form2> m_input;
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
    User::choose(*m_window, "Ishodnie"); // fills again in this locale

    const QStringList expected = {"56", "0.1", "2", "3", "5.5", "3"};
    for (int i = 0; i < InputData::FieldCount; ++i) {
        QCOMPARE(User::field(*m_input, i)->text(), inLocale(expected[i]));
        QVERIFY(!User::isRed(User::field(*m_input, i)));
    }
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    QCOMPARE(QApplication::focusWidget(), User::field(*m_input, 0));
}

void TestForm2::layoutInTwips()
{
    QCOMPARE(m_input->windowTitle(), QStringLiteral("Исходные данные по расчёту \"Облинор\""));
    QCOMPARE(m_input->size(), QSize(398, 178));
    QCOMPARE(m_input->minimumSize(), m_input->maximumSize());
    QVERIFY(!(m_input->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_input->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!m_input->parentWidget()); // not owned by the main window
    QVERIFY(!m_input->windowIcon().availableSizes().isEmpty());
    for (int i = 0; i < InputData::FieldCount; ++i) {
        QCOMPARE(User::field(*m_input, i)->geometry(), QRect(3, 6 + 24 * i, 82, 19));
        QCOMPARE(User::field(*m_input, i)->alignment(), Qt::AlignCenter);
        auto *caption = m_input->findChild<QLabel *>(QStringLiteral("Label1_%1").arg(i));
        QCOMPARE(caption->pos(), QPoint(90, 9 + 24 * i));
        QCOMPARE(caption->text(), Catalogue::inputCaption(i));
    }
    const struct
    {
        const char *name;
        const char *text;
        int left;
    } buttons[] = {{"Command1", "Применить", 3}, {"Command2", "Сохранить", 189}, {"Command3", "Открыть", 294}};
    for (const auto &b : buttons) {
        auto *button = m_input->findChild<QPushButton *>(QLatin1String(b.name));
        QCOMPARE(button->text(), QString::fromUtf8(b.text));
        QCOMPARE(button->geometry(), QRect(b.left, 150, 100, 25));
    }
}

void TestForm2::fieldsAreRedWhileNotANumber_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("red");
    QTest::newRow("empty") << "en_US" << "" << true;
    QTest::newRow("number") << "en_US" << "12.5" << false;
    QTest::newRow("letters after digits") << "en_US" << "12m" << true;
    QTest::newRow("comma in a full-stop locale") << "en_US" << "2,5" << true;
    QTest::newRow("comma in ru_RU") << "ru_RU" << "2,5" << false;
    QTest::newRow("full stop in ru_RU") << "ru_RU" << "2.5" << true;
    QTest::newRow("negative") << "ru_RU" << "-3" << false;
    QTest::newRow("inf") << "en_US" << "inf" << true;
}

void TestForm2::fieldsAreRedWhileNotANumber()
{
    QFETCH(QString, localeName);
    QFETCH(QString, typed);
    QFETCH(bool, red);
    QLocale::setDefault(QLocale(localeName));

    QLineEdit *edit = User::field(*m_input, 2);
    User::typeInto(edit, typed);
    QCOMPARE(User::isRed(edit), red);
    // And back to normal the moment a number is typed over it.
    User::typeInto(edit, QStringLiteral("7"));
    QVERIFY(!User::isRed(edit));
    QCOMPARE(edit->palette().color(QPalette::Base), m_input->palette().color(QPalette::Base));
}

void TestForm2::onlyTheChangedFieldIsColoured()
{
    User::typeInto(User::field(*m_input, 1), QStringLiteral("x"));
    User::typeInto(User::field(*m_input, 4), QStringLiteral("y"));
    for (int i = 0; i < InputData::FieldCount; ++i)
        QCOMPARE(User::isRed(User::field(*m_input, i)), i == 1 || i == 4);
    QTest::keyClick(User::field(*m_input, 1), Qt::Key_Backspace); // now empty: still red
    QVERIFY(User::isRed(User::field(*m_input, 1)));
}

void TestForm2::programmaticTextIsColouredToo()
{
    m_input->setFieldText(5, QStringLiteral("Длина панелей металлосайдинга в метрах"));
    QVERIFY(User::isRed(User::field(*m_input, 5)));
    m_input->fill(InputData{});
    QVERIFY(!User::isRed(User::field(*m_input, 5)));
}

void TestForm2::applyStoresAllSixAndCloses()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const QStringList typed = {"120", "0,15", "2,5", "4", "-1", "0"};
    for (int i = 0; i < InputData::FieldCount; ++i)
        User::typeInto(User::field(*m_input, i), typed[i]);
    User::press(*m_input, "Command1");

    QTRY_VERIFY(!m_input);
    const InputData &stored = m_window->inputData();
    QCOMPARE(stored.FacadeArea, 120.0);
    QCOMPARE(stored.InsulationThickness, 0.15);
    QCOMPARE(stored.CornerCount, 2.5); // not rounded to a whole count
    QCOMPARE(stored.FinishHeight, 4.0);
    QCOMPARE(stored.WindowPerimeter, -1.0);
    QCOMPARE(stored.PanelLength, 0.0);
    QVERIFY(User::action(*m_window, "Raschet")->isEnabled());
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestForm2::appliedTextsComeBackInNumberForm()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    User::typeInto(User::field(*m_input, 4), QStringLiteral("5,50"));
    User::press(*m_input, "Command1");
    User::choose(*m_window, "Ishodnie");
    QCOMPARE(User::field(*m_window->inputWindow(), 4)->text(), QStringLiteral("5,5"));
}

void TestForm2::closingByTheTitleBarChangesNothing()
{
    User::typeInto(User::field(*m_input, 0), QStringLiteral("999"));
    m_input->close();
    QTRY_VERIFY(!m_input);
    QCOMPARE(m_window->inputData().FacadeArea, 56.0);
    QVERIFY(!User::action(*m_window, "Raschet")->isEnabled());
    User::choose(*m_window, "Ishodnie");
    QCOMPARE(User::field(*m_window->inputWindow(), 0)->text(), QStringLiteral("56"));
}

void TestForm2::applyIsRefusedWhileAFieldIsRed()
{
    m_input->show();
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    User::typeInto(User::field(*m_input, 0), QStringLiteral("80"));
    User::typeInto(User::field(*m_input, 3), QStringLiteral("3 м"));
    User::typeInto(User::field(*m_input, 5), QString());
    User::press(*m_input, "Command1");

    QVERIFY(m_input && m_input->isVisible());
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &notice = m_fixture.boxes.first().notice;
    QVERIFY2(notice.text.contains(Catalogue::inputCaption(3)), qPrintable(notice.text));
    QCOMPARE(notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(notice.icon, Notice::Icon::Warning);
    QCOMPARE(QApplication::focusWidget(), User::field(*m_input, 3));
    // Nothing half-applied, and the typed texts are still there.
    QCOMPARE(m_window->inputData().FacadeArea, 56.0);
    QVERIFY(!User::action(*m_window, "Raschet")->isEnabled());
    QCOMPARE(User::field(*m_input, 3)->text(), QStringLiteral("3 м"));
}

OBLINOR_GUI_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
