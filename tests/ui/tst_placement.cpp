// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/placement.h"

#include <QtTest>

// Checks where centredWithin() puts the top left corner of a framed window: centred over another
// window, then moved as far as needed to stay on the screen. The rows give the rectangles, while
// the size and frame are fixed in the test itself, so the expected points hold for those alone.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void centredAndWhollyOnTheScreen_data();
    void centredAndWhollyOnTheScreen();
};

void TestPlacement::centredAndWhollyOnTheScreen_data()
{
    QTest::addColumn<QRect>("over");   // the frame of the window it is centred on
    QTest::addColumn<QRect>("screen"); // the room it has
    QTest::addColumn<QPoint>("expected");
    // A window of 400 × 180 in a frame of 4 at the sides and the bottom, 24 above.
    const QRect screen(0, 0, 1280, 900);
    // With its frame the window is 408 × 208, so half is 204 × 104. The centre at 450, 325 gives
    // the corner 246, 221.
    QTest::newRow("room all round: centred")
        << QRect(100, 100, 700, 450) << screen << QPoint(100 + 350 - 204, 100 + 225 - 104);
    QTest::newRow("the main window at the right edge: moved left")
        << QRect(1000, 100, 700, 450) << screen << QPoint(1280 - 408, 100 + 225 - 104);
    QTest::newRow("below the screen: moved up")
        << QRect(100, 800, 700, 450) << screen << QPoint(100 + 350 - 204, 900 - 208);
    QTest::newRow("above and left of it: moved in")
        << QRect(-600, -400, 700, 450) << screen << QPoint(0, 0);
    QTest::newRow("a second screen beside the first")
        << QRect(1300, 100, 700, 450) << QRect(1280, 0, 1920, 1080)
        << QPoint(1300 + 350 - 204, 100 + 225 - 104);
    QTest::newRow("a screen smaller than the window: its top left on it")
        << QRect(0, 0, 700, 450) << QRect(0, 0, 300, 150) << QPoint(0, 0);
}

void TestPlacement::centredAndWhollyOnTheScreen()
{
    QFETCH(QRect, over);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    const QSize size(400, 180);
    const QMargins frame(4, 24, 4, 4);
    const QPoint placed = centredWithin(size, frame, over, screen);
    QCOMPARE(placed, expected);
    const QRect whole(placed, size.grownBy(frame));
    // The 300 × 150 screen cannot hold the window, so there only the corner is checked.
    if (whole.width() <= screen.width() && whole.height() <= screen.height())
        QVERIFY(screen.contains(whole));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
