// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "common/localetext.h"
#include "common/numberformats.h"
#include "formattext.h"
#include "spec/calculation.h"
#include "spec/facade.h"
#include "spec/numbers.h"

#include <QtTest>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

// 10,5 × 3 with a gable of 2,1 and two windows 1,2 × 1,4.
Facade workedExample() { return FacadeCases::gableWall(u"Фасад 1"_s); }

// Sets width and height only, so shape, count, corners and openings keep the defaults of Facade.
// The tests below count on those defaults being accepted: refusals() checks that a plain 5 × 3
// wall is not refused.
Facade rectangle(double width, double height)
{
    Facade facade;
    facade.width = width;
    facade.height = height;
    return facade;
}

// Writes a decimal point, so the expected texts below can be plain literals such as 10.71; the
// tests in a comma format build their own.
const NumberFormat kC = NumberFormat::c();

// Eaves height and gable height are kept apart: gableOf(4, 3, 2) has its ridge at 3 + 2 = 5 m,
// over the middle of the width.
Facade gableOf(double width, double height, double gable)
{
    Facade facade = rectangle(width, height);
    facade.shape = Facade::Shape::Gable;
    facade.gable = gable;
    return facade;
}

} // namespace

// QTest::addColumn<Facade> and QFETCH carry the value through QVariant, which needs the type known
// to the metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Facade)

class TestFacade : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the _data slot first, then the test once for each row. The rows must supply the
    // column "locale" that the test fetches by that name.
    void workedExampleGivesTheSixInputs_data() { addLocaleRows(); }
    void workedExampleGivesTheSixInputs();
    void meanHeightIsExactWhereDoublesAreNot();
    void areasAreExactForEveryTypedLength_data();
    void areasAreExactForEveryTypedLength();
    void doorsReduceTheAreaOnly();
    void explanationsShowTheWorking();
    void refusals_data();
    void refusals();
    void openingWithinTheGableOutlineIsAllowed_data();
    void openingWithinTheGableOutlineIsAllowed();
    void sizesUnlikelyButPossibleAreWarnedOf();
    void totalsThatCannotBeHeldFail();
    void houseCornersCountEachCornerOnce();
    void totalsSumCountTimesEachFacade();
};

void TestFacade::workedExampleGivesTheSixInputs()
{
    QFETCH(QString, locale);
    const NumberFormat format = Formats::named(locale);

    // The insulation thickness 0.1 and the panel length 3 belong to no facade; they are passed in
    // and come back unchanged as inputs 1 and 5.
    const Facades::Derived derived = Facades::derive(workedExample(), 0.1, 3, format);
    QCOMPARE(derived.grossArea, inFormat(u"42.525"_s, format));
    QCOMPARE(derived.openingsArea, inFormat(u"3.36"_s, format));
    const QStringList expected = {u"39.165"_s, u"0.1"_s, u"1"_s, u"4.05"_s, u"10.4"_s, u"3"_s};
    for (int i = 0; i < InputData::FieldCount; ++i) {
        QCOMPARE(derived.texts[i], inFormat(expected[i], format));
        // QCOMPARE compares doubles with a relative tolerance, so the comparison of texts above is
        // the stricter of the two.
        QCOMPARE(derived.values.field(i), expected[i].toDouble());
    }

    // The starter strip, area / height: short of the width 10,5 by the openings' share.
    SpecTable table;
    // The rows are set up before a calculation writes to them.
    table.setUp();
    // The first pass leaves quantities unrounded, which is why the full quotient 39.165 / 4.05 can
    // be compared. It falls short of 10.5 by 3.36 / 4.05 = 0.8296….
    QVERIFY(Calculation::firstPass(derived.values, table, format).completed);
    QCOMPARE(table[5].Quantity, inFormat(u"9.67037037037037"_s, format));
}

// Guards the exact arithmetic behind the mean height: a result worked in doubles would show a long
// tail of digits in the input field instead of 2.7.
void TestFacade::meanHeightIsExactWhereDoublesAreNot()
{
    // 3 × 2 + 3 × 1,4 / 2 = 8,1; 8,1 / 3 is 2,7 exactly, 2.6999999999999997 in doubles.
    Facade facade = rectangle(3, 2);
    facade.shape = Facade::Shape::Gable;
    facade.gable = 1.4;
    // Proves the premise first. If plain doubles gave 2.7 for these sizes, the checks below would
    // pass without showing anything about derive().
    QVERIFY((3 * 2 + 3 * 1.4 / 2) / 3 != 2.7);
    const Facades::Derived derived = Facades::derive(facade, 0.1, 3, kC);
    // Text is compared exactly, so 2.6999999999999997 would fail here even though the tolerant
    // comparison of doubles in the next check would let it through.
    QCOMPARE(derived.texts[3], u"2.7"_s);
    QCOMPARE(derived.values.FinishHeight, 2.7);

    // Shown with NumberToText, so calculated with the number shown.
    QCOMPARE(derived.values.FinishHeight, TextToNumber(derived.texts[3], kC).value());
}

// Each row gives two lengths as typed and the text their product must have. The area is a string
// because a tolerant comparison of doubles would hide an error in the last digits.
void TestFacade::areasAreExactForEveryTypedLength_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("area");
    QTest::newRow("millimetres") << 0.007 << 2.5 << u"0.0175"_s;
    // A side of exactly 1000 m is still accepted, since the test demands that no row is refused;
    // refusals_data() has 1000.5 refused.
    QTest::newRow("a kilometre") << 999.999 << 1000.0 << u"999999"_s;
    QTest::newRow("fifteen digits") << 123.456789012345 << 1.0 << u"123.456789012345"_s;
    // 0.1 × 0.3 is 0.030000000000000002 in doubles.
    QTest::newRow("tenths") << 0.1 << 0.3 << u"0.03"_s;
    // The full product, 12.1932631112635269, has more digits than are shown; the expected text
    // stops after fifteen significant ones.
    QTest::newRow("a product past fifteen digits") << 1.23456789 << 9.87654321 << u"12.1932631112635"_s;
}

void TestFacade::areasAreExactForEveryTypedLength()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, area);
    // Makes sure the row is a size the program accepts, so that the area is checked for input that
    // can really reach derive(). The 0 is the facade's index, which messages show as number 1.
    QVERIFY(!Facades::refusal(rectangle(width, height), 0, kC));
    QCOMPARE(Facades::derive(rectangle(width, height), 0.1, 3, kC).texts[0], area);
}

// A door must lower the net area and nothing else: the mean height is taken before openings are
// subtracted, 18 / 6 = 3, and the window perimeter leaves the door out.
void TestFacade::doorsReduceTheAreaOnly()
{
    Facade facade = rectangle(6, 3);
    // The two kinds are mixed on purpose. If the door's 2 × (0.9 + 2.1) = 6 were counted as well,
    // the perimeter would be 22.2 instead of 16.2.
    facade.openings = {Opening{Opening::Kind::Door, 0.9, 2.1, 1},
                       Opening{Opening::Kind::Window, 1.5, 1.2, 3}};
    const Facades::Derived derived = Facades::derive(facade, 0.15, 2.5, kC);
    // 18 − 1,89 − 5,4 = 10,71; windows 3 × 2 × 2,7 = 16,2.
    QCOMPARE(derived.texts[0], u"10.71"_s);
    QCOMPARE(derived.texts[3], u"3"_s);
    QCOMPARE(derived.texts[4], u"16.2"_s);
    // Thickness and panel length must pass through as given, with values other than the 0.1 and 3
    // used elsewhere, so a fixed value would show.
    QCOMPARE(derived.texts[1], u"0.15"_s);
    QCOMPARE(derived.texts[5], u"2.5"_s);
}

// Compares whole sentences, since they repeat the formula, the numbers put into it and the result.
// A change of wording, of a sign such as − or ×, or of the order of terms breaks these checks.
void TestFacade::explanationsShowTheWorking()
{
    // The decimal comma shows that each number in the working is written in the given format, not
    // only the result.
    const NumberFormat ru = Formats::ru();
    const Facades::Derived derived = Facades::derive(workedExample(), 0.1, 3, ru);
    QCOMPARE(derived.explanations[0],
             u"площадь облицовки = ширина × высота + ширина × фронтон / 2 − проёмы = 10,5 × 3 + "
             "10,5 × 2,1 / 2 − 2 × 1,2 × 1,4 = 42,525 − 3,36 = 39,165 м²"_s);
    QCOMPARE(derived.explanations[3],
             u"средняя высота = площадь до вычета проёмов / ширина = 42,525 / 10,5 = 4,05 м"_s);
    QCOMPARE(derived.explanations[4],
             u"периметр окон = Σ 2 × (ширина + высота) × количество = 2 × (1,2 + 1,4) × 2 = 10,4 м"_s);
    // Without windows there is no sum to write out, so the explanation has a sentence of its own
    // instead of an empty working.
    QCOMPARE(Facades::derive(rectangle(4, 2.5), 0.1, 3, ru).explanations[4], u"окон нет: 0 м"_s);
}

// Each row is a facade with one thing wrong, and says where the refusal must point: the opening's
// index, or -1 for the facade itself, and the field to correct. The messages number facades and
// openings from 1, the columns from 0.
void TestFacade::refusals_data()
{
    QTest::addColumn<Facade>("facade");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");

    // Takes the facade by value, so the same variable can be changed for the next row. The field
    // goes in as an int, which needs no metatype of its own.
    const auto row = [](const char *tag, Facade facade, int opening, Facades::Field field,
                        const QString &message) {
        QTest::newRow(tag) << facade << opening << int(field) << message;
    };
    // This variable is reused all the way down. Where it is not assigned anew, a row builds on the
    // facade of the row before, so rows cannot be reordered freely.
    Facade f = rectangle(0, 3);
    row("width 0", f, -1, Facades::Field::Width, u"Фасад 2: ширина — должна быть больше нуля"_s);
    f = rectangle(1000.5, 3);
    row("width beyond a kilometre", f, -1, Facades::Field::Width, u"Фасад 2: ширина — больше 1000 м"_s);
    f = rectangle(4, 3);
    // Half a millimetre is above zero but under the smallest size of 0.001 m, so it has a message
    // different from that for zero.
    f.openings = {Opening{Opening::Kind::Window, 0.0005, 1, 1}};
    row("opening below a millimetre", f, 0, Facades::Field::OpeningWidth,
        u"Фасад 2, окно 1: ширина — меньше 0.001 м"_s);
    f = rectangle(4, -1);
    // A name is added after the number, not put in its place, so the facade can still be found by
    // its position.
    f.name = u"Торец"_s;
    row("height below 0, named", f, -1, Facades::Field::Height,
        u"Фасад 2 «Торец»: высота — должна быть больше нуля"_s);
    // Comparisons with NaN are false, so neither a test for "not above zero" nor one for "too
    // large" would catch it. It needs a check and a message of its own.
    f = rectangle(4, std::nan(""));
    row("height not a number", f, -1, Facades::Field::Height, u"Фасад 2: высота — не число"_s);
    f = rectangle(4, 3);
    // The gable height has to be above zero once the shape is Gable; a wall with a level top is a
    // Rectangle.
    f.shape = Facade::Shape::Gable;
    row("gable 0 on a gable wall", f, -1, Facades::Field::Gable,
        u"Фасад 2: высота фронтона — должна быть больше нуля"_s);
    f = rectangle(4, 3);
    f.count = 0;
    row("count 0", f, -1, Facades::Field::Count,
        u"Фасад 2: количество — должно быть целым числом от 1 до 1000000"_s);
    f = rectangle(4, 3);
    // Half corners are allowed, as a corner may be shared between two walls, so the bound here is
    // zero and not whole numbers.
    f.corners = -0.5;
    row("corners below 0", f, -1, Facades::Field::Corners,
        u"Фасад 2: число углов — не может быть меньше нуля"_s);
    f = rectangle(4, 3);
    // Openings are numbered in one list across both kinds: the only door is door 2, because a
    // window stands before it.
    f.openings = {Opening{Opening::Kind::Window, 1, 1, 1}, Opening{Opening::Kind::Door, 4.5, 2, 1}};
    row("door wider than the facade", f, 1, Facades::Field::OpeningWidth,
        u"Фасад 2, дверь 2: ширина — 4.5 м больше ширины фасада 4 м"_s);
    f = rectangle(4, 3);
    f.openings = {Opening{Opening::Kind::Window, 1, 3.2, 1}};
    row("window higher than a rectangle", f, 0, Facades::Field::OpeningHeight,
        u"Фасад 2, окно 1: высота — 3.2 м больше высоты фасада 3 м"_s);
    // Keeps the 3.2 m window of the row above. The top is now 3 + 0.1 = 3.1 m, still too low, and
    // the message shows both parts of that height.
    f.shape = Facade::Shape::Gable;
    f.gable = 0.1;
    row("window higher than the gable's top", f, 0, Facades::Field::OpeningHeight,
        u"Фасад 2, окно 1: высота — 3.2 м больше высоты фасада с фронтоном 3 + 0.1 м"_s);
    f = rectangle(4, 3);
    f.openings = {Opening{Opening::Kind::Window, 1, 0, 1}};
    row("opening height 0", f, 0, Facades::Field::OpeningHeight,
        u"Фасад 2, окно 1: высота — должна быть больше нуля"_s);
    f.openings = {Opening{Opening::Kind::Window, 1, 1, 0}};
    row("opening count 0", f, 0, Facades::Field::OpeningCount,
        u"Фасад 2, окно 1: количество — должно быть целым числом от 1 до 1000000"_s);
    // Each opening fits the 4 × 3 wall by itself, and only the sum 6 + 6 = 12 m² uses it up.
    // Nothing left is refused just like less than nothing. The refusal points at the last opening,
    // while the text blames them all.
    f.openings = {Opening{Opening::Kind::Window, 2, 3, 1}, Opening{Opening::Kind::Door, 2, 3, 1}};
    // The openings together, named by the facade, not by the one read last.
    row("openings leave no area", f, 1, Facades::Field::OpeningCount,
        u"Фасад 2: проёмы (12 м²) не оставляют площади фасада (12 м²)"_s);
    f = rectangle(4, 3);
    f.corners = 1000000.5;
    row("corners beyond the counts' bound", f, -1, Facades::Field::Corners,
        u"Фасад 2: число углов — больше 1000000"_s);
    f = rectangle(4, 3);
    // Inside and outside corners share the field Corners, so only the message tells which of the
    // two numbers is wrong.
    f.insideCorners = -1;
    row("inside corners below 0", f, -1, Facades::Field::Corners,
        u"Фасад 2: число внутренних углов — не может быть меньше нуля"_s);
    // Far more than a 64-bit integer holds, so the bound has to be tested on the double itself.
    f.insideCorners = 1e40;
    row("inside corners beyond the counts' bound", f, -1, Facades::Field::Corners,
        u"Фасад 2: число внутренних углов — больше 1000000"_s);
    // At 4 m the gable of an 8 m wall, 3 m to the eaves and 2,5 m more, is 4,8 m wide.
    f = rectangle(8, 3);
    f.shape = Facade::Shape::Gable;
    f.gable = 2.5;
    // The window has no position, but its top can stand no lower than its own height of 4 m, and
    // that is where the outline is measured. It passes the simpler checks: 7.9 is less than 8, and
    // 4 less than 5.5.
    f.openings = {Opening{Opening::Kind::Window, 7.9, 4, 1}};
    row("gable window wider than the outline", f, 0, Facades::Field::OpeningWidth,
        u"Фасад 2, окно 1: ширина — 7.9 м — шире фронтона на высоте 4 м: там он 4.8 м "
        "(8 × (1 − (4 − 3) / 2.5))"_s);
    // Doors on the base leave it no wider than the wall; a balcony door is not on it.
    f = rectangle(4, 3);
    // The doors add up to 2 × 1.5 + 1.5 = 4.5 m although each fits alone; the window between them
    // is left out. The areas, 9 + 1 of 12 m², would pass, so it is the base that refuses.
    f.openings = {Opening{Opening::Kind::Door, 1.5, 2, 2}, Opening{Opening::Kind::Window, 1, 1, 1},
                  Opening{Opening::Kind::Door, 1.5, 2, 1}};
    row("doors at the base wider than the wall", f, 2, Facades::Field::OpeningWidth,
        u"Фасад 2, дверь 3: ширина — двери у цоколя вместе (4.5 м) шире фасада 4 м"_s);
    // Where placed openings stand: within the exact outline, over no other.
    f = rectangle(4, 3);
    Opening half{Opening::Kind::Window, 1, 1, 1};
    // Only one coordinate is set. The refusal points at the missing one, y, because that is the
    // field to fill in.
    half.x = 1;
    f.openings = {half};
    row("x without y", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — у размещённого проёма нужны обе координаты, x и y"_s);
    f.openings = {FacadeCases::placedWindow(1, 1, -0.1, 0)};
    row("x below 0", f, 0, Facades::Field::OpeningX,
        u"Фасад 2, окно 1: x — не может быть меньше нуля"_s);
    f.openings = {FacadeCases::placedWindow(1, 1, 0, std::nan(""))};
    row("y not a number", f, 0, Facades::Field::OpeningY, u"Фасад 2, окно 1: y — не число"_s);
    // A pair of coordinates places one opening. A count of 2 would put both at the same spot, so
    // it is the count that is refused.
    Opening two = FacadeCases::placedWindow(1, 1, 0, 0);
    two.count = 2;
    f.openings = {two};
    row("placed two", f, 0, Facades::Field::OpeningCount,
        u"Фасад 2, окно 1: количество — размещённый проём — один; для нескольких — строка на каждый"_s);
    f.openings = {FacadeCases::placedWindow(1.2, 1, 3, 1)};
    row("past the right edge", f, 0, Facades::Field::OpeningX,
        u"Фасад 2, окно 1: x — проём выходит за правый край фасада: x + ширина = 4.2 м больше ширины 4 м"_s);
    f.openings = {FacadeCases::placedWindow(1, 1.4, 1, 1.7)};
    row("above the wall", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — проём выходит за верх фасада: y + высота = 3.1 м больше 3 м"_s);
    // Over the left corner at 0,2 the slope is at 3 + 2 × 0,4 / 4 = 3,2.
    f = gableOf(4, 3, 2);
    // Only the upper left corner crosses the slope: the top is at 3.5 m against 3.2 there, while
    // over the right edge at 1.2 m the slope is already at 4.2.
    f.openings = {FacadeCases::placedWindow(1, 1, 0.2, 2.5)};
    row("into the slope", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — проём выходит за скат фронтона: y + высота = 3.5 м выше ската над его краем"_s);
    f = rectangle(4, 3);
    // The window covers 1 to 2 m across and the door starts at 1.9, so they share a strip 0.1 m
    // wide. The later opening is refused and its message names the earlier one.
    f.openings = {FacadeCases::placedWindow(1, 1, 1, 1),
                  FacadeCases::placed(Opening::Kind::Door, 0.9, 2, 1.9, 0)};
    row("door over a window", f, 1, Facades::Field::OpeningX,
        u"Фасад 2, дверь 2: x — проём перекрывает окно 1"_s);
    // The first window has no position and cannot be overlapped, yet it keeps its number: the
    // clash is between windows 3 and 2. The smaller lies wholly inside the larger, so no edges
    // cross.
    f.openings = {Opening{Opening::Kind::Window, 1, 1, 3}, FacadeCases::placedWindow(1, 1, 1, 1),
                  FacadeCases::placedWindow(0.5, 0.5, 1.5, 1.5)};
    row("inside another, past an unplaced one", f, 2, Facades::Field::OpeningX,
        u"Фасад 2, окно 3: x — проём перекрывает окно 2"_s);
}

// Checks all four parts of a refusal, then the same message in a format with a decimal comma.
void TestFacade::refusals()
{
    QFETCH(Facade, facade);
    QFETCH(int, opening);
    QFETCH(int, field);
    QFETCH(QString, message);

    // A good facade goes first, so that index 1 and "Фасад 2" prove the facade is counted and not
    // just reported as the first.
    const QList<Facade> house = {rectangle(5, 3), facade};
    const std::optional<Facades::Refusal> refusal = Facades::refusal(house, kC);
    // Has to come before the optional is dereferenced; QVERIFY returns from the test when it
    // fails.
    QVERIFY(refusal);
    QCOMPARE(refusal->facade, 1);
    QCOMPARE(refusal->opening, opening);
    QCOMPARE(int(refusal->field), field);
    QCOMPARE(refusal->message, message);
    // The good facade alone is accepted, so the refusal above can only come from the row's facade.
    QVERIFY(!Facades::refusal({rectangle(5, 3)}, kC));
    // In a comma format, with the C library's locale set as the program sets it.
    setlocale(LC_ALL, "");
    // Replacing each point by a comma is enough because the messages have points in numbers only.
    // A full stop added to a message would break this comparison.
    QCOMPARE(Facades::refusal(house, Formats::ru())->message, QString(message).replace(u'.', u','));
}

// Walks a window along the outline of one gable, on both sides of the limit. The outline counts as
// inside; one millimetre beyond it does not.
void TestFacade::openingWithinTheGableOutlineIsAllowed_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("fits");
    // A gable wall 4 wide, 3 to the eaves, 1,5 more: at 4 m it is 4 × (1 − 1 / 1,5) = 1,33… wide.
    QTest::newRow("below the eaves, the whole width") << 4.0 << 3.0 << true;
    QTest::newRow("into the gable, narrow enough") << 1.0 << 4.0 << true;
    // Halfway up the gable the wall is 4 × (1 − 0.75 / 1.5) = 2 m wide, so this window touches
    // both slopes. An inexact calculation could refuse it.
    QTest::newRow("at the outline exactly") << 2.0 << 3.75 << true;
    QTest::newRow("a hair wider than the outline") << 2.001 << 3.75 << false;
    // At 3 + 1.5 = 4.5 m the outline has no width left, so no window fits there, however narrow.
    QTest::newRow("up to the ridge") << 1.0 << 4.5 << false;
}

void TestFacade::openingWithinTheGableOutlineIsAllowed()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, fits);
    Facade facade = rectangle(4, 3);
    facade.shape = Facade::Shape::Gable;
    facade.gable = 1.5;
    facade.openings = {Opening{Opening::Kind::Window, width, height, 1}};
    const std::optional<Facades::Refusal> refusal = Facades::refusal(facade, 0, kC);
    // Rows that do not fit must be refused for the width: none of the windows is higher than the
    // ridge, so the height alone is never the reason.
    QCOMPARE(!refusal, fits);
    if (refusal)
        QCOMPARE(refusal->field, Facades::Field::OpeningWidth);
}

// Warnings leave the facade usable. The wall of 105 m is within the 1000 m that refusal() allows
// but beyond the 50 m at which a slip of the keyboard is suspected.
void TestFacade::sizesUnlikelyButPossibleAreWarnedOf()
{
    Facade facade = rectangle(105, 3);
    QVERIFY(!Facades::refusal(facade, 0, kC));
    // The overload for a list numbers the facades itself, hence "Фасад 2"; the one for a single
    // facade, used below, takes the index.
    QList<Facades::Warning> found = Facades::warnings(QList<Facade>{rectangle(10, 3), facade}, kC);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].field, Facades::Field::Width);
    QCOMPARE(found[0].message, u"Фасад 2: ширина 105 м — больше 50 м; проверьте, не лишняя ли цифра"_s);
    facade = rectangle(10, 28);
    // Neither 28 nor 2.5 is past the 30 m bound; their sum 30.5 is, so the warning goes by the
    // height of the ridge.
    facade.shape = Facade::Shape::Gable;
    facade.gable = 2.5;
    facade.openings = {Opening{Opening::Kind::Door, 0.9, 21, 1},
                       Opening{Opening::Kind::Window, 6, 6, 1}};
    found = Facades::warnings(facade, 0, kC);
    // The wall and the 21 m door are warned of, in that order; the 6 × 6 window is not.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].message,
             u"Фасад 1: высота 28 + 2.5 м — больше 30 м; проверьте, не лишняя ли цифра"_s);
    QCOMPARE(found[1].opening, 0);
    QCOMPARE(found[1].field, Facades::Field::OpeningHeight);
    // At the bounds themselves nothing is said.
    QVERIFY(Facades::warnings(rectangle(50, 30), 0, kC).isEmpty());
}

// The house's corners are the sum of count × corners over its facades. Whoever enters the facades
// decides which wall holds a corner, and the sum is right as long as both walls do not count it in
// full.
void TestFacade::houseCornersCountEachCornerOnce()
{
    // A box: two walls × 2, each holding one corner: 4, not 8.
    Facade side = rectangle(10, 3);
    side.count = 2;
    side.corners = 1;
    Facade end = rectangle(6, 3);
    end.count = 2;
    end.corners = 1;
    QCOMPARE(Facades::houseCorners({side, end}), 4.0);
    // Or half of each corner on both of its walls.
    side.corners = end.corners = 0.5;
    side.count = end.count = 2;
    QCOMPARE(Facades::houseCorners({side, end}), 2.0);
    // Inside corners are summed apart from the outside ones: 2 × 0.5 = 1, with the outside still
    // 2.
    end.insideCorners = 0.5;
    QCOMPARE(Facades::houseCornersText({side, end}, kC), u"Углов в доме: внешних 2, внутренних 1"_s);
    // One bad number blanks both figures, so the text never shows half a result.
    end.insideCorners = -1;
    QCOMPARE(Facades::houseCornersText({side, end}, kC), u"Углов в доме: внешних —, внутренних —"_s);
}

// Each figure is a sum of count × the facade's own value. The first wall stands twice, so a count
// left out, or applied to only some of the figures, shows at once.
void TestFacade::totalsSumCountTimesEachFacade()
{
    Facade side = rectangle(10, 3);
    side.count = 2;
    side.corners = 1;
    side.openings = {Opening{Opening::Kind::Window, 1.2, 1.4, 2},
                     Opening{Opening::Kind::Door, 0.9, 2.1, 1}};
    const Facades::Totals totals = Facades::totals({side, workedExample()}, kC);
    // 2 × 30 + 42,525; 2 × (3,36 + 1,89) + 3,36; 2 × 10,4 + 10,4.
    QCOMPARE(totals.grossArea, u"102.525"_s);
    QCOMPARE(totals.openingsArea, u"13.86"_s);
    // Agrees with the two figures above it: 102.525 − 13.86 = 88.665.
    QCOMPARE(totals.netArea, u"88.665"_s);
    QCOMPARE(totals.windowPerimeter, u"31.2"_s);
    QCOMPARE(totals.corners, u"3"_s);
    QCOMPARE(totals.insideCorners, u"0"_s);
    // A door has trim on its top and two sides and none at the threshold, so its width is counted
    // once.
    QCOMPARE(totals.doorPerimeter, u"10.2"_s); // 2 × (0,9 + 2 × 2,1)
    QVERIFY(totals.held);
    // Two walls with half an inside corner each make one; the worked example adds none to it.
    side.insideCorners = 0.5;
    QCOMPARE(Facades::totals({side}, kC).insideCorners, u"1"_s);
    QCOMPARE(Facades::houseInsideCorners({side, workedExample()}), 1.0);
}

// Exact sums have limits. When one is passed, the totals must say so instead of showing a rounded
// figure that looks exact.
void TestFacade::totalsThatCannotBeHeldFail()
{
    // Each facade is held, but its count times its digits are more than a sum holds.
    Facade fine = rectangle(999.999999999999, 999.999999999999);
    // The first facade comes to about 10¹² m² with its count, the second to about a millionth of
    // one. An exact sum has to keep the digits of both.
    fine.count = 1000000;
    Facade other = rectangle(0.00100000000000001, 0.00100000000000001);
    // Neither facade is refused, so the failure below comes from the sum and not from the sizes.
    QVERIFY(!Facades::refusal(QList<Facade>{fine, other}, kC));
    const Facades::Totals totals = Facades::totals({fine, other}, kC);
    QVERIFY(!totals.held);
    // No figure is given when the sum fails, only the reason in words.
    QVERIFY(totals.grossArea.isEmpty());
    QVERIFY2(totals.failure.contains(u"не удерживается"_s), qPrintable(totals.failure));
}

// No window is needed, so the test runs on a QCoreApplication. Because the class with Q_OBJECT is
// defined in a .cpp, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestFacade)
#include "tst_facade.moc"
