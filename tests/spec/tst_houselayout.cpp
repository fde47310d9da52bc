// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/catalogue.h"
#include "spec/facade.h"
#include "spec/houselayout.h"

#include <QtTest>

#include <clocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

Facade wall(double width, double height, double gable = 0)
{
    Facade facade;
    facade.width = width;
    facade.height = height;
    if (gable > 0) {
        facade.shape = Facade::Shape::Gable;
        facade.gable = gable;
    }
    return facade;
}

Opening at(Opening::Kind kind, double width, double height, double x, double y)
{
    Opening opening{kind, width, height, 1};
    opening.x = x;
    opening.y = y;
    return opening;
}

Opening window(double width, double height, double x, double y)
{
    return at(Opening::Kind::Window, width, height, x, y);
}

// 6 × 2,6 with a door 0,9 × 2,1 at 0,5 from the left and a window
// 1,2 × 1,2 at 2,4, 0,9 over the base: the layout library's hand-worked wall.
Facade doorAndWindow()
{
    Facade facade = wall(6, 2.6);
    facade.openings = {at(Opening::Kind::Door, 0.9, 2.1, 0.5, 0), window(1.2, 1.2, 2.4, 0.9)};
    return facade;
}

} // namespace

Q_DECLARE_METATYPE(Facade)

class TestHouseLayout : public QObject
{
    Q_OBJECT

private slots:
    // Messages are written with a full stop; a comma locale is set where it is the point.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void placementRefusals_data();
    void placementRefusals();
    void placedWithinTheOutlineIsAllowed();
    void millimetres_data();
    void millimetres();
    void laysTheFacadesInMillimetres();
    void unplacedOpeningsAreAnUpperBound();
    void refusesWhatCannotBeLaidOut();
};

void TestHouseLayout::placementRefusals_data()
{
    QTest::addColumn<Facade>("facade");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *tag, Facade facade, int opening, Facades::Field field,
                        const QString &message) {
        QTest::newRow(tag) << facade << opening << int(field) << message;
    };

    Facade f = wall(4, 3);
    Opening half{Opening::Kind::Window, 1, 1, 1};
    half.x = 1;
    f.openings = {half};
    row("x without y", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — у размещённого проёма нужны обе координаты, x и y"_s);
    f.openings = {window(1, 1, -0.1, 0)};
    row("x below 0", f, 0, Facades::Field::OpeningX,
        u"Фасад 2, окно 1: x — не может быть меньше нуля"_s);
    f.openings = {window(1, 1, 0, std::nan(""))};
    row("y not a number", f, 0, Facades::Field::OpeningY, u"Фасад 2, окно 1: y — не число"_s);
    Opening two = window(1, 1, 0, 0);
    two.count = 2;
    f.openings = {two};
    row("placed two", f, 0, Facades::Field::OpeningCount,
        u"Фасад 2, окно 1: количество — размещённый проём — один; для нескольких — строка на каждый"_s);
    f.openings = {window(1.2, 1, 3, 1)};
    row("past the right edge", f, 0, Facades::Field::OpeningX,
        u"Фасад 2, окно 1: x — проём выходит за правый край фасада: x + ширина = 4.2 м больше ширины 4 м"_s);
    f.openings = {window(1, 1.4, 1, 1.7)};
    row("above the wall", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — проём выходит за верх фасада: y + высота = 3.1 м больше 3 м"_s);
    // Over the left corner at 0,2 the slope is at 3 + 2 × 0,4 / 4 = 3,2.
    f = wall(4, 3, 2);
    f.openings = {window(1, 1, 0.2, 2.5)};
    row("into the slope", f, 0, Facades::Field::OpeningY,
        u"Фасад 2, окно 1: y — проём выходит за скат фронтона: y + высота = 3.5 м выше ската над его краем"_s);
    f = wall(4, 3);
    f.openings = {window(1, 1, 1, 1), at(Opening::Kind::Door, 0.9, 2, 1.9, 0)};
    row("door over a window", f, 1, Facades::Field::OpeningX,
        u"Фасад 2, дверь 2: x — проём перекрывает окно 1"_s);
    f.openings = {Opening{Opening::Kind::Window, 1, 1, 3}, window(1, 1, 1, 1),
                  window(0.5, 0.5, 1.5, 1.5)};
    row("inside another, past an unplaced one", f, 2, Facades::Field::OpeningX,
        u"Фасад 2, окно 3: x — проём перекрывает окно 2"_s);
}

void TestHouseLayout::placementRefusals()
{
    QFETCH(Facade, facade);
    QFETCH(int, opening);
    QFETCH(int, field);
    QFETCH(QString, message);
    const std::optional<Facades::Refusal> refusal = Facades::refusal({wall(5, 3), facade});
    QVERIFY(refusal);
    QCOMPARE(refusal->facade, 1);
    QCOMPARE(refusal->opening, opening);
    QCOMPARE(int(refusal->field), field);
    QCOMPARE(refusal->message, message);
    // In a comma locale, with the C library's locale set as the program sets it.
    setlocale(LC_ALL, "");
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    QCOMPARE(Facades::refusal({wall(5, 3), facade})->message, QString(message).replace(u'.', u','));
}

void TestHouseLayout::placedWithinTheOutlineIsAllowed()
{
    // Edge to edge, on the base, to the right edge and to the slope exactly.
    Facade f = wall(4, 3, 2);
    f.openings = {at(Opening::Kind::Door, 0.9, 2.1, 0, 0), window(0.1, 0.2, 0.9, 0.1),
                  window(0.2, 0.4, 1, 0.1), window(1, 1.5, 1.5, 3), window(0.3, 1, 3.7, 1)};
    const std::optional<Facades::Refusal> refusal = Facades::refusal({f});
    QVERIFY2(!refusal, qPrintable(refusal ? refusal->message : QString()));
    // Over the apex the slope is highest; 3 + 2 × (4 − |2 × 1,5 − 4|) / 4 = 4,5 at both corners.
    f.openings = {window(1, 1.5 + 1e-9, 1.5, 3)};
    QVERIFY(Facades::refusal({f}));
    // In the decimals typed, which a double would miss: 0,1 + 0,2 is 0,3.
    Facade narrow = wall(0.3, 3);
    narrow.openings = {window(0.2, 1, 0.1, 0)};
    QVERIFY(!Facades::refusal({narrow}));
}

void TestHouseLayout::millimetres_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<int>("millimetres");
    QTest::newRow("10,5") << 10.5 << 10500;
    QTest::newRow("0,1 + 0,2") << 0.1 + 0.2 << 300;
    QTest::newRow("2,0005 half up") << 2.0005 << 2001; // 2000.4999… as a double times 1000
    QTest::newRow("1,0004999") << 1.0004999 << 1000;
    QTest::newRow("0,001") << 0.001 << 1;
}

void TestHouseLayout::millimetres()
{
    QFETCH(double, metres);
    QFETCH(int, millimetres);
    QCOMPARE(PanelLayout::millimetres(metres), std::optional<int>(millimetres));
}

void TestHouseLayout::laysTheFacadesInMillimetres()
{
    Facade facade = doorAndWindow();
    facade.count = 2;
    const Layout::HouseInput input = PanelLayout::inputOf({facade}, 3, 0.3);
    QCOMPARE(input.usefulWidth, Catalogue::ProfileWidthMm);
    QCOMPARE(input.panelLength, 3000);
    QCOMPARE(input.shortestPiece, 300);
    QCOMPARE(input.facades[0].count, 2);
    QCOMPARE(input.facades[0].openings[1].at, std::optional(Layout::Position{2400, 900}));

    const Result<Layout::HouseLayout> laid = PanelLayout::lay({facade}, 3);
    QVERIFY(laid);
    const Layout::FacadeLayout &own = laid.value().facades[0];
    QCOMPARE(int(own.courses.size()), 12);
    QCOMPARE(own.lines, std::vector<int>{3000});
    QCOMPARE(own.stripLengths, std::vector<int>{1400});
    QCOMPARE(own.pieces,
             (std::vector<Layout::PieceCount>{{3000, 10}, {2400, 5}, {1600, 4}, {1000, 5}, {500, 9}}));
    // Two such walls: 40 panels. The bound's 39 would leave 1200 of 57 000
    // beside the full panels, but each panel with a 1600 piece leaves 400.
    QCOMPARE(laid.value().plan.count(), 40);
    QCOMPARE(laid.value().plan.bound, 39);
    QCOMPARE(laid.value().plan.freshPanels, 48);
}

void TestHouseLayout::unplacedOpeningsAreAnUpperBound()
{
    Facade facade = doorAndWindow();
    facade.openings.append(Opening{Opening::Kind::Window, 0.6, 0.6, 2});
    const Result<Layout::HouseLayout> laid = PanelLayout::lay({wall(5, 3), facade}, 3);
    QVERIFY(laid);
    QVERIFY(!laid.value().facades[0].upperBound);
    QVERIFY(laid.value().facades[1].upperBound);
    QCOMPARE(laid.value().facades[1].pieces,
             PanelLayout::lay({doorAndWindow()}, 3).value().facades[0].pieces);
}

void TestHouseLayout::refusesWhatCannotBeLaidOut()
{
    const auto reason = [](const QList<Facade> &facades, double panel, double shortest) {
        const Result<Layout::HouseLayout> laid = PanelLayout::lay(facades, panel, shortest);
        return laid ? QString() : laid.failure().reason;
    };
    QCOMPARE(reason({wall(5, 3)}, 0.0004, 0.3),
             u"раскладка: длина панелей 0.0004 м — меньше миллиметра или не число"_s);
    QCOMPARE(reason({wall(5, 3)}, 3, -0.1),
             u"раскладка: кратчайший годный обрезок — не может быть меньше нуля"_s);
    QCOMPARE(reason({wall(1000, 1000)}, 0.01, 0.3),
             u"раскладка: больше 200000 кусков панелей — проверьте размеры фасадов и длину панелей"_s);
    QCOMPARE(reason({wall(0, 3)}, 3, 0.3), u"Фасад 1: ширина — должна быть больше нуля"_s);
    QCOMPARE(reason({}, 3, 0.3), u"раскладка: фасадов нет"_s);
    // A shortest piece beyond the panel: no offcut serves, each piece its own panel.
    const Result<Layout::HouseLayout> laid = PanelLayout::lay({wall(1.4, 1)}, 3, 5);
    QVERIFY(laid);
    QCOMPARE(laid.value().plan.count(), 5);
}

QTEST_GUILESS_MAIN(TestHouseLayout)
#include "tst_houselayout.moc"
