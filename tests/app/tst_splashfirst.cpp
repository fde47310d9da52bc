// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start: the splash paints before anything it does not
// show is set up, and the rest follows once it is on screen. A process of its
// own, for that set-up is made once.
#include "app/startup.h"
#include "common/guifixture.h"
#include "ui/form1.h"

#include <QLabel>

namespace {

QtMessageHandler g_previousHandler = nullptr;
void dropOpacityWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support setting window opacity")))
        g_previousHandler(type, context, text);
}

// What the splash's first paint finds of the rest of the set-up.
struct AtFirstPaint : QObject
{
    int paints = 0;
    bool iconSet = false;
    QString copy; // Qt's own text of a field's context menu

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paints++ == 0) {
            iconSet = !QGuiApplication::windowIcon().isNull();
            copy = QCoreApplication::translate("QLineEdit", "&Copy");
        }
        return false;
    }
};

} // namespace

class TestSplashFirst : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(dropOpacityWarnings); }
    void theSplashPaintsBeforeTheRestIsSetUp();
};

void TestSplashFirst::theSplashPaintsBeforeTheRestIsSetUp()
{
    prepareSplash();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Облинор"));
    Startup startup({QStringLiteral("\"C:\\дом.txt\"")});
    AtFirstPaint seen;
    startup.splash().installEventFilter(&seen);
    startup.begin();
    QVERIFY(QTest::qWaitForWindowExposed(&startup.splash()));
    QTRY_VERIFY(seen.paints > 0);

    // What the splash shows was there; what it does not show was not yet.
    QCOMPARE(startup.splash().findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Версии 1.2.0"));
    QCOMPARE(startup.splash().findChild<QLabel *>(QStringLiteral("Label2"))->text(),
             QStringLiteral("C:\\дом.txt"));
    QVERIFY(!seen.iconSet);
    QCOMPARE(seen.copy, QStringLiteral("&Copy"));

    // Then, with the splash still up, the rest: the icon and Qt's Russian.
    QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    QVERIFY(startup.splash().isVisible());
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
    QVERIFY(!startup.mainWindow());

    // And the hand-over as before.
    for (int tick = 1; tick <= 25; ++tick)
        startup.splash().tick();
    QVERIFY(startup.mainWindow());
    QVERIFY(startup.mainWindow()->isVisible());
    QVERIFY(!startup.mainWindow()->windowIcon().isNull());
}

OBLINOR_GUI_TEST_MAIN(TestSplashFirst)
#include "tst_splashfirst.moc"
