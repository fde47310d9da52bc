// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clirun.h"
#include "common/clocale.h"
#include "common/files.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/windows.h"
#include "io/projectfile.h"
#include "spec/clock.h"
#include "ui/fasadywindow.h"
#include "ui/form2.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Every window is a view of the one document: when «Новый», «Открыть…» or
// opening by name replaces it, each shows the new project and nothing of the
// old one survives into it; the window and oblinor-cli make the same
// documents of the same project.

namespace {

// Height and corners are the same for every wall; only name, width and count tell facades apart.
Facade wall(const QString &name, double width, int count = 1)
{
    Facade facade;
    facade.name = name;
    facade.count = count;
    facade.width = width;
    facade.height = 3;
    facade.corners = 1;
    return facade;
}

// The job left behind: a house of facades, every position priced, an
// allowance, a work.
ProjectContents oldJob()
{
    ProjectContents contents;
    contents.source = ProjectContents::Source::Facades;
    contents.facades = {wall(u"Старый бок"_s, 12, 2), wall(u"Старый торец"_s, 7, 2)};
    contents.inputs.InsulationThickness = 0.2;
    contents.inputs.PanelLength = 4;
    // Each row gets a different price in kopecks, so a price shown in the wrong row is noticed.
    // Row 15 gets 1015, which «Смета» shows as "10,15".
    for (int row = 0; row < SpecTable::RowCount; ++row)
        contents.prices.setPriceOfRow(row, 1000 + row);
    // A Decimal is digits and a power of ten: 75 and -1 make 7.5.
    contents.order.allowance = Decimal(75, -1);
    contents.order.extras = {{u"Старый монтаж"_s, u"м2"_s, Decimal(10), 50000}};
    return contents;
}

// The job opened next: six values, one price, no facades.
ProjectContents newJob()
{
    ProjectContents contents;
    // The second value is the insulation thickness and the last the panel length. Both differ from
    // the old job's (0.15 against 0.2, 2.5 against 4), so a field that kept its old text cannot
    // pass.
    contents.inputs = {40, 0.15, 4, 2.5, 12, 2.5};
    contents.prices.setPriceOfRow(0, 41250);
    contents.header.object = u"Дом на Лесной"_s;
    return contents;
}

// Given in UTC because the same instant is also handed to the command line as seconds since the
// epoch.
const QDateTime kNow(QDate(2026, 12, 30), QTime(9, 15), Qt::UTC);

} // namespace

// Drives the main window through its menu actions and reads the results from the windows, the
// project and the saved files. The fixture stands in for the user: paths go into choices and
// replies into answers before the action that needs them, and the boxes shown are counted in boxes
// afterwards. Since boxes keeps growing within a test, a second box is found at index 1.
class TestDocumentViews : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The time is fixed before the window is created and released only after it has ended, so
        // nothing the window does sees the real clock.
        Clock::setFixed(kNow);
        m_window = User::begin(m_fixture);
    }
    void cleanup()
    {
        User::end(m_fixture, m_window);
        Clock::setFixed(std::nullopt);
    }

    void everyViewShowsTheDocumentThatReplacedIt_data();
    void everyViewShowsTheDocumentThatReplacedIt();
    void unappliedFacadesAreAskedAboutAndSaved_data();
    void unappliedFacadesAreAskedAboutAndSaved();
    void facadesWindowTakesTheHousesThicknessAndPanelLength();
    void theWindowAndTheCommandLineMakeTheSameDocuments();
    void theFacadesDrawingNeedsACalculationByFacades();
    void theOrdersDecimalsSurviveSaveAndReopen();

private:
    // Triggers the menu action and returns the window that the main window then holds; the tests
    // do not delete it.
    FasadyWindow *openFasady()
    {
        User::action(*m_window, "Fasady")->trigger();
        return m_window->fasadyWindow();
    }
    // Finds a field by its object name. A wrong name aborts the whole test program with that name
    // in the message, so callers may use the result without a null check.
    QLineEdit *fasadyField(FasadyWindow *window, const char *name)
    {
        QLineEdit *found = window->findChild<QLineEdit *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    // The path is queued first because the file is asked for while trigger() is still running.
    void openByMenu(const QString &path)
    {
        m_fixture.choices << path;
        User::action(*m_window, "ProektOtkryt")->trigger();
    }

    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

// "new" and "menu" go through the actions, which ask about unsaved changes; "name" calls
// openProject() directly, which asks nothing.
void TestDocumentViews::everyViewShowsTheDocumentThatReplacedIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Новый") << u"new"_s;
    QTest::newRow("Открыть…") << u"menu"_s;
    QTest::newRow("opened by name") << u"name"_s;
}

void TestDocumentViews::everyViewShowsTheDocumentThatReplacedIt()
{
    QFETCH(QString, how);
    const QString oldPath = m_fixture.path(u"старый.oblinor"_s);
    const QString newPath = m_fixture.path(u"новый.oblinor"_s);
    // Both files are written before anything is opened, so the replacement job comes from disk
    // just as the old one does.
    QVERIFY(ProjectFile::save(oldPath, oldJob(), Formats::ru()));
    QVERIFY(ProjectFile::save(newPath, newJob(), Formats::ru()));
    QVERIFY(m_window->openProject(oldPath));

    // Every view open on the old job, and texts typed in them.
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    // Proves that the old job really is on show before it is replaced: 1015 kopecks in row 15.
    QCOMPARE(User::priceField(*smeta, 15)->text(), u"10,15"_s);
    User::typeInto(User::priceField(*smeta, 5), u"12,3,4"_s); // refused, red: not in the project
    QVERIFY(User::isFramedRed(User::priceField(*smeta, 5)));
    FasadyWindow *fasady = openFasady();
    QCOMPARE(fasady->facadeCount(), 2);
    QCOMPARE(fasadyField(fasady, "houseThickness")->text(), u"0,2"_s);
    // A QPointer turns null if the window is deleted on closing, so the later check accepts both a
    // deleted and a merely hidden window without touching freed memory.
    QPointer<Form2> input = User::openInputWindow(*m_window);
    // Typed but not applied, so 99 stands in the field and not in the project.
    User::typeInto(User::field(*input, 0), u"99"_s);

    // A red price gives the project none: that change is asked about, and dropped.
    if (how != u"name")
        m_fixture.answers << MessageBox::Answer::No;
    if (how == u"new")
        User::action(*m_window, "ProektNovy")->trigger();
    else if (how == u"menu")
        openByMenu(newPath);
    else
        QVERIFY(m_window->openProject(newPath));
    // The menu ways show one question, answered No above. Opening by name shows none, although the
    // same change is pending.
    QCOMPARE(m_fixture.boxes.size(), how == u"name" ? 0 : 1);
    // A new project equals default-constructed contents. Comparing whole contents catches any old
    // value, not only those with a field on screen.
    const ProjectContents expected = how == u"new" ? ProjectContents{} : newJob();
    QCOMPARE(m_window->project().contents(), expected);

    // The input window held the old job's texts: it closed without applying them.
    QVERIFY(!m_window->inputWindow());
    QVERIFY(input.isNull() || !input->isVisible());

    // «Смета» shows the new job's prices and order only.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const std::optional<Kopecks> price = expected.prices.priceOfRow(row);
        // A row without a price must show an empty field, not a zero. In the new job only row 0
        // has one, 41250 kopecks, shown as "412,50"; after «Новый» every row is empty.
        QCOMPARE(User::priceField(*smeta, row)->text(),
                 price ? Money::plainText(*price, Formats::ru()) : QString());
        // Row 5 held the refused "12,3,4"; both its text and its red frame have to go.
        QVERIFY(!User::isFramedRed(User::priceField(*smeta, row)));
    }
    // The old job had an allowance of 7.5 and one extra work. The allowance field must be back to
    // 0 and the extra's row gone altogether.
    QCOMPARE(smeta->findChild<QLineEdit *>(u"SmetaAllowance"_s)->text(), u"0"_s);
    QVERIFY(!smeta->findChild<QLineEdit *>(u"SmetaExtraName_0"_s));
    QCOMPARE(User::smetaTotal(*smeta)->text(), m_window->estimate().totalText());
    if (how != u"new")
        QCOMPARE(User::smetaTotal(*smeta)->text(), m_window->estimate().totalText());

    // «Фасады дома» shows the new job's house: none, so one proposed facade.
    QCOMPARE(fasady->facadeCount(), 1);
    // The old job had two facades with other names, so this text can only come from the proposed
    // one.
    QCOMPARE(fasady->findChild<QListWidget *>(u"facadeList"_s)->item(0)->text(), u"Фасад 1"_s);
    QCOMPARE(fasadyField(fasady, "houseThickness")->text(),
             NumberToText(expected.inputs.InsulationThickness, Formats::ru()));
    QCOMPARE(fasadyField(fasady, "housePanelLength")->text(),
             NumberToText(expected.inputs.PanelLength, Formats::ru()));
    // The facade was proposed by the window, not typed by the user, so it must not count as a
    // change to ask about.
    QVERIFY(!fasady->hasUnappliedEdits());

    // A price typed now goes into the new job beside its own, and nothing else.
    User::typeInto(User::priceField(*smeta, 3), u"38,2"_s);
    PriceList prices = expected.prices;
    // "38,2" is 38.20, that is 3820 kopecks. The whole price list is compared, so an old price
    // written along with the typed one would show.
    prices.setPriceOfRow(3, 3820);
    QCOMPARE(m_window->project().prices(), prices);
    QCOMPARE(m_window->project().order(), expected.order);

    // «Применить» writes the window's facades, which are the new job's.
    QTest::mouseClick(fasady->findChild<QPushButton *>(u"apply"_s), Qt::LeftButton);
    // Until now the facade was only a proposal in the window; applying puts it into the project,
    // under the name it was proposed with.
    QCOMPARE(m_window->project().facades().size(), 1);
    QCOMPARE(m_window->project().facades()[0].name, u"Фасад 1"_s);
    // Applying also writes the thickness field, which must carry the new job's value and not the
    // 0.2 the window was opened with.
    QCOMPARE(m_window->project().inputData().InsulationThickness, expected.inputs.InsulationThickness);
}

void TestDocumentViews::unappliedFacadesAreAskedAboutAndSaved_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Да: applied and saved") << true;
    QTest::newRow("Нет: dropped") << false;
}

void TestDocumentViews::unappliedFacadesAreAskedAboutAndSaved()
{
    QFETCH(bool, save);
    FasadyWindow *fasady = openFasady();
    QVERIFY(!fasady->hasUnappliedEdits()); // the proposed facade, as it came
    // The width stays in the facades window: «Применить» is not clicked, so the question asked
    // below depends on the main window taking notice of that window's edits.
    User::typeInto(fasadyField(fasady, "facadeWidth"), u"12,5"_s);
    QVERIFY(fasady->hasUnappliedEdits());

    const QString path = m_fixture.path(u"дом.oblinor"_s);
    m_fixture.answers << (save ? MessageBox::Answer::Yes : MessageBox::Answer::No);
    // A path is queued only for Yes, because the project has no name yet and saving has to ask for
    // a file. After No there is nothing to choose.
    if (save)
        m_fixture.choices << path;
    User::action(*m_window, "ProektNovy")->trigger();
    QVERIFY(!m_fixture.boxes.isEmpty());
    // The first box must be this question. Further boxes are allowed, since only an empty list
    // fails the check above.
    QCOMPARE(m_fixture.boxes[0].notice.text, u"Сохранить изменения в проекте «Без имени»?"_s);
    // The file exists exactly when the answer was Yes.
    QCOMPARE(QFileInfo::exists(path), save);
    if (save) {
        // The file is read back independently of the window. It must hold the typed width of 12.5
        // and name the facades as the source, so the edit was applied before the save and not lost
        // by it.
        const Result<ProjectContents> read = ProjectFile::open(path, Formats::ru());
        QVERIFY(read);
        QCOMPARE(read.value().facades.size(), 1);
        QCOMPARE(read.value().facades[0].width, 12.5);
        QCOMPARE(read.value().source, ProjectContents::Source::Facades);
    }
    // Either way the window now shows the new project, and nothing is left to ask about.
    QCOMPARE(fasadyField(fasady, "facadeWidth")->text(), u"10"_s);
    QVERIFY(!fasady->hasUnappliedEdits());
    QCOMPARE(m_window->project().contents(), ProjectContents{});
}

void TestDocumentViews::facadesWindowTakesTheHousesThicknessAndPanelLength()
{
    FasadyWindow *fasady = openFasady();
    // Both values belong to the house, not to a single facade, and are typed in Russian form with
    // a comma.
    User::typeInto(fasadyField(fasady, "houseThickness"), u"0,15"_s);
    User::typeInto(fasadyField(fasady, "housePanelLength"), u"2,5"_s);
    // The derived inputs of the facade follow at once.
    QCOMPARE(fasadyField(fasady, "derived_1")->text(), u"0,15"_s);
    QCOMPARE(fasadyField(fasady, "derived_5")->text(), u"2,5"_s);
    User::typeInto(fasadyField(fasady, "housePanelLength"), u"2.5"_s); // the other decimal point
    // The field turns red while typing; the box with the reason comes only when «Применить» is
    // clicked.
    QVERIFY(User::isFramedRed(fasadyField(fasady, "housePanelLength")));
    QTest::mouseClick(fasady->findChild<QPushButton *>(u"apply"_s), Qt::LeftButton);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY2(m_fixture.boxes[0].notice.text.startsWith(u"Длина панелей: «2.5» — не число"_s),
             qPrintable(m_fixture.boxes[0].notice.text));
    QVERIFY(!m_window->project().facadesAreTheSource()); // nothing applied

    // Correcting the one bad field is enough. The thickness typed earlier was held back with it
    // and is now applied in the same step, so both inputs change together.
    User::typeInto(fasadyField(fasady, "housePanelLength"), u"2,5"_s);
    QTest::mouseClick(fasady->findChild<QPushButton *>(u"apply"_s), Qt::LeftButton);
    QVERIFY(m_window->project().facadesAreTheSource());
    QCOMPARE(m_window->project().inputData().InsulationThickness, 0.15);
    QCOMPARE(m_window->project().inputData().PanelLength, 2.5);
}

void TestDocumentViews::theWindowAndTheCommandLineMakeTheSameDocuments()
{
    // A house with prices and a work, as a builder's job is.
    ProjectContents job = oldJob();
    job.header.object = u"Дом на Лесной"_s;
    job.header.customer = u"Иванов И. И."_s;
    const QString project = m_fixture.path(u"дом.oblinor"_s);
    QVERIFY(ProjectFile::save(project, job, Formats::ru()));
    QVERIFY(m_window->openProject(project));
    // Opening the project has already calculated it, so the documents below can be made without a
    // calculation step.
    QVERIFY(m_window->project().calculated());

    // Each row pairs the window's action with the command line's option for the same document, and
    // the name both files share. A document added here is made and compared by the two loops
    // below.
    const struct
    {
        const char *action;
        const char *option;
        const char *name;
    } documents[] = {
        {"DFXOtchKak", "--dxf", "лист.dxf"},
        {"FasadyDxf", "--facades-dxf", "фасады.dxf"},
        {"RaskladkaDxf", "--layout-dxf", "раскладка.dxf"},
        {"XlsxOtch", "--xlsx", "книга.xlsx"},
        {"PdfOtch", "--pdf", "отчёт.pdf"},
    };
    // The command line in the window's locale, as the same user runs it.
    QStringList arguments = {u"--locale"_s, u"ru_RU"_s, u"--project"_s, project};
    for (const auto &document : documents) {
        // The prefixes keep the two sets of files apart in the fixture's one directory.
        m_fixture.choices << m_fixture.path(u"окно "_s + QString::fromUtf8(document.name));
        User::action(*m_window, document.action)->trigger();
        // Options are only collected here; the command line makes all its documents later in a
        // single run, from the same project file.
        arguments << QLatin1String(document.option)
                  << m_fixture.path(u"cli "_s + QString::fromUtf8(document.name));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Clock::setFixed() reaches only this process. The command line runs as another one, so it
    // gets the same instant through its environment.
    environment.insert(u"SOURCE_DATE_EPOCH"_s, QString::number(kNow.toSecsSinceEpoch()));
    const Run run = runCli(arguments, environment);
    QCOMPARE(run.status, 0);

    for (const auto &document : documents) {
        const QString name = QString::fromUtf8(document.name);
        const QString fromWindow = m_fixture.path(u"окно "_s + name);
        const QString fromCli = m_fixture.path(u"cli "_s + name);
        QVERIFY2(QFileInfo::exists(fromWindow), qPrintable(fromWindow));
        if (name.endsWith(u".pdf"_s)) {
            // PDFs are compared by their extracted text and layout, the other formats byte for
            // byte. Two PDFs whose bytes differ can thus still pass.
            const QString text = Poppler::layoutText(fromWindow);
            QVERIFY(text.contains(u"Смета"_s));
            // kNow as a date: a document dated by the real clock would fail here.
            QVERIFY(text.contains(u"30.12.2026"_s)); // one date, the estimate's heading's too
            QCOMPARE(text, Poppler::layoutText(fromCli));
        } else {
            QVERIFY2(Files::bytes(fromWindow) == Files::bytes(fromCli), qPrintable(name));
        }
    }
}

void TestDocumentViews::theFacadesDrawingNeedsACalculationByFacades()
{
    // Facades kept in the project, the calculation on the six values: both
    // the window and the command line refuse, for the same reason.
    ProjectContents job = oldJob();
    // The facades stay in the file and only the source changes, so the refusal must depend on what
    // the calculation uses and not on whether facades exist.
    job.source = ProjectContents::Source::Inputs;
    const QString project = m_fixture.path(u"дом.oblinor"_s);
    QVERIFY(ProjectFile::save(project, job, Formats::ru()));
    QVERIFY(m_window->openProject(project));
    User::action(*m_window, "FasadyDxf")->trigger();
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY(m_fixture.dialogs.isEmpty()); // refused before a file is chosen
    // One text is looked for in the window's box and in the command line's error output, which
    // keeps the two wordings equal.
    const QString reason = u"в проекте нет фасадов, по которым ведётся расчёт"_s;
    QVERIFY2(m_fixture.boxes[0].notice.text.contains(reason),
             qPrintable(m_fixture.boxes[0].notice.text));
    const Run run = runCli({u"--project"_s, project, u"--facades-dxf"_s, m_fixture.path(u"ф.dxf"_s)});
    QVERIFY(run.status != 0);
    QVERIFY2(QString::fromUtf8(run.err).contains(reason), run.err.constData());

    // So does the layout's drawing, the command line before it writes anything.
    User::action(*m_window, "RaskladkaDxf")->trigger();
    // The second box of this test, after the one for the facades drawing; its text is therefore at
    // index 1.
    QCOMPARE(m_fixture.boxes.size(), 2);
    QVERIFY(m_fixture.dialogs.isEmpty());
    QVERIFY2(m_fixture.boxes[1].notice.text.startsWith(u"Чертёж раскладки не сохранён: "_s + reason),
             qPrintable(m_fixture.boxes[1].notice.text));
    const Run layout = runCli({u"--project"_s, project, u"--layout-dxf"_s, m_fixture.path(u"р.dxf"_s)});
    // Here the exact status is required, whereas the facades drawing above only has to fail.
    QCOMPARE(layout.status, 2);
    QVERIFY2(QString::fromUtf8(layout.err).contains(u"--layout-dxf: "_s + reason),
             layout.err.constData());
    QVERIFY(!QFileInfo::exists(m_fixture.path(u"р.dxf"_s)));
}

void TestDocumentViews::theOrdersDecimalsSurviveSaveAndReopen()
{
    // Typed as a Russian user types them, saved and opened through the menus.
    REQUIRE_C_LOCALE_OF_ENVIRONMENT();
    // The order is entered on a calculated project, so the estimate has a total to compare after
    // reopening.
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaAllowance"_s), u"7,5"_s);
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaPack_1"_s), u"2,5"_s);
    User::typeInto(User::priceField(*smeta, 1), u"412,5"_s);
    // The extra's fields are numbered from 0 and the test fills them only after this click, which
    // adds the first row.
    User::click(*smeta, "AddExtra");
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaExtraName_0"_s), u"Монтаж"_s);
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaExtraUnit_0"_s), u"м2"_s);
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaExtraQuantity_0"_s), u"216,51"_s);
    User::typeInto(smeta->findChild<QLineEdit *>(u"SmetaExtraPrice_0"_s), u"450,5"_s);
    // Taken before saving, this snapshot is what both the file and the reopened project are
    // compared with.
    const ProjectContents typed = m_window->project().contents();
    // The decimals are compared as exact digits and exponents, not as doubles: "7,5" is 75 and -1,
    // "216,51" is 21651 and -2.
    QCOMPARE(typed.order.allowance, Decimal(75, -1));
    QCOMPARE(typed.order.units[1].pack, Decimal(25, -1));
    QCOMPARE(typed.order.extras.value(0).quantity, std::optional<Decimal>(Decimal(21651, -2)));
    const QString total = User::smetaTotal(*smeta)->text();

    const QString path = m_fixture.path(u"заказ.oblinor"_s);
    m_fixture.choices << path;
    User::action(*m_window, "ProektSohranitKak")->trigger();
    // Reading the file directly tells a fault in saving from one in reopening through the window,
    // which is checked further down.
    const Result<ProjectContents> read = ProjectFile::open(path, Formats::ru());
    QVERIFY(read);
    QCOMPARE(read.value(), typed);

    // No answer is queued: the project has just been saved, so there should be nothing to ask
    // about. Emptying the window first means that the values seen after reopening come from the
    // file.
    User::action(*m_window, "ProektNovy")->trigger();
    QCOMPARE(User::smetaTotal(*smeta)->text(), m_window->estimate().totalText());
    openByMenu(path);
    QCOMPARE(m_window->project().contents(), typed);
    QCOMPARE(smeta->findChild<QLineEdit *>(u"SmetaAllowance"_s)->text(), u"7,5"_s);
    QCOMPARE(smeta->findChild<QLineEdit *>(u"SmetaPack_1"_s)->text(), u"2,5"_s);
    // A price is shown with two decimals, so the typed "412,5" comes back as "412,50", while the
    // allowance, pack and quantity keep the digits they were typed with.
    QCOMPARE(User::priceField(*smeta, 1)->text(), u"412,50"_s);
    QCOMPARE(smeta->findChild<QLineEdit *>(u"SmetaExtraQuantity_0"_s)->text(), u"216,51"_s);
    QCOMPARE(User::smetaTotal(*smeta)->text(), total); // calculated again on opening
}

OBLINOR_GUI_TEST_MAIN(TestDocumentViews)
#include "tst_documentviews.moc"
