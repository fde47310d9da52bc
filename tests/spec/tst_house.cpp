// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "spec/calculation.h"
#include "spec/estimate.h"
#include "spec/house.h"
#include "spec/numbers.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using CalculationCases::inputsOf;

// A marker text for cells that no calculation has written yet, so that an untouched cell can be
// told from a written one.
const QString kBefore = CalculationCases::Before;
const NumberFormat kC = NumberFormat::c();

// Gives a set-up table with the marker in each quantity. Row 0 has its name marked too, since a
// calculation rewrites that name with the panel length. Two calls give equal tables, which is how
// the tests below prove that a failed calculation wrote nothing.
SpecTable tableBefore()
{
    SpecTable table;
    table.setUp();
    for (int row = 0; row < SpecTable::RowCount; ++row)
        table[row].Quantity = kBefore;
    table[0].Name = kBefore;
    return table;
}

// Flattens names and quantities into one list, so a single comparison covers the whole table; on a
// mismatch QCOMPARE reports the first index that differs.
QStringList texts(const SpecTable &table)
{
    QStringList all;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        all << table[row].Name << table[row].Quantity;
    return all;
}

// The defaults make a wall that stands once and holds no corners; shape, gable, openings and
// inside corners stay as Facade sets them.
Facade rectangle(double width, double height, int count = 1, double corners = 0)
{
    Facade facade;
    facade.width = width;
    facade.height = height;
    facade.count = count;
    facade.corners = corners;
    return facade;
}

// The rows a facade's own lengths give.
const QList<int> kOwnRows = {Catalogue::StartStrip,     Catalogue::OuterCorner,
                             Catalogue::PlinthFlashing, Catalogue::Drip,
                             Catalogue::Trim,           Catalogue::Screw20};

using Quantities = QMap<QString, QString>;

} // namespace

// The data rows carry lists of facades through QVariant, which needs the element type known to the
// metatype system; the macro must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Facade)

class TestHouse : public QObject
{
    Q_OBJECT

private slots:
    void oneFacadeOfCountOneIsTheSixInputCalculation_data();
    void oneFacadeOfCountOneIsTheSixInputCalculation();
    // addLocaleRows() adds the column named "locale", while the tests with rows of their own use
    // "localeName"; each QFETCH must ask for the name its rows were made with.
    void oneDrawnFacadeIsTheSixInputCalculationForItsShownInputs_data() { addLocaleRows(); }
    void oneDrawnFacadeIsTheSixInputCalculationForItsShownInputs();
    void rectangleWithoutOpeningsIsTheSixInputCalculation_data();
    void rectangleWithoutOpeningsIsTheSixInputCalculation();
    void billsWorkedByHand_data();
    void billsWorkedByHand();
    void ownRowsExplainTheirLengths();
    void housePositionsArePricedAndOrdered();
    void sumsAreRoundedOnce();
    void explanationsListContributionsSumAndRounding();
    void failingFacadeLeavesTheTableAndIsNamed();
    void refusedOrEmptyHouseLeavesTheTable();
};

// Runs each shared case in both formats, one with a decimal point and one with a comma. The
// expected results are not listed, because the test takes them from the six-input calculation.
void TestHouse::oneFacadeOfCountOneIsTheSixInputCalculation_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<bool>("completes");
    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : CalculationCases::all()) {
            // addRow() builds the tag printf-style, so the locale and the case can both be read
            // from a failing row's name.
            QTest::addRow("%s %s", localeName, c.tag)
                << QString::fromLatin1(localeName) << c.inputs << c.completes;
        }
    }
}

// Holds the two ways of calculating together: a house of one part that stands once must give the
// same table as the six inputs alone, and when it fails it must name the same row and the same
// reason.
void TestHouse::oneFacadeOfCountOneIsTheSixInputCalculation()
{
    QFETCH(QString, localeName);
    QFETCH(QList<double>, inputs);
    QFETCH(bool, completes);
    const NumberFormat format = Formats::named(localeName);
    const InputData input = inputsOf(inputs);

    SpecTable sixInputs = tableBefore();
    const Calculation::Outcome expected = Calculation::calculate(input, sixInputs, format);
    // Checks the case's own flag against the six-input calculation first, so a case meant to fail
    // cannot slip through by completing.
    QCOMPARE(expected.completed, completes);

    SpecTable house = tableBefore();
    // A part is a name, a count and six ready inputs, so nothing is derived from a drawing here.
    // The panel length is passed once more because it holds for the whole house.
    const House::Outcome outcome = House::calculate({House::Part{u"Фасад 1"_s, 1, input}},
                                                    input.PanelLength, house, format);
    QCOMPARE(outcome.completed, completes);
    if (completes) {
        // Names are compared along with quantities, which covers the name that row 0 gets from the
        // panel length.
        QCOMPARE(texts(house), texts(sixInputs));
        QCOMPARE(outcome.failedFacade, -1);
    } else {
        // The six-input calculation stops half way; the house writes nothing of a failed bill.
        QCOMPARE(texts(house), texts(tableBefore()));
        // The index counts from 0 and is -1 when nothing failed, so 0 is a real failure of the
        // first facade.
        QCOMPARE(outcome.failedFacade, 0);
        QCOMPARE(outcome.failedRow, expected.failedRow);
        // The house adds only the facade's name in front; the reason itself is word for word that
        // of the six inputs.
        QCOMPARE(outcome.failure, u"Фасад 1: "_s + expected.failure);
    }
}

// Takes the inputs as the user sees them: derives them, reads the shown texts back and calculates
// with those. If derive() kept digits that it does not show, the two tables would drift apart.
void TestHouse::oneDrawnFacadeIsTheSixInputCalculationForItsShownInputs()
{
    QFETCH(QString, locale);
    const NumberFormat format = Formats::named(locale);

    QList<Facade> shapes;
    Facade gable = rectangle(10.5, 3, 1, 1);
    gable.shape = Facade::Shape::Gable;
    gable.gable = 2.1;
    gable.openings = {Opening{Opening::Kind::Window, 1.2, 1.4, 2}};
    shapes << gable;
    // 3 × 2,7 / 3 is 2.7000000000000006 in doubles.
    Facade noisy = rectangle(3, 2, 1, 0.5);
    noisy.shape = Facade::Shape::Gable;
    noisy.gable = 1.4;
    noisy.openings = {Opening{Opening::Kind::Door, 0.9, 2.1, 1},
                      Opening{Opening::Kind::Window, 0.7, 0.7, 3}};
    shapes << noisy;
    shapes << rectangle(17.3, 2.9, 1, 2.5);

    for (const Facade &facade : shapes) {
        // Thickness 0.15 and panel length 2.5 must match those given to the house further down, or
        // the two sides would calculate different walls.
        const Facades::Derived derived = Facades::derive(facade, 0.15, 2.5, format);
        InputData shown;
        // Fills the six inputs by index; value() requires each shown text to be a readable number
        // in the same format.
        for (int i = 0; i < InputData::FieldCount; ++i)
            shown.field(i) = TextToNumber(derived.texts[i], format).value();
        SpecTable sixInputs = tableBefore();
        QVERIFY(CalculateQuantities(shown, sixInputs, format));
        SpecTable house = tableBefore();
        QVERIFY(House::calculate({facade}, 0.15, 2.5, house, format).completed);
        // The rows the facade's own lengths give are the house's rules (see
        // billsWorkedByHand); every other row is the six-input calculation's.
        const bool plain = facade.shape == Facade::Shape::Rectangle && facade.openings.isEmpty();
        // A wall with a gable or with openings has its own rows skipped: there the house goes by
        // real lengths, such as the width less the doors, while six inputs can only estimate from
        // the area. For the plain rectangle no row is skipped.
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            if (!plain && kOwnRows.contains(row))
                continue;
            QCOMPARE(house[row].Quantity, sixInputs[row].Quantity);
        }
        QCOMPARE(house[0].Name, sixInputs[0].Name);
    }
}

// Rectangles without openings are where both ways must agree in all sixteen rows, the own rows
// included: area / height is then the width itself, and there is nothing to trim.
void TestHouse::rectangleWithoutOpeningsIsTheSixInputCalculation_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("corners");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("panel");
    for (const char *localeName : {"en_US", "ru_RU"}) {
        // Captures the locale for this round of the loop and takes the sizes in the order of the
        // columns: width, height, corners, thickness, panel length.
        const auto add = [localeName](const char *tag, double w, double h, double c, double t,
                                      double p) {
            QTest::addRow("%s %s", localeName, tag)
                << QString::fromLatin1(localeName) << w << h << c << t << p;
        };
        add("10 × 3", 10, 3, 2, 0.1, 3);
        // From here on most of the sizes have no exact binary form, so a stray last digit on
        // either side could tip a rounding and show in the table.
        add("10,1 × 3", 10.1, 3, 1, 0.15, 2.5);
        add("7,3 × 2,9", 7.3, 2.9, 0.5, 0.05, 3);
        add("17,3 × 2,9", 17.3, 2.9, 2.5, 0.15, 2.5);
        // A wall of only 0.21 m² without corners, with a panel twenty times as long as the wall is
        // high, tries the lower end.
        add("0,7 × 0,3", 0.7, 0.3, 0, 0.1, 6);
        add("123,457 × 9,87", 123.457, 9.87, 3.25, 0.2, 4);
    }
}

void TestHouse::rectangleWithoutOpeningsIsTheSixInputCalculation()
{
    QFETCH(QString, localeName);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, corners);
    QFETCH(double, thickness);
    QFETCH(double, panel);
    const NumberFormat format = Formats::named(localeName);
    const Facade facade = rectangle(width, height, 1, corners);
    // The six inputs are taken from the texts of derive(), while the house below gets the facade
    // itself; both start from equal tables.
    const Facades::Derived derived = Facades::derive(facade, thickness, panel, format);
    InputData shown;
    for (int i = 0; i < InputData::FieldCount; ++i)
        shown.field(i) = TextToNumber(derived.texts[i], format).value();
    SpecTable sixInputs = tableBefore();
    QVERIFY(Calculation::calculate(shown, sixInputs, format).completed);
    SpecTable house = tableBefore();
    const House::Outcome outcome = House::calculate({facade}, thickness, panel, house, format);
    QVERIFY(outcome.completed);
    // No row is left out here, unlike in the test before, as this wall has neither gable nor
    // openings.
    QCOMPARE(texts(house), texts(sixInputs));
    // Beyond the sixteen, only the finishing strip along its top.
    QCOMPARE(outcome.positions.size(), 1);
    QCOMPARE(outcome.positions[0].mark, u"ПФ"_s);
    // A position is a length rounded to hundredths: the width 123.457 gives 123.46.
    QCOMPARE(outcome.positions[0].quantity, NumberToText(Calculation::roundHundredths(width), format));
}

// Each row is a house with results worked out on paper, so the house's rules are checked against
// numbers that do not come from the program. "rows" names only the table rows of interest, whereas
// "positions" must list all of the house's own.
void TestHouse::billsWorkedByHand_data()
{
    QTest::addColumn<QList<Facade>>("facades");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<Quantities>("rows");      // mark → the table's quantity
    QTest::addColumn<Quantities>("positions"); // every position of the house's own
    QTest::addColumn<QString>("refused");      // what the failure says; empty: it completes

    // A 10 × 8 m box: two eaves walls 10 × 3, two gable walls 8 wide, 3 to
    // the eaves and 2,5 more to the ridge. Its four corners are 3 m long
    // whichever wall holds them; its slopes 2 × √(4² + 2,5²) = 9,4339811…
    // on each gable wall.
    Facade eaves = rectangle(10, 3, 2);
    Facade gable = rectangle(8, 3, 2);
    gable.shape = Facade::Shape::Gable;
    gable.gable = 2.5;
    // The same for all three boxes, since moving the corners must not change it: slopes 2 ×
    // 9.4339811… = 18.87, and the finishing strip 2 × 10 = 20, on the eaves walls only because a
    // gable wall has no level top.
    const Quantities box = {{u"ПJ"_s, u"18.87"_s}, {u"ПФ"_s, u"20"_s}};
    // Outside corner trim: 2 walls × 2 corners × 3 m = 12.
    eaves.corners = 2;
    QTest::newRow("box, corners on the eaves walls")
        << QList<Facade>{eaves, gable} << 0.1 << Quantities{{u"ПУНС"_s, u"12"_s}} << box << QString();
    eaves.corners = 0;
    // Still 12, because a corner is as long as the eaves are high. With the gable wall's mean
    // height of 3 + 1.25 = 4.25 the trim would come to 17.
    gable.corners = 2;
    QTest::newRow("box, corners on the gable walls")
        << QList<Facade>{eaves, gable} << 0.1 << Quantities{{u"ПУНС"_s, u"12"_s}} << box << QString();
    // Each pair of walls gives 2 × 1 × 3 = 6, together 12 again.
    eaves.corners = gable.corners = 1;
    QTest::newRow("box, half of each corner on each wall")
        << QList<Facade>{eaves, gable} << 0.1 << Quantities{{u"ПУНС"_s, u"12"_s}} << box << QString();

    // Windows stand above the base: a 6 m wall keeps a 6 m starter (9 m² of
    // its 18 m² are windows, area / height would give 3).
    Facade windows = rectangle(6, 3);
    // The perimeter is 4 × 2 × (1.5 + 1.5) = 24 m. That gives 24 × 0.5 / 4 = 3 for the drip and
    // the rows reckoned like it, and (0.1 + 0.1) × 24 / 2 = 2.4 for the window trim.
    windows.openings = {Opening{Opening::Kind::Window, 1.5, 1.5, 4}};
    QTest::newRow("6 m wall with four windows") << QList<Facade>{windows} << 0.1
                                                << Quantities{{u"ПНС"_s, u"6"_s},
                                                              {u"СЦ.Ц"_s, u"6"_s},
                                                              {u"ОО.Ц"_s, u"3"_s},
                                                              {u"К.Ц"_s, u"3"_s},
                                                              {u"Ф.Ц"_s, u"2.4"_s}}
                                                << Quantities{{u"ПФ"_s, u"6"_s}} << QString();

    // The worked door: one window 1,2 × 1,4 (perimeter 5,2) and one door
    // 0,9 × 2,1 on a 5 × 3 wall, insulation 0,1. Ф.Ц (0,1 + 0,1) × (5,2 +
    // 0,9 + 2 × 2,1) / 2 = 1,03; К.Ц (5,2 + 0,9) × 0,5 / 4 = 0,7625 → 0,76;
    // ОО.Ц 5,2 × 0,5 / 4 = 0,65; the base 5 − 0,9 = 4,1; row 15 (4,1 / 0,3 +
    // 1,03 / 0,3) + 10,3 / 0,3 = 51,43… → 52.
    Facade door = rectangle(5, 3);
    door.openings = {Opening{Opening::Kind::Window, 1.2, 1.4, 1},
                     Opening{Opening::Kind::Door, 0.9, 2.1, 1}};
    // addRow data is copied as it is streamed in, so the facade can be changed for the next row
    // without touching this one.
    QTest::newRow("worked door") << QList<Facade>{door} << 0.1
                                 << Quantities{{u"Ф.Ц"_s, u"1.03"_s},  {u"К.Ц"_s, u"0.76"_s},
                                               {u"ОО.Ц"_s, u"0.65"_s}, {u"ПНС"_s, u"4.1"_s},
                                               {u"СЦ.Ц"_s, u"4.1"_s},  {u"ШС 4,2.20 Ц"_s, u"52"_s}}
                                 << Quantities{{u"ПФ"_s, u"5"_s}} << QString();
    // A balcony door leaves the base whole, and is trimmed all the same.
    door.openings[1].atBase = false;
    // Compared with the row above, only the base changes: 4.1 becomes 5 for the starter and the
    // flashing, while the trim stays at 1.03.
    QTest::newRow("balcony door") << QList<Facade>{door} << 0.1
                                  << Quantities{{u"Ф.Ц"_s, u"1.03"_s},
                                                {u"ПНС"_s, u"5"_s},
                                                {u"СЦ.Ц"_s, u"5"_s}}
                                  << Quantities{{u"ПФ"_s, u"5"_s}} << QString();
    // Three doors of 1 m on a 4 m wall, each counted: 4 − 2 × 1 − 1 = 1.
    Facade doors = rectangle(4, 3);
    // The count of a door multiplies its width wherever the width is used. For the drip that is 3
    // × 1 m of door tops, 3 × 0.5 / 4 = 0.375, shown as 0.38.
    doors.openings = {Opening{Opening::Kind::Door, 1, 2, 2}, Opening{Opening::Kind::Door, 1, 2, 1}};
    QTest::newRow("doors counted")
        << QList<Facade>{doors} << 0.1 << Quantities{{u"ПНС"_s, u"1"_s}, {u"К.Ц"_s, u"0.38"_s}}
        << Quantities{{u"ПФ"_s, u"4"_s}} << QString();

    // Inside corners take their own trim, the eaves height long; the outside
    // ones stay outside.
    Facade ell = rectangle(5, 2.8, 2, 1);
    // Two walls with half an inside corner each make one corner of 2.8 m. The outside trim is 2 ×
    // 1 × 2.8 = 5.6, and the strip along the top 2 × 5 = 10.
    ell.insideCorners = 0.5;
    QTest::newRow("inside corners")
        << QList<Facade>{ell} << 0.1 << Quantities{{u"ПУНС"_s, u"5.6"_s}}
        << Quantities{{u"ПУВ"_s, u"2.8"_s}, {u"ПФ"_s, u"10"_s}} << QString();

    // A gable 6 wide and 4 high: slopes of 2 × √(3² + 4²) = 10.
    Facade gable6 = rectangle(6, 2.5, 1);
    gable6.shape = Facade::Shape::Gable;
    gable6.gable = 4;
    QTest::newRow("gable slopes") << QList<Facade>{gable6} << 0.1
                                  << Quantities{{u"ПНС"_s, u"6"_s}, {u"ПУНС"_s, u"0"_s}}
                                  << Quantities{{u"ПJ"_s, u"10"_s}} << QString();

    // At 4 m an 8 m gable of 2,5 above eaves of 3 is 4,8 m wide: no 7,9 m window.
    Facade tooWide = rectangle(8, 3);
    tooWide.shape = Facade::Shape::Gable;
    tooWide.gable = 2.5;
    // The same window that the facade's own check refuses, now sent through the house: the refusal
    // must stop the bill before anything is calculated.
    tooWide.openings = {Opening{Opening::Kind::Window, 7.9, 4, 1}};
    QTest::newRow("gable window beyond the outline")
        << QList<Facade>{tooWide} << 0.1 << Quantities{} << Quantities{}
        << u"Фасад 1, окно 1: ширина — 7.9 м — шире фронтона на высоте 4 м: там он 4.8 м "
           "(8 × (1 − (4 − 3) / 2.5))"_s;
}

// One body for two kinds of row: where "refused" has a text the house must fail with exactly that
// text, and otherwise the listed quantities must come out.
void TestHouse::billsWorkedByHand()
{
    QFETCH(QList<Facade>, facades);
    QFETCH(double, thickness);
    QFETCH(Quantities, rows);
    QFETCH(Quantities, positions);
    QFETCH(QString, refused);

    SpecTable house = tableBefore();
    // The panel length is 3 for all of these rows, so it has no column.
    const House::Outcome outcome = House::calculate(facades, thickness, 3, house, kC);
    if (!refused.isEmpty()) {
        QVERIFY(!outcome.completed);
        QCOMPARE(outcome.failure, refused);
        QVERIFY(outcome.positions.isEmpty());
        QCOMPARE(texts(house), texts(tableBefore())); // nothing written
        return;
    }
    QVERIFY2(outcome.completed, qPrintable(outcome.failure));
    // Looks only at the rows that the data names; the others are covered by the comparisons with
    // the six-input calculation.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // A mark that the catalogue does not know gives a negative row, so a slip in the data is
        // reported by its mark before it can be used as an index.
        const int row = Catalogue::rowOf(it.key());
        QVERIFY2(row >= 0, qPrintable(it.key()));
        QCOMPARE(house[row].Quantity, it.value());
    }
    Quantities given;
    for (const House::Position &position : outcome.positions) {
        // Collected by mark and compared as a whole further down, so a missing position fails just
        // like one too many.
        given.insert(position.mark, position.quantity);
        // Each position points back to its entry among the catalogue's house rows, and the mark
        // has to agree with it.
        const CatalogueRow &entry = Catalogue::houseRows()[std::size_t(position.houseRow)];
        QCOMPARE(position.mark, entry.mark.toString());
        QCOMPARE(position.unit, u"м.п."_s);
        // The working must end in the very quantity that is billed, so the explanation and the
        // bill cannot disagree.
        QVERIFY(position.explanation.working.endsWith(u" → "_s + position.quantity + u" (до сотых)"_s));
    }
    QCOMPARE(given, positions);
    // House::positions() works without a table and must find as many positions as the full
    // calculation does.
    QCOMPARE(House::positions(facades, thickness, 3, kC).size(), outcome.positions.size());
}

// The explanations must show the house's own rules, with doors in them, and not the six-input
// formulas for the same rows.
void TestHouse::ownRowsExplainTheirLengths()
{
    const NumberFormat format = Formats::ru();
    // The wall stands twice, so each line shows a count, the value for one wall and the sum: 2 ×
    // 4.1 = 8.2 for the starter.
    Facade door = rectangle(5, 3, 2);
    door.openings = {Opening{Opening::Kind::Window, 1.2, 1.4, 1},
                     Opening{Opening::Kind::Door, 0.9, 2.1, 1}};
    door.insideCorners = 1;
    SpecTable house = tableBefore();
    const House::Outcome outcome = House::calculate({door}, 0.1, 3, house, format);
    QVERIFY(outcome.completed);
    // The value for one wall is shown unrounded, (5.2 + 0.9) × 0.5 / 4 = 0.7625; only the sum is
    // rounded, at the end of the line.
    QCOMPARE(outcome.rows[Catalogue::Drip].line(),
             u"К.Ц = ((периметр окон + верх дверей) × 0,5) / 4: Фасад 1: 2 × 0,7625 — сумма 1,525 "
             "→ 1,52 (до сотых)"_s);
    QCOMPARE(outcome.rows[Catalogue::Trim].line(),
             u"Ф.Ц = ((толщина + 0,1) × (периметр окон + двери по верху и бокам)) / 2: Фасад 1: "
             "2 × 1,03 — сумма 2,06 → 2,06 (до сотых)"_s);
    QCOMPARE(outcome.rows[Catalogue::StartStrip].line(),
             u"ПНС = ширина фасада − двери у цоколя: Фасад 1: 2 × 4,1 — сумма 8,2 → 8,2 (до сотых)"_s);
    // The number of screws depends on the trim, so the note of that row has to mention it.
    QVERIFY(outcome.rows[Catalogue::Screw20].note.contains(u"Ф.Ц"_s));
    // One position for the inside corners and one for the strip along the top; no slopes, as the
    // wall has no gable.
    QCOMPARE(outcome.positions.size(), 2);
    QCOMPARE(outcome.positions[0].explanation.line(),
             u"ПУВ = внутренние углы × высота до карниза: Фасад 1: 2 × 3 — сумма 6 → 6 (до сотых)"_s);
}

// Follows the house's positions out of the calculation and into the estimate, where they are
// rounded up to whole pieces, priced and added to the sixteen rows.
void TestHouse::housePositionsArePricedAndOrdered()
{
    const NumberFormat format = Formats::ru();
    // The box: ПJ 18,87 м.п., ПФ 20 м.п.; and an inside corner of 3 м.п.
    Facade eaves = rectangle(10, 3, 2, 1);
    eaves.insideCorners = 0.5;
    Facade gable = rectangle(8, 3, 2, 1);
    gable.shape = Facade::Shape::Gable;
    gable.gable = 2.5;
    SpecTable table = tableBefore();
    const House::Outcome outcome = House::calculate({eaves, gable}, 0.1, 3, table, format);
    QVERIFY(outcome.completed);
    // Inside corner, slope and finishing strip, in this order; the checks by index below rely on
    // it.
    QCOMPARE(outcome.positions.size(), 3);

    PriceList prices;
    // Prices are whole kopecks, so 25000 is 250 roubles. One mark of the sixteen rows, ДС, is
    // priced as well, and ПJ is left without a price on purpose.
    QVERIFY(prices.setPrice(u"ПУВ", 25000));
    QVERIFY(prices.setPrice(u"ПФ", 19990));
    QVERIFY(prices.setPrice(u"ДС", 300));
    QCOMPARE(prices.price(u"ПУВ"), std::optional<Kopecks>(25000));
    QCOMPARE(prices.count(), 3);
    OrderSettings order;
    // The allowance is in percent and applies before the division into pieces: it turns 3 m into
    // 3.3, which is 1.1 pieces and so 2.
    order.allowance = Decimal(10);
    // The flag says that the calculation has completed; the estimate takes the house's positions
    // only then, as the case with false further down shows.
    const Estimate estimate(table, outcome.positions, prices, order, true, format);
    QVERIFY(estimate.fromFacades());
    const QList<Estimate::Line> &house = estimate.houseLines();
    QCOMPARE(house.size(), 3);
    // Whole pieces of 3 м.п. with the allowance: 3 × 1,1 / 3 = 1,1 → 2;
    // 18,87 × 1,1 / 3 = 6,919 → 7; 20 × 1,1 / 3 = 7,33… → 8.
    QCOMPARE(house[0].number, 17);
    QCOMPARE(house[0].mark, u"ПУВ"_s);
    QCOMPARE(house[0].quantity, u"3"_s); // 2 walls × 0,5 × 3
    QCOMPARE(house[0].order->text(format), u"2"_s);
    QCOMPARE(house[0].purchase.unit, u"шт"_s);
    QCOMPARE(house[0].purchase.pack, Decimal(3));
    // The cost follows the pieces ordered, not the length needed: 2 × 25000 kopecks, although 3 m
    // is one piece exactly.
    QCOMPARE(house[0].cost->kopecks, 2 * 25000);
    QCOMPARE(house[1].mark, u"ПJ"_s);
    QCOMPARE(house[1].order->text(format), u"7"_s);
    // A missing price leaves price and cost empty instead of zero, so the line cannot pass for one
    // that costs nothing.
    QVERIFY(!house[1].price); // no price: counted as such
    QVERIFY(!house[1].cost);
    QCOMPARE(house[2].order->text(format), u"8"_s);
    QCOMPARE(house[2].cost->kopecks, 8 * 19990);
    // The total holds them; the unpriced count too (13 of the sixteen and ПJ).
    Money::Sum sum;
    // lines() holds the table's rows and houseLines() the house's, so the total is rebuilt from
    // both. Lines without a cost are skipped.
    for (const Estimate::Line &line : estimate.lines())
        if (line.cost)
            sum.add(*line.cost);
    QCOMPARE(estimate.total().kopecks, sum.result().kopecks + 2 * 25000 + 8 * 19990);
    // Of the sixteen rows only ДС has a price, which leaves fifteen, and ПJ makes it sixteen.
    QCOMPARE(estimate.unpriced(), 16 - 1 + 1);
    QCOMPARE(estimate.housePositionsText(), u"Позиций дома сверх шестнадцати строк: 3 (ПУВ, ПJ, ПФ)"_s);
    // With facades, another set of things is left uncounted than with six inputs, so the estimate
    // has to choose the note by where its numbers came from.
    QCOMPARE(estimate.notCounted(), Facades::uncountedNote());
    // In the grid under their heading, after the sixteen.
    const QList<QStringList> grid = estimate.grid();
    const int name = Estimate::columnOf(Estimate::Field::Name);
    // Grid row 0 is the header and rows 1 to 16 are the table's, so the caption stands in row 17
    // and the house's positions start in row 18.
    QCOMPARE(grid[1 + SpecTable::RowCount][name], Estimate::houseCaption());
    QCOMPARE(grid[2 + SpecTable::RowCount][Estimate::columnOf(Estimate::Field::Mark)], u"ПУВ"_s);
    QCOMPARE(grid[3 + SpecTable::RowCount][name], u"J-профиль"_s);

    // Before a calculation completes there is nothing of the house's to order.
    const Estimate before(table, outcome.positions, prices, order, false, format);
    QVERIFY(before.houseLines().isEmpty());
    // Six inputs keep their estimate and note.
    const Estimate six(table, prices, order, true, format);
    QVERIFY(six.houseLines().isEmpty());
    QCOMPARE(six.notCounted(), Estimate::uncountedNote());
}

// Contributions are added up unrounded and the sum is rounded once. Rounding by facade would order
// too much: for МП 2 × 45 + 23 = 113 pieces instead of 111.
void TestHouse::sumsAreRoundedOnce()
{
    // Two long walls of 10 × 3 and one of 5 × 3: 75 m² in all.
    const QList<Facade> facades = {rectangle(10, 3, 2, 1), rectangle(5, 3, 1, 0.5)};
    SpecTable house = tableBefore();
    QVERIFY(House::calculate(facades, 0.1, 3, house, kC).completed);
    QCOMPARE(house[0].Name, u"Сайдинг МП СК-14*226х3000"_s);
    // ДС: 2 × 240 + 120 = 600, one piece to spare for the house, not one a facade.
    QCOMPARE(house[12].Quantity, u"601"_s);
    QCOMPARE(house[2].Quantity, u"75"_s);
    QCOMPARE(house[7].Quantity, u"7.5"_s); // 2 × 1 × 3 + 0,5 × 3
    // МП: 2 × 44.2477876106195 + 22.1238938053097 = 110.6194690265487 → 111.
    QCOMPARE(house[0].Quantity, u"111"_s);
    // Each facade's own first-pass text, read back, times its count.
    SpecTable one;
    one.setUp();
    QVERIFY(Calculation::firstPass(Facades::derive(facades[0], 0.1, 3, kC).values, one, kC).completed);
    // Must be read before the next first pass, which writes over the same table.
    const double first = TextToNumber(one[14].Quantity, kC).value();
    QVERIFY(Calculation::firstPass(Facades::derive(facades[1], 0.1, 3, kC).values, one, kC).completed);
    const double second = TextToNumber(one[14].Quantity, kC).value();
    // The count multiplies the unrounded number, and roundPieces() comes last, over the whole sum.
    QCOMPARE(house[14].Quantity, NumberToText(Calculation::roundPieces(2 * first + second), kC));

    // Row 0's name follows the house's panel length.
    QVERIFY(House::calculate(facades, 0.1, 2.5, house, kC).completed);
    QCOMPARE(house[0].Name, u"Сайдинг МП СК-14*226х2500"_s);
}

// Checks how a line of working is put together: the rule, each facade's share, the sum and the
// rounding.
void TestHouse::explanationsListContributionsSumAndRounding()
{
    const NumberFormat format = Formats::ru();
    Facade end = rectangle(5, 3, 1, 0.5);
    // The second facade has a name and stands once, so the line must show the name after the
    // number and leave out "1 ×".
    end.name = u"Торец"_s;
    const QList<Facade> facades = {rectangle(10, 3, 2, 1), end};
    SpecTable house = tableBefore();
    const House::Outcome outcome = House::calculate(facades, 0.1, 3, house, format);
    QVERIFY(outcome.completed);
    // Piece goods get 0.6 added and are then rounded to a whole number: 600.6 gives 601.
    QCOMPARE(outcome.rows[12].line(),
             u"ДС = площадь облицовки фасада × 8: Фасад 1: 2 × 240; Фасад 2 «Торец»: 120 — сумма "
             "600 → 601 шт (штучная позиция: +0,6 и до целого)"_s);
    // Goods sold by measure are only rounded to hundredths, so the sum of 75 stays as it is.
    QCOMPARE(outcome.rows[2].line(),
             u"TYVEK = площадь облицовки фасада: Фасад 1: 2 × 30; Фасад 2 «Торец»: 15 — сумма 75 → "
             "75 (до сотых)"_s);
    QVERIFY(outcome.rows[14].note.contains(u"ККУ"_s));
}

// A failure in a later facade must undo nothing, because nothing may have been written: the table
// is filled only after all facades have been calculated.
void TestHouse::failingFacadeLeavesTheTableAndIsNamed()
{
    const NumberFormat format = Formats::ru();
    SpecTable house = tableBefore();
    // The fourth input, the finishing height, is 0, and row 3 is the first to divide by it. The
    // drawn facades cannot get this far, as a height of 0 is refused, so ready inputs are used.
    InputData flat = inputsOf({56, 0.1, 2, 0, 5.5, 3});
    // The first part is valid and stands twice, so a result written too early would show in the
    // table.
    const House::Outcome outcome = House::calculate(
        {House::Part{u"Фасад 1"_s, 2, inputsOf({56, 0.1, 2, 3, 5.5, 3})},
         House::Part{u"Фасад 2"_s, 1, flat}},
        3, house, format);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failedFacade, 1);
    QCOMPARE(outcome.failedRow, 3);
    QCOMPARE(outcome.failure, u"Фасад 2: деление на ноль: высота отделки фасада = 0"_s);
    QCOMPARE(texts(house), texts(tableBefore()));
    // The explanations carry the failure as well, even that of row 0, which comes before the row
    // that failed.
    QVERIFY(outcome.rows[0].working.contains(outcome.failure));

    // The house's panel length of 0 fails the first facade, in row 0.
    const House::Outcome panel = House::calculate({rectangle(4, 3)}, 0.1, 0, house, format);
    // The panel length belongs to no facade, so the failure goes to the first one that uses it, in
    // the row where it is first divided by.
    QCOMPARE(panel.failedFacade, 0);
    QCOMPARE(panel.failedRow, 0);
    QVERIFY(panel.failure.startsWith(u"Фасад 1: деление на ноль"_s));
    QCOMPARE(texts(house), texts(tableBefore()));
}

// Two ways to stop before any row is calculated: no facades at all, and a facade that the check of
// sizes refuses.
void TestHouse::refusedOrEmptyHouseLeavesTheTable()
{
    SpecTable house = tableBefore();
    // The list is given its type so that the overload for drawn facades is chosen, not the one for
    // parts.
    House::Outcome outcome = House::calculate(QList<Facade>{}, 0.1, 3, house, kC);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failure, u"в доме нет ни одного фасада"_s);
    outcome = House::calculate({rectangle(4, 3), rectangle(4, 0)}, 0.1, 3, house, kC);
    QVERIFY(!outcome.completed);
    // The good wall in front shows that the index is that of the refused facade.
    QCOMPARE(outcome.failedFacade, 1);
    QCOMPARE(outcome.failure, u"Фасад 2: высота — должна быть больше нуля"_s);
    // Both calls were given this same table, so one comparison at the end covers them both.
    QCOMPARE(texts(house), texts(tableBefore()));
}

// Runs without a display, like the calculation it tests; the moc output for the class above is
// included last.
QTEST_GUILESS_MAIN(TestHouse)
#include "tst_house.moc"
