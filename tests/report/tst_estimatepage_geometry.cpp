// SPDX-License-Identifier: GPL-3.0-or-later
// The estimate's pages as a reader reads them, word by word with its box
// (pdftotext -bbox): every word inside the page's margins and above the
// sheet number, the settings line in full, each name where it belongs.
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "drawing/pdfreport.h"
#include "report/estimatepage.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "reportpdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A word with the box it fills. The y axis runs down the page, so top() is the smaller y and a
// word is higher when its y is less.
struct Word
{
    QRectF box; // points, from the page's top left
    QString text;
};

struct Page
{
    QSizeF size;
    QList<Word> words;
};

// Undoes the escapes pdftotext writes into its XHTML. The ampersand goes last: "&amp;lt;" stands
// for the text "&lt;", and with "&amp;" replaced first it would end up as "<".
QString unescaped(QString text)
{
    return text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&apos;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s);
}

// Every page's words from pdftotext -bbox.
QList<Page> pagesOf(const QString &pdf)
{
    const QString html = Poppler::run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    static const QRegularExpression page(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"_s);
    static const QRegularExpression word(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    QList<Page> pages;
    // Each part but the last holds one page's size and its words. The tail after the last closing
    // tag has no size and is skipped, and so is empty output, which leaves the list empty.
    for (const QString &part : html.split(u"</page>"_s)) {
        const QRegularExpressionMatch sized = page.match(part);
        if (!sized.hasMatch())
            continue;
        Page read{QSizeF(sized.captured(1).toDouble(), sized.captured(2).toDouble()), {}};
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            // The four numbers are two opposite corners, not a corner and a size, so the box is
            // built from two points.
            read.words.append({QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                      QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                               unescaped(w.captured(5))});
        }
        pages.append(read);
    }
    return pages;
}

// The words of a page in reading order, one blank between them.
QString textOf(const Page &page)
{
    QStringList words;
    for (const Word &word : page.words)
        words << word.text;
    return words.join(u' ');
}

// Blanks of every kind (ru_RU groups digits with a no-break space) as one.
QString plain(QString text)
{
    // Without the Unicode option \s would pass over the no-break space, and a grouped number would
    // not match a text typed with plain blanks.
    static const QRegularExpression blanks(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return text.replace(blanks, u" "_s).trimmed();
}

} // namespace

// Each test sets the default locale, builds an estimate from PricedTables, writes it to a PDF in
// m_dir and judges only what pdftotext reads back from it.
class TestEstimatePageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Runs after every data row, a failed one too, so the locale a test sets does not leak into
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everyWordIsInsideThePageAndAboveItsNumber_data();
    void everyWordIsInsideThePageAndAboveItsNumber();
    void theSettingsLineSaysTheAllowanceAndTheVatInFull_data();
    void theSettingsLineSaysTheAllowanceAndTheVatInFull();

private:
    // The estimate's pages, after the sheet's.
    QList<Page> estimatePagesOf(const QString &name, const Estimate &estimate)
    {
        const QString path = ReportPdf::written(
            m_dir.filePath(name),
            ReportPdf::afterStartUpSheet(ReportInputs{}, Report::estimatePages(estimate)));
        QList<Page> pages = pagesOf(path);
        // removeFirst() needs an element, so an empty list is handed on as it is and the callers
        // fail on it with their own check.
        if (!pages.isEmpty())
            pages.removeFirst();
        return pages;
    }

    QTemporaryDir m_dir;
};

void TestEstimatePageGeometry::everyWordIsInsideThePageAndAboveItsNumber_data()
{
    QTest::addColumn<int>("works");
    QTest::addColumn<qint64>("price"); // kopecks, every position and work
    QTest::addColumn<QString>("workName");
    // Twelve rows: from no works to seventy, each at 1,17, at 412,50 and at 999 999 999,99. The
    // separators in the last literal set the kopecks apart from the groups of roubles.
    for (const int works : {0, 8, 30, 70}) {
        for (const qint64 price : {qint64(117), qint64(41250), qint64(999'999'999'99)}) {
            QTest::addRow("%d works at %lld", works, price) << works << price << u"Монтаж панелей"_s;
        }
    }
    QTest::newRow("long names of works")
        << 12 << qint64(45000)
        << u"Монтаж металлического сайдинга на подсистему с утеплением, включая откосы и отливы"_s;
}

void TestEstimatePageGeometry::everyWordIsInsideThePageAndAboveItsNumber()
{
    QFETCH(int, works);
    QFETCH(qint64, price);
    QFETCH(QString, workName);
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    OrderSettings order;
    order.allowance = Decimal(25, -1);
    order.vat = {20, false};
    // The running number makes every name different, so that the last work can be told from the
    // others in the text at the end.
    for (int i = 0; i < works; ++i)
        order.extras.append({u"%1 %2"_s.arg(workName).arg(i + 1), u"м2"_s, Decimal(56 + i), price});
    Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(price), order,
                      true, Formats::ru());
    estimate.setHeading(PricedTables::fullHeading());
    const QList<Page> pages = estimatePagesOf(u"estimate.pdf"_s, estimate);
    QVERIFY(!pages.isEmpty());

    // Taken from the report's own layout, so the test follows a change of margins. Points, because
    // the word boxes are in points too.
    const QMarginsF margins = reportPageLayout().margins(QPageLayout::Point);
    constexpr double kSlack = 0.5; // points: the reader's boxes are rounded
    int signatures = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const Page &page = pages[p];
        const QString where = u"page %1 of the estimate"_s.arg(p + 1);
        // The sheet number, «Лист N из M», is the lowest line.
        const auto number = std::find_if(page.words.begin(), page.words.end(),
                                         [](const Word &w) { return w.text == u"Лист"; });
        QVERIFY2(number != page.words.end(), qPrintable(where));
        // The top edge of the number's line, which is the floor for all the other words of the
        // page.
        const double foot = number->box.top();
        for (const Word &word : page.words) {
            const QString what = where + u": «"_s + word.text + u"»"_s;
            QVERIFY2(word.box.left() >= margins.left() - kSlack, qPrintable(what + u" left"_s));
            QVERIFY2(word.box.right() <= page.size.width() - margins.right() + kSlack,
                     qPrintable(what + u" past the right margin"_s));
            QVERIFY2(word.box.top() >= margins.top() - kSlack, qPrintable(what + u" above"_s));
            QVERIFY2(word.box.bottom() <= page.size.height() - margins.bottom() + kSlack,
                     qPrintable(what + u" below"_s));
            // A word whose top is within a point of the number's is on the same line and is let
            // through. With the number at 800, a word starting at 800.4 is skipped, but one
            // starting at 790 has to end by 800.5.
            if (std::abs(word.box.top() - foot) > 1)
                QVERIFY2(word.box.bottom() <= foot + kSlack, qPrintable(what + u" over the number"_s));
        }
        // Added up over all the pages, as the signatures may land on any of them, but only once.
        signatures += int(textOf(page).count(u"Составил"_s));
    }
    // Under the estimate, with the name; not again among the header's lines.
    QCOMPARE(signatures, 1);
    // The pages are joined with a blank, so that the last word of one does not run into the first
    // of the next.
    const QString all = [&] {
        QString text;
        for (const Page &page : pages)
            text += plain(textOf(page)) + u' ';
        return text;
    }();
    QVERIFY2(all.contains(u"Составил ________________ / Петров П. П. /"_s), qPrintable(all));
    QVERIFY2(all.contains(u"Исполнитель ________________ / ООО «Фасад» /"_s), qPrintable(all));
    QVERIFY(all.contains(u"Заказчик: Иванов И. И."_s));
    QVERIFY(all.contains(u"Исполнитель: ООО «Фасад»"_s));
    // Only the last two words are looked for: for "Монтаж панелей 30" that is "панелей 30". They
    // hold the running number, so a lost last work is noticed. With no works there is nothing to
    // find.
    if (works > 0)
        QVERIFY(all.contains(plain(u"%1 %2"_s.arg(workName).arg(works).section(u' ', -2))));
}

// Each row gives phrases that must stand above the table and phrases that must not, so a line that
// names two VAT cases at once fails as well.
void TestEstimatePageGeometry::theSettingsLineSaysTheAllowanceAndTheVatInFull_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("allowance"); // ASCII
    QTest::addColumn<int>("rate");          // -1: «Без НДС»
    QTest::addColumn<bool>("included");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("unsaid");
    QTest::newRow("20 % on top, 2,5 %")
        << u"ru_RU"_s << u"2.5"_s << 20 << false
        << QStringList{u"Запас на подрезку: 2,5 %"_s, u"НДС 20 % сверх цен"_s}
        << QStringList{u"в ценах"_s, u"Без НДС"_s};
    QTest::newRow("22 % in the prices, 10 %")
        << u"ru_RU"_s << u"10"_s << 22 << true
        << QStringList{u"Запас на подрезку: 10 %"_s, u"НДС 22 % в ценах"_s}
        << QStringList{u"сверх цен"_s, u"Без НДС"_s};
    // Without a rate the included flag must leave no trace: it is true here, yet "в ценах" may not
    // be printed.
    QTest::newRow("«Без НДС», 0,25 %") << u"ru_RU"_s << u"0.25"_s << -1 << true
                                       << QStringList{u"Запас на подрезку: 0,25 %"_s, u"Без НДС"_s}
                                       << QStringList{u"НДС 0 %"_s, u"в ценах"_s, u"сверх цен"_s};
    // A rate of zero is still a rate and is printed as one; it must not turn into «Без НДС».
    QTest::newRow("0 % on top, no allowance")
        << u"ru_RU"_s << u"0"_s << 0 << false
        << QStringList{u"Запас на подрезку: 0 %"_s, u"НДС 0 % сверх цен"_s}
        << QStringList{u"Без НДС"_s};
    // The decimal mark follows the locale while the words stay Russian.
    QTest::newRow("a full stop locale")
        << u"en_US"_s << u"2.5"_s << 10 << false
        << QStringList{u"Запас на подрезку: 2.5 %"_s, u"НДС 10 % сверх цен"_s}
        << QStringList{u"2,5"_s};
}

void TestEstimatePageGeometry::theSettingsLineSaysTheAllowanceAndTheVatInFull()
{
    QFETCH(QString, locale);
    QFETCH(QString, allowance);
    QFETCH(int, rate);
    QFETCH(bool, included);
    QFETCH(QStringList, said);
    QFETCH(QStringList, unsaid);
    // Has to come before the estimate is built, since Formats::current() is what makes the en_US
    // row differ from the Russian ones.
    QLocale::setDefault(QLocale(locale));
    OrderSettings order;
    order.allowance = *Decimal::fromAscii(allowance.toStdString());
    // The data column cannot hold an empty rate, so -1 stands for it and becomes nullopt here.
    order.vat.rate = rate < 0 ? std::nullopt : std::optional(rate);
    order.vat.included = included;
    Estimate estimate(PricedTables::calculated("defaults"), PricedTables::everyRow(41250), order,
                      true, Formats::current());
    estimate.setHeading(PricedTables::fullHeading());
    const QList<Page> pages = estimatePagesOf(u"settings.pdf"_s, estimate);
    QVERIFY(!pages.isEmpty());
    // Above the table: the words before its first column header.
    const QString first = plain(textOf(pages.front()));
    const QString mark = Estimate::columns()[1].header.section(u' ', 0, 0);
    // The column's word is searched for only after "Запас", so the same word in the heading does
    // not cut the text short. If it is not found, left(-1) keeps the whole page.
    const QString above = first.left(first.indexOf(mark, first.indexOf(u"Запас"_s)));
    for (const QString &text : said)
        QVERIFY2(above.contains(text), qPrintable(text + u" not in: "_s + above));
    for (const QString &text : unsaid)
        QVERIFY2(!above.contains(text), qPrintable(text + u" in: "_s + above));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here, or
// the test would not link.
QTEST_MAIN(TestEstimatePageGeometry)
#include "tst_estimatepage_geometry.moc"
