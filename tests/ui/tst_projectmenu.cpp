// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/windows.h"
#include "io/projectfile.h"
#include "spec/version.h"
#include "ui/fasadywindow.h"
#include "ui/projectdialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

// The project from the main window: the menu «Проект», its file, its header,
// and the question before unsaved work is lost.

namespace {

using User::action;

// The title with no file and no facades as the source. The tests append « — » and a file name or
// «по фасадам» to it, so it also checks that such an ending has gone.
const QString kCaption = QStringLiteral("Спецификация \"Облинор\"");

// Values that differ from the ones a test calculates with before opening this project, so a view
// still showing the earlier project fails the comparison.
ProjectContents aProject()
{
    ProjectContents contents;
    // The order is positional: the facade area comes first, the insulation thickness second. The
    // input window shows these two as «40» and «0,15».
    contents.inputs = {40, 0.15, 4, 2.5, 12, 2.5};
    // Prices are whole kopecks: 41250 appears in the estimate window as «412,50».
    contents.prices.setPriceOfRow(0, 41250);
    contents.header.object = QStringLiteral("Дом на Лесной");
    return contents;
}

} // namespace

// Each test drives a main window through its menu and fields. Message boxes and file dialogs are
// answered from m_fixture.answers and m_fixture.choices, so these must be filled before the action
// that asks; what was shown is then read from m_fixture.boxes and m_fixture.dialogs. Two tests,
// the properties and the about box, run the real modal windows instead.
class TestProjectMenu : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = User::begin(m_fixture); }
    // Tests go on reading m_window after close() has returned, so closing must leave the object
    // alive until this point.
    void cleanup() { User::end(m_fixture, m_window); }

    void menuHasItsCommandsAndKeys();
    void sixInputPathClosesWithoutAQuestion();
    void typedPriceIsAskedAboutOnClose_data();
    void typedPriceIsAskedAboutOnClose();
    void openSetsTheViewsAndTheCaption();
    void refusedFileChangesNothing();
    void saveAsThenSaveWritesTheFile();
    void newAsksThenStartsAfresh();
    void propertiesDialogEditsTheHeader();
    void aboutBoxNamesTheLicence();
    void facadesWindowMakesTheHouseTheSource();
    void inputWindowAsksWhileTheFacadesAreTheSource();

private:
    // The price goes in as text through the estimate window, as a user would enter it, and not
    // straight into the model. So «38,20» in row 3 has to reach the project as 3820 kopecks for
    // the tests to pass.
    void typePrice(int row, const QString &text)
    {
        User::typeInto(User::priceField(*User::openSmetaWindow(*m_window), row), text);
    }
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

void TestProjectMenu::menuHasItsCommandsAndKeys()
{
    QMenu *menu = m_window->findChild<QMenu *>(QStringLiteral("Proekt"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Проект"));
    QStringList items;
    for (QAction *item : menu->actions()) {
        // Each entry is the text, a space and the keys. A command without keys therefore ends in a
        // space, as «Свойства… » does in the expected list.
        if (!item->isSeparator())
            items << item->text() + u' ' + item->shortcut().toString();
    }
    QCOMPARE(items,
             QStringList({"Новый Ctrl+N", "Открыть… Ctrl+O", "Сохранить Ctrl+S",
                          "Сохранить как… Ctrl+Shift+S", "Свойства… ", "Мои реквизиты и цены… "}));
    QCOMPARE(m_window->windowTitle(), kCaption); // the program's own, while no file is open
}

void TestProjectMenu::sixInputPathClosesWithoutAQuestion()
{
    // With no file open, a calculation alone is not work to be asked about. Once the project has a
    // file the same kind of change does raise the question, as saveAsThenSaveWritesTheFile checks.
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    QVERIFY(m_window->close());
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestProjectMenu::typedPriceIsAskedAboutOnClose_data()
{
    // The answers are used in order, one for each box. saveDialogChooses matters only in the rows
    // whose first answer is Yes, since the others never reach the save dialog.
    QTest::addColumn<QList<MessageBox::Answer>>("answers");
    QTest::addColumn<bool>("saveDialogChooses");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    using A = MessageBox::Answer;
    QTest::newRow("Отмена keeps the program open") << QList<A>{A::Cancel} << false << false << false;
    QTest::newRow("Нет closes without saving") << QList<A>{A::No} << false << true << false;
    // Yes answers the question and Ok the notice that follows a successful save. The row after
    // this one queues no Ok, because a cancelled dialog saves nothing.
    QTest::newRow("Да saves, then closes") << QList<A>{A::Yes, A::Ok} << true << true << true;
    QTest::newRow("Да, then cancelling the save dialog, keeps it open")
        << QList<A>{A::Yes} << false << false << false;
}

void TestProjectMenu::typedPriceIsAskedAboutOnClose()
{
    QFETCH(QList<MessageBox::Answer>, answers);
    QFETCH(bool, saveDialogChooses);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    typePrice(3, QStringLiteral("38,20"));
    m_fixture.answers = answers;
    const QString path = m_fixture.path(QStringLiteral("Проект.oblinor"));
    // An empty optional stands for a save dialog the user cancelled. The choice is queued only
    // where the dialog is expected.
    if (answers.first() == MessageBox::Answer::Yes)
        m_fixture.choices << (saveDialogChooses ? std::optional<QString>(path) : std::nullopt);

    // close() returns false when the window refuses to close, so the result and the visibility
    // must agree in every row.
    QCOMPARE(m_window->close(), closes);
    QCOMPARE(m_window->isVisible(), !closes);
    QVERIFY(!m_fixture.boxes.isEmpty());
    // The first box, not the last: in the row that saves, the notice about the saved file comes
    // after the question.
    const MessageBox::Request &question = m_fixture.boxes.first();
    QCOMPARE(question.notice.text, QStringLiteral("Сохранить изменения в проекте «Без имени»?"));
    QCOMPARE(question.buttons, MessageBox::Buttons::YesNoCancel);
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved) {
        // Reading the file back shows that the typed price was written, not merely that a file of
        // that name exists.
        const Result<ProjectContents> read = ProjectFile::open(path, Formats::ru());
        QVERIFY(read);
        QCOMPARE(read.value().prices.priceOfRow(3), std::optional<Kopecks>(3820));
        QCOMPARE(m_fixture.dialogs.last().mode, FileDialog::Mode::Save);
        // The project has neither a file nor an object name here, so the proposed name is the
        // general one.
        QVERIFY(m_fixture.dialogs.last().proposedPath.endsWith(QStringLiteral("Проект.oblinor")));
    }
}

void TestProjectMenu::openSetsTheViewsAndTheCaption()
{
    const QString path = m_fixture.path(QStringLiteral("дом.oblinor"));
    QVERIFY(ProjectFile::save(path, aProject(), Formats::ru()));
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    Form2 *input = User::openInputWindow(*m_window);

    m_fixture.choices << m_fixture.path(QStringLiteral("дом")); // the extension is added
    action(*m_window, "ProektOtkryt")->trigger();

    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" — дом.oblinor"));
    // The input window held the texts of the project before: it closed without applying them.
    QVERIFY(!m_window->inputWindow());
    QVERIFY(!input->isVisible());
    // The opened project's bill at once, priced in the estimate window.
    SpecTable expected;
    // The expected bill is calculated apart from the window, from the same inputs, and then
    // compared with the table row by row as text.
    expected.setUp();
    QVERIFY(CalculateQuantities(aProject().inputs, expected, Formats::ru()));
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(User::tableCell(*m_window, SpecColumn::Quantity, row)->text(), expected[row].Quantity);
    QCOMPARE(User::priceField(*smeta, 0)->text(), QStringLiteral("412,50"));
    QCOMPARE(User::smetaTotal(*smeta)->text(), m_window->estimate().totalText());
    // The comparison above would also hold if both sides showed the prompt to calculate. This line
    // makes sure that there is a real total.
    QVERIFY(User::smetaTotal(*smeta)->text() != QStringLiteral("Выполните расчёт"));
    QVERIFY(m_fixture.boxes.isEmpty());

    // The input window opened again shows the project's values.
    input = User::openInputWindow(*m_window);
    QCOMPARE(User::field(*input, 0)->text(), QStringLiteral("40"));
    QCOMPARE(User::field(*input, 1)->text(), QStringLiteral("0,15"));
    input->close();
    // Opening the input window and closing it without applying must not count as a change either.
    QVERIFY(m_window->close()); // nothing changed since it was opened
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestProjectMenu::refusedFileChangesNothing()
{
    const QString path = m_fixture.path(QStringLiteral("новее.oblinor"));
    // The format name is the right one and only the version is too high, so the refusal is about
    // the version.
    Files::write(path, R"({"format": "oblinor-project", "version": 2})");
    typePrice(0, QStringLiteral("1"));
    // The question about the typed price comes before the file is chosen and read, hence two
    // boxes: the question, then the refusal.
    m_fixture.answers << MessageBox::Answer::No; // the typed price may go
    m_fixture.choices << path;
    action(*m_window, "ProektOtkryt")->trigger();
    QCOMPARE(m_fixture.boxes.size(), 2);
    QCOMPARE(m_fixture.boxes.last().notice.icon, Notice::Icon::Stop);
    QVERIFY2(m_fixture.boxes.last().notice.text.contains(
                 QStringLiteral("Файл создан более новой версией программы")),
             qPrintable(m_fixture.boxes.last().notice.text));
    // The user agreed to lose the price, yet it is still there: «1» rouble, 100 kopecks. The
    // current project may be replaced only after the new file has been read successfully.
    QCOMPARE(m_window->prices().priceOfRow(0), std::optional<Kopecks>(100));
    QCOMPARE(m_window->windowTitle(), kCaption);
}

void TestProjectMenu::saveAsThenSaveWritesTheFile()
{
    // The hook answers in place of the properties dialog, so the header gets its object without a
    // modal loop. The colon in the name is deliberate: a file name cannot hold it, while the PDF's
    // title must keep it.
    ProjectDialog::setHook([](const ProjectHeader &) {
        ProjectHeader header;
        header.object = QStringLiteral("Баня: сруб");
        return std::optional<ProjectHeader>(header);
    });
    action(*m_window, "ProektSvoistva")->trigger();
    // The chosen path has no extension, while the file is looked for with «.oblinor»: saving has
    // to add it.
    const QString path = m_fixture.nextChoice(QStringLiteral("баня"));
    m_fixture.answers << MessageBox::Answer::Ok;
    action(*m_window, "ProektSohranitKak")->trigger();
    // The object's name proposed, with what a file name cannot hold replaced.
    QVERIFY2(m_fixture.dialogs.last().proposedPath.endsWith(QStringLiteral("Баня_ сруб.oblinor")),
             qPrintable(m_fixture.dialogs.last().proposedPath));
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".oblinor")));
    // The PDF's title names the object.
    const QString pdf = m_fixture.nextChoice(QStringLiteral("баня.pdf"));
    User::savePdf(*m_window);
    QVERIFY2(Poppler::info(pdf).contains(QStringLiteral("Спецификация элементов — Баня: сруб")),
             qPrintable(Poppler::info(pdf)));
    // The PDF was saved after the project, so its notice lies on top. Taking it off leaves the
    // project's notice as the last box.
    m_fixture.boxes.takeLast();
    QCOMPARE(m_fixture.boxes.last().notice.icon, Notice::Icon::Information);
    QVERIFY(m_fixture.boxes.last().notice.text.startsWith(QStringLiteral("Проект сохранён.")));
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" — баня.oblinor"));

    // With a file, any change is asked about; «Сохранить» writes it without a dialog.
    User::calculateWith(*m_window, InputData{20, 0.1, 2, 3, 5.5, 3});
    QVERIFY(m_window->project().needsSaveQuestion());
    // The count before saving; an unchanged count afterwards proves that no file dialog was
    // opened.
    const int dialogs = m_fixture.dialogs.size();
    action(*m_window, "ProektSohranit")->trigger();
    QCOMPARE(m_fixture.dialogs.size(), dialogs);
    const Result<ProjectContents> read = ProjectFile::open(path + QStringLiteral(".oblinor"),
                                                           Formats::ru());
    QVERIFY(read);
    // The new area and the earlier header are both in the file: saving writes the whole project,
    // not just the latest change.
    QCOMPARE(read.value().inputs.FacadeArea, 20.0);
    QCOMPARE(read.value().header.object, QStringLiteral("Баня: сруб"));
    QVERIFY(!m_window->project().needsSaveQuestion());
}

void TestProjectMenu::newAsksThenStartsAfresh()
{
    typePrice(0, QStringLiteral("5"));
    m_fixture.answers << MessageBox::Answer::Cancel;
    action(*m_window, "ProektNovy")->trigger();
    QCOMPARE(m_window->prices().count(), 1); // cancelled: nothing changed

    m_fixture.answers << MessageBox::Answer::No;
    action(*m_window, "ProektNovy")->trigger();
    QCOMPARE(m_window->prices().count(), 0);
    // The estimate window stays open across «Новый», so its fields must be emptied along with the
    // project's prices.
    QCOMPARE(User::priceField(*m_window->smetaWindow(), 0)->text(), QString());
    // A window just started has this command disabled, as facadesWindowMakesTheHouseTheSource
    // checks; «Новый» enables it.
    QVERIFY(User::calculateAction(*m_window)->isEnabled()); // the default inputs are known
}

// The real dialog, driven from inside its own event loop.
void TestProjectMenu::propertiesDialogEditsTheHeader()
{
    // A closed main window ends the application's loop, after which no
    // dialog's loop would run: a loop of the application's own clears that.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The quit is already queued, so this loop returns almost at once. Without it exec() would
    // block the test.
    QCoreApplication::exec();
    // This has to be set up before the action is triggered: trigger() does not return until the
    // dialog is closed, so only code run from inside the dialog's loop can reach it.
    m_fixture.whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<ProjectDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Свойства проекта"));
        User::typeInto(dialog->field(QStringLiteral("customer")), QStringLiteral("Иванов"));
        User::typeInto(dialog->field(QStringLiteral("date")), QStringLiteral("31.02.2026"));
        QVERIFY(User::isFramedRed(dialog->field(QStringLiteral("date"))));
        dialog->accept(); // refused: no such day
        QVERIFY(dialog->isVisible());
        // setText() also emits textChanged, though not textEdited; the red frame must go with a
        // valid date entered this way too.
        dialog->field(QStringLiteral("date"))->setText(QStringLiteral("05.01.2027"));
        QVERIFY(!User::isFramedRed(dialog->field(QStringLiteral("date"))));
        dialog->accept();
    });
    action(*m_window, "ProektSvoistva")->trigger();
    QCOMPARE(m_window->project().header().customer, QStringLiteral("Иванов"));
    QCOMPARE(m_window->project().header().date, QDate(2027, 1, 5));
    // No price was typed and no file is open: an edited header is by itself enough to be asked
    // about.
    QVERIFY(m_window->project().needsSaveQuestion());
}

// The GPL asks an interactive program to show its notices: the real box.
void TestProjectMenu::aboutBoxNamesTheLicence()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec(); // as above: a loop for the box's own
    // The box may be gone once trigger() returns, so its texts are copied out here and checked
    // afterwards.
    QString text;
    QString details;
    QString detailsButton;
    m_fixture.whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        text = box->text();
        details = box->detailedText();
        // QMessageBox adds the button that unfolds the details itself, with the action role. It is
        // found by that role because its caption depends on the translation.
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                detailsButton = button->text();
        }
        // Ends the box's loop; until then the trigger() below does not return.
        box->accept();
    });
    m_window->findChild<QAction *>(QStringLiteral("OProgramme"))->trigger();
    QVERIFY2(text.startsWith(QStringLiteral("Облинор, версия " OBLINOR_VERSION)), qPrintable(text));
    QVERIFY(
        text.contains(QStringLiteral("GNU GPL 3 или более поздняя версия, без каких-либо гарантий")));
    QVERIFY(details.contains(QStringLiteral("GNU GENERAL PUBLIC LICENSE")));
    QVERIFY(!detailsButton.isEmpty()); // the licence one click away
}

void TestProjectMenu::facadesWindowMakesTheHouseTheSource()
{
    QVERIFY(!User::calculateAction(*m_window)->isEnabled());
    action(*m_window, "Fasady")->trigger();
    FasadyWindow *fasady = m_window->fasadyWindow();
    QVERIFY(fasady && fasady->isVisible());
    QCOMPARE(fasady->facadeCount(), 1); // one proposed: 10 × 3
    // Applying closes the window, so the fasady pointer is not used after this click.
    QTest::mouseClick(fasady->findChild<QPushButton *>(QStringLiteral("apply")), Qt::LeftButton);
    QVERIFY(!m_window->fasadyWindow()); // applied and closed
    QVERIFY(m_window->project().facadesAreTheSource());
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" — по фасадам"));
    QVERIFY(User::calculateAction(*m_window)->isEnabled());

    User::calculate(*m_window);
    SpecTable expected;
    expected.setUp();
    // The area is the proposed facade's: 10 × 3 = 30.
    QVERIFY(CalculateQuantities(InputData{30, 0.1, 0, 3, 0, 3}, expected, Formats::ru()));
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(User::tableCell(*m_window, SpecColumn::Quantity, row)->text(), expected[row].Quantity);

    // The PDF: the sheet with the house's totals, the facades' page, then
    // the layout's and its cutting plan's.
    const QString pdf = m_fixture.nextChoice(QStringLiteral("дом.pdf"));
    User::savePdf(*m_window);
    QCOMPARE(m_fixture.boxes.takeLast().notice.icon, Notice::Icon::Information);
    const QString text = Poppler::layoutText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Лист 4 из 4")), qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("Раскладка")) > text.indexOf(QStringLiteral("Лист 2 из 4")));
    QVERIFY(text.contains(QStringLiteral("Карта раскроя")));
    QVERIFY(text.contains(QStringLiteral("Площадь фасадов без вычета проёмов, м²")));
    QVERIFY(text.contains(QStringLiteral("расположение проёмов условное")));
    // «-l 1» stops after the first page and «-» writes to the standard output. The text of the
    // whole PDF could not tell on which sheet the totals stand.
    const QString sheet = Poppler::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), QStringLiteral("-l"),
                                        QStringLiteral("1"), pdf, QStringLiteral("-")});
    QVERIFY(sheet.contains(QStringLiteral("Площадь фасадов без вычета проёмов, м²")));
    QVERIFY(!sheet.contains(Catalogue::inputCaption(0))); // the house's totals in place of the six

    // The elevations as a DXF, at a millimetre a unit.
    const QString dxf = m_fixture.nextChoice(QStringLiteral("Фасады.dxf"));
    action(*m_window, "FasadyDxf")->trigger();
    QCOMPARE(m_fixture.boxes.takeLast().notice.icon, Notice::Icon::Information);
    QVERIFY(Files::bytes(dxf).contains("LINE"));

    // Beyond the six values: closing asks; saved, the file has the house.
    const QString path = m_fixture.nextChoice(QStringLiteral("дом.oblinor"));
    // Yes to the question, Ok to the notice about the saved file; the path was queued just above.
    m_fixture.answers << MessageBox::Answer::Yes << MessageBox::Answer::Ok;
    QVERIFY(m_window->close());
    const Result<ProjectContents> read = ProjectFile::open(path, Formats::ru());
    QVERIFY(read);
    QCOMPARE(read.value().source, ProjectContents::Source::Facades);
    QCOMPARE(read.value().facades.size(), 1);
    QCOMPARE(read.value().facades.first().width, 10.0);
}

void TestProjectMenu::inputWindowAsksWhileTheFacadesAreTheSource()
{
    action(*m_window, "Fasady")->trigger();
    QTest::mouseClick(m_window->fasadyWindow()->findChild<QPushButton *>(QStringLiteral("apply")),
                      Qt::LeftButton);
    // Opens the input window, types an area and a thickness that differ from the current 56 and
    // 0,1, and applies them with the given answer. What the project holds afterwards shows which
    // of the two values were taken.
    const auto applyWith = [this](MessageBox::Answer answer) {
        Form2 *input = User::openInputWindow(*m_window);
        User::typeInto(User::field(*input, 0), QStringLiteral("99"));
        User::typeInto(User::field(*input, 1), QStringLiteral("0,15"));
        m_fixture.answers << answer;
        User::apply(*input);
        // takeLast() returns the box by value and the const reference keeps that value alive to
        // the end of the lambda. Taking it off leaves the list clear for the next call.
        const MessageBox::Request &question = m_fixture.boxes.takeLast();
        QCOMPARE(question.buttons, MessageBox::Buttons::Choice);
        QCOMPARE(question.choices, QStringList({"Использовать фасады", "Использовать шесть значений"}));
    };

    applyWith(MessageBox::Answer::Cancel); // nothing applied, the window stays
    QVERIFY(m_window->inputWindow() && m_window->inputWindow()->isVisible());
    QCOMPARE(m_window->inputData().InsulationThickness, 0.1);
    // Cancel left this window open with the typed texts in it; closing it lets the next call start
    // from a newly opened one.
    m_window->inputWindow()->close();

    applyWith(MessageBox::Answer::Yes); // «Использовать фасады»: the house's two values only
    QVERIFY(m_window->project().facadesAreTheSource());
    QCOMPARE(m_window->inputData().InsulationThickness, 0.15);
    // The typed 99 is dropped: the area among the six values is not used while the facades are the
    // source, so it keeps its 56.
    QCOMPARE(m_window->inputData().FacadeArea, 56.0);

    applyWith(MessageBox::Answer::No); // «Использовать шесть значений»
    QVERIFY(!m_window->project().facadesAreTheSource());
    QCOMPARE(m_window->inputData().FacadeArea, 99.0);
    QCOMPARE(m_window->project().facades().size(), 1); // kept in the project
    // The facades remain in the project but are no longer the source, so the caption loses «по
    // фасадам».
    QCOMPARE(m_window->windowTitle(), kCaption);
}

OBLINOR_GUI_TEST_MAIN(TestProjectMenu)
#include "tst_projectmenu.moc"
