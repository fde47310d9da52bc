// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/windows.h"
#include "ui/copybutton.h"

#include <QScreen>

// Run at twice the scale (QT_SCALE_FACTOR=2): the pictures have pixels of
// their own for it instead of blown-up ones, at the same logical sizes.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the tests and runs none of them if it fails. At another scale the
    // sizes below would be wrong for reasons that have nothing to do with the pictures.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0); }

    void copyButtonsKeepTheirSizeWithTwiceThePixels();
    void copyButtonsAreDrawnSharp();
    void windowIconsHaveTwiceThePixels_data();
    void windowIconsHaveTwiceThePixels();
    void inputWindowIsWhollyOnTheScreen();

private:
    // Used only by the test that opens an input window near the edge of the screen, which calls
    // init() and cleanup() itself; the class has no slots that do so around each test.
    GuiFixture m_fixture;
};

namespace {
// QImage comparison also takes the format into account, so both sides are brought to the same one
// first. Transparency is dropped, leaving only the colours to compare.
QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// Gives null if no child has that name, so the caller checks the result before using it.
CopyButton *firstCopyButton(const Form1 &window)
{
    return window.findChild<CopyButton *>(QStringLiteral("CopyClic_0"));
}
} // namespace

void TestHighDpi::copyButtonsKeepTheirSizeWithTwiceThePixels()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<CopyButton *> buttons = window.findChildren<CopyButton *>();
    QCOMPARE(buttons.size(), 5);
    const QImage sharp = rgb(QImage(QStringLiteral(":/icons/copy@2x.png")));
    QCOMPARE(sharp.size(), QSize(30, 26));
    for (const CopyButton *button : buttons) {
        // The logical size stays 15 by 13, while the picture behind it holds 30 by 26 pixels:
        // twice as many each way, shown at a ratio of 2.
        QCOMPARE(button->size(), QSize(15, 13));
        const QPixmap picture = button->pixmap();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(15, 13));
        QCOMPARE(rgb(picture.toImage()), sharp);
    }
}

void TestHighDpi::copyButtonsAreDrawnSharp()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CopyButton *button = firstCopyButton(window);
    QVERIFY(button);
    // What the screen gets: a blown-up or smoothed picture would hold greys.
    const QImage drawn = rgb(button->grab().toImage());
    QCOMPARE(drawn.size(), QSize(30, 26));
    QCOMPARE(drawn, rgb(QImage(QStringLiteral(":/icons/copy@2x.png"))));
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The mask removes the top byte, which is 0xff for opaque pixels, so black compares as
            // 0 and white as 0xffffff.
            const QRgb pixel = drawn.pixel(x, y) & 0xffffff;
            QVERIFY2(pixel == 0 || pixel == 0xffffff,
                     qPrintable(QStringLiteral("grey at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestHighDpi::windowIconsHaveTwiceThePixels_data()
{
    QTest::addColumn<bool>("inputWindow");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sharp");
    // The size is the logical one. Doubled, 48 gives the 96 pixels of the main window's picture
    // and 32 gives 64 for the input window.
    QTest::newRow("main window") << false << 48 << QStringLiteral(":/icons/oblinor-96.png");
    QTest::newRow("input window") << true << 32 << QStringLiteral(":/icons/input@2x.png");
}

void TestHighDpi::windowIconsHaveTwiceThePixels()
{
    QFETCH(bool, inputWindow);
    QFETCH(int, size);
    QFETCH(QString, sharp);
    Form1 window;
    window.show();
    if (inputWindow)
        User::openInputWindow(window);
    // The two windows have unrelated pointer types, so one branch is cast to QWidget to give the
    // conditional expression a common type.
    const QWidget *shown = inputWindow ? static_cast<QWidget *>(window.inputWindow()) : &window;
    QVERIFY(shown);
    // Asks for the logical size at ratio 2. An icon without a picture that large would give fewer
    // pixels or a blurred enlargement, which the size and pixel comparisons below would show.
    const QPixmap icon = shown->windowIcon().pixmap(QSize(size, size), 2.0);
    QCOMPARE(icon.size(), QSize(2 * size, 2 * size));
    QCOMPARE(icon.devicePixelRatio(), 2.0);
    QImage expected(sharp);
    expected.setDevicePixelRatio(2.0); // only an @2x name says so itself
    QCOMPARE(expected.size(), QSize(2 * size, 2 * size));
    QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestHighDpi::inputWindowIsWhollyOnTheScreen()
{
    // At twice the scale the main window is about as large as the screen:
    // the input window, centred on it, would reach past the screen's edges.
    m_fixture.init();
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // Puts the top left corner 200 pixels from the right edge and 100 from the bottom. The input
    // window is 398 by 178, so it would not fit there even at that corner and has to be moved back
    // onto the screen.
    window.move(screen.right() - 200, screen.bottom() - 100);
    Form2 *input = User::openInputWindow(window);
    QVERIFY(QTest::qWaitForWindowExposed(input));
    // The frame includes the title bar and borders, so the window can still be moved and closed by
    // its title bar.
    QVERIFY(screen.contains(input->frameGeometry()));
    m_fixture.cleanup();
}

OBLINOR_GUI_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
