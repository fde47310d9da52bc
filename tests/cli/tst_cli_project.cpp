// SPDX-License-Identifier: GPL-3.0-or-later
#include "clirun.h"
#include "common/clocale.h"
#include "common/facadecases.h"
#include "common/files.h"
#include "common/projectfiles.h"
#include "io/projectfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

// oblinor-cli --project: the window's document on the command line.

namespace {

// Runs the command-line program as a child process on project files saved into one temporary
// folder, and checks its exit status, standard output, error text and the files it writes. Two
// builders supply the contents, a project of six typed values and a house computed from its
// facades; tests adjust a copy where they need more. A test saves its contents, puts the returned
// path after --project, and reads the outcome from the finished run. The folder is shared by the
// tests, so files outlive the test that wrote them and a reused name is written anew.
ProjectContents sixValues()
{
    ProjectContents contents;
    // Filled by position: area 40, insulation 0.15, corners 4, height 2.5, windows 12, panel 2.5.
    // The comparison test spells out the same values as options, so a change here must be repeated
    // there.
    contents.inputs = {40, 0.15, 4, 2.5, 12, 2.5};
    // The price is in kopecks: 3820 is the 38.20 that the comparison test writes into its price
    // list.
    contents.prices.setPrice(u"ККУ", 3820);
    contents.header.object = QStringLiteral("Дом на Лесной");
    contents.header.author = QStringLiteral("Петров");
    return contents;
}

// Keeps the six typed values and adds two equal gable walls. Setting the source to Facades is what
// makes the calculation follow the walls, so the typed area of 40 must not show in the results.
ProjectContents house()
{
    ProjectContents contents = sixValues();
    contents.facades = {FacadeCases::gableWall(QStringLiteral("Торец"), 2)};
    contents.source = ProjectContents::Source::Facades;
    return contents;
}

// Puts the C locale first so that numbers are read and printed with a dot whatever the machine's
// settings. Callers append run-time strings with <<, so a list ending in an option name takes its
// value from the next appended string.
QStringList args(std::initializer_list<const char *> list)
{
    QStringList all{QStringLiteral("--locale"), QStringLiteral("C")};
    for (const char *a : list)
        all << QString::fromUtf8(a);
    return all;
}

} // namespace

class TestCliProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Runs before every test function and every data row; a failure here keeps the test body from
    // running without a folder.
    void init() { QVERIFY(m_dir.isValid()); }

    void projectGivesTheSameTableAsItsInputs_data();
    void projectGivesTheSameTableAsItsInputs();
    void jsonTellsTheHeaderAndTheHouse();
    void optionsOverrideTheProjectsInputs();
    void refusals_data();
    void refusals();
    void reportOntoTheProjectIsRefused();
    void facadesDrawingIsWritten();
    void anEstimateOfWorksAloneIsWhole();
    void jsonTellsThePartiesAndTheTerms();

private:
    // Saves the contents under the name in the shared folder and returns the path to hand to
    // --project.
    QString write(const QString &name, const ProjectContents &contents)
    {
        return ProjectFiles::saved(QDir(m_dir.path()), name, contents);
    }
    // Lives as long as the test object, whose destruction removes the folder with everything the
    // tests left in it.
    QTemporaryDir m_dir;
};

void TestCliProject::projectGivesTheSameTableAsItsInputs_data()
{
    QTest::addColumn<QString>("format");
    for (const char *format : {"table", "tsv", "csv", "json"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// A project of six values prices and tells what the same values and its
// price list tell given as options.
void TestCliProject::projectGivesTheSameTableAsItsInputs()
{
    QFETCH(QString, format);
    const QString project = write(QStringLiteral("дом.oblinor"), sixValues());
    // The --format at the end of the list is completed by the row's format, the first string
    // appended.
    const Run viaProject = runCli(args({"--format"})
                                  << format << QStringLiteral("--project") << project);
    QCOMPARE(viaProject.status, 0);

    const QString prices = m_dir.filePath(QStringLiteral("цены.csv"));
    // The name column stays empty: the mark alone ties the price to its position.
    Files::write(prices, "Марка;Наименование;Ед. изм.;Цена, руб.\r\nККУ;;шт;38.20\r\n");
    const Run viaOptions = runCli(
        args({"--area", "40", "--insulation", "0.15", "--corners", "4", "--height", "2.5",
              "--windows", "12", "--panel", "2.5", "--format"})
        << format << QStringLiteral("--prices") << prices);
    QCOMPARE(viaOptions.status, 0);
    // The outputs are compared byte for byte. For JSON the header is spliced in before the root's
    // "inputs", found by its four-space indent. Only object and author are spliced in, so header
    // fields left unset must be missing from the output, not printed empty.
    QByteArray expected = viaOptions.out;
    if (format == u"json") // the project's header comes first
        expected.replace("{\n    \"inputs\"",
                         "{\n    \"project\": {\n        \"object\": \"Дом на Лесной\",\n"
                         "        \"author\": \"Петров\"\n    },\n    \"inputs\"");
    QCOMPARE(viaProject.out, expected);
}

void TestCliProject::jsonTellsTheHeaderAndTheHouse()
{
    const Run run = runCli(args({"--format", "json", "--project"})
                           << write(QStringLiteral("дом.oblinor"), house()));
    QCOMPARE(run.status, 0);
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(root.value(u"project").toObject().value(u"object").toString(),
             QStringLiteral("Дом на Лесной"));
    const QJsonObject inputs = root.value(u"inputs").toObject();
    // Two gable walls 10,5 × 3 + 2,1, each with two windows 1,2 × 1,4.
    QCOMPARE(inputs.value(u"GrossArea").toDouble(), 85.05);
    // One wall is 10.5 × 3 + 10.5 × 2.1 / 2 = 42.525, two make 85.05. Four windows of 1.68 give
    // 6.72, and 85.05 − 6.72 = 78.33 is left to clad. Their perimeter is 4 × 5.2 = 20.8.
    QCOMPARE(inputs.value(u"OpeningsArea").toDouble(), 6.72);
    QCOMPARE(inputs.value(u"FacadeArea").toDouble(), 78.33);
    QCOMPARE(inputs.value(u"WindowPerimeter").toDouble(), 20.8);
    QCOMPARE(inputs.value(u"CornerCount").toDouble(), 2.0);
    const QJsonArray facades = root.value(u"facades").toArray();
    QCOMPARE(facades.size(), 1);
    // The facade's own inputs are for a single wall, with the count told beside them: 42.525 −
    // 3.36 = 39.165. The finish height is the mean one, 42.525 / 10.5 = 4.05.
    const QJsonObject own = facades[0].toObject().value(u"inputs").toObject();
    QCOMPARE(own.value(u"FacadeArea").toDouble(), 39.165);
    QCOMPARE(own.value(u"FinishHeight").toDouble(), 4.05);
    QCOMPARE(facades[0].toObject().value(u"count").toInt(), 2);
    QCOMPARE(root.value(u"rows").toArray().size(), SpecTable::RowCount);
    // Money is written as a string; a null or missing total would fail here.
    QVERIFY(root.value(u"total").isString()); // the project's prices make an estimate
}

void TestCliProject::optionsOverrideTheProjectsInputs()
{
    const QString project = write(QStringLiteral("дом.oblinor"), sixValues());
    const Run run = runCli(args({"--format", "json", "--area", "99", "--project"}) << project);
    QCOMPARE(run.status, 0);
    const QJsonObject inputs = QJsonDocument::fromJson(run.out).object().value(u"inputs").toObject();
    // The option stands before --project and still wins over the stored 40, so precedence does not
    // hang on the order of the arguments.
    QCOMPARE(inputs.value(u"FacadeArea").toDouble(), 99.0);
    QCOMPARE(inputs.value(u"InsulationThickness").toDouble(), 0.15); // the project's

    // A house takes only its thickness and panel length from the options.
    const Run panel = runCli(args({"--format", "json", "--panel", "6", "--project"})
                             << write(QStringLiteral("house.oblinor"), house()));
    // The panel length is accepted for a house, while --area for one is refused with status 2 in
    // the refusals table.
    QCOMPARE(panel.status, 0);
    QCOMPARE(QJsonDocument::fromJson(panel.out)
                 .object()
                 .value(u"inputs")
                 .toObject()
                 .value(u"PanelLength")
                 .toDouble(),
             6.0);
}

// Each row is one command line that must fail. The statuses told apart are 2 for arguments that
// don't fit together or don't fit the project, 3 for a project that can't be read and 4 for one
// whose content is refused. "@" stands for the project's path, which refusals() puts in.
void TestCliProject::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file"); // written as the project when not empty
    QTest::addColumn<int>("status");
    // A fragment is enough, since the error text is searched for it and not compared whole.
    QTest::addColumn<QString>("message");
    const QByteArray good = ProjectFile::encode(sixValues(), NumberFormat::c()).value();
    const QByteArray ofHouse = ProjectFile::encode(house(), NumberFormat::c()).value();
    QTest::newRow("with an input file too")
        << QStringList{QStringLiteral("in.txt"), QStringLiteral("--project"), QStringLiteral("@")}
        << good << 2 << "файл исходных данных «in.txt» и проект (--project) вместе";
    QTest::newRow("empty name") << QStringList{QStringLiteral("--project"), QString()}
                                << QByteArray() << 2 << "пустое имя файла проекта (--project)";
    QTest::newRow("missing") << QStringList{QStringLiteral("--project"), QStringLiteral("нет.oblinor")}
                             << QByteArray() << 3 << "не удаётся прочитать проект «нет.oblinor»";
    QTest::newRow("refused") << QStringList{QStringLiteral("--project"), QStringLiteral("@")}
                             << QByteArray(R"({"format": "oblinor-project", "version": 9})") << 4
                             << "Файл создан более новой версией программы";
    QTest::newRow("area for a house") << QStringList{QStringLiteral("--area"), QStringLiteral("5"),
                                                     QStringLiteral("--project"), QStringLiteral("@")}
                                      << ofHouse << 2 << "--area: проект";
    // The six-value project has no facades, so there is nothing to draw and the run must stop
    // before creating the file.
    QTest::newRow("facades drawing without facades")
        << QStringList{QStringLiteral("--facades-dxf"), QStringLiteral("f.dxf"),
                       QStringLiteral("--project"), QStringLiteral("@")}
        << good << 2
        << "--facades-dxf: в проекте нет фасадов, по которым ведётся расчёт; ничего не записано";
}

void TestCliProject::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString project = m_dir.filePath(QStringLiteral("p.oblinor"));
    // Rows without bytes may find the file of an earlier row here; it doesn't matter, because none
    // of them uses "@".
    if (!file.isEmpty())
        Files::write(project, file);
    // Drawing names are moved into the temporary folder, where the last check looks for them.
    // Other names, such as the missing project's, stay as typed because the message must quote
    // them.
    for (QString &argument : arguments) {
        if (argument == u"@")
            argument = project;
        else if (argument.endsWith(u".dxf"))
            argument = m_dir.filePath(argument);
    }
    const Run run = runCli(args({}) << arguments);
    QCOMPARE(run.status, status);
    // A refused run prints no part of a result, so a script reading the output can't mistake it
    // for one.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("f.dxf"))));
}

// A report path that leads to the project's own file must be refused with the project left byte
// for byte as it was. It is tried by the same path, through standard input, and through a hard
// link.
void TestCliProject::reportOntoTheProjectIsRefused()
{
    const QString project = write(QStringLiteral("дом.oblinor"), sixValues());
    const QByteArray before = Files::bytes(project);
    Run run = runCli(args({"--xlsx"}) << project << QStringLiteral("--project") << project);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("указывает на файл проекта"), run.err.constData());
    // Read from standard input, the project is still the file it comes from.
    run = runCli(args({"--dxf"}) << project << QStringLiteral("--project") << QStringLiteral("-"),
                 QProcessEnvironment::systemEnvironment(), {}, project);
    // With "-" there is no project path to compare with, so the refusal has to come from
    // recognising the file behind standard input.
    QCOMPARE(run.status, 2);
    QCOMPARE(Files::bytes(project), before);

    // A hard link of it under another name is the same file, named or from
    // standard input alike.
    const QString link = m_dir.filePath(QStringLiteral("ссылка.oblinor"));
    // remove() also returns false when there was no link, and the second condition lets that pass.
    // A leftover link must go, since creating a link over an existing name fails.
    QVERIFY(QFile::remove(link) || !QFileInfo::exists(link));
#ifdef Q_OS_WIN
    // The new name comes first here and the existing file second, the reverse of link() below. The
    // cast works because wchar_t has 16 bits on Windows, and the temporary strings live until the
    // call is over.
    if (!CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(link).utf16()),
                         reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(project).utf16()),
                         nullptr))
        QSKIP("the temporary folder's file system makes no hard links");
#else
    // The leading :: is needed because the local variable link hides the function.
    QCOMPARE(::link(QFile::encodeName(project).constData(), QFile::encodeName(link).constData()), 0);
#endif
    for (const QString &given : {project, QStringLiteral("-")}) {
        run = runCli(args({"--dxf"}) << link << QStringLiteral("--project") << given,
                     QProcessEnvironment::systemEnvironment(), {}, project);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("указывает на файл проекта"), run.err.constData());
        // Both names share one content, so a write through the link would show up in the project's
        // bytes.
        QCOMPARE(Files::bytes(project), before);
    }
}

void TestCliProject::facadesDrawingIsWritten()
{
    // A file of its own: under Wine the one standard input was redirected
    // from above may still be held, and Windows replaces no file held open.
    const QString project = write(QStringLiteral("дом с фасадами.oblinor"), house());
    const QString drawing = m_dir.filePath(QStringLiteral("Фасады.dxf"));
    const Run run = runCli(args({"--facades-dxf"})
                           << drawing << QStringLiteral("--project") << project);
    QCOMPARE(run.status, 0);
    const QByteArray dxf = Files::bytes(drawing);
    // Checks only the frame of the drawing: it opens with a section, holds lines and reaches its
    // end mark, so a file cut short fails. trimmed() drops the line end after EOF.
    QVERIFY(dxf.startsWith("  0\r\nSECTION"));
    QVERIFY(dxf.contains("LINE"));
    QVERIFY(dxf.trimmed().endsWith("EOF"));
}

void TestCliProject::anEstimateOfWorksAloneIsWhole()
{
    // No position priced, one work: the estimate is the work's, whole.
    ProjectContents works = sixValues();
    // Drops the price that sixValues() sets; with it the materials would enter the total.
    works.prices = PriceList();
    works.order.vat = {20, false};
    // The quantity is 21651 × 10⁻² = 216.51 and the price is 45000 kopecks, that is 450.00.
    works.order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(21651, -2), 45000}};
    const QString project = write(QStringLiteral("работы.oblinor"), works);
    const QString pdf = m_dir.filePath(QStringLiteral("работы.pdf"));
    const Run run = runCli(args({"--format", "json", "--pdf"})
                           << pdf << QStringLiteral("--project") << project);
    QCOMPARE(run.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value(u"total").toString(), QStringLiteral("97429.50")); // 216,51 × 450
    // 20 % of 97429.50 is 19485.90. The false in the VAT terms puts the tax on top of the prices,
    // so the sum due is 97429.50 + 19485.90 = 116915.40.
    QCOMPARE(json.value(u"vat").toObject().value(u"amount").toString(), QStringLiteral("19485.90"));
    QCOMPARE(json.value(u"due").toString(), QStringLiteral("116915.40"));
    QVERIFY(json.value(u"dueInWords").toString().startsWith(QStringLiteral("Сто шестнадцать тысяч")));
    // The PDF has its estimate page, which says the materials are left out.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // The JSON checks are done by now, so a machine without the tool skips only the page's. The
    // final "-" sends the text to standard output.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    // simplified() turns line breaks and the padding made by -layout into single spaces, so a
    // phrase wrapped on the page is still found.
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(page.contains(QStringLiteral("Материалы в смету не включены")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Сто шестнадцать тысяч")));
    QVERIFY(!page.contains(QStringLiteral("без цены")));
}

// Only some of each party's details are filled in, and whole objects are compared, so an unset
// detail that appeared in the output would fail the test.
void TestCliProject::jsonTellsThePartiesAndTheTerms()
{
    ProjectContents contents = sixValues();
    contents.header.contractorDetails.inn = QStringLiteral("771234567890"); // an entrepreneur
    contents.header.contractorDetails.ogrn = QStringLiteral("304770000000011");
    contents.header.contractorDetails.bank = QStringLiteral("ПАО «Банк»");
    contents.header.customerDetails.phone = QStringLiteral("+7 900 000-00-00");
    contents.header.validUntil = QDate(2027, 2, 1);
    contents.header.terms = QStringLiteral("предоплата 50 %");
    const QString project = write(QStringLiteral("стороны.oblinor"), contents);
    const Run run = runCli(args({"--format", "json", "--project"}) << project);
    QCOMPARE(run.status, 0);
    const QJsonObject header = QJsonDocument::fromJson(run.out).object()[u"project"].toObject();
    // The date is told in ISO order, year first, and not in the form of a locale.
    QCOMPARE(header[u"validUntil"].toString(), QStringLiteral("2027-02-01"));
    QCOMPARE(header[u"terms"].toString(), contents.header.terms);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(
        header[u"contractorDetails"].toObject(),
        (QJsonObject{{"inn", "771234567890"}, {"ogrn", "304770000000011"}, {"bank", "ПАО «Банк»"}}));
    QCOMPARE(header[u"customerDetails"].toObject(), (QJsonObject{{"phone", "+7 900 000-00-00"}}));
    // In the file's order, as a reader of the output expects them.
    QVERIFY(run.out.indexOf("\"inn\"") < run.out.indexOf("\"ogrn\""));
    // QJsonObject sorts its keys, which would put "bank" first, so only the raw bytes show the
    // written order. indexOf() gives −1 for a missing key, but the comparison above has already
    // proved all three present.
    QVERIFY(run.out.indexOf("\"ogrn\"") < run.out.indexOf("\"bank\""));
}

// The test needs an event loop but no windows, so it runs without a display. The moc include below
// is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCliProject)
#include "tst_cli_project.moc"
