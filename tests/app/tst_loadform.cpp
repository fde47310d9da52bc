// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/identity.h"
#include "app/loadform.h"
#include "app/startup.h"
#include "common/guifixture.h"
#include "common/plainbox.h"
#include "spec/version.h"
#include "ui/form1.h"
#include "ui/twips.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

// The splash's Timer1, as the form keeps it.
QTimer &fadeTimer(const LoadForm &form)
{
    // Stands in when the form has no such child: nothing here starts it, so a test's isActive()
    // check fails where a null pointer would crash. Static, because a reference to it is returned.
    static QTimer none;
    QTimer *timer = form.findChild<QTimer *>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
    if (!timer)
        qWarning("the splash has no Timer1");
    return timer ? *timer : none;
}

// Searches the form's children at every depth by object name. A missing one gives a warning and
// null, which the caller has to check before use.
QWidget *element(LoadForm &form, const char *name)
{
    auto *widget = form.findChild<QWidget *>(QLatin1String(name));
    if (!widget)
        qWarning("no element %s", name);
    return widget;
}

// Null both when the name is missing and when the element is not a QLabel; only the first case is
// warned of.
QLabel *label(LoadForm &form, const char *name)
{
    return qobject_cast<QLabel *>(element(form, name));
}

// True only for an opaque pixel. The mask takes the alpha byte off both sides, so the key matches
// whatever alpha its constant carries.
bool isKeyColour(QRgb pixel)
{
    return qAlpha(pixel) == 255 && (pixel & 0xffffff) == (LoadForm::KeyColour & 0xffffff);
}

// The offscreen platform warns on every opacity step; keep the rest.
QtMessageHandler g_previousHandler = nullptr;

// Everything but the opacity warning goes on to the handler installed before, so g_previousHandler
// has to be set by initTestCase() first.
void dropOpacityWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support setting window opacity")))
        g_previousHandler(type, context, text);
}

} // namespace

// Tests the splash from its texts and geometry to its fade and the hand-over to the main window.
// Most tests build their own LoadForm and find its elements by object name, so renaming a child in
// the form breaks them. The fade is driven by calling tick() or firing the timer by hand, which
// keeps the tests from waiting out its real time.
class TestLoadForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(dropOpacityWarnings);
        setApplicationIdentity();
    }
    // Runs after every test and every data row, so the default locale set by the version test does
    // not leak into the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void commandLineTextDropsTheQuotes_data();
    void commandLineTextDropsTheQuotes();
    void versionTextIsThreePlainIntegers_data();
    void versionTextIsThreePlainIntegers();
    void showsTheTitleVersionProductCreditAndCommandLine();
    void elementsSitAtTheirTwipPositions_data();
    void elementsSitAtTheirTwipPositions();
    void sizedLabelsFitTheirText_data();
    void sizedLabelsFitTheirText();
    void elementsHaveTheirColoursAndFonts_data();
    void elementsHaveTheirColoursAndFonts();
    void windowIsAFramelessTopMostToolThatTakesNoFocus();
    void windowIsCentredWhenFirstShown();
    void keyColourIsNeverSeenAndThePanelIs();
    void panelIsQtsOwnPlainBox();
    void fadeLowersTheOpacityByTenAndHandsOverOnTheTwentyFifthTick();
    void timerDrivesTheFadeToTheHandOverInAboutFourSeconds();
    void startupMakesTheMainWindowOnlyAtTheHandOver();
};

void TestLoadForm::commandLineTextDropsTheQuotes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("quoted path") << QStringList{QStringLiteral("\"/home/user/мои данные.txt\"")}
                                 << QStringLiteral("/home/user/мои данные.txt");
    // The arguments are joined with a space first, then a leading quote takes the first and the
    // last character away, whatever the last one is: "C:\Data\a.txt" /s loses its opening quote
    // and the s, and keeps the quote in the middle.
    QTest::newRow("quoted path and switch")
        << QStringList{QStringLiteral("\"C:\\Data\\a.txt\""), QStringLiteral("/s")}
        << QStringLiteral("C:\\Data\\a.txt\" /");
    QTest::newRow("unquoted") << QStringList{QStringLiteral("a.txt"), QStringLiteral("-x")}
                              << QStringLiteral("a.txt -x");
    // Only a quote at the very start counts; here the closing quote stays too.
    QTest::newRow("quote not first")
        << QStringList{QStringLiteral("a\"b\"")} << QStringLiteral("a\"b\"");
    // One character is both the first and the last: the result must be empty, not an out-of-range
    // cut.
    QTest::newRow("lone quote") << QStringList{QStringLiteral("\"")} << QString();
    QTest::newRow("two quotes") << QStringList{QStringLiteral("\"\"")} << QString();
}

void TestLoadForm::commandLineTextDropsTheQuotes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(commandLineText(arguments), expected);
}

void TestLoadForm::versionTextIsThreePlainIntegers_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QVersionNumber>("version");
    QTest::addColumn<QString>("expected");

    QTest::newRow("release") << "C" << QVersionNumber(1, 2, 0) << QStringLiteral("Версии 1.2.0");
    QTest::newRow("release ru") << "ru_RU" << QVersionNumber(1, 2, 0)
                                << QStringLiteral("Версии 1.2.0");
    // No digit grouping even where the locale groups thousands.
    QTest::newRow("large ru") << "ru_RU" << QVersionNumber(12, 1000, 20345)
                              << QStringLiteral("Версии 12.1000.20345");
    // QVersionNumber(3) has a single segment; minorVersion() and microVersion() give 0 for the
    // ones it lacks, and the text must still show three numbers.
    QTest::newRow("missing parts") << "C" << QVersionNumber(3) << QStringLiteral("Версии 3.0.0");
}

void TestLoadForm::versionTextIsThreePlainIntegers()
{
    QFETCH(QString, localeName);
    QFETCH(QVersionNumber, version);
    QFETCH(QString, expected);
    // Set before the call, so that a text formatted through the default locale would show its
    // digit grouping here; cleanup() puts the C locale back.
    QLocale::setDefault(QLocale(localeName));
    QCOMPARE(versionText(version), expected);
}

void TestLoadForm::showsTheTitleVersionProductCreditAndCommandLine()
{
    LoadForm form({QStringLiteral("\"/tmp/фасад.txt\""), QStringLiteral("-v")});
    QCOMPARE(label(form, "lblProductName")->text(), QStringLiteral("Облинор"));
    // The release number comes from the project's own version, in CMake.
    QCOMPARE(label(form, "lblVersion")->text(), QStringLiteral("Версии " OBLINOR_VERSION));
    QCOMPARE(label(form, "lblPlatform")->text(), QStringLiteral("Продукт"));
    // The same cut as in the command line test: the joined text starts with a quote, so that quote
    // and the final v are gone.
    QCOMPARE(label(form, "Label2")->text(), QStringLiteral("/tmp/фасад.txt\" -"));

    // Only the start, the closing bracket and a part of the address are pinned; the rest of the
    // credit may change without failing this test.
    const QString credit = label(form, "Label1")->text();
    QVERIFY2(credit.startsWith(QStringLiteral("Бесплатная версия программы от \"ТРОНАК\" (")),
             qPrintable(credit));
    QVERIFY2(credit.endsWith(QLatin1Char(')')), qPrintable(credit));
    QVERIFY2(credit.contains(QStringLiteral("example.")), qPrintable(credit));

    const QPixmap logo = label(form, "imgLogo")->pixmap();
    QCOMPARE(logo.size(), QSize(128, 128));
}

// The rectangles are x, y, width and height in twips. At 96 dpi a pixel is 15 twips, so the logo's
// 1920 twips are the 128 pixels its pixmap has.
void TestLoadForm::elementsSitAtTheirTwipPositions_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRect>("twips");

    QTest::newRow("Shape1") << QByteArray("Shape1") << QRect(30, 30, 6900, 3345);
    QTest::newRow("lblProductName") << QByteArray("lblProductName") << QRect(0, 315, 6975, 765);
    QTest::newRow("imgLogo") << QByteArray("imgLogo") << QRect(2610, 1080, 1920, 1920);
    QTest::newRow("Label1") << QByteArray("Label1") << QRect(90, 3015, 6810, 285);
    // Wider than the window: a long command line is cut at its right edge.
    QTest::newRow("Label2") << QByteArray("Label2") << QRect(90, 90, 8790, 285);
}

void TestLoadForm::elementsSitAtTheirTwipPositions()
{
    QFETCH(QByteArray, name);
    QFETCH(QRect, twips);
    LoadForm form({});
    QWidget *widget = element(form, name.constData());
    QVERIFY(widget);
    // The QRect only carries four numbers from the data row. Width and height are passed on, not
    // right() and bottom(), which in a QRect lie one short of left + width and top + height.
    QCOMPARE(widget->geometry(), Twips::rect(twips.left(), twips.top(), twips.width(), twips.height()));
}

void TestLoadForm::sizedLabelsFitTheirText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QPoint>("twips");

    QTest::newRow("lblPlatform") << QByteArray("lblPlatform") << QPoint(135, 1845);
    QTest::newRow("lblVersion") << QByteArray("lblVersion") << QPoint(135, 2205);
}

// For the labels whose size follows from their text: the position is exact, but the size is only
// bounded by the font's metrics, as it depends on the font installed.
void TestLoadForm::sizedLabelsFitTheirText()
{
    QFETCH(QByteArray, name);
    QFETCH(QPoint, twips);
    LoadForm form({});
    QLabel *text = label(form, name.constData());
    QVERIFY(text);
    QCOMPARE(text->pos(), QPoint(Twips::toPixels(twips.x()), Twips::toPixels(twips.y())));
    const QFontMetrics metrics(text->font());
    QVERIFY(text->width() >= metrics.horizontalAdvance(text->text()));
    QVERIFY(text->height() >= metrics.height());
    // Fitted, not stretched: no more than a few pixels to spare.
    QVERIFY(text->width() <= metrics.horizontalAdvance(text->text()) + 4);
}

void TestLoadForm::elementsHaveTheirColoursAndFonts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pixelSize"); // the point size at 96 dpi
    QTest::addColumn<bool>("arial");
    QTest::addColumn<int>("alignment");

    // Held as int because a data row's value must have exactly the column's type; the enum itself
    // would not match an int column.
    const int centred = Qt::AlignHCenter, left = Qt::AlignLeft;
    QTest::newRow("lblProductName")
        << QByteArray("lblProductName") << QColor(0, 192, 192) << 43 << true << centred;
    QTest::newRow("lblPlatform") << QByteArray("lblPlatform") << QColor(Qt::black) << 21 << true
                                 << left;
    QTest::newRow("lblVersion") << QByteArray("lblVersion") << QColor(Qt::black) << 16 << true << left;
    QTest::newRow("Label1") << QByteArray("Label1") << QColor(255, 0, 0) << 13 << true << centred;
    // With `arial` false the family is not checked, while the pixel size and the bold weight still
    // are.
    QTest::newRow("Label2") << QByteArray("Label2") << QColor(0, 0, 255) << 11 << false << left;
}

void TestLoadForm::elementsHaveTheirColoursAndFonts()
{
    QFETCH(QByteArray, name);
    QFETCH(QColor, colour);
    QFETCH(int, pixelSize);
    QFETCH(bool, arial);
    QFETCH(int, alignment);
    LoadForm form({});
    QLabel *text = label(form, name.constData());
    QVERIFY(text);
    QCOMPARE(text->palette().color(QPalette::WindowText), colour);
    // The mask leaves out the vertical flags, which this test does not pin.
    QCOMPARE(int(text->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QVERIFY(!text->autoFillBackground());

    // QFontInfo tells the font really used, not the one asked for, so a substitute shows up here.
    // That is why Liberation Sans, which has Arial's metrics, is accepted below as well.
    const QFontInfo font(text->font());
    QCOMPARE(font.pixelSize(), pixelSize);
    QVERIFY(font.bold());
    if (arial) {
        QVERIFY2(font.family() == QLatin1String("Arial")
                     || font.family() == QLatin1String("Liberation Sans"),
                 qPrintable(font.family()));
    }
}

void TestLoadForm::windowIsAFramelessTopMostToolThatTakesNoFocus()
{
    LoadForm form({});
    const Qt::WindowFlags flags = form.windowFlags();
    // The type is compared whole under the mask: Qt::Tool shares bits with other window types, so
    // a plain bit test would accept some of them too.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no task-bar button
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(form.testAttribute(Qt::WA_ShowWithoutActivating));
    // A splash that counted for quitting could end the program when it hides;
    // startupMakesTheMainWindowOnlyAtTheHandOver() checks the same from outside.
    QVERIFY(!form.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(form.size(), QSize(472, 238));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

void TestLoadForm::windowIsCentredWhenFirstShown()
{
    LoadForm form({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->availableGeometry();
    const QPoint offset = form.frameGeometry().center() - screen.center();
    // One pixel of play: QRect::center() is in whole pixels, so an even width such as 472 has no
    // exact middle.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));

    // Only the first show places it.
    form.hide();
    // Moved while hidden to a place that is clearly not the centre, so a second centring on show()
    // would be noticed.
    form.move(screen.topLeft() + QPoint(10, 10));
    form.show();
    QCOMPARE(form.pos(), screen.topLeft() + QPoint(10, 10));
}

void TestLoadForm::keyColourIsNeverSeenAndThePanelIs()
{
    LoadForm form({});
    const QImage image = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(472, 238));
    const QRect panel = element(form, "Shape1")->geometry();

    // Outside the panel nothing is painted; inside, everything is opaque.
    // Anti-aliased black text may well hold pixels of the key colour's value:
    // they are meant to be seen, as the key only stands for the background.
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (panel.contains(x, y)) {
                QVERIFY2(alpha == 255,
                         qPrintable(QStringLiteral("panel not opaque at %1, %2").arg(x).arg(y)));
            } else {
                ++outside;
                QVERIFY2(alpha == 0,
                         qPrintable(QStringLiteral("background seen at %1, %2").arg(x).arg(y)));
            }
        }
    }
    // Catches a panel that sticks out of the window, whose pixels the loop could not have counted.
    // At 15 twips to the pixel the panel is 460 by 223, so 112336 - 102580 = 9756 pixels lie
    // outside it.
    QCOMPARE(outside, 472 * 238 - panel.width() * panel.height());

    // The panel: a five-pixel black border around the system's window colour.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Insets 0 to 4 are the border's five pixels, and inset 5 is the first one inside.
    for (int inset = 0; inset < 5; ++inset)
        QCOMPARE(QColor(image.pixel(panel.left() + inset, panel.center().y())), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(panel.left() + 5, panel.center().y())), window);
    // right() and bottom() are the last pixels within a QRect, so 4 back from them is still the
    // border and 5 back is the inside.
    QCOMPARE(QColor(image.pixel(panel.right() - 4, panel.bottom() - 4)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(panel.right() - 5, panel.bottom() - 5)), window);

    // The logo lies on top of the panel at its natural size, drawn on the
    // panel's own colour (no white square of its own), and it has no pixel
    // that the key would have made a hole of.
    const QImage logo = QImage(QStringLiteral(":/icons/logo.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(logo.size(), QSize(128, 128));
    // The checks of the logo's corners further down rest on this: only a transparent corner lets
    // the panel's colour through.
    QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);
    // The expected picture: the logo blended over the window colour, to compare with what the form
    // drew.
    QImage onPanel(logo.size(), QImage::Format_ARGB32);
    onPanel.fill(window);
    // The painter is a temporary that ends with this statement, so onPanel is complete before its
    // pixels are read.
    QPainter(&onPanel).drawImage(0, 0, logo);
    const QPoint at = element(form, "imgLogo")->pos();
    // Blended edges may round a unit apart, as the painter premultiplies.
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2
               && qAbs(qBlue(a) - qBlue(b)) <= 2;
    };
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb drawn = image.pixel(at.x() + x, at.y() + y);
            QVERIFY(!isKeyColour(drawn));
            // Opaque logo pixels owe nothing to blending and must match exactly; the others are
            // compared with the blended picture, within the tolerance of near().
            if (qAlpha(logo.pixel(x, y)) == 255)
                QCOMPARE(drawn, logo.pixel(x, y));
            else
                QVERIFY2(near(drawn, onPanel.pixel(x, y)),
                         qPrintable(QStringLiteral("logo pixel %1, %2").arg(x).arg(y)));
        }
    }
    QCOMPARE(QColor(image.pixel(at.x(), at.y())), window);
    QCOMPARE(QColor(image.pixel(at.x() + 127, at.y() + 127)), window);
}

void TestLoadForm::panelIsQtsOwnPlainBox()
{
    LoadForm form({});
    auto *panel = form.findChild<QFrame *>(QStringLiteral("Shape1"));
    QVERIFY(panel);
    QCOMPARE(panel->frameStyle(), QFrame::Box | QFrame::Plain);
    QCOMPARE(panel->lineWidth(), 5);
    // The properties above would not show a panel that paints itself in some other way, so its
    // pixels are compared too.
    QCOMPARE(panel->grab().toImage().convertToFormat(QImage::Format_ARGB32),
             plainBoxAsQtDrawsIt(*panel));
}

// Calls tick() directly. No event loop runs in between, so the form's own timer adds no ticks and
// the count stays exact.
void TestLoadForm::fadeLowersTheOpacityByTenAndHandsOverOnTheTwentyFifthTick()
{
    LoadForm form({});
    int handOvers = 0;
    bool visibleAtHandOver = false;
    // The visibility is noted inside the signal, since by the time tick() returns the form is
    // already hidden.
    connect(&form, &LoadForm::faded, this, [&] {
        ++handOvers;
        visibleAtHandOver = form.isVisible();
    });
    form.show();
    QCOMPARE(form.opacity(), 255);
    QCOMPARE(form.windowOpacity(), 1.0);
    QVERIFY(fadeTimer(form).isActive());
    // The first wait is the long one, with the splash fully opaque; the first tick shortens the
    // interval to 100.
    QCOMPARE(fadeTimer(form).interval(), 2000);

    for (int tick = 1; tick <= 24; ++tick) {
        form.tick();
        const int expected = 255 - 10 * tick;
        QCOMPARE(form.opacity(), expected);
        // windowOpacity() is a fraction from 0 to 1; scaled back and rounded it must give the
        // form's own number, such as 245 after the first tick.
        QCOMPARE(qRound(form.windowOpacity() * 255), expected);
        QCOMPARE(fadeTimer(form).interval(), 100);
        QVERIFY(fadeTimer(form).isActive());
        QVERIFY(form.isVisible());
        QCOMPARE(handOvers, 0);
    }
    QCOMPARE(form.opacity(), 15);

    // The twenty-fifth tick does not lower 15 to 5: it signals the hand-over, then hides the form
    // and stops the timer.
    form.tick();
    QCOMPARE(handOvers, 1);
    QVERIFY2(visibleAtHandOver, "the splash hid before the main window was shown");
    QVERIFY(form.isHidden());
    QVERIFY(!fadeTimer(form).isActive());
    QCOMPARE(form.opacity(), 15); // never drawn below 15
}

// The timer itself, fired as its time comes, without waiting for it: what
// it waits for in turn adds up to the hand-over's moment.
void TestLoadForm::timerDrivesTheFadeToTheHandOverInAboutFourSeconds()
{
    LoadForm form({});
    int handOvers = 0;
    connect(&form, &LoadForm::faded, this, [&] { ++handOvers; });
    form.show();
    auto &timer = fadeTimer(form);
    QVERIFY(timer.isActive());
    QVERIFY(!timer.isSingleShot());
    int waited = 0;
    int timeouts = 0;
    // The limit of 100 ends the loop should the hand-over fail to come; the checks after it then
    // report that.
    while (handOvers == 0 && timeouts < 100) {
        QVERIFY(timer.isActive());
        QVERIFY(form.isVisible());
        // Read before the timer is fired, as the tick may change the interval: this adds the wait
        // that led to the timeout, not the one after it.
        waited += timer.interval();
        // QTimer::timeout is a private signal that code outside QTimer cannot emit, so it is
        // invoked by name through the meta-object.
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout"));
        ++timeouts;
        if (timeouts == 1)
            QCOMPARE(form.opacity(), 245); // opaque until the first timeout
    }
    QCOMPARE(handOvers, 1);
    QCOMPARE(timeouts, 25);
    // One wait of 2000 ms and 24 of 100 ms: 4400 ms in all.
    QCOMPARE(waited, 2000 + 24 * 100);
    QVERIFY(form.isHidden());
    QVERIFY(!timer.isActive());
}

void TestLoadForm::startupMakesTheMainWindowOnlyAtTheHandOver()
{
    int lastWindowClosed = 0;
    // Counts the signal that would make an application quit: the splash hides during the
    // hand-over, and that must not pass for the last window closing.
    const auto connection = connect(qApp, &QGuiApplication::lastWindowClosed, this,
                                    [&] { ++lastWindowClosed; });
    {
        Startup startup({QStringLiteral("x")});
        startup.begin();
        QVERIFY(startup.splash().isVisible());
        // One tick short of the hand-over, so the next one is what has to make the main window.
        for (int tick = 1; tick <= 24; ++tick)
            startup.splash().tick();
        QVERIFY2(!startup.mainWindow(), "the main window was made before the hand-over");

        startup.splash().tick();
        Form1 *main = startup.mainWindow();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QVERIFY(startup.splash().isHidden());
        QCOMPARE(main->specTable()[0].cell(SpecColumn::Quantity), QString()); // loaded
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Lets anything still queued by the hiding of the splash arrive before the count is read.
        // The count is read inside the block, while the main window still exists.
        QCoreApplication::processEvents();
        QCOMPARE(lastWindowClosed, 0);
    }
    // The lambda holds a reference to a local counter, while its context object outlives this
    // function; left connected, it would write to a dead variable when a later window closed.
    disconnect(connection);
}

OBLINOR_GUI_TEST_MAIN(TestLoadForm)
#include "tst_loadform.moc"
