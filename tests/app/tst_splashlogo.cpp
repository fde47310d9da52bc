// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtTest>

// The splash's logo at one pixel to a point comes from the pixels kept beside
// logo.png, not from decoding it: they must be logo.png's, pixel for pixel,
// or the splash would show a picture the artwork no longer has.
class TestSplashLogo : public QObject
{
    Q_OBJECT

private slots:
    void keptPixelsAreThePngs()
    {
        QFile kept(QStringLiteral(":/splash/logo.argb32"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray bytes = kept.readAll();
        const QImage png = QImage(QStringLiteral(":/icons/logo.png"))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(png.size(), QSize(128, 128));
        QCOMPARE(bytes.size(), qsizetype(png.sizeInBytes()));
        // Words in little-endian order, whatever the machine's.
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x) {
                const auto *word = reinterpret_cast<const uchar *>(bytes.constData())
                                   + 4 * (y * png.width() + x);
                const QRgb pixel = qRgba(word[2], word[1], word[0], word[3]);
                if (pixel != png.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("at %1, %2: %3 kept, %4 in logo.png; run "
                                                    "share/raw-logo.py")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel, 8, 16, QLatin1Char('0'))
                                         .arg(png.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }

    void splashShowsThePngsPixels()
    {
        LoadForm form({});
        const auto *logo = form.findChild<QLabel *>(QStringLiteral("imgLogo"));
        QVERIFY(logo);
        const QImage shown = logo->pixmap().toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown.devicePixelRatio(), 1.0);
        QCOMPARE(shown, QImage(QStringLiteral(":/icons/logo.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(TestSplashLogo)
#include "tst_splashlogo.moc"
