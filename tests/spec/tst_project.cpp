// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/facadecases.h"
#include "common/numberformats.h"
#include "spec/calculation.h"
#include "spec/house.h"
#include "spec/project.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using CalculationCases::inputsOf;

const NumberFormat kC = NumberFormat::c();

// Flattens the table row by row, so two tables compare with a single QCOMPARE. The index of the
// first difference, divided by the number of columns, gives the row.
QStringList texts(const SpecTable &table)
{
    QStringList all;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (const SpecColumnInfo &column : SpecColumns)
            all << table[row].cell(column.column);
    }
    return all;
}

// Prices row 3 and leaves the others unset; the estimate tests look at the same row, lines()[3].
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
    void aNewNumberFormatRewritesWhatWasCalculated_data();
    void aNewNumberFormatRewritesWhatWasCalculated();
    void aNewNumberFormatCalculatesNothingNewlyApplied();
};

// The cases come from the shared CalculationCases and include a flag for those whose calculation
// does not complete.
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
    QCOMPARE(CalculateQuantities(inputsOf(inputs), direct, kC), completes);

    Project project(kC);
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
    Project project(kC);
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
    Project project(kC);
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

    Project project(kC);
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
    Project project(kC);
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
    Project project(kC);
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
    Project project(kC);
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
    // Blanks alone count as not set, so the number gets no line and three fields remain: object,
    // date and author.
    header.number = QStringLiteral("   ");
    const auto fields = header.fields(QDate(2026, 12, 26));
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[0].caption, QStringLiteral("Объект"));
    QCOMPARE(fields[1].caption, QStringLiteral("Дата"));
    QCOMPARE(fields[1].text, QStringLiteral("26.12.2026")); // the report's date stands in
    QCOMPARE(fields[2].text, QStringLiteral("Петров"));
    // A date of the header's own wins over the one passed in.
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

    Project project(kC);
    project.applyInputs(InputData{});
    QVERIFY(!project.needsSaveQuestion());
    project.applyFacades({wall});
    QVERIFY(project.facadesAreTheSource());
    QVERIFY(project.needsSaveQuestion()); // the facades are beyond the six values
    QVERIFY(project.calculate());

    // One plain wall of one is the six-input calculation's table for the six numbers it gives.
    SpecTable direct;
    direct.setUp();
    QVERIFY(CalculateQuantities(InputData{30, 0.1, 2, 3, 0, 3}, direct, kC));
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

void TestProject::aNewNumberFormatRewritesWhatWasCalculated_data()
{
    QTest::addColumn<bool>("byFacades");
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<bool>("fails");
    for (const bool byFacades : {false, true}) {
        const char *source = byFacades ? "facades" : "six inputs";
        QTest::addRow("%s, not calculated", source) << byFacades << false << false;
        QTest::addRow("%s, calculated", source) << byFacades << true << false;
        QTest::addRow("%s, failed", source) << byFacades << true << true;
    }
}

// The user's settings change under an open project: what the table shows of
// a calculation is written in the new format, and nothing else changes.
void TestProject::aNewNumberFormatRewritesWhatWasCalculated()
{
    QFETCH(bool, byFacades);
    QFETCH(bool, calculate);
    QFETCH(bool, fails);
    const NumberFormat ru = Formats::ru();
    const NumberFormat en = Formats::en();
    InputData inputs = inputsOf({56, 0.15, 2, 3, 5.5, 3});
    QList<Facade> facades = {FacadeCases::gableWall(QStringLiteral("Фасад 1"))};
    if (fails) {
        inputs.FinishHeight = 0;
        // Wider than the gable at its top: a refusal that names lengths.
        facades[0].openings = {{Opening::Kind::Window, 10.4, 4, 1}};
    }

    Project project(ru);
    project.setPrices(onePrice(10000));
    project.applyInputs(inputs);
    if (byFacades)
        project.applyFacades(facades, inputs.InsulationThickness, inputs.PanelLength);
    if (calculate)
        QCOMPARE(project.calculate(), !fails);
    const Project::Outcome outcome = project.outcome();
    const bool saveQuestion = project.needsSaveQuestion();
    const Money::Amount total = project.estimate().total();
    QCOMPARE(project.inputTexts()[1], QStringLiteral("0,15"));
    if (outcome == Project::Outcome::Calculated)
        QCOMPARE(project.estimate().totalText(), Money::text(total.kopecks, ru));

    QSignalSpy table(&project, &Project::tableChanged);
    QSignalSpy changed(&project, &Project::changed);
    project.setNumberFormat(en);
    QCOMPARE(project.numberFormat(), en);

    // The table a calculation in the new format writes from the start-up
    // texts; the start-up texts themselves when none ran.
    SpecTable expected;
    expected.setUp();
    QString failure; // and why it stops, as the failing row's tooltip says it
    if (calculate && byFacades) {
        failure =
            House::calculate(facades, inputs.InsulationThickness, inputs.PanelLength, expected, en).failure;
    } else if (calculate) {
        const Calculation::Outcome direct = Calculation::calculate(inputs, expected, en);
        if (!direct.completed)
            failure = Catalogue::rows()[std::size_t(direct.failedRow)].mark.toString()
                      + QStringLiteral(": ") + direct.rows[std::size_t(direct.failedRow)].working;
    }
    QCOMPARE(texts(project.table()), texts(expected));
    QCOMPARE(table.count(), calculate ? 1 : 0);
    QCOMPARE(project.outcome(), outcome);
    QCOMPARE(project.needsSaveQuestion(), saveQuestion);
    QCOMPARE(project.inputTexts()[1], QStringLiteral("0.15"));
    if (calculate && !fails && !byFacades)
        QCOMPARE(project.table()[1].Quantity, QStringLiteral("8.4")); // 0,15 × 56 was "8,4"
    QCOMPARE(project.failureReason(), failure);

    // The estimate follows: its quantities are the table's, its money in the new marks.
    const Estimate estimate = project.estimate();
    QCOMPARE(estimate.format(), en);
    QCOMPARE(estimate.lines()[4].quantity, project.table()[4].Quantity);
    QCOMPARE(estimate.total(), total);
    if (outcome == Project::Outcome::Calculated)
        QCOMPARE(estimate.totalText(), Money::text(total.kopecks, en));

    // The same format again is no change.
    table.clear();
    const qsizetype before = changed.count();
    project.setNumberFormat(Formats::en());
    QCOMPARE(table.count(), 0);
    QCOMPARE(changed.count(), before);
}

void TestProject::aNewNumberFormatCalculatesNothingNewlyApplied()
{
    // Values applied but not yet calculated wait for «Выполнить расчёт»: a
    // change of the user's settings rewrites the table of the calculation
    // that ran, and the windows still see that it is not the applied one.
    const NumberFormat en = Formats::en();
    const QList<Facade> calculated = {FacadeCases::gableWall(QStringLiteral("Фасад 1"))};
    const QList<Facade> applied = {FacadeCases::plainWall(QStringLiteral("Фасад 1"))};
    InputData other;
    other.FacadeArea = 99;
    for (const bool byFacades : {false, true}) {
        Project project(Formats::ru());
        SpecTable expected;
        expected.setUp();
        if (byFacades) {
            project.applyFacades(calculated, 0.1, 3);
            QVERIFY(project.calculate());
            project.applyFacades(applied, 0.1, 3);
            QVERIFY(House::calculate(calculated, 0.1, 3, expected, en).completed);
        } else {
            project.applyInputs(InputData{});
            QVERIFY(project.calculate());
            project.applyInputs(other);
            QVERIFY(CalculateQuantities(InputData{}, expected, en));
        }
        // Whoever hears of the new table reads the applied values beside it.
        QList<Facade> heardFacades;
        double heardArea = 0;
        connect(&project, &Project::tableChanged, this, [&] {
            heardFacades = project.facades();
            heardArea = project.inputData().FacadeArea;
        });
        project.setNumberFormat(en);
        QCOMPARE(heardFacades, project.facades());
        QCOMPARE(heardArea, project.inputData().FacadeArea);
        QVERIFY(project.calculated());
        QCOMPARE(texts(project.table()), texts(expected));
        QCOMPARE(project.calculatedInputs().FacadeArea, InputData{}.FacadeArea);
        QCOMPARE(project.calculatedFacades(), byFacades ? calculated : QList<Facade>{});
        // What was applied stays applied, for the next calculation.
        QCOMPARE(project.facadesAreTheSource(), byFacades);
        QCOMPARE(project.facades(), byFacades ? applied : QList<Facade>{});
        if (!byFacades)
            QCOMPARE(project.inputData().FacadeArea, 99.0);
    }
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
