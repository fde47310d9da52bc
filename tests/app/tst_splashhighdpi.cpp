// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"
#include "common/guifixture.h"
#include "common/plainbox.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>

// Run at twice the scale (QT_SCALE_FACTOR=2): the splash's logo has pixels of
// its own for it, at the same place and size, and the panel's border is as
// wide as Qt's own would be.
class TestSplashHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0); }
    void logoHasTwiceThePixels();
    void panelIsQtsOwnPlainBoxAtTwiceTheScale();
};

void TestSplashHighDpi::logoHasTwiceThePixels()
{
    LoadForm form({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *logo = form.findChild<QLabel *>(QStringLiteral("imgLogo"));
    QVERIFY(logo);
    QCOMPARE(logo->size(), QSize(128, 128));
    const QPixmap picture = logo->pixmap();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(128, 128));
    const QImage sharp = QImage(QStringLiteral(":/icons/logo@2x.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(sharp.size(), QSize(256, 256));
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // On the screen: the panel's colour around the house, and the roof's
    // edge as sharp as the picture's own (a blown-up 128 px logo would show
    // its steps two pixels wide).
    const QRect place(logo->pos() * 2, QSize(256, 256));
    const QImage drawn = form.grab().toImage().copy(place).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(256, 256));
    const QColor panel =
        form.findChild<QWidget *>(QStringLiteral("Shape1"))->palette().color(QPalette::Window);
    QCOMPARE(QColor(drawn.pixel(0, 0)), panel);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (qAlpha(sharp.pixel(x, y)) == 255)
                QCOMPARE(drawn.pixel(x, y), sharp.pixel(x, y));
        }
    }
}

void TestSplashHighDpi::panelIsQtsOwnPlainBoxAtTwiceTheScale()
{
    LoadForm form({});
    auto *panel = form.findChild<QFrame *>(QStringLiteral("Shape1"));
    QVERIFY(panel);
    const QImage drawn = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), panel->size() * 2);
    QCOMPARE(drawn, plainBoxAsQtDrawsIt(*panel));
}

OBLINOR_GUI_TEST_MAIN(TestSplashHighDpi)
#include "tst_splashhighdpi.moc"
