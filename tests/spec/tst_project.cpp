// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "spec/calculation.h"
#include "spec/project.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using CalculationCases::inputsOf;

QStringList texts(const SpecTable &table)
{
    QStringList all;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (const SpecColumnInfo &column : SpecColumns)
            all << table[row].cell(column.column);
    }
    return all;
}

PriceList onePrice(Kopecks kopecks)
{
    PriceList prices;
    prices.setPriceOfRow(3, kopecks);
    return prices;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void calculatesAsTheCalculationItself_data();
    void calculatesAsTheCalculationItself();
    void onlyACompletedCalculationIsPriced();
    void failureNamesTheFailingRow();
    void resetReturnsTheTableToItsStartUpTexts();
    void saveQuestionOnlyBeyondTheSixValuesWithoutAFile();
    void anyChangeCountsWithAFile();
    void changesAreSignalled();
    void headerFieldsLeaveOutWhatIsNotSet();
    void facadesAsTheSourceCalculateTheHouse();
};

void TestProject::calculatesAsTheCalculationItself_data()
{
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<bool>("completes");
    for (const CalculationCases::Case &c : CalculationCases::all())
        QTest::newRow(c.tag) << c.inputs << c.completes;
}

// The document runs the six-input calculation: the same texts, cell for cell,
// as the calculation writes into a table of its own.
void TestProject::calculatesAsTheCalculationItself()
{
    QFETCH(QList<double>, inputs);
    QFETCH(bool, completes);

    SpecTable direct;
    direct.setUp();
    QCOMPARE(CalculateQuantities(inputsOf(inputs), direct), completes);

    Project project;
    QVERIFY(!project.inputsKnown());
    project.applyInputs(inputsOf(inputs));
    QVERIFY(project.inputsKnown());
    QCOMPARE(project.calculate(), completes);
    QCOMPARE(texts(project.table()), texts(direct));
    QCOMPARE(project.outcome(), completes ? Project::Outcome::Calculated : Project::Outcome::Failed);
    QCOMPARE(project.calculatedInputs().FacadeArea, inputs[0]);
}

void TestProject::onlyACompletedCalculationIsPriced()
{
    Project project;
    project.setPrices(onePrice(10000));
    QVERIFY(!project.estimate().calculated());
    QVERIFY(!project.estimate().lines()[3].cost);

    InputData failing;
    failing.FinishHeight = 0;
    project.applyInputs(failing);
    QVERIFY(!project.calculate());
    // The partial quantities of a failed calculation are not to be priced.
    QVERIFY(!project.estimate().calculated());
    QVERIFY(!project.estimate().lines()[3].cost);

    project.applyInputs(InputData{});
    QVERIFY(project.calculate());
    QVERIFY(project.estimate().calculated());
    QCOMPARE(project.estimate().lines()[3].cost->kopecks, Kopecks(79 * 10000));
}

void TestProject::failureNamesTheFailingRow()
{
    Project project;
    QCOMPARE(project.failureReason(), QString());
    InputData failing;
    failing.FinishHeight = 0;
    project.applyInputs(failing);
    QVERIFY(!project.calculate());
    const QString reason = project.failureReason();
    QVERIFY2(reason.contains(u"деление на ноль"), qPrintable(reason));
    QVERIFY2(reason.startsWith(Catalogue::rows()[3].mark.toString() + QStringLiteral(": ")),
             qPrintable(reason));
}

void TestProject::resetReturnsTheTableToItsStartUpTexts()
{
    SpecTable startUp;
    startUp.setUp();

    Project project;
    project.applyInputs(InputData{});
    QVERIFY(project.calculate());
    QVERIFY(texts(project.table()) != texts(startUp));

    ProjectContents opened;
    opened.inputs.FacadeArea = 99;
    opened.prices = onePrice(500);
    project.reset(opened, QStringLiteral("/tmp/дом.oblinor"));
    QCOMPARE(texts(project.table()), texts(startUp));
    QCOMPARE(project.outcome(), Project::Outcome::NotCalculated);
    QVERIFY(project.inputsKnown()); // opened inputs are known: Raschet may run
    QCOMPARE(project.inputData().FacadeArea, 99.0);
    QCOMPARE(project.displayName(), QStringLiteral("дом.oblinor"));
    QVERIFY(!project.needsSaveQuestion());
}

void TestProject::saveQuestionOnlyBeyondTheSixValuesWithoutAFile()
{
    Project project;
    QCOMPARE(project.displayName(), QStringLiteral("Без имени"));
    // The six-input path: six values and a calculation ask nothing.
    InputData inputs;
    inputs.FacadeArea = 12;
    project.applyInputs(inputs);
    project.calculate();
    QVERIFY(!project.needsSaveQuestion());

    project.setPrices(onePrice(100));
    QVERIFY(project.needsSaveQuestion());
    project.setPrices(PriceList{}); // typed and taken back
    QVERIFY(!project.needsSaveQuestion());

    ProjectHeader header;
    header.customer = QStringLiteral("Иванов");
    project.setHeader(header);
    QVERIFY(project.needsSaveQuestion());
    project.markSaved(QStringLiteral("/tmp/п.oblinor"));
    QVERIFY(!project.needsSaveQuestion());
}

void TestProject::anyChangeCountsWithAFile()
{
    Project project;
    project.reset(ProjectContents{}, QStringLiteral("/tmp/п.oblinor"));
    InputData same;
    project.applyInputs(same);
    QVERIFY(!project.needsSaveQuestion()); // the same values again are no change
    InputData other;
    other.CornerCount = 2.5;
    project.applyInputs(other);
    QVERIFY(project.needsSaveQuestion());
}

void TestProject::changesAreSignalled()
{
    Project project;
    QSignalSpy changed(&project, &Project::changed);
    QSignalSpy table(&project, &Project::tableChanged);
    QSignalSpy prices(&project, &Project::pricesChanged);
    project.applyInputs(InputData{});
    project.calculate();
    project.setPrices(onePrice(1));
    project.setPrices(onePrice(1)); // no change, no signal
    QCOMPARE(table.count(), 1);
    QCOMPARE(prices.count(), 1);
    QCOMPARE(changed.count(), 3);
}

void TestProject::headerFieldsLeaveOutWhatIsNotSet()
{
    ProjectHeader header;
    QVERIFY(header.isEmpty());
    QVERIFY(header.fields().isEmpty());
    header.object = QStringLiteral("Дом на Лесной");
    header.author = QStringLiteral("Петров");
    header.number = QStringLiteral("   ");
    const auto fields = header.fields(QDate(2026, 12, 26));
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[0].caption, QStringLiteral("Объект"));
    QCOMPARE(fields[1].caption, QStringLiteral("Дата"));
    QCOMPARE(fields[1].text, QStringLiteral("26.12.2026")); // the report's date stands in
    QCOMPARE(fields[2].text, QStringLiteral("Петров"));
    header.date = QDate(2027, 1, 5);
    QCOMPARE(header.fields(QDate(2026, 12, 26))[1].text, QStringLiteral("05.01.2027"));
}

void TestProject::facadesAsTheSourceCalculateTheHouse()
{
    Facade wall;
    wall.name = QStringLiteral("Фасад 1");
    wall.width = 10;
    wall.height = 3;
    wall.corners = 2;

    Project project;
    project.applyInputs(InputData{});
    QVERIFY(!project.needsSaveQuestion());
    project.applyFacades({wall});
    QVERIFY(project.facadesAreTheSource());
    QVERIFY(project.needsSaveQuestion()); // the facades are beyond the six values
    QVERIFY(project.calculate());

    // One plain wall of one is the six-input calculation's table for the six numbers it gives.
    SpecTable direct;
    direct.setUp();
    QVERIFY(CalculateQuantities(InputData{30, 0.1, 2, 3, 0, 3}, direct));
    QCOMPARE(texts(project.table()), texts(direct));
    QCOMPARE(project.calculatedFacades().size(), 1);

    wall.height = 0.0001; // a keyboard slip the house refuses
    Facade second = wall;
    second.name = QStringLiteral("Фасад 2");
    project.applyFacades({project.facades().first(), second});
    QVERIFY(!project.calculate());
    QVERIFY2(project.failureReason().startsWith(QStringLiteral("Фасад 2")),
             qPrintable(project.failureReason()));
    QCOMPARE(texts(project.table()), texts(direct)); // no partial sums written

    project.useInputs();
    QVERIFY(!project.facadesAreTheSource());
    QCOMPARE(project.facades().size(), 2); // kept in the document
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
