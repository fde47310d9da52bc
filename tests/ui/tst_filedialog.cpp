// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/realdialog.h"
#include "common/windows.h"
#include "ui/windowfont.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeView>

// Save and Open of the input window through Qt's real file dialog: the name
// is typed into the dialog's own field and taken with its own button.
class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt's dialog keeps its last folder in the user's settings: not in a test.
    void initTestCase()
    {
        // Has to come before the first init(), which deletes a settings file: in test mode the
        // standard locations point to folders of their own, not to the user's.
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setFont(WindowFont::font()); // as the program does at start
    }
    void init()
    {
        // Each test meets the dialog as a first run does, without Qt's saved state.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                      + QStringLiteral("/QtProject.conf"));
        // emplace() destroys the folder of the previous test, if one is left, and makes a new
        // empty one, so the file lists compared below hold just what the test wrote.
        QVERIFY(m_dir.emplace().isValid());
        m_boxes.clear();
        m_answers.clear();
        // Message boxes are recorded instead of shown. The answers queued in m_answers are given
        // in order, and Ok once there are none.
        MessageBox::setHook([this](const MessageBox::Request &request) {
            m_boxes << request;
            return m_answers.isEmpty() ? MessageBox::Answer::Ok : m_answers.takeFirst();
        });
        // Set before the windows are made: the tests type and expect decimal commas.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        m_dialog.emplace();
        m_window = new Form1;
        m_window->show();
        m_input = User::openInputWindow(*m_window);
        QVERIFY(m_input);
    }
    void cleanup()
    {
        delete m_window;
        QLocale::setDefault(QLocale::c());
        // The hook captures this test object, so it is taken out again before the next test sets
        // its own.
        MessageBox::setHook({});
        // Read before the reset below destroys the counter. It catches a dialog that a test's
        // handler did not close.
        QCOMPARE(m_dialog->leftOpen, 0);
        m_dialog.reset();
        m_dir.reset();
    }

    void saveOfANameWithoutExtensionWritesTxt();
    void openOfANameWithoutExtensionReadsTxt();
    void openOfANameThatIsNoFileSaysSoAndStaysOpen();
    void cancelChangesAndWritesNothing_data();
    void cancelChangesAndWritesNothing();
    void theDialogIsQtsOwnWithTheTxtFilter();
    void theDetailViewShowsWholeTypesAndDates();
    void priceListsOpenWithCsvAdded();
    void aDialogWithNoFolderOfItsOwnOpensInDocuments_data();
    void aDialogWithNoFolderOfItsOwnOpensInDocuments();

private:
    // A file's full path in the temporary folder; valid between init() and cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // What a user does in the dialog, in the temporary folder.
    void typeInDialog(const QString &name)
    {
        // Both strings are captured by value, because the handler runs after this function has
        // returned. Call it before the step that opens the dialog, which does not come back until
        // the dialog is closed.
        const QString folder = m_dir->path();
        m_dialog->whenFileDialogShows([folder, name](QFileDialog &dialog) {
            dialog.setDirectory(folder);
            RealDialog::typeAndAccept(dialog, name);
        });
    }

    // The optionals let init() build a fresh object for each test, since neither is meant to be
    // carried over.
    std::optional<QTemporaryDir> m_dir;
    std::optional<RealDialog> m_dialog;
    QList<MessageBox::Request> m_boxes;
    QList<MessageBox::Answer> m_answers;
    Form1 *m_window = nullptr;
    QPointer<Form2> m_input;
};

void TestFileDialog::saveOfANameWithoutExtensionWritesTxt()
{
    User::typeInto(User::field(*m_input, 0), QStringLiteral("120,5"));
    typeInDialog(QStringLiteral("data"));
    User::save(*m_input);

    QVERIFY(m_boxes.isEmpty());
    const QByteArray saved = Files::bytes(path(QStringLiteral("data.txt")));
    // Six captions and six values, each line ended with CR LF.
    QCOMPARE(saved.count("\r\n"), 12);
    // The breaks on both sides show that the number stands alone on its line, with a decimal comma
    // as it was typed.
    QVERIFY(saved.contains("\r\n120,5\r\n"));
    // One file and no other: neither a "data" without extension nor anything left over from the
    // writing.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
}

void TestFileDialog::openOfANameWithoutExtensionReadsTxt()
{
    // Caption and value lines take turns. All captions here are the same word, so the fields can
    // be filled only by the order of the lines.
    QByteArray lines;
    for (const char *value : {"11", "0,2", "4", "2,5", "7", "6"})
        lines += QByteArray("caption\r\n") + value + "\r\n";
    Files::write(path(QStringLiteral("data.txt")), lines);

    typeInDialog(QStringLiteral("data"));
    User::open(*m_input);

    QVERIFY(m_boxes.isEmpty());
    const QStringList expected = {"11", "0,2", "4", "2,5", "7", "6"};
    for (int i = 0; i < InputData::FieldCount; ++i)
        QCOMPARE(User::field(*m_input, i)->text(), expected[i]);
}

// Accepting a name that leads to no file must leave the dialog up for another try. The handler
// notes that it is still visible and then cancels it, so that User::open() can return.
void TestFileDialog::openOfANameThatIsNoFileSaysSoAndStaysOpen()
{
    User::typeInto(User::field(*m_input, 0), QStringLiteral("77"));
    const QString folder = m_dir->path();
    bool stayedOpen = false;
    // Capturing by reference works here: the handler runs inside User::open(), while these locals
    // are still alive.
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        dialog.setDirectory(folder);
        RealDialog::typeAndAccept(dialog, QStringLiteral("nothing"));
        stayedOpen = dialog.isVisible();
        RealDialog::cancel(dialog);
    });
    User::open(*m_input);

    QVERIFY(stayedOpen);
    QCOMPARE(m_boxes.size(), 1);
    const Notice &notice = m_boxes[0].notice;
    QCOMPARE(notice.icon, Notice::Icon::Warning);
    QCOMPARE(notice.caption, QStringLiteral("Облинор"));
    // The message names the file that was looked for, with the added .txt and the system's own
    // separators, not the bare "nothing" that was typed.
    QVERIFY2(notice.text.contains(QDir::toNativeSeparators(path(QStringLiteral("nothing.txt")))),
             qPrintable(notice.text));
    // What the user typed is still there.
    QCOMPARE(User::field(*m_input, 0)->text(), QStringLiteral("77"));
}

void TestFileDialog::cancelChangesAndWritesNothing_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("save") << true;
    QTest::newRow("open") << false;
}

void TestFileDialog::cancelChangesAndWritesNothing()
{
    QFETCH(bool, saving);
    // Serves both rows. A save that went through would replace these bytes, and an open that went
    // through would put 1 in place of the 77 typed below.
    Files::write(path(QStringLiteral("data.txt")), "caption\r\n1\r\n");
    User::typeInto(User::field(*m_input, 0), QStringLiteral("77"));
    const QString folder = m_dir->path();
    // Proves that the dialog came up at all; without it the checks that nothing changed would pass
    // for a button that does nothing.
    bool shown = false;
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        shown = true;
        dialog.setDirectory(folder);
        // A name typed and then thought better of.
        QTest::keyClicks(RealDialog::nameField(dialog), QStringLiteral("data"));
        RealDialog::cancel(dialog);
    });
    if (saving)
        User::save(*m_input);
    else
        User::open(*m_input);

    QVERIFY(shown);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(Files::bytes(path(QStringLiteral("data.txt"))), QByteArray("caption\r\n1\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
    QCOMPARE(User::field(*m_input, 0)->text(), QStringLiteral("77"));
    // A field the test did not touch still has its starting value, so nothing was loaded in part.
    QCOMPARE(User::field(*m_input, 1)->text(), QStringLiteral("0,1"));
}

void TestFileDialog::theDialogIsQtsOwnWithTheTxtFilter()
{
    // Starts as the opposite of what a save dialog should report, as does confirms below, so a
    // handler that did not run fails the checks.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool native = true, confirms = true;
    QStringList filters;
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        mode = dialog.acceptMode();
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        filters = dialog.nameFilters();
        RealDialog::cancel(dialog);
    });
    User::save(*m_input);
    QCOMPARE(mode, QFileDialog::AcceptSave);
#ifdef Q_OS_WIN
    QVERIFY2(native, "Windows users get Explorer's dialog"); // Qt's on the offscreen platform
#else
    QVERIFY(!native);
#endif
    QVERIFY2(!confirms, "the window asks about overwriting itself");
    QCOMPARE(filters, QStringList{QStringLiteral("Исходные данные (*.txt)")});
}

void TestFileDialog::theDetailViewShowsWholeTypesAndDates()
{
    Files::write(path(QStringLiteral("data.txt")), "caption\r\n1\r\n");
    const QString folder = m_dir->path();
    QStringList cut;
    // Stays -1 if the dialog has no such view, which the comparison with 1 after the dialog then
    // reports.
    int rows = -1;
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        dialog.setDirectory(folder);
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view) {
            // The folder is listed by a thread of the model's own.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
            rows = view->model()->rowCount(view->rootIndex());
            // A row can be listed before its details are known, so the type text is waited for
            // separately; measuring an empty text would find nothing cut.
            QTRY_VERIFY(!view->model()->index(0, 2, view->rootIndex()).data().toString().isEmpty());
            const QFontMetrics metrics(view->font());
            for (int row = 0; row < rows; ++row) {
                // Size, type and date. The name in column 0 is left out.
                for (int column : {1, 2, 3}) {
                    const QString text =
                        view->model()->index(row, column, view->rootIndex()).data().toString();
                    // The text's width in the view's own font against the column's width. Texts
                    // that are too wide are collected, so a failure lists them all.
                    if (metrics.horizontalAdvance(text) > view->header()->sectionSize(column))
                        cut << text;
                }
            }
        }
        RealDialog::cancel(dialog);
    });
    User::open(*m_input);
    QCOMPARE(rows, 1);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

void TestFileDialog::priceListsOpenWithCsvAdded()
{
    Files::write(path(QStringLiteral("prices.csv")), "Марка;Цена, руб.\r\nДС;3,2\r\n");
    // Declared before the window that uses it, and so destroyed after it.
    Project project(Formats::ru());
    SmetaWindow smeta(project);
    smeta.show();
    typeInDialog(QStringLiteral("prices"));
    User::click(smeta, Names::OpenPricesButton);
    QVERIFY(m_boxes.isEmpty());
    // The file says 3,2 and the field shows 3,20: the price was read as a number and written anew
    // with two decimals, not copied as text.
    QCOMPARE(User::priceField(smeta, 12)->text(), QStringLiteral("3,20"));

    // "prices.txt" names no file even with ".csv" added: the dialog says so.
    bool stayedOpen = false;
    const QString folder = m_dir->path();
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        dialog.setDirectory(folder);
        // The name already has an extension, but not the one for price lists, so .csv is added
        // behind it: prices.txt.csv, as the message below spells it.
        RealDialog::typeAndAccept(dialog, QStringLiteral("prices.txt"));
        stayedOpen = dialog.isVisible();
        RealDialog::cancel(dialog);
    });
    User::click(smeta, Names::OpenPricesButton);
    QVERIFY(stayedOpen);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].notice.text.contains(
                 QDir::toNativeSeparators(path(QStringLiteral("prices.txt.csv")))),
             qPrintable(m_boxes[0].notice.text));
}

OBLINOR_GUI_TEST_MAIN(TestFileDialog)
// Not the working folder (for a shortcut, the install folder a user may not
// write to): the user's Documents, or the home folder when there is none. A
// bare proposed name goes there too; a path with its folder is kept.
void TestFileDialog::aDialogWithNoFolderOfItsOwnOpensInDocuments_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("name"); // the name selected in the start folder
    // With nothing proposed only the folder is checked: an empty name skips the comparison of the
    // selection.
    QTest::newRow("nothing proposed") << QString() << QString();
    QTest::newRow("a bare name") << QStringLiteral("Цены.csv") << QStringLiteral("Цены.csv");
}

void TestFileDialog::aDialogWithNoFolderOfItsOwnOpensInDocuments()
{
    QFETCH(QString, proposed);
    QFETCH(QString, name);
    const QString working = QDir::currentPath();
    // Makes the working folder differ from Documents, so a dialog that simply opened in the
    // working folder would be noticed.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The same fallback as expected of the program: on a machine without a Documents folder the
    // home folder is the right answer.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();

    QString shownIn;
    QStringList selected;
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        shownIn = dialog.directory().absolutePath();
        selected = dialog.selectedFiles();
        dialog.reject();
    });
    const std::optional<QString> chosen = FileDialog::chooseSavePath(
        m_window,
        FileDialog::SaveRequest{QStringLiteral("Цены (*.csv)"), proposed, QStringLiteral(".csv")});
    // Put back before the checks, because a failing one returns at once and would leave the
    // process in a folder that cleanup() removes.
    QVERIFY(QDir::setCurrent(working));
    // A rejected dialog gives no path, not an empty one.
    QVERIFY(!chosen);
    // Compared as QDir, so two spellings of the same folder count as equal.
    QCOMPARE(QDir(shownIn), QDir(documents));
    if (!name.isEmpty())
        QCOMPARE(selected, QStringList{QDir(documents).filePath(name)});

    // A proposed path with its folder opens there.
    const QString inFolder = path(QStringLiteral("Цены.csv"));
    m_dialog->whenFileDialogShows([&](QFileDialog &dialog) {
        shownIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    // The result is not looked at: rejecting was checked above, and here only the folder the
    // dialog opened in matters.
    FileDialog::chooseSavePath(m_window, FileDialog::SaveRequest{QStringLiteral("Цены (*.csv)"),
                                                                 inFolder, QStringLiteral(".csv")});
    QCOMPARE(QDir(shownIn), QDir(m_dir->path()));
}

#include "tst_filedialog.moc"
