#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/windows.h"

#include <QEventLoop>
#include <QMenuBar>

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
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
    void activatingTheMainWindowHandsTheFocusBack();
    void closingTheMainWindowEndsTheProgramWithTheInputWindowOpen();

private:
    GuiFixture m_fixture;
};

void TestForm1::loadShowsTheCatalogueWithEmptyQuantities()
{
    Form1 window;
    SpecTable catalogue;
    catalogue.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            QCOMPARE(window.cell(row, SpecColumn(column))->text(),
                     catalogue[row].cell(SpecColumn(column)));
        }
    }
    QCOMPARE(User::column(window, SpecColumn::Quantity), QStringList(16, QString()));
    QCOMPARE(window.windowTitle(), QStringLiteral("Спецификация \"Облинор\""));
    QVERIFY(!window.windowIcon().availableSizes().isEmpty());
    const InputData &input = window.inputData();
    QCOMPARE(input.FacadeArea, 56.0);
    QCOMPARE(input.PanelLength, 3.0);
}

void TestForm1::windowHasAFixedFrameWithoutMaximise()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QWidget *client = window.centralWidget();
    QCOMPARE(client->width(), 664); // 9960 twips, exactly the table
    // Every row visible, with a margin below the last (5550 twips = 370 px).
    QVERIFY(client->height() > 370);
    QVERIFY(client->height() <= 390);
}

void TestForm1::cellsSitAtTheirTwipPositions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // pixels
    QTest::addColumn<int>("alignment");
    const int header = Qt::AlignHCenter | Qt::AlignTop; // clear of the copy button below
    const int centred = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("header Марка") << "Label1_6" << QRect(0, 0, 79, 34) << header;
    QTest::newRow("header Обазначение") << "Label1_1" << QRect(78, 0, 187, 34) << header;
    QTest::newRow("header Наименование") << "Label1_2" << QRect(264, 0, 274, 34) << header;
    QTest::newRow("header Ед. изм.") << "Label1_4" << QRect(537, 0, 67, 34) << header;
    QTest::newRow("header Кол-во") << "Label1_3" << QRect(603, 0, 61, 34) << header;
    QTest::newRow("row 0 mark") << "Npp_0" << QRect(0, 33, 79, 22) << centred;
    QTest::newRow("row 1 designation") << "Label2_1" << QRect(78, 54, 187, 22) << centred;
    QTest::newRow("row 7 name, left-aligned") << "Label3_7" << QRect(264, 180, 274, 22) << left;
    QTest::newRow("row 15 unit") << "Label4_15" << QRect(537, 348, 67, 22) << centred;
    QTest::newRow("row 15 quantity ends at 5550") << "Label5_15" << QRect(603, 348, 61, 22)
                                                  << centred;
}

void TestForm1::cellsSitAtTheirTwipPositions()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, alignment);
    Form1 window;
    auto *label = window.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(int(label->alignment()), alignment);
    QCOMPARE(label->frameShape(), QFrame::Box);
}

void TestForm1::menusInOrderWithRaschetDisabledUntilTheFirstApply()
{
    Form1 window;
    const QList<QAction *> bar = window.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->objectName(), QStringLiteral("Ishodnie"));
    QCOMPARE(bar[0]->text(), QStringLiteral("Ввести исходные данные"));
    QCOMPARE(bar[1]->objectName(), QStringLiteral("Raschet"));
    QCOMPARE(bar[1]->text(), QStringLiteral("Выполнить расчёт"));
    QCOMPARE(bar[2]->text(), QStringLiteral("Отчёт"));
    QAction *report = User::action(window, "DFXOtch");
    QCOMPARE(report->text(), QStringLiteral("Вывести в графическом варианте (DXF формат)"));
    QVERIFY(bar[2]->menu()->actions().contains(report));

    QVERIFY(bar[0]->isEnabled());
    QVERIFY(report->isEnabled());
    QVERIFY(!bar[1]->isEnabled());
    User::choose(window, "Raschet"); // greyed out: choosing does nothing
    QCOMPARE(User::column(window, SpecColumn::Quantity), QStringList(16, QString()));

    User::choose(window, "Ishodnie");
    User::press(*window.inputWindow(), "Command1");
    QVERIFY(bar[1]->isEnabled());

    // Opened again and closed without applying: stays enabled.
    User::choose(window, "Ishodnie");
    window.inputWindow()->close();
    QVERIFY(bar[1]->isEnabled());
}

void TestForm1::typedInputsGiveTheRoundedTable_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QStringList>("typed");    // full stop, turned into the locale's form
    QTest::addColumn<QStringList>("expected"); // likewise
    QTest::addColumn<QString>("firstName");
    const QStringList defaults = {"56", "0.1", "2", "3", "5.5", "3"};
    for (const char *locale : {"en_US", "ru_RU"}) {
        QTest::addRow("%s defaults", locale)
            << QString::fromLatin1(locale) << defaults
            << QStringList{"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "6", "18.67",
                           "0.69", "0.69", "0.55", "449", "79", "1478", "83"}
            << QStringLiteral("Сайдинг МП СК-14*226х3000");
        QTest::addRow("%s panel 2.5", locale)
            << QString::fromLatin1(locale) << QStringList{"56", "0.1", "2", "3", "5.5", "2.5"}
            << QStringList{"100", "5.6", "56", "86", "156.8", "18.67", "22.4", "6", "18.67",
                           "0.69", "0.69", "0.55", "449", "86", "1559", "83"}
            << QStringLiteral("Сайдинг МП СК-14*226х2500");
    }
}

void TestForm1::typedInputsGiveTheRoundedTable()
{
    QFETCH(QString, localeName);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QFETCH(QString, firstName);
    QLocale::setDefault(QLocale(localeName));

    Form1 window;
    window.show();
    User::choose(window, "Ishodnie");
    Form2 *input = window.inputWindow();
    QVERIFY(input && input->isVisible());
    for (int i = 0; i < InputData::FieldCount; ++i) {
        QCOMPARE(User::field(*input, i)->text(), inLocale(QStringList{"56", "0.1", "2", "3", "5.5", "3"}[i]));
        User::typeInto(User::field(*input, i), inLocale(typed[i]));
    }
    User::press(*input, "Command1");
    QTRY_VERIFY(!window.inputWindow());

    User::choose(window, "Raschet");
    QStringList inLocaleForm;
    for (const QString &text : expected)
        inLocaleForm << inLocale(text);
    QCOMPARE(User::column(window, SpecColumn::Quantity), inLocaleForm);
    QCOMPARE(window.cell(0, SpecColumn::Name)->text(), firstName);
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm1::failingCalculationShowsTheErrorAndKeepsWhatItWrote()
{
    Form1 window;
    User::choose(window, "Ishodnie");
    User::press(*window.inputWindow(), "Command1");
    User::choose(window, "Raschet");
    const QStringList before = User::column(window, SpecColumn::Quantity);

    User::choose(window, "Ishodnie");
    User::typeInto(User::field(*window.inputWindow(), 3), QStringLiteral("0"));
    User::press(*window.inputWindow(), "Command1");
    User::choose(window, "Raschet");

    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &box = m_fixture.boxes.first();
    QCOMPARE(box.notice.text, QStringLiteral("Ошибка в исходных данных!"));
    QCOMPARE(box.notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(box.notice.icon, Notice::Icon::None);
    QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
    // Rows 0 to 2 got their unrounded first-pass texts, the rest kept theirs.
    QStringList expected = before;
    expected[0] = QStringLiteral("82.5958702064897");
    expected[1] = QStringLiteral("5.6");
    expected[2] = QStringLiteral("56");
    QCOMPARE(User::column(window, SpecColumn::Quantity), expected);
}

void TestForm1::activatingTheMainWindowHandsTheFocusBack()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    User::choose(window, "Ishodnie");
    Form2 *input = window.inputWindow();
    QVERIFY(QTest::qWaitForWindowActive(input));

    window.activateWindow();
    QTRY_VERIFY(input->isActiveWindow());
    QVERIFY(!window.isActiveWindow());

    input->close();
    QTRY_VERIFY(window.isActiveWindow());
}

void TestForm1::closingTheMainWindowEndsTheProgramWithTheInputWindowOpen()
{
    auto *window = new Form1;
    window->show();
    User::choose(*window, "Ishodnie");
    QPointer<Form2> input = window->inputWindow();
    User::typeInto(User::field(*input, 0), QStringLiteral("77"));

    QEventLoop loop; // stands in for the program's event loop
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0); // ended by the close, not by the time-out
    QVERIFY(!input);
    QVERIFY(m_fixture.boxes.isEmpty()); // nothing is asked
    delete window;
}

OBLINOR_GUI_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
