// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "spec/catalogue.h"
#include "spec/facade.h"
#include "spec/houselayout.h"

#include <QtTest>

#include <clocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const NumberFormat kC = NumberFormat::c();

using FacadeCases::placed;
using FacadeCases::wall;

Opening window(double width, double height, double x, double y)
{
    return FacadeCases::placedWindow(width, height, x, y);
}

// 6 × 2,6 with a door 0,9 × 2,1 at 0,5 from the left and a window
// 1,2 × 1,2 at 2,4, 0,9 over the base: the layout library's hand-worked wall.
Facade doorAndWindow()
{
    Facade facade = wall(6, 2.6);
    facade.openings = {placed(Opening::Kind::Door, 0.9, 2.1, 0.5, 0), window(1.2, 1.2, 2.4, 0.9)};
    return facade;
}

} // namespace

Q_DECLARE_METATYPE(Facade)

class TestHouseLayout : public QObject
{
    Q_OBJECT

private slots:
    // Messages are written with a full stop: the C format is handed in.
    void placedWithinTheOutlineIsAllowed();
    void millimetres_data();
    void millimetres();
    void laysTheFacadesInMillimetres();
    void unplacedOpeningsAreAnUpperBound();
    void refusesWhatCannotBeLaidOut();
};

void TestHouseLayout::placedWithinTheOutlineIsAllowed()
{
    // Edge to edge, on the base, to the right edge and to the slope exactly.
    Facade f = wall(4, 3, 2);
    f.openings = {placed(Opening::Kind::Door, 0.9, 2.1, 0, 0), window(0.1, 0.2, 0.9, 0.1),
                  window(0.2, 0.4, 1, 0.1), window(1, 1.5, 1.5, 3), window(0.3, 1, 3.7, 1)};
    const std::optional<Facades::Refusal> refusal = Facades::refusal({f}, kC);
    QVERIFY2(!refusal, qPrintable(refusal ? refusal->message : QString()));
    // Over the apex the slope is highest; 3 + 2 × (4 − |2 × 1,5 − 4|) / 4 = 4,5 at both corners.
    f.openings = {window(1, 1.5 + 1e-9, 1.5, 3)};
    QVERIFY(Facades::refusal({f}, kC));
    // In the decimals typed, which a double would miss: 0,1 + 0,2 is 0,3.
    Facade narrow = wall(0.3, 3);
    narrow.openings = {window(0.2, 1, 0.1, 0)};
    QVERIFY(!Facades::refusal({narrow}, kC));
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

    const Result<Layout::HouseLayout> laid = PanelLayout::lay({facade}, 3, kC);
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
    const Result<Layout::HouseLayout> laid = PanelLayout::lay({wall(5, 3), facade}, 3, kC);
    QVERIFY(laid);
    QVERIFY(!laid.value().facades[0].upperBound);
    QVERIFY(laid.value().facades[1].upperBound);
    QCOMPARE(laid.value().facades[1].pieces,
             PanelLayout::lay({doorAndWindow()}, 3, kC).value().facades[0].pieces);
}

void TestHouseLayout::refusesWhatCannotBeLaidOut()
{
    const auto reason = [](const QList<Facade> &facades, double panel, double shortest) {
        const Result<Layout::HouseLayout> laid = PanelLayout::lay(facades, panel, kC, shortest);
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
    const Result<Layout::HouseLayout> laid = PanelLayout::lay({wall(1.4, 1)}, 3, kC, 5);
    QVERIFY(laid);
    QCOMPARE(laid.value().plan.count(), 5);
}

QTEST_GUILESS_MAIN(TestHouseLayout)
#include "tst_houselayout.moc"
