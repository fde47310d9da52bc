// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs block of a house (its facades the source): the house's totals
// and the thickness and the panel length each beside its own caption, in
// the block and on the page as a reader reads it.
#include "common/facadecases.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "report/pdfdocument.h"
#include "report/reportinputs.h"
#include "report/specreport.h"
#include "reportpdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Thickness and panel length of digits that no total shares.
ReportInputs house(double thickness, double panel, const NumberFormat &format)
{
    ReportInputs inputs;
    inputs.format = format;
    inputs.state = ReportInputs::State::Calculated;
    // The second value is the thickness and the sixth the panel length. The other four are fixed
    // in every data row, so only these two and the format vary from row to row.
    inputs.values = {78.33, thickness, 2, 4.05, 20.8, panel};
    // The totals take the same format as the inputs, so that decimal separators agree throughout
    // the block.
    inputs.house = Facades::totals({FacadeCases::gableWall(u"Торец"_s, 2)}, format);
    return inputs;
}

} // namespace

// One data-driven test: house() makes the inputs, shownValues() is compared with a list in order,
// then a PDF of the same inputs is read back as text lines and searched for the same captions.
class TestHouseInputs : public QObject
{
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions, so no row tries to write into a
    // missing directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void eachValueStandsBesideItsCaption_data();
    void eachValueStandsBesideItsCaption();

private:
    // Shared by the rows, which write to the same file name in it; the directory goes when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void TestHouseInputs::eachValueStandsBesideItsCaption_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("panel");
    QTest::addColumn<QString>("thicknessText");
    QTest::addColumn<QString>("panelText");
    // The expected texts are typed out and not made with the format under test, so a wrong
    // separator cannot cancel itself out: 0.15 must read 0.15 here and 0,15 in the next row.
    QTest::newRow("C") << u"C"_s << 0.15 << 2.75 << u"0.15"_s << u"2.75"_s;
    QTest::newRow("ru_RU") << u"ru_RU"_s << 0.15 << 2.75 << u"0,15"_s << u"2,75"_s;
    QTest::newRow("a thick layer, short panels") << u"C"_s << 0.3 << 1.25 << u"0.3"_s << u"1.25"_s;
}

void TestHouseInputs::eachValueStandsBesideItsCaption()
{
    QFETCH(QString, locale);
    QFETCH(double, thickness);
    QFETCH(double, panel);
    QFETCH(QString, thicknessText);
    QFETCH(QString, panelText);
    const ReportInputs inputs = house(thickness, panel, Formats::named(locale));
    // house() always sets the totals, so the dereference has a value.
    const Facades::Totals totals = *inputs.house;

    // The order matters: the loop below pairs the entries with shownValues() by index, the seven
    // totals first, then the thickness and the panel length.
    const QList<std::pair<QString, QString>> expected = {
        {u"Площадь фасадов без вычета проёмов, м²"_s, totals.grossArea},
        {u"Площадь проёмов, м²"_s, totals.openingsArea},
        {u"Площадь облицовки, м²"_s, totals.netArea},
        {u"Периметр всех окон, м"_s, totals.windowPerimeter},
        {u"Периметр всех дверей (верх и бока), м"_s, totals.doorPerimeter},
        {u"Число внешних углов, шт"_s, totals.corners},
        {u"Число внутренних углов, шт"_s, totals.insideCorners},
        {u"Толщина утеплителя, м"_s, thicknessText},
        {u"Длина панелей, м"_s, panelText},
    };
    const QList<ReportInputs::Value> shown = inputs.shownValues();
    // Sizes come first, because the loop indexes expected by the size of shown.
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].caption, expected[i].first);
        QCOMPARE(shown[i].text, expected[i].second);
    }

    // The page: each caption's line ends in its own value.
    const QString path = ReportPdf::written(m_dir.filePath(u"house.pdf"_s),
                                            ReportPdf::afterStartUpSheet(inputs));
    QVERIFY(!path.isEmpty());
    const QStringList lines = Poppler::layoutText(path).split(u'\n');
    for (const auto &[caption, value] : expected) {
        // Takes the first line holding the caption; a caption the page has broken over two lines
        // would not be found.
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString &l) { return l.contains(caption); });
        QVERIFY2(line != lines.end(), qPrintable(caption));
        // The text right of the caption, with the padding of the page layout squeezed out: a
        // caption followed by ten blanks and 0.15 leaves 0.15.
        const QString after = line->mid(line->indexOf(caption) + caption.size()).simplified();
        // A prefix is compared, so further text on the same line does not matter.
        QVERIFY2(after.startsWith(value), qPrintable(caption + u": "_s + after));
    }
}

// The class is declared in a .cpp file, so the moc output has to be included below it for its
// slots and meta-object to be built.
QTEST_MAIN(TestHouseInputs)
#include "tst_houseinputs.moc"
