// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' saves when the disk's syncs fail (the sync shim is linked
// in): a failed sync of the data keeps the old file and says so; a failed
// sync of the folder after the replace is a warning, not a failed save.
#include "common/files.h"
#include "common/guifixture.h"
#include "common/windows.h"
#include "io/syncshim.h"

// Saves five kinds of document over an old file while OBLINOR_SYNC_FAIL makes one kind of sync
// fail, then checks what the user is told and what is left on disk. Each test has a _data function
// calling addRows(), so Qt Test runs it once with "data" and once with "folder". A test writes the
// old file, queues the path and the answer where the command asks for them, sets the variable and
// only then saves. checkOutcome() reads the same row and judges by the last message box.
class TestSaveSync : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests; without the shim the variable would do nothing and the saves
    // would simply succeed.
    void initTestCase() { REQUIRE_SYNC_SHIM(); }
    void init()
    {
        m_fixture.init();
        // The old files are written into this folder, and the report command saves there without
        // asking where.
        QVERIFY(QDir().mkpath(m_fixture.reportDesktopHere()));
        m_window = new Form1;
        m_window->show();
    }
    void cleanup()
    {
        // The variable holds for the whole process, so it is taken away before the next test
        // prepares its files.
        qunsetenv("OBLINOR_SYNC_FAIL");
        delete m_window;
        m_fixture.cleanup();
    }

    void inputFileSave_data();
    void inputFileSave();
    void pdfSave_data();
    void pdfSave();
    void dxfReport_data();
    void dxfReport();
    void pricesSave_data();
    void pricesSave();
    void workbookSave_data();
    void workbookSave();

private:
    void addRows();
    // The last message box, once the save has been made with `failing` syncs.
    void checkOutcome(const QString &path, const QByteArray &old);

    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

void TestSaveSync::addRows()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::newRow("data sync fails") << QByteArray("data");
    QTest::newRow("folder sync fails") << QByteArray("folder");
}

// A failed check returns from this function only and not from the test that called it, so the
// tests call it as their last step.
void TestSaveSync::checkOutcome(const QString &path, const QByteArray &old)
{
    QFETCH(QByteArray, failing);
    QVERIFY(!m_fixture.boxes.isEmpty());
    const Notice &told = m_fixture.boxes.last().notice;
    QCOMPARE(told.caption, QStringLiteral("Облинор"));
    if (failing == "data") {
        QCOMPARE(told.icon, Notice::Icon::Stop);
        QVERIFY2(told.text.contains(QDir::toNativeSeparators(path)), qPrintable(told.text));
        QVERIFY2(told.text.endsWith(QStringLiteral("\nОшибка ввода-вывода")), qPrintable(told.text));
        QCOMPARE(Files::bytes(path), old);
    } else {
        QCOMPARE(told.icon, Notice::Icon::Warning);
        QCOMPARE(told.text,
                 QStringLiteral("Файл «%1» сохранён, но не записан на диск: ошибка ввода-вывода")
                     .arg(QDir::toNativeSeparators(path)));
        // By the time the folder is synced the new file has already taken the old one's place.
        QVERIFY(Files::bytes(path) != old);
    }
    // The target must be alone in its folder, hidden files included, so a temporary file left
    // behind by either outcome fails here. It also means that a test may put nothing else into
    // that folder.
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
}

void TestSaveSync::inputFileSave_data() { addRows(); }

void TestSaveSync::inputFileSave()
{
    QFETCH(QByteArray, failing);
    const QString path = m_fixture.path(QStringLiteral("Рабочий стол/дом.txt"));
    Files::write(path, "old\r\n");
    Form2 *input = User::openInputWindow(*m_window);
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    // Set only now, so that the old file and the input window are made with working syncs and the
    // save alone meets the failure.
    qputenv("OBLINOR_SYNC_FAIL", failing);
    User::save(*input);
    checkOutcome(path, "old\r\n");
}

void TestSaveSync::pdfSave_data() { addRows(); }

void TestSaveSync::pdfSave()
{
    QFETCH(QByteArray, failing);
    const QString path = m_fixture.path(QStringLiteral("Рабочий стол/смета.pdf"));
    Files::write(path, "old");
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    qputenv("OBLINOR_SYNC_FAIL", failing);
    // Nothing has been calculated here; the command saves a PDF all the same.
    User::savePdf(*m_window);
    checkOutcome(path, "old");
}

void TestSaveSync::dxfReport_data() { addRows(); }

void TestSaveSync::dxfReport()
{
    QFETCH(QByteArray, failing);
    const QString path = m_fixture.path(QStringLiteral("Рабочий стол/Спецификация элементов.dxf"));
    Files::write(path, "old");
    qputenv("OBLINOR_SYNC_FAIL", failing);
    User::exportReport(*m_window);
    // No path and no answer were queued: this command replaces its own file unasked, so the
    // outcome is the only box.
    QCOMPARE(m_fixture.boxes.size(), 1);
    checkOutcome(path, "old");
}

void TestSaveSync::pricesSave_data() { addRows(); }

void TestSaveSync::pricesSave()
{
    QFETCH(QByteArray, failing);
    const QString path = m_fixture.path(QStringLiteral("Рабочий стол/цены.csv"));
    Files::write(path, "old");
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    // One price is entered first, so that the list being saved is not empty.
    User::typeInto(User::priceField(*smeta, 0), QStringLiteral("410"));
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    qputenv("OBLINOR_SYNC_FAIL", failing);
    User::click(*smeta, Names::SavePricesButton);
    checkOutcome(path, "old");
}

void TestSaveSync::workbookSave_data() { addRows(); }

void TestSaveSync::workbookSave()
{
    QFETCH(QByteArray, failing);
    const QString path = m_fixture.path(QStringLiteral("Рабочий стол/смета.xlsx"));
    Files::write(path, "old");
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    qputenv("OBLINOR_SYNC_FAIL", failing);
    User::saveWorkbook(*m_window);
    checkOutcome(path, "old");
}

OBLINOR_GUI_TEST_MAIN(TestSaveSync)
#include "tst_savesync.moc"
