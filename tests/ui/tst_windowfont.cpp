// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/windows.h"
#include "ui/windowfont.h"

#include <QFontDatabase>
#include <QFontInfo>

// The one font, resolved once to a family the machine has.
class TestWindowFont : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test ties a slot ending in _data to the test of the same name: the table is filled first,
    // then the test runs once for each row of it.
    void chooseFamilyTakesTheBestInstalled_data();
    void chooseFamilyTakesTheBestInstalled();
    void theFontIsAnInstalledFamilyAtElevenPixels();
    void otherFontsAskForAnInstalledFamilyOnly_data();
    void otherFontsAskForAnInstalledFamilyOnly();
    void bothWindowsDrawTheirTextsInIt();
};

// Each row gives the families a machine lists and the one to be chosen from them, so the choice is
// checked without regard to the fonts really installed.
void TestWindowFont::chooseFamilyTakesTheBestInstalled_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");

    // The test slot passes this same text as the fallback, so both spellings must stay equal or
    // the fallback rows fail.
    const QString fallback = QStringLiteral("Fallback Sans");
#ifdef Q_OS_WIN
    // The TrueType font first; the bitmap one of the same name is never taken.
    QTest::newRow("all four") << QStringList{"Liberation Sans", "Arial", "MS Sans Serif",
                                             "Microsoft Sans Serif"}
                              << QStringLiteral("Microsoft Sans Serif");
    QTest::newRow("bitmap one only")
        << QStringList{"MS Sans Serif", "Liberation Sans"} << QStringLiteral("Liberation Sans");
#else
    // Outside Windows the bitmap name does count, and before the other two: listed last here, it
    // is still the answer.
    QTest::newRow("all three") << QStringList{"Liberation Sans", "Arial", "MS Sans Serif"}
                               << QStringLiteral("MS Sans Serif");
#endif
    // Our order decides, not the order the machine lists them in.
    QTest::newRow("arial before liberation")
        << QStringList{"DejaVu Sans", "Liberation Sans", "Arial"} << QStringLiteral("Arial");
    QTest::newRow("only liberation")
        << QStringList{"DejaVu Sans", "Liberation Sans"} << QStringLiteral("Liberation Sans");
    // Named as the machine spells it, so that it matches exactly.
    QTest::newRow("other case") << QStringList{"DejaVu Sans", "ARIAL"} << QStringLiteral("ARIAL");
    // Whole names are compared: "Arial Black" is not Arial, so neither family counts and the
    // fallback comes back.
    QTest::newRow("a name that only starts alike")
        << QStringList{"Arial Black", "Liberation Sans Narrow"} << fallback;
    QTest::newRow("none of them") << QStringList{"DejaVu Sans", "Noto Sans"} << fallback;
    // An empty list must give the fallback too, not an empty name.
    QTest::newRow("no fonts at all") << QStringList() << fallback;
}

void TestWindowFont::chooseFamilyTakesTheBestInstalled()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(WindowFont::chooseFamily(installed, QStringLiteral("Fallback Sans")), expected);
}

// QFont holds the family asked for and QFontInfo the one Qt really uses; only when both agree was
// the name resolved beforehand.
void TestWindowFont::theFontIsAnInstalledFamilyAtElevenPixels()
{
    const QFont font = WindowFont::font();
    QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
    const QFontInfo used(font);
    QCOMPARE(used.family(), font.family()); // no substitution left to do
    QCOMPARE(used.pixelSize(), 11);
    QCOMPARE(font.families().size(), 1); // nothing absent to look for
    // Liberation Sans comes with the program's packages.
    QVERIFY2(WindowFont::preferredFamilies().contains(font.family(), Qt::CaseInsensitive),
             qPrintable(font.family()));
}

// The first row counts on Liberation Sans being installed; where Arial is there as well, the test
// slot changes the expectation.
void TestWindowFont::otherFontsAskForAnInstalledFamilyOnly_data()
{
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("expected"); // empty: the window font's family

    QTest::newRow("arial or liberation")
        << QStringList{"Arial", "Liberation Sans"} << QStringLiteral("Liberation Sans");
    QTest::newRow("none installed") << QStringList{"MS Sans Serif", "No Such Family"} << QString();
    QTest::newRow("nothing asked") << QStringList() << QString();
}

void TestWindowFont::otherFontsAskForAnInstalledFamilyOnly()
{
    QFETCH(QStringList, wanted);
    QFETCH(QString, expected);
    const QStringList installed = QFontDatabase::families();
    if (!expected.isEmpty() && installed.contains(QStringLiteral("Arial")))
        expected = QStringLiteral("Arial"); // the first wanted one wins
    // This has to follow the Arial check: filled in earlier, an empty expectation would no longer
    // look empty and would turn into Arial on a machine that has it.
    if (expected.isEmpty())
        expected = WindowFont::font().family();
    const QString family = WindowFont::installedFamily(wanted);
    QCOMPARE(family, expected);
    QVERIFY(installed.contains(family));
}

void TestWindowFont::bothWindowsDrawTheirTextsInIt()
{
    Form1 window;
    window.show();
    // The input window must be open before the list below dereferences inputWindow().
    User::openInputWindow(window);
    const QString family = WindowFont::font().family();
    const QList<const QWidget *> texts = {window.cell(0, SpecColumn::Name),
                                          User::field(*window.inputWindow(), 0)};
    for (const QWidget *widget : texts) {
        // The widget's own font is asked, so a style or parent that gave it another one would show
        // here.
        const QFontInfo used(widget->font());
        QCOMPARE(used.family(), family);
        QCOMPARE(used.pixelSize(), 11);
    }
}

OBLINOR_GUI_TEST_MAIN(TestWindowFont)
#include "tst_windowfont.moc"
