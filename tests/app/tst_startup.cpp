// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"
#include "app/startup.h"
#include "common/guifixture.h"
#include "common/realdialog.h"
#include "ui/filedialog.h"
#include "ui/form1.h"
#include "ui/windowfont.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// A text as the user reads it: without the mnemonic's "&" and without the
// shortcut after a tab ("Ctrl+C" is Latin in every language).
QString readable(QString text)
{
    // The tab part goes first, then each "&": "&Copy\tCtrl+C" becomes "&Copy" and then "Copy".
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

// Needs at least one Cyrillic letter and no Latin one. A half-translated text fails, and so does
// an empty one or one made only of digits. Ё and ё are listed separately because they lie outside
// the А-Я and а-я ranges.
bool isRussian(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return !text.contains(latin) && text.contains(cyrillic);
}

// Builds a fresh field and menu on each call, so the texts follow the translators installed at
// that moment. The caller owns the menu that createStandardContextMenu returns, hence the
// unique_ptr. Separators are skipped because they carry no text to judge.
QStringList contextMenuTexts()
{
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << readable(action->text());
    }
    return texts;
}

// The splash warns on every opacity step on the offscreen platform.
QtMessageHandler g_previousHandler = nullptr;
// Everything except the opacity message goes on to the previous handler. QTest::failOnWarning
// depends on that: a warning swallowed here could not fail a test.
void dropOpacityWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support setting window opacity")))
        g_previousHandler(type, context, text);
}

} // namespace

// What start-up sets up before the first window, seen on real widgets.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(dropOpacityWarnings);
        QStandardPaths::setTestModeEnabled(true); // Qt's dialog keeps its state there
    }

    // First, while nothing is installed yet.
    void aMissingTranslationIsNoError();
    void theFieldsContextMenuReadsRussian();
    void theRealFileDialogReadsRussian_data();
    void theRealFileDialogReadsRussian();
    void theFileDialogsListIsRussianAndWhole();
    void menusMessageBoxesAndDialogsUseTheWindowFont();
    void theSplashIsShapedToItsPanel();
};

void TestStartup::aMissingTranslationIsNoError()
{
    // An empty folder stands for an installation without translation files.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // Set before the call, so that any warning from installQtTranslations fails the test; a
    // missing catalogue has to be reported by the return value alone.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!installQtTranslations(empty.path()));
    // Qt's English stays, and nothing else is lost.
    QVERIFY2(contextMenuTexts().contains(QStringLiteral("Copy")),
             qPrintable(contextMenuTexts().join(QStringLiteral(", "))));
}

void TestStartup::theFieldsContextMenuReadsRussian()
{
    prepareApplication(); // what the program runs at start
    const QStringList texts = contextMenuTexts();
    // Keeps the loop below from passing on an empty or nearly empty menu.
    QVERIFY(texts.size() >= 6);
    for (const QString &text : texts)
        QVERIFY2(isRussian(text), qPrintable(text));
    QVERIFY(texts.contains(QStringLiteral("Копировать")));
    QVERIFY(texts.contains(QStringLiteral("Вставить")));
    QVERIFY(installQtTranslations()); // a second call keeps the first
}

// Each row picks the dialog to open and the text its accept button must carry.
void TestStartup::theRealFileDialogReadsRussian_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("acceptText");
    QTest::newRow("open") << false << QStringLiteral("Открыть");
    QTest::newRow("save") << true << QStringLiteral("Сохранить");
}

void TestStartup::theRealFileDialogReadsRussian()
{
    QFETCH(bool, save);
    QFETCH(QString, acceptText);
    prepareApplication();
    RealDialog driver;
    QStringList seen;
    QString accept, cancel;
    // Registered before the dialog opens, because the call that opens it blocks until it is
    // closed. The callback runs in between and fills the locals it captured by reference.
    driver.whenFileDialogShows([&](QFileDialog &dialog) {
        seen << dialog.windowTitle();
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            // Only what the user can see counts; hidden or empty labels would fail isRussian for
            // nothing.
            if (label->isVisible() && !label->text().isEmpty())
                seen << readable(label->text());
        }
        for (const QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->isVisible())
                seen << readable(button->text());
        }
        for (const QWidget *tool : dialog.findChildren<QWidget *>()) {
            if (tool->isVisible() && !tool->toolTip().isEmpty())
                seen << tool->toolTip();
        }
        // If a button is not found, its text stays empty and the comparisons at the end fail, with
        // no null pointer read.
        if (QPushButton *button = RealDialog::acceptButton(dialog))
            accept = readable(button->text());
        if (QPushButton *button = RealDialog::button(dialog, QDialogButtonBox::Cancel))
            cancel = readable(button->text());
        // Closes the dialog so that the blocked call returns, here with no file chosen.
        RealDialog::cancel(dialog);
    });
    const std::optional<QString> chosen = save ? FileDialog::getSaveFileName(nullptr)
                                               : FileDialog::getOpenFileName(nullptr);
    QVERIFY(!chosen);
    QCOMPARE(driver.leftOpen, 0);

    QVERIFY(seen.size() >= 6); // title, three labels, two buttons at least
    for (const QString &text : std::as_const(seen))
        QVERIFY2(isRussian(text), qPrintable(text));
    QCOMPARE(accept, acceptText);
    QCOMPARE(cancel, QStringLiteral("Отмена"));
}

void TestStartup::theFileDialogsListIsRussianAndWhole()
{
    // Qt's Russian catalogue says «Folder» and «KiB» there; ours, installed
    // after it, and the dialog's own sizes make it Russian, with room for
    // every column.
    prepareApplication();
    QTemporaryDir folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("папка")));
    QFile file(folder.filePath(QStringLiteral("дом.txt")));
    // 1048565 / 1024 = 1023.989, shown as 1023,99. It is 11 bytes short of a full megabyte, so the
    // size stays in kilobytes with four digits before the comma, a long text for the column.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(1048565)); // 1 023,99 кБ
    file.close();
    QFile small(folder.filePath(QStringLiteral("кухня.txt")));
    // Below 1024 bytes, so the size is shown in bytes and tests that unit's word too.
    QVERIFY(small.open(QIODevice::WriteOnly) && small.resize(238));
    small.close();

    RealDialog driver;
    QStringList texts, cut;
    // Stays -1 if the tree view is missing, which would pass the last check; the count of nine
    // texts catches that case.
    int hidden = -1;
    driver.whenFileDialogShows([&](QFileDialog &dialog) {
        dialog.setDirectory(folder.path());
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view) {
            const QAbstractItemModel *model = view->model();
            // The file model fills in the background, so the test waits for the three rows, then
            // for the last row's size, before reading any cell.
            QTRY_COMPARE(model->rowCount(view->rootIndex()), 3);
            QTRY_VERIFY(!model->index(2, 1, view->rootIndex()).data().toString().isEmpty());
            const QFontMetrics metrics(view->font());
            for (int row = 0; row < 3; ++row) {
                // Column 0, the name, is left out. Three cells a row put row r, column c at
                // texts[3 * r + c - 1]: the folder's type is texts[1], and the two files' sizes
                // are texts[3] and texts[6].
                for (int column = 1; column <= 3; ++column) {
                    const QString text = model->index(row, column, view->rootIndex()).data().toString();
                    texts << text;
                    // Measures the bare text in the view's font; a text wider than its column is
                    // collected, to be named in the failure message.
                    if (metrics.horizontalAdvance(text) > view->header()->sectionSize(column))
                        cut << text;
                }
            }
            // Total width of the columns less the visible width: above zero, the list would have
            // to be scrolled sideways.
            hidden = view->header()->length() - view->viewport()->width();
        }
        RealDialog::cancel(dialog);
    });
    QVERIFY(!FileDialog::getOpenFileName(nullptr));
    QCOMPARE(driver.leftOpen, 0);

    QCOMPARE(texts.size(), 9); // the folder first: no size, its type, its date
    QCOMPARE(texts[1], QStringLiteral("Папка"));
#ifdef Q_OS_WIN
    // The number in the account's regional format: Windows reads no LC_ALL.
    QCOMPARE(texts[3], QLocale::system().toString(1023.99, 'f', 2) + QStringLiteral(" кБ"));
#else
    QCOMPARE(texts[3], QStringLiteral("1\u00A0023,99 кБ")); // grouped by a no-break space
#endif
    QCOMPARE(texts[6], QStringLiteral("238 байт"));
    // The folder's size, texts[0], is empty and so could not pass isRussian.
    for (const QString &text : {texts[1], texts[3], texts[4], texts[6]})
        QVERIFY2(isRussian(text), qPrintable(text));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    QVERIFY2(hidden <= 0, qPrintable(QStringLiteral("%1 pixels scrolled out of view").arg(hidden)));
}

void TestStartup::menusMessageBoxesAndDialogsUseTheWindowFont()
{
    prepareApplication();
    const QFont wanted = WindowFont::font();
    QStringList wrong; // every widget not in the window font, with what it has
    // QFontInfo gives the font really used, which can differ from the one asked for. Mismatches
    // are gathered, not failed at once, so one run names every wrong widget.
    const auto check = [&](const QWidget *widget, const char *what) {
        const QFontInfo used(widget->font());
        if (used.family() != wanted.family() || used.pixelSize() != WindowFont::PixelSize)
            wrong << QStringLiteral("%1: %2 %3 px")
                         .arg(QLatin1String(what), used.family())
                         .arg(used.pixelSize());
    };

    Form1 window;
    window.show();
    check(window.menuBar(), "menu bar");
    auto *report = window.findChild<QMenu *>(QStringLiteral("Ottth"));
    QVERIFY(report);
    // popup() returns at once, unlike exec(), so the menu can be checked while it is up.
    report->popup(window.mapToGlobal(QPoint(0, 0)));
    check(report, "drop-down");
    report->hide();

    // The program's own message box, shown for real.
    QString boxText;
    // Queued before MessageBox::show, which blocks; the timer fires inside the box's own event
    // loop. Without a box the lambda returns early, boxText stays empty and the comparison after
    // it fails.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxText = box->text();
        for (const QLabel *label : box->findChildren<QLabel *>())
            check(label, "message box");
        for (const QPushButton *button : box->findChildren<QPushButton *>())
            check(button, "message box button");
        // Ends the box's event loop, letting show() return.
        box->accept();
    });
    MessageBox::show(&window, Notice{QStringLiteral("Ошибка в исходных данных!")});
    QCOMPARE(boxText, QStringLiteral("Ошибка в исходных данных!"));

    RealDialog driver;
    int checked = 0;
    driver.whenFileDialogShows([&](QFileDialog &dialog) {
        check(RealDialog::nameField(dialog), "file dialog's name field");
        for (const QWidget *child : dialog.findChildren<QWidget *>()) {
            if (child->isVisible()) {
                // The class name labels the widget in the failure message, as these children are
                // found by search and not by name.
                check(child, child->metaObject()->className());
                ++checked;
            }
        }
        RealDialog::cancel(dialog);
    });
    FileDialog::getOpenFileName(&window);
    QCOMPARE(driver.leftOpen, 0);
    // Guards against a search that finds hardly any visible children and so proves nothing.
    QVERIFY(checked > 10);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestStartup::theSplashIsShapedToItsPanel()
{
    LoadForm splash({});
    auto *panel = splash.findChild<QWidget *>(QStringLiteral("Shape1"));
    QVERIFY(panel);
    // The mask must be exactly the panel's rectangle, so nothing of the window shows outside it.
    QCOMPARE(splash.mask(), QRegion(panel->geometry()));
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Steps the fade by hand rather than waiting for its timer.
    for (int tick = 0; tick < 5; ++tick)
        splash.tick();
    QCOMPARE(splash.mask(), QRegion(panel->geometry())); // the fade keeps it
    // Shows that the ticks did start the fade, without which the mask check before it would say
    // nothing about fading.
    QVERIFY(splash.windowOpacity() < 1.0);
}

OBLINOR_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
