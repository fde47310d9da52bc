// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"
#include "ui/appicon.h"
#include "ui/pngpicture.h"

#include <QDirIterator>
#include <QLabel>
#include <QtTest>

// The pictures shown at start come from their pixels kept beside the PNGs,
// not from decoding them: they must be the PNGs', pixel for pixel, or the
// program would show pictures its artwork no longer has.
class TestKeptPictures : public QObject
{
    Q_OBJECT

private slots:
    void keptPixelsAreThePngs_data()
    {
        QTest::addColumn<QString>("png");
        QDirIterator kept(QStringLiteral(":/raw"));
        while (kept.hasNext()) {
            const QString name = QFileInfo(kept.next()).completeBaseName();
            QTest::newRow(qPrintable(name)) << QStringLiteral(":/icons/%1.png").arg(name);
        }
    }

    void keptPixelsAreThePngs()
    {
        QFETCH(QString, png);
        const QImage decoded(png);
        QVERIFY2(!decoded.isNull(), qPrintable(png + QStringLiteral(" is missing beside its pixels")));
        const QImage kept = keptPixels(png);
        QVERIFY(!kept.isNull());
        QCOMPARE(kept.hasAlphaChannel(), decoded.hasAlphaChannel());
        QCOMPARE(kept, decoded.convertToFormat(kept.format()));
    }

    // Read in place, never written there: the program's data is read-only,
    // and a change to one picture must not reach the next one read.
    void keptPixelsAreReadInPlaceAndCopiedOnChange()
    {
        const QResource raw(QStringLiteral(":/raw/logo.argb32"));
        QVERIFY(raw.isValid());
        QImage kept = keptPixels(QStringLiteral(":/icons/logo.png"));
        QVERIFY(!kept.isNull());
        QCOMPARE(static_cast<const void *>(kept.constBits()),
                 static_cast<const void *>(raw.data() + 3 * sizeof(quint32)));

        const QRgb before = kept.pixel(0, 0);
        kept.setPixel(0, 0, qRgba(1, 2, 3, 255) == before ? qRgba(4, 5, 6, 255) : qRgba(1, 2, 3, 255));
        QVERIFY(static_cast<const void *>(kept.constBits())
                != static_cast<const void *>(raw.data() + 3 * sizeof(quint32)));
        QCOMPARE(keptPixels(QStringLiteral(":/icons/logo.png")).pixel(0, 0), before);
    }

    void thePicturesShownAtStartAreKept()
    {
        // Those it must not decode; should one be left out, this says which.
        for (const char *name :
             {"logo", "oblinor-16", "oblinor-32", "oblinor-48", "oblinor-96", "copy"}) {
            const QString png = QStringLiteral(":/icons/%1.png").arg(QLatin1String(name));
            QVERIFY2(!keptPixels(png).isNull(), qPrintable(png));
        }
        QVERIFY(keptPixels(QStringLiteral(":/icons/input.png")).isNull()); // not shown at start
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

    void windowIconHasThePngsPixels_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 96})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void windowIconHasThePngsPixels()
    {
        QFETCH(int, size);
        const QImage shown = applicationIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(QStringLiteral(":/icons/oblinor-%1.png").arg(size))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(TestKeptPictures)
#include "tst_keptpictures.moc"
