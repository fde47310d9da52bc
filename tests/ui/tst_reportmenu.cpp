#include "common/desktop.h"
#include "common/files.h"
#include "common/guifixture.h"
#include "common/windows.h"
#include "common/windows1251.h"


namespace {
QString decoded(const QByteArray &bytes) { return Windows1251::text(bytes); }
} // namespace

// The report menu command, from the menu to the file and the message.
class TestReportMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture.init();
        qputenv("HOMEDRIVE", "");
        qputenv("HOMEPATH", m_fixture.dir->path().toUtf8());
        m_desktop = m_fixture.path(QStringLiteral("Рабочий стол"));
        m_report = QDir::toNativeSeparators(m_desktop + QStringLiteral("/Спецификация элементов.dxf"));
        m_window = new Form1;
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        qunsetenv("HOMEDRIVE");
        qunsetenv("HOMEPATH");
        m_fixture.cleanup();
    }

    void exportBeforeAndAfterACalculation();
    void exportIntoAMissingDesktopShowsTheError();

private:
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
    QString m_desktop;
    QString m_report;
};

void TestReportMenu::exportBeforeAndAfterACalculation()
{
    QVERIFY(QDir().mkpath(m_desktop));
    QVERIFY(!m_window->canvas()); // comes into being with the first report

    User::exportReport(*m_window); // before any calculation: enabled already
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &done = m_fixture.boxes[0].notice;
    QCOMPARE(done.text, QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ")
                            + m_report);
    QCOMPARE(done.caption, QStringLiteral("Облинор"));
    QCOMPARE(done.icon, Notice::Icon::Information);
    const QString before = decoded(Files::bytes(m_report));
    QVERIFY(before.contains(QStringLiteral("\r\n  1\r\nСпецификация элементов\r\n")));
    QVERIFY(before.contains(QStringLiteral("\r\n  1\r\n\"ВЕЛСТОН\" г.Ловатск\r\n")));
    // The defaults' row 14 quantity, a text no catalogue cell holds.
    const QString quantity14 =
        QStringLiteral("\r\n  1\r\n%1\r\n").arg(calculationCase("defaults").expected[14]);
    QVERIFY(!before.contains(quantity14));
    // 9 sheet texts and the 64 non-empty cells of the four catalogue columns.
    QCOMPARE(m_window->canvas()->Text1().size(), 9 + 64);
    QCOMPARE(m_window->canvas()->Line1().size(), 27);

    User::apply(*User::openInputWindow(*m_window));
    User::calculate(*m_window);
    User::exportReport(*m_window);
    const QByteArray after = Files::bytes(m_report);
    QVERIFY(decoded(after).contains(quantity14));
    QCOMPARE(m_window->canvas()->Text1().size(), 9 + 80);

    User::exportReport(*m_window); // the same table: the same drawing again
    QCOMPARE(Files::bytes(m_report), after);
    QCOMPARE(m_fixture.boxes.size(), 3);
}

void TestReportMenu::exportIntoAMissingDesktopShowsTheError()
{
    SKIP_UNLESS_DESKTOP_CAN_BE_MISSING();
    User::exportReport(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &error = m_fixture.boxes[0].notice;
    QCOMPARE(error.icon, Notice::Icon::Stop);
    QCOMPARE(error.caption, QStringLiteral("Облинор"));
    QVERIFY(!error.text.isEmpty());
    QVERIFY(!error.text.startsWith(QStringLiteral("Чертеж создан")));
    QVERIFY(!QFileInfo::exists(m_desktop)); // nothing creates the folder
}

OBLINOR_GUI_TEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
