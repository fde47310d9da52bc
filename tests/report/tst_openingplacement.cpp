// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "report/facadeelevation.h"

#include <QPolygonF>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

Opening window(double width, double height, int count = 1)
{
    return Opening{Opening::Kind::Window, width, height, count};
}

// With atBase false the door need not stand on the base line, as the balcony door case uses it.
Opening door(double width, double height, int count = 1, bool atBase = true)
{
    return Opening{Opening::Kind::Door, width, height, count, atBase};
}

using FacadeCases::placed;
using FacadeCases::wall;


// The number of rectangles to expect: a placed opening gives one, an unplaced one as many as its
// count. A placed door, a placed window and six loose windows make 8.
int instances(const Facade &facade)
{
    int n = 0;
    for (const Opening &opening : facade.openings)
        n += opening.placed() ? 1 : opening.count;
    return n;
}

// Inside the outline: every corner within the convex outline (on it allowed).
bool withinOutline(const QList<QPointF> &outline, const QRectF &rect)
{
    // Lets a corner lie on an edge in spite of rounding.
    constexpr double kTolerance = 1e-9;
    const QPointF corners[] = {{rect.left(), rect.top()},
                               {rect.right(), rect.top()},
                               {rect.right(), rect.bottom()},
                               {rect.left(), rect.bottom()}};
    for (const QPointF &corner : corners) {
        for (qsizetype i = 0; i < outline.size(); ++i) {
            // The outline runs anticlockwise (Y up): inside is on the left of every edge.
            const QPointF a = outline[i];
            // The modulo joins the last point to the first, so the closing edge is tested too.
            const QPointF b = outline[(i + 1) % outline.size()];
            // Positive on the left of the edge. For the edge (0, 0) to (4, 0), a corner at (1,
            // 0.9) gives 4 × 0.9 = 3.6 and passes, one at (1, −0.1) gives −0.4 and fails. Testing
            // edges singly like this holds for convex outlines only.
            const double cross = (b.x() - a.x()) * (corner.y() - a.y())
                                 - (b.y() - a.y()) * (corner.x() - a.x());
            if (cross < -kTolerance)
                return false;
        }
    }
    return true;
}

// Openings that merely touch do not overlap: spans 0 to 1 and 1 to 2 share a width of 0. Both the
// shared width and the shared height must exceed the tolerance.
bool overlap(const QRectF &a, const QRectF &b)
{
    const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double up = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return across > 1e-9 && up > 1e-9;
}

} // namespace

// The first test checks rules that hold for whatever arrangement is chosen: inside the outline, in
// proportion, no overlaps. The second pins exact positions on a wall with room to spare, the third
// the wording of the notes.
class TestOpeningPlacement : public QObject
{
    Q_OBJECT

private slots:
    void crowdedWallsKeepOpeningsApart_data();
    void crowdedWallsKeepOpeningsApart();
    void roomyWallKeepsEvenSpacing();
    void theNoteSaysWhichAreWhereTheyAre();
};

void TestOpeningPlacement::crowdedWallsKeepOpeningsApart_data()
{
    QTest::addColumn<Facade>("facade");
    // False permits shrinking without demanding it; true also holds unplaced doors at the base to
    // y = 0.
    QTest::addColumn<bool>("ownSize"); // every unplaced one fits as it is

    // Three windows go side by side and two rows fit under 3 m, so six could stand at full size,
    // not ten.
    QTest::newRow("ten windows on a 3 m wall") << wall(3, 3, 0, {window(1, 1.2, 10)}) << false;
    // The windows take 3.75 m of the 4 m; six equal gaps would be about 0.04 m each.
    QTest::newRow("five windows, too close for equal gaps, one below")
        << wall(4, 3, 0, {window(0.75, 0.75, 5)}) << true;
    QTest::newRow("windows wider together than the wall, two doors")
        << wall(6, 2.7, 0, {window(1.5, 1.2, 5), door(0.9, 2.1, 2)}) << false;
    QTest::newRow("a gable wall's windows up the triangle")
        << wall(6, 2.5, 2, {window(1.2, 1, 9)}) << true;
    QTest::newRow("around a placed door and window") << wall(
        5, 3, 0,
        {placed(door(0.9, 2.1), 0.2, 0), placed(window(1.4, 1.4), 1.6, 0.9), window(0.6, 0.6, 6)})
                                                     << true;
    QTest::newRow("around them a balcony door too")
        << wall(5, 3, 0,
                {placed(door(0.9, 2.1), 0.2, 0), placed(window(1.4, 1.4), 1.6, 0.9),
                 window(0.6, 0.6, 6), door(0.8, 2, 1, false)})
        << false;
    // 2.5 m has to go into 2 m, so the scale can be 0.8 at most.
    QTest::newRow("a window taller than the wall") << wall(4, 2, 0, {window(1, 2.5, 2)}) << false;
    QTest::newRow("a door as wide as the wall") << wall(0.9, 2.1, 0, {door(0.9, 2.1)}) << false;
    // The placed windows leave strips 0.1 m wide at the edges and 0.2 m between them, so the 1 m
    // windows have to shrink to a fifth or less.
    QTest::newRow("placed windows take the wall, unplaced ones squeeze in") << wall(
        4, 3, 0,
        {placed(window(1.8, 2.8), 0.1, 0.1), placed(window(1.8, 2.8), 2.1, 0.1), window(1, 1, 3)})
                                                                            << false;
    // The windows add up to 450 m² on a wall of 37.5 m², and their number also tries the speed of
    // the placement.
    QTest::newRow("five thousand small windows") << wall(10, 3, 1.5, {window(0.3, 0.3, 5000)}) << false;
    // At full size neither arrangement works: stacked they need 4 m of the 3.5 m height, and side
    // by side 1.6 m where the wall is 1.5 m wide at their tops.
    QTest::newRow("a gable's windows in the peak") << wall(3, 0.5, 3, {window(0.8, 2, 2)}) << false;
}

void TestOpeningPlacement::crowdedWallsKeepOpeningsApart()
{
    QFETCH(Facade, facade);
    QFETCH(bool, ownSize);
    const Report::Elevation elevation = Report::elevationOf(facade);
    const QList<QRectF> &rects = elevation.openings;
    // Checked first, since the loop below indexes the rectangles by a running count.
    QCOMPARE(rects.size(), instances(facade));

    // Runs on across the openings: the rectangles come in the order of the facade's openings, each
    // repeated by its count.
    qsizetype at = 0;
    for (const Opening &opening : facade.openings) {
        const int n = opening.placed() ? 1 : opening.count;
        for (int i = 0; i < n; ++i, ++at) {
            const QRectF &rect = rects[at];
            if (opening.placed()) {
                // A placed opening is drawn exactly as given and skips the checks below, which
                // concern the ones the program arranges.
                QCOMPARE(rect, QRectF(*opening.x, *opening.y, opening.width, opening.height));
                continue;
            }
            QVERIFY2(withinOutline(elevation.outline, rect),
                     qPrintable(u"opening %1 at %2, %3 (%4 × %5) leaves the outline"_s.arg(at)
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
            QVERIFY(rect.width() > 0 && rect.height() > 0);
            // Drawn smaller only when they cannot stand as they are, and then all alike.
            const double scale = rect.width() / opening.width;
            QVERIFY(scale <= 1 + 1e-12);
            // Height and width must share one scale, so that a shrunken opening keeps its
            // proportions.
            QVERIFY(qAbs(rect.height() / opening.height - scale) < 1e-9);
            if (ownSize)
                QCOMPARE(rect.size(), QSizeF(opening.width, opening.height));
            if (!opening.placed() && opening.kind == Opening::Kind::Door && opening.atBase && ownSize)
                QCOMPARE(rect.y(), 0.0);
        }
    }
    // Compares each pair once, placed openings included; the five thousand windows make about 12.5
    // million pairs.
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (overlap(rects[i], rects[j]))
                QFAIL(qPrintable(u"openings %1 and %2 overlap"_s.arg(i).arg(j)));
}

void TestOpeningPlacement::roomyWallKeepsEvenSpacing()
{
    // As the drawings always showed them: equal gaps, sills at 0,9 m, doors on the base.
    const Facade facade = wall(10, 3, 0, {window(1.2, 1.4, 2), door(0.9, 2.1)});
    const QList<QRectF> rects = Report::openingRectangles(facade);
    QCOMPARE(rects.size(), 3);
    // Three openings leave four gaps: (10 − 2.4 − 0.9) / 4 = 1.675 m. They start at 1.675, 4.55
    // and 7.425 m, and the last ends at 8.325 m, one gap short of the edge.
    const double gap = (10 - 1.2 * 2 - 0.9) / 4;
    QCOMPARE(rects[0], QRectF(gap, 0.9, 1.2, 1.4));
    QCOMPARE(rects[1], QRectF(2 * gap + 1.2, 0.9, 1.2, 1.4));
    QCOMPARE(rects[2], QRectF(3 * gap + 2.4, 0, 0.9, 2.1));
}

void TestOpeningPlacement::theNoteSaysWhichAreWhereTheyAre()
{
    const Facade loose = wall(5, 3, 0, {window(1, 1, 2)});
    const Facade fixed = wall(5, 3, 0, {placed(door(0.9, 2.1), 0.2, 0)});
    QCOMPARE(Report::openingsNote({loose}), u"расположение проёмов условное"_s);
    QCOMPARE(Report::openingsNote({fixed}), u"проёмы на своих местах"_s);
    // A mix of both kinds has a wording of its own, even when the two stand on different facades.
    QCOMPARE(Report::openingsNote({fixed, loose}),
             u"проёмы с заданным положением — на своих местах, остальные — условно"_s);
    QCOMPARE(Report::facadesNote(50, {fixed}), u"Масштаб 1:50; проёмы на своих местах"_s);
}

QTEST_MAIN(TestOpeningPlacement)
#include "tst_openingplacement.moc"
