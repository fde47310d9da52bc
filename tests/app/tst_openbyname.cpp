// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"
#include "app/startup.h"
#include "common/files.h"
#include "common/guifixture.h"
#include "io/projectfile.h"
#include "ui/form1.h"

// A project named on the command line opens once the main window shows; the
// splash still shows every argument as it is.

namespace {

// The splash warns on every opacity step on the offscreen platform.
QtMessageHandler g_previousHandler = nullptr;
// Drops that one warning and hands every other message to the handler that initTestCase()
// replaced, so the test log still gets them.
void dropOpacityWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support setting window opacity")))
        g_previousHandler(type, context, text);
}

} // namespace

class TestOpenByName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(dropOpacityWarnings); }
    // Runs before every test and every data row, so each one finds both files freshly written in
    // the fixture's folder.
    void init()
    {
        m_fixture.init();
        ProjectContents contents;
        // The mark this file is known by: openedOnceTheMainWindowShows() looks for the same 77 in
        // the window's inputs.
        contents.inputs.FacadeArea = 77;
        QVERIFY(ProjectFile::save(m_fixture.path(QStringLiteral("дом.oblinor")), contents,
                                  NumberFormat::c()));
        // A readable header with a version the program refuses as too new. The capitals in its
        // suffix also serve the "any case" row.
        Files::write(m_fixture.path(QStringLiteral("новее.OBLINOR")),
                     R"({"format": "oblinor-project", "version": 2})");
    }
    void cleanup() { m_fixture.cleanup(); }

    void whichArgumentIsOpened_data();
    void whichArgumentIsOpened();
    void openedOnceTheMainWindowShows();
    void aRefusedFileIsShownAndTheDefaultsStay();

private:
    // Takes the start up to the main window without waiting for timers, by emitting the splash's
    // signal on its behalf. The result can be null, so callers check it before use.
    Form1 *startWith(Startup &startup)
    {
        startup.begin();
        emit startup.splash().faded(); // the fade's end, without its two seconds
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return startup.mainWindow();
    }
    GuiFixture m_fixture;
};

void TestOpenByName::whichArgumentIsOpened_data()
{
    QTest::addColumn<QStringList>("arguments"); // names in the test's folder
    QTest::addColumn<QString>("opened");        // none: empty
    QTest::newRow("one") << QStringList{"дом.oblinor"} << "дом.oblinor";
    // Choosing goes by the name and not by the contents: this file is picked here, and refused
    // only on opening, as aRefusedFileIsShownAndTheDefaultsStay() shows.
    QTest::newRow("any case, refused later") << QStringList{"новее.OBLINOR"} << "новее.OBLINOR";
    QTest::newRow("beside other arguments")
        << QStringList{"-x", "дом.oblinor", "y.txt"} << "дом.oblinor";
    // Two candidates give no choice at all, rather than the first of them.
    QTest::newRow("two") << QStringList{"дом.oblinor", "новее.OBLINOR"} << QString();
    QTest::newRow("no such file") << QStringList{"нет.oblinor"} << QString();
    QTest::newRow("a folder") << QStringList{"."} << QString();
    QTest::newRow("none") << QStringList{} << QString();
}

void TestOpenByName::whichArgumentIsOpened()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    // Names become full paths in the fixture's folder, while anything starting with a dash stays
    // an option. So "y.txt" turns into a path where init() put no file.
    for (QString &argument : arguments) {
        if (!argument.startsWith(u'-'))
            argument = m_fixture.path(argument);
    }
    const std::optional<QString> chosen = projectToOpen(arguments);
    QCOMPARE(chosen.has_value(), !opened.isEmpty());
    if (chosen)
        QCOMPARE(*chosen, m_fixture.path(opened));
}

void TestOpenByName::openedOnceTheMainWindowShows()
{
    const QString path = m_fixture.path(QStringLiteral("дом.oblinor"));
    Startup startup({path});
    Form1 *window = startWith(startup);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->project().filePath(), path);
    QCOMPARE(window->inputData().FacadeArea, 77.0);
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" — дом.oblinor")));
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestOpenByName::aRefusedFileIsShownAndTheDefaultsStay()
{
    Startup startup({m_fixture.path(QStringLiteral("новее.OBLINOR"))});
    Form1 *window = startWith(startup);
    QVERIFY(window && window->isVisible());
    // The count comes first because a failed QCOMPARE leaves the function, so boxes[0] is not
    // reached on an empty list.
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Stop);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(QStringLiteral("более новой версией")));
    QCOMPARE(window->inputData().FacadeArea, InputData{}.FacadeArea);
    // The refused path must not stick to the project: with no file path, it counts as one that was
    // not opened from a file.
    QVERIFY(window->project().filePath().isEmpty());
}

OBLINOR_GUI_TEST_MAIN(TestOpenByName)
#include "tst_openbyname.moc"
