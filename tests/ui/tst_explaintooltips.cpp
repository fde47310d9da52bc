// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/localetext.h"
#include "common/windows.h"
#include "spec/numbers.h"

using namespace Qt::StringLiterals;

namespace {

QStringList toolTipLines(const Form1 &window, int row)
{
    return window.cell(row, SpecColumn::Quantity)->toolTip().split(u'\n');
}

// The tooltip's explanation under the cut text, if there is one: the
// formula with the note of the rows it reads, and the numbers with their
// value (each shown in two lines where one would be long).
QStringList explanation(const Form1 &window, int row)
{
    QStringList lines = toolTipLines(window, row);
    if (lines.first() == window.cell(row, SpecColumn::Quantity)->text())
        lines.removeFirst();
    QString formula = lines.takeFirst();
    if (lines.first().startsWith(u"(количества "))
        formula += u' ' + lines.takeFirst();
    return {formula, lines.join(u'\n').replace(u"\n= "_s, u" = "_s)};
}

} // namespace

// «Как посчитано»: the tooltip of every quantity cell, on the real window.
class TestExplainToolTips : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void noneBeforeAnyCalculation();
    void everyQuantityTellsHowItWasReached_data();
    void everyQuantityTellsHowItWasReached();
    void failedCalculationTellsWhyAndWhereItStopped();

private:
    GuiFixture m_fixture;
};

void TestExplainToolTips::noneBeforeAnyCalculation()
{
    Form1 window;
    User::apply(*User::openInputWindow(window)); // an apply alone calculates nothing
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(window.cell(row, SpecColumn::Quantity)->toolTip(), QString());
}

void TestExplainToolTips::everyQuantityTellsHowItWasReached_data() { addLocaleRows(); }

void TestExplainToolTips::everyQuantityTellsHowItWasReached()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    Form1 window;
    window.show();
    User::applyTyped(window, calculationCase("defaults").inputs);
    User::calculate(window);

    // The formula in words on the first line, its numbers and rounding on the second.
    QCOMPARE(
        toolTipLines(window, 0),
        (QStringList{inLocale(u"МП СК-14*226 = площадь облицовки фасада / (длина панелей × 0.226)"_s),
                     inLocale(u"56 / (3 × 0.226) = 82.5958702064897 → 83 шт (штучная позиция: "
                              u"+0.6 и до целого)"_s)}));
    QVERIFY(explanation(window, 4)[1].endsWith(inLocale(u" = 149.333333333333 → 149.33 (до сотых)"_s)));
    QCOMPARE(
        toolTipLines(window, 13),
        (QStringList{u"АКП = количество ККУ до округления"_s,
                     inLocale(u"77.9666666666667 → 79 шт (штучная позиция: +0.6 и до целого)"_s)}));
    // The two that read other rows name them.
    QVERIFY(explanation(window, 14)[0].contains(u"(количества ККУ и КПГ до округления)"));
    QVERIFY(explanation(window, 15)[0].contains(u"(количества ПНС и Ф.Ц до округления)"));
    const QFontMetrics metrics(window.font());
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Narrow enough to be read whole on a small screen.
        for (const QString &line : toolTipLines(window, row))
            QVERIFY2(metrics.horizontalAdvance(line) <= 600, qPrintable(line));
        const QStringList lines = explanation(window, row);
        QVERIFY2(lines[0].startsWith(window.cell(row, SpecColumn::Mark)->text() + u" = "_s),
                 qPrintable(lines[0]));
        // Reaches the quantity the cell shows.
        QVERIFY2(lines[1].contains(u" → "_s + window.cell(row, SpecColumn::Quantity)->text() + u' '),
                 qPrintable(lines[1]));
    }
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestExplainToolTips::failedCalculationTellsWhyAndWhereItStopped()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    Form1 window;
    window.show();
    User::applyTyped(window, calculationCase("defaults").inputs);
    User::calculate(window);
    User::applyTyped(window, calculationCase("finish height 0 fails in row 3").inputs);
    User::calculate(window);
    QCOMPARE(m_fixture.boxes.size(), 1);

    QCOMPARE(explanation(window, 3)[1], u"деление на ноль: высота отделки фасада = 0"_s);
    // Row 0 shows a first-pass text too long for its cell: that is the first line.
    QCOMPARE(toolTipLines(window, 0).first(), window.cell(0, SpecColumn::Quantity)->text());
    QCOMPARE(explanation(window, 0)[1], u"56 / (3 × 0,226) = 82,5958702064897 (не округлено — "
                                        u"расчёт остановлен на строке «ККУ»)"_s);
    // The rows not reached keep the last run's texts, and say they were not reached.
    QCOMPARE(window.cell(4, SpecColumn::Quantity)->text(), u"149,33"_s);
    for (int row = 4; row < SpecTable::RowCount; ++row) {
        QCOMPARE(explanation(window, row),
                 (QStringList{window.cell(row, SpecColumn::Mark)->text(),
                              u"не рассчитано — расчёт остановлен на строке «ККУ»"_s}));
    }
}

OBLINOR_GUI_TEST_MAIN(TestExplainToolTips)
#include "tst_explaintooltips.moc"
