// SPDX-License-Identifier: GPL-3.0-or-later
// The estimate's pages read back with Poppler's tools: pdftotext -layout for
// the texts in their places, pdftoppm for a page that really is painted.
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "report/estimatepage.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "reportpdf.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Drops every blank, line breaks included, so that column padding, digit groups and wrapped lines
// do not matter: "1 000,00" becomes "1000,00". Both sides of a comparison have to go through it.
QString squeezed(QString text)
{
    // ru_RU groups digits with a no-break space.
    static const QRegularExpression blanks(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(blanks);
}


} // namespace

// Each test writes an estimate behind the start-up sheet and searches the text of the pages from
// the second on. Texts with fixed spacing are searched as they are, table cells and wrapped texts
// through squeezed().
class TestEstimatePdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void thePageHasTheHeaderTheLinesTheVatTheWordsAndTheSignatures();
    void aThirteenDigitPriceIsPrintedWhole();
    void aLongEstimateRunsOntoAnotherPageWithItsHeaders();

private:
    QString write(const QString &name, const Estimate &estimate)
    {
        return ReportPdf::written(
            m_dir.filePath(name),
            ReportPdf::afterStartUpSheet(ReportInputs{}, Report::estimatePages(estimate)));
    }
    // The pages after the sheet's, as pdftotext lays them out.
    static QString estimateText(const QString &pdf)
    {
        // Starts at page 2 to leave the sheet out, so that a word found there cannot pass for one
        // of the estimate's.
        return Poppler::run(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, u"2"_s, pdf, u"-"_s});
    }

    QTemporaryDir m_dir;
};

void TestEstimatePdf::thePageHasTheHeaderTheLinesTheVatTheWordsAndTheSignatures()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    OrderSettings order;
    order.allowance = Decimal(10);
    order.vat = {20, false};
    order.extras = {{u"Монтаж"_s, u"м2"_s, Decimal(56), 45000}};
    Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(1000), order,
                      true, Formats::ru());
    estimate.setHeading(PricedTables::fullHeading());
    const QString pdf = write(u"estimate.pdf"_s, estimate);
    // The sheet and a single page of the estimate. The line break in the pattern keeps 2 from
    // matching the start of 20.
    QVERIFY(Poppler::info(pdf).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));
    const QString text = estimateText(pdf);
    const QString flat = squeezed(text);
    // The numero sign may be read back either as one character or as the two letters "No", so both
    // spellings pass.
    QVERIFY2(flat.startsWith(u"СметаNoС-17"_s) || flat.startsWith(u"Смета№С-17"_s), qPrintable(text));
    for (const QString &wanted :
         {u"Объект: Дом на Лесной, 12"_s, u"Адрес: Тверь, ул. Лесная"_s, u"Заказчик: Иванов И. И."_s,
          u"Исполнитель: ООО «Фасад»"_s, u"Дата: 26.12.2026"_s, u"Запас на подрезку: 10 %"_s,
          u"Работы и услуги"_s, u"Составил ________________ / Петров П. П. /"_s,
          u"Исполнитель ________________ / ООО «Фасад» /"_s, u"Заказчик ________________"_s})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + u"\n"_s + text));
    // Every line with what to order and its cost, in the table's order.
    qsizetype from = 0;
    // The search goes on from the last match, so a line printed before its predecessor is not
    // found. Each result is checked before it is used again, because indexOf() would count a start
    // of -1 from the end of the text.
    for (const Estimate::Line &line : estimate.lines()) {
        from = flat.indexOf(squeezed(line.mark), from);
        QVERIFY2(from >= 0, qPrintable(line.mark));
        // The five cells are joined into one string, so they must stand side by side in this
        // order; a right value in a wrong column does not match.
        from = flat.indexOf(squeezed(line.text(Estimate::Field::Order, false)
                                     + line.text(Estimate::Field::OrderUnit, false)
                                     + line.text(Estimate::Field::Pack, false)
                                     + line.text(Estimate::Field::Price, false)
                                     + line.text(Estimate::Field::Cost, false)),
                            from);
        QVERIFY2(from >= 0, qPrintable(line.mark));
    }
    for (const Estimate::SummaryLine &line : estimate.summary()) {
        QVERIFY2(flat.contains(squeezed(line.caption + line.shown)), qPrintable(line.caption));
    }
    QCOMPARE(estimate.summary().size(), 4); // total, VAT, due, words
    QVERIFY(text.contains(u"Всего с НДС"_s));
    // The sum in words may wrap; squeezing removes the line break along with the blanks.
    QVERIFY(flat.contains(squeezed(u"Всего к оплате: "_s + estimate.dueInWords())));
}

// The costs are exact products of the prices: 50 × 13 000 000 000,00 is 650 000 000 000,00, and 79
// × 9 999 999 999,99 is 789 999 999 999,21. A cost rounded on the way would lose the 21 kopecks.
void TestEstimatePdf::aThirteenDigitPriceIsPrintedWhole()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    PriceList prices;
    prices.setPrice(u"КПГ", 1300000000000); // 13 000 000 000,00
    prices.setPrice(u"АКП", 999999999999);
    const Estimate estimate(PricedTables::calculated("defaults"), prices, OrderSettings(), true,
                            Formats::ru());
    const QString text = estimateText(write(u"large.pdf"_s, estimate));
    // Not squeezed here: one blank has to stand between the groups, so a number torn apart by
    // padding fails.
    QVERIFY2(text.contains(QRegularExpression(u"13\\s000\\s000\\s000,00"_s)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(u"650\\s000\\s000\\s000,00"_s)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(u"9\\s999\\s999\\s999,99"_s)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(u"789\\s999\\s999\\s999,21"_s)), qPrintable(text));
}

void TestEstimatePdf::aLongEstimateRunsOntoAnotherPageWithItsHeaders()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    OrderSettings order;
    // Forty works with long names, more than a single page of the estimate can take.
    for (int i = 0; i < 40; ++i)
        order.extras.append(
            {u"Работа номер %1 с длинным названием, которое займёт две строки"_s.arg(i + 1),
             u"шт"_s, Decimal(i + 1), 10000});
    Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(100), order,
                      true, Formats::ru());
    estimate.setHeading(PricedTables::fullHeading());
    const QString pdf = write(u"long.pdf"_s, estimate);
    const QString info = Poppler::info(pdf);
    const QRegularExpressionMatch pages = QRegularExpression(u"Pages:\\s+(\\d+)\\n"_s).match(info);
    QVERIFY(pages.hasMatch());
    const int count = pages.captured(1).toInt();
    QVERIFY2(count >= 3, qPrintable(info)); // the sheet and at least two of the estimate
    const QString text = estimateText(pdf);
    // The column headers on every page of the estimate, each page counted.
    QCOMPARE(text.count(u"Кратность"_s), count - 1);
    // The numbering counts the sheet as page 1, so in a file of three pages the estimate carries
    // "Лист 2 из 3" and "Лист 3 из 3".
    for (int page = 2; page <= count; ++page)
        QVERIFY(text.contains(u"Лист %1 из %2"_s.arg(page).arg(count)));
    // Every line somewhere, the last one with the total after it.
    for (int i = 0; i < 40; ++i)
        QVERIFY2(squeezed(text).contains(squeezed(u"Работа номер %1 с"_s.arg(i + 1))),
                 qPrintable(QString::number(i + 1)));
    // Compares the first "Итого" in the text, so a total printed ahead of the last work fails, and
    // so does a missing one, whose index is -1.
    QVERIFY(squeezed(text).indexOf(u"Работаномер40"_s) < squeezed(text).indexOf(u"Итого"_s));
    QVERIFY(text.contains(u"Заказчик ________________"_s));

    // Painted, not only written: the second page has ink on it.
    const QString png = m_dir.filePath(u"long"_s);
    // Page 3 of the file is the estimate's second; the page count checked above makes sure that it
    // exists. A low resolution is enough to tell ink from blank paper.
    Poppler::run(u"pdftoppm"_s,
                 {u"-r"_s, u"30"_s, u"-f"_s, u"3"_s, u"-l"_s, u"3"_s, u"-png"_s, pdf, png});
    QImage image(png + u"-3.png"_s);
    // pdftoppm pads the page number to the width of the file's last one: "-3" up to nine pages,
    // "-03" from ten.
    if (image.isNull())
        image.load(png + u"-03.png"_s);
    QVERIFY(!image.isNull());
    int dark = 0;
    // Counts the pixels darker than middle grey; an empty page would have none.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY(dark > 100);
}

QTEST_MAIN(TestEstimatePdf)
#include "tst_estimatepdf.moc"
