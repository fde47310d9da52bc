// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/desktop.h"
#include "common/files.h"
#include "common/guifixture.h"
#include "common/realdialog.h"
#include "common/windows.h"
#include "common/windows1251.h"

#include <QDialogButtonBox>
#include <QFileDialog>

namespace {
// The expected texts are Unicode strings while Files::bytes() gives the file as it lies on disk,
// so a report has to go through here before contains() can find Cyrillic in it.
QString decoded(const QByteArray &bytes) { return Windows1251::text(bytes); }
} // namespace

// The report menu command, from the menu to the file and the message.
class TestReportMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixture comes first: the desktop path, dir and path() used below are all taken from
        // it.
        m_fixture.init();
        m_desktop = m_fixture.reportDesktopHere();
        // The platform's desktop folder inside the test's own too: none until made.
        m_home = qgetenv("HOME");
        // Both variables are set before the window is made. On Linux QStandardPaths looks up the
        // desktop folder in a file under XDG_CONFIG_HOME and falls back to a folder under HOME, so
        // setting only one could still lead to the real desktop.
        qputenv("HOME", m_fixture.dir->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_fixture.path(QStringLiteral(".config")).toUtf8());
        // Native separators, because the messages and the proposed path are compared with this
        // string character by character.
        m_report = QDir::toNativeSeparators(m_desktop + QStringLiteral("/Спецификация элементов.dxf"));
        m_window = new Form1;
        m_window->show();
    }
    void cleanup()
    {
        // The window goes while the fixture it was made under is still in place.
        delete m_window;
        qputenv("HOME", m_home);
        qunsetenv("XDG_CONFIG_HOME");
        m_fixture.cleanup();
    }

    void exportBeforeAndAfterACalculation();
    void exportIntoAMissingDesktopShowsTheError();
    void exportIntoAMissingDesktopOffersAnotherFolder();
    void saveAsFollowsTheReportCommand();
    void saveAsProposesTheReportAndAddsDxf();
    void saveAsAsksBeforeReplacing();
    void saveAsThroughTheRealDialog();

private:
    GuiFixture m_fixture;
    // Owned by the test: made anew in init() and deleted in cleanup(), so no test starts with a
    // table another one calculated.
    Form1 *m_window = nullptr;
    QString m_desktop;
    QString m_report;
    // HOME as init() found it, for cleanup() to put back, since the environment belongs to the
    // whole process.
    QByteArray m_home;
};

// Exports three times to the same path: before a calculation, after it, and once more with nothing
// changed. No answers are queued, and three boxes in the end mean one message per export, so the
// command replaces its own file without asking.
void TestReportMenu::exportBeforeAndAfterACalculation()
{
    QVERIFY(QDir().mkpath(m_desktop));
    QVERIFY(!m_window->canvas()); // comes into being with the first report

    User::exportReport(*m_window); // before any calculation: enabled already
    QCOMPARE(m_fixture.boxes.size(), 1);
    // A reference into the fixture's list: it is read here, before the next export adds a box and
    // may move the elements.
    const Notice &done = m_fixture.boxes[0].notice;
    QCOMPARE(done.text, QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ")
                            + m_report);
    QCOMPARE(done.caption, QStringLiteral("Облинор"));
    QCOMPARE(done.icon, Notice::Icon::Information);
    const QString before = decoded(Files::bytes(m_report));
    // DXF puts a group code on one line and its value on the next, and code 1 carries the string
    // of a text. Matching the code and both line ends finds a whole text, not a part of a longer
    // one.
    QVERIFY(before.contains(QStringLiteral("\r\n  1\r\nСпецификация элементов\r\n")));
    QVERIFY(before.contains(QStringLiteral("\r\n  1\r\n\"ВЕЛСТОН\" г.Ловатск\r\n")));
    // The defaults' row 14 quantity, a text no catalogue cell holds.
    const QString quantity14 =
        QStringLiteral("\r\n  1\r\n%1\r\n").arg(calculationCase("defaults").expected[14]);
    QVERIFY(!before.contains(quantity14));
    // 9 sheet texts and the 64 non-empty cells of the four catalogue columns.
    QCOMPARE(m_window->canvas()->Text1().size(), 9 + 64);
    QCOMPARE(m_window->canvas()->Line1().size(), 27);

    // Applied unchanged, the input window gives the values of the "defaults" case, so the quantity
    // missing above has to turn up in the next report.
    User::apply(*User::openInputWindow(*m_window));
    User::calculate(*m_window);
    User::exportReport(*m_window);
    const QByteArray after = Files::bytes(m_report);
    QVERIFY(decoded(after).contains(quantity14));
    // 89 texts against 73 before: the calculation filled 16 cells that had been empty. A canvas
    // that kept the first drawing would hold 73 + 89 here.
    QCOMPARE(m_window->canvas()->Text1().size(), 9 + 80);

    User::exportReport(*m_window); // the same table: the same drawing again
    QCOMPARE(Files::bytes(m_report), after);
    QCOMPARE(m_fixture.boxes.size(), 3);
}

// The desktop folder is deliberately not made, so the write fails. The failure and the offer of
// another folder share one box, hence a single entry in the list.
void TestReportMenu::exportIntoAMissingDesktopShowsTheError()
{
    SKIP_UNLESS_DESKTOP_CAN_BE_MISSING();
    // Queued beforehand, because the question is put while exportReport() is still running.
    m_fixture.answers << MessageBox::Answer::No;
    User::exportReport(*m_window);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &box = m_fixture.boxes[0];
    const Notice &error = box.notice;
    QCOMPARE(error.icon, Notice::Icon::Stop);
    QCOMPARE(error.caption, QStringLiteral("Облинор"));
    // The command's own failure first, as it always was, then the question.
    QVERIFY2(error.text.startsWith(QStringLiteral("Не удалось сохранить чертёж «%1».\n").arg(m_report)),
             qPrintable(error.text));
    QVERIFY(error.text.endsWith(QStringLiteral("\n\nСохранить чертёж в другую папку?")));
    QCOMPARE(box.buttons, MessageBox::Buttons::YesNo);
    QVERIFY(m_fixture.dialogs.isEmpty());   // «Нет»: nowhere else either
    QVERIFY(!QFileInfo::exists(m_desktop)); // nothing creates the folder
}

// The same failure answered with Yes: one call of the command goes through the error box, a save
// dialog and the success message.
void TestReportMenu::exportIntoAMissingDesktopOffersAnotherFolder()
{
    SKIP_UNLESS_DESKTOP_CAN_BE_MISSING();
    // Neither «Рабочий стол» nor a desktop of the platform's: the home folder.
    const QString elsewhere = m_fixture.path(QStringLiteral("чертёж"));
    m_fixture.answers << MessageBox::Answer::Yes;
    m_fixture.choices << elsewhere;
    User::exportReport(*m_window);

    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].mode, FileDialog::Mode::Save);
    // HOME has been the fixture's folder since init(), so the home folder's proposal is the usual
    // report name directly inside it.
    QCOMPARE(QDir::toNativeSeparators(m_fixture.dialogs[0].proposedPath),
             QDir::toNativeSeparators(m_fixture.path(QStringLiteral("Спецификация элементов.dxf"))));
    QCOMPARE(m_fixture.boxes.size(), 2);
    // The name was chosen without an extension: «чертёж» is written, and reported, as
    // «чертёж.dxf».
    const QString written = QDir::toNativeSeparators(elsewhere + QStringLiteral(".dxf"));
    QCOMPARE(m_fixture.boxes[1].notice.text,
             QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ") + written);
    QVERIFY(
        decoded(Files::bytes(written)).contains(QStringLiteral("\r\n  1\r\nСпецификация элементов\r\n")));
}

void TestReportMenu::saveAsFollowsTheReportCommand()
{
    const QList<QAction *> items = User::reportMenu(*m_window)->actions();
    const qsizetype report = items.indexOf(User::reportAction(*m_window));
    // indexOf() gives -1 for an action that is not in the menu, and the report could be the last
    // item; both are ruled out before items[report + 1] is read.
    QVERIFY(report >= 0 && report + 1 < items.size());
    QCOMPARE(items[report + 1], User::reportAsAction(*m_window));
    QCOMPARE(items[report + 1]->text(), QStringLiteral("Сохранить чертёж как…"));
    QVERIFY(items[report + 1]->isEnabled());
}

void TestReportMenu::saveAsProposesTheReportAndAddsDxf()
{
    QVERIFY(QDir().mkpath(m_desktop));
    User::apply(*User::openInputWindow(*m_window));
    User::calculate(*m_window);
    // The dot is there on purpose: QFileInfo would call "2" the suffix of this name. The extension
    // has to be added after it, giving «дом 1.2.dxf», and not put in its place as «дом 1.dxf».
    const QString chosen = m_fixture.path(QStringLiteral("дом 1.2"));
    m_fixture.choices << chosen;
    User::saveReportAs(*m_window);

    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].proposedPath, m_report);
    QVERIFY(m_fixture.dialogs[0].nameFilter.contains(QStringLiteral("*.dxf")));
    const QString written = QDir::toNativeSeparators(chosen + QStringLiteral(".dxf"));
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);
    QCOMPARE(m_fixture.boxes[0].notice.text,
             QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ") + written);
    // The drawing the report command makes of the same table.
    User::exportReport(*m_window);
    QCOMPARE(Files::bytes(written), Files::bytes(m_report));
}

void TestReportMenu::saveAsAsksBeforeReplacing()
{
    // Upper case counts as the extension too: the question below names «занято.DXF», not
    // «занято.DXF.dxf».
    const QString taken = m_fixture.path(QStringLiteral("занято.DXF"));
    const QString other = m_fixture.path(QStringLiteral("другое.dxf"));
    Files::write(taken, "old");
    // Two choices for one command: No to replacing the first brings the dialog back, and the
    // second name is free, so it needs no answer. The second box is then the success message.
    m_fixture.choices << taken << other;
    m_fixture.answers << MessageBox::Answer::No;
    User::saveReportAs(*m_window);

    QCOMPARE(Files::bytes(taken), QByteArray("old")); // «Нет» keeps it
    QCOMPARE(m_fixture.dialogs.size(), 2);
    QCOMPARE(m_fixture.dialogs[1].proposedPath, taken); // to choose another name beside it
    QCOMPARE(m_fixture.boxes.size(), 2);
    QCOMPARE(m_fixture.boxes[0].buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(m_fixture.boxes[0].notice.text,
             QStringLiteral("Файл «занято.DXF» уже существует. Заменить его?"));
    // size() is 0 for a file that does not exist, so this checks both that it was made and that it
    // has content.
    QVERIFY(QFileInfo(other).size() > 0);
}

void TestReportMenu::saveAsThroughTheRealDialog()
{
    QVERIFY(QDir().mkpath(m_desktop));
    FileDialog::setHook({}); // Qt's own dialog, typed into as a user does
    QString proposedName;
    // Set up before the command, which returns only after the dialog has closed. The callback
    // writes to proposedName by reference, and that variable outlives the call.
    m_fixture.whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // Some other modal window, such as an error box, is closed at once; left open it would
        // keep the command from returning.
        if (!dialog) {
            modal->close();
            return;
        }
        QLineEdit *name = RealDialog::nameField(*dialog);
        proposedName = name->text();
        // With the proposed name selected the keys replace it instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("plan")); // keys: ASCII only
        QTest::keyClick(name, Qt::Key_Return);
    });
    User::saveReportAs(*m_window);

    QCOMPARE(proposedName, QStringLiteral("Спецификация элементов.dxf"));
    // A bare name lands in the folder the dialog opened in, which is the desktop made above, and
    // gets its extension.
    const QString written = m_desktop + QStringLiteral("/plan.dxf");
    QVERIFY(QFileInfo(written).size() > 0);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Information);
}

OBLINOR_GUI_TEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
