// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF documents read back with Poppler's words and their boxes
// (pdftotext -bbox): nothing past the margin, the estimate's closing block
// on one page wherever the table ends, no page repeating another's, and the
// customer's estimate as a document of its own.
#include "common/facadecases.h"
#include "common/hosttool.h"
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "drawing/pdfreport.h"
#include "report/estimatepage.h"
#include "report/facadeelevation.h"
#include "report/facadespages.h"
#include "report/layoutpages.h"
#include "report/morepages.h"
#include "report/pdfdocument.h"
#include "report/source.h"
#include "report/specreport.h"
#include "reportpdf.h"
#include "spec/houselayout.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The box is in the page's own coordinates, measured from its top left corner as pdftotext prints
// it. A phrase is not one Word but a run of them.
struct Word
{
    int page = 0; // from 1
    QRectF box;   // in points
    QString text;
};

// A whole document read back. The words keep the order of the tool's output, page after page, and
// a word's page number less one is the index of its size in pages.
struct Words
{
    QList<Word> words;
    QList<QSizeF> pages;

    // The pages on which a phrase's words stand in a row; none when nowhere.
    QList<int> pagesOf(const QString &phrase) const
    {
        // Split at blanks as the tool splits its text, so punctuation belongs to the word it
        // touches: «Итого» does not match a printed «Итого:».
        const QStringList wanted = phrase.split(u' ', Qt::SkipEmptyParts);
        QList<int> found;
        // The last start is the one that still leaves room for the whole phrase, which keeps
        // words[i + k] inside the list: with 10 words and a phrase of 3 it is 7.
        for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
            bool all = true;
            // The page is compared as well, so a phrase that begins at the foot of one page and
            // ends at the head of the next is found on neither.
            for (qsizetype k = 0; k < wanted.size() && all; ++k)
                all = words[i + k].text == wanted[k] && words[i + k].page == words[i].page;
            // A page is listed once however often the phrase stands on it, and the list ascends
            // because the words do. The tests rely on both when they compare whole lists or take
            // front() and back().
            if (all && !found.contains(words[i].page))
                found << words[i].page;
        }
        return found;
    }
    QString textOf(int page) const
    {
        // Single blanks between the words let a caller use startsWith() and contains(), which also
        // match a part of a word where pagesOf() needs whole ones.
        QStringList texts;
        for (const Word &word : words) {
            if (word.page == page)
                texts << word.text;
        }
        return texts.join(u' ');
    }
};

// The ampersand goes last. Restored first, it could form a new entity with the letters behind it,
// and a later step would decode the same text twice.
QString unescaped(QString text)
{
    return text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&amp;"_s, u"&"_s);
}

// The lone dash sends the tool's output to stdout. The text is then walked page by page: one
// pattern finds a page's opening tag, the other the words between it and the page's closing tag.
Words wordsOf(const QString &pdf)
{
    const QString html = Poppler::run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // Static, so that both patterns are compiled once: the closing block's test alone reads 45
    // documents.
    static const QRegularExpression pageTag(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"_s);
    static const QRegularExpression wordTag(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    Words read;
    qsizetype at = 0;
    for (;;) {
        const QRegularExpressionMatch page = pageTag.match(html, at);
        // Also the way out when the output holds no page at all; the result is then empty, without
        // pages or words.
        if (!page.hasMatch())
            break;
        // Stored before the page's words are read, so that pages.size() is already this page's
        // number, counted from 1. A page without words is counted too.
        read.pages << QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        // The words are matched in this page's slice only. Over the whole text the iterator would
        // run on and count the words of later pages to this one.
        const qsizetype end = html.indexOf(u"</page>"_s, page.capturedEnd());
        QRegularExpressionMatchIterator it = wordTag.globalMatch(
            html.mid(page.capturedEnd(), end - page.capturedEnd()));
        while (it.hasNext()) {
            const QRegularExpressionMatch word = it.next();
            read.words.append(
                {int(read.pages.size()),
                 QRectF(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                        QPointF(word.captured(3).toDouble(), word.captured(4).toDouble())),
                 unescaped(word.captured(5))});
        }
        at = end;
    }
    return read;
}

// Words that stand past the page's margins, "page: word".
QStringList pastTheMargins(const Words &read)
{
    // In points, like the boxes. The left margin serves for both sides, and only the sides are
    // looked at, not top or bottom. On a page 595 points wide with a margin of 40, a word may
    // reach from 39.5 to 555.5.
    const double margin = reportPageLayout().margins(QPageLayout::Point).left();
    QStringList past;
    for (const Word &word : read.words) {
        // Page numbers count from 1, the sizes from 0. The width is taken for each word's own
        // page, so pages of different widths can stand in one document.
        const QSizeF page = read.pages[word.page - 1];
        // Half a point for the type's side bearings.
        if (word.box.left() < margin - 0.5 || word.box.right() > page.width() - margin + 0.5)
            past << u"%1: %2 (%3)"_s.arg(word.page).arg(word.text).arg(word.box.right());
    }
    // Empty when everything fits; otherwise the entries become the message of the failed check.
    return past;
}

// The closing block's test looks for these names, numbers and terms in print, so a value changed
// here has to be changed in its list of phrases too.
Estimate::Heading heading()
{
    Estimate::Heading heading;
    heading.fields = {{u"Объект"_s, u"Дом"_s},
                      {u"Заказчик"_s, u"Иванов И. И."_s},
                      {u"Исполнитель"_s, u"ООО «Фасад»"_s}};
    heading.author = u"Петров П. П."_s;
    heading.contractor = u"ООО «Фасад»"_s;
    heading.customer = u"Иванов И. И."_s;
    // Filled by position, so the order has to follow the type's fields. The first two are expected
    // in print as «ИНН 7701234567, КПП 770101001».
    heading.contractorDetails = {u"7701234567"_s,
                                 u"770101001"_s,
                                 u"1027700132195"_s,
                                 u"Москва, ул. Строителей, 1"_s,
                                 u"+7 495 000-00-00"_s,
                                 u"info@fasad.ru"_s,
                                 u"40702810900000000001"_s,
                                 u"ПАО «Банк»"_s,
                                 u"044525225"_s,
                                 u"30101810400000000225"_s};
    heading.customerDetails.phone = u"+7 900 000-00-00"_s;
    heading.customerDetails.inn = u"690000000000"_s;
    // Expected in print as 01.02.2027, under the Russian locale that the test sets.
    heading.validUntil = QDate(2027, 2, 1);
    heading.terms = u"предоплата 50 %, остаток по окончании работ"_s;
    return heading;
}

// In the default locale's format, which PricedTables calculates in.
Report::Source sourceWith(int works, const QList<Facade> &facades = {})
{
    // Taken at the moment of the call: a test that wants Russian numbers has to set the default
    // locale before it asks for a source, not after.
    const NumberFormat format = Formats::current();
    OrderSettings order;
    // Each work adds one row with a long name, so the count of works decides how far down the
    // table ends. The number in the name, from 1, is what the tests search for: «Работа 1 с» is
    // the first.
    for (int i = 0; i < works; ++i)
        order.extras.append(
            {u"Работа %1 с названием в две строки, чтобы таблица росла неровно"_s.arg(i + 1),
             u"шт"_s, Decimal(i + 1), 10000});
    const SpecTable table = PricedTables::calculated("defaults");
    const PriceList prices = PricedTables::everyRow(100);
    Estimate estimate(table, prices, order, true, format);
    estimate.setHeading(heading());
    ReportInputs inputs;
    inputs.state = ReportInputs::State::Calculated;
    inputs.values = {56, 0.1, 4, 3, 12, 3};
    inputs.object = u"Дом"_s;
    inputs.format = format;
    // Without facades the source rests on the six values alone and inputs.house stays as it was
    // constructed.
    if (!facades.isEmpty())
        inputs.house = Facades::totals(facades, format);
    ProjectHeader header;
    header.object = u"Дом"_s;
    // Designated initialisers have to follow the order in which the members are declared. The
    // layout is not among them: a test that wants layout pages sets it afterwards.
    Report::Source source{.table = table,
                          .explanations = {},
                          .inputs = inputs,
                          .prices = prices,
                          .estimate = estimate,
                          .header = header,
                          .facades = facades};
    source.format = format;
    return source;
}

} // namespace

// The layout tests build a source, write it as a real PDF into a temporary directory and read it
// back with wordsOf(), so they check what the finished document shows and not the calls that
// painted it. Expected page counts come from the report's own paging functions, which keeps the
// tests valid when more or fewer rows fit a page.
class TestDocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    // A skip here passes over every test of the class, so a machine without the tool reports a
    // skip and not a row of failures.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!HostTool::has(u"pdftotext"_s))
            QSKIP("pdftotext is not installed");
    }
    // Runs after each test, a failed one too, so the Russian locale set by one test does not reach
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void headingsAndNamesWrapInsideThePage();
    void closingBlockStaysOnOnePageWhereverTheTableEnds();
    void fullReportRepeatsNoPage();
    void estimateStandsAloneWithTheSketchesAfterIt();
    void withNothingPricedThereIsNoEstimate();
    void layoutPagesShowEveryPieceInsideTheMargins();

private:
    // Returns the path that wordsOf() reads. The tests share one directory, so each document needs
    // a name of its own.
    QString write(const QString &name, const Result<QByteArray> &pdf)
    {
        return ReportPdf::written(m_dir.filePath(name), pdf);
    }
    // The specification's sheet comes first, then the further pages that the source calls for. The
    // estimate as a separate document goes through estimatePdf() instead.
    QString fullReport(const QString &name, const Report::Source &source)
    {
        return write(name, specificationPdf(Report::sheetOf(source), source.inputs,
                                            Report::morePagesOf(source)));
    }

    // The directory and the documents in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestDocumentLayout::headingsAndNamesWrapInsideThePage()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    Facade street = FacadeCases::gableWall(
        u"Главный фасад со стороны улицы Лесной с крыльцом, эркером, балконом второго этажа и "
        u"пристроенным гаражом на две машины"_s);
    Report::Source source = sourceWith(3, {street, FacadeCases::plainWall(u"Торец"_s)});
    const QString object = u"Жилой дом в два этажа с мансардой, верандой и пристроенным гаражом, "
                           u"деревня Малые Вязёмы, улица Лесная, участок 12"_s;
    // The object's name is kept in the inputs and in the project's header; both are set, so that
    // no place still prints the short one.
    source.inputs.object = object;
    source.header.object = object;
    const Words read = wordsOf(fullReport(u"wrapped.pdf"_s, source));
    // At least one page each for the sheet, the facades and the estimate.
    QVERIFY(read.pages.size() >= 3);
    QVERIFY2(pastTheMargins(read).isEmpty(), qPrintable(pastTheMargins(read).join(u'\n')));
    // Whole, on the sheet's page and the facades', not cut at the margin.
    QVERIFY(!read.pagesOf(u"Исходные данные: "_s + object).isEmpty());
    // The name's last words, on the sheet itself. A phrase is found across a line break, because
    // the words of the next line simply follow in the list.
    QVERIFY(read.pagesOf(u"участок 12"_s).contains(1));
    QVERIFY(!read.pagesOf(u"пристроенным гаражом на две машины"_s).isEmpty());

    // A name of one word wider than the page breaks inside it, on every page.
    const QString word = u"ДомНаЛеснойУлицеДвенадцатьСМансардойВерандойГаражомИБанейУПрудаИСадом"_s;
    source.inputs.object = word;
    source.header.object = word;
    Estimate::Heading heading;
    heading.fields = {{u"Объект"_s, word}};
    // The number gets the same long word, so the heading's number has to break as well as its
    // field.
    heading.number = word;
    source.estimate.setHeading(heading);
    source.facades.front().name = word;
    const Words unbroken = wordsOf(fullReport(u"unbroken.pdf"_s, source));
    QVERIFY2(pastTheMargins(unbroken).isEmpty(), qPrintable(pastTheMargins(unbroken).join(u'\n')));
    // Only the caption's first word is searched for. The long word is printed in parts, and
    // pagesOf() compares whole words, so it could not be found under its full name.
    QVERIFY(unbroken.pagesOf(u"Исходные"_s).contains(1));
}

void TestDocumentLayout::closingBlockStaysOnOnePageWhereverTheTableEnds()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    // One work more each time, until the block has stood at every height of
    // a page: on the table's last page while it fits, on the next once not.
    int moved = 0, kept = 0;
    // The range has to be wide enough for both counters to rise. If the rows become lower or the
    // page longer, 44 works may no longer reach a page break at the block.
    for (int works = 0; works <= 44; ++works) {
        const Report::Source source = sourceWith(works);
        const Words read = wordsOf(write(u"closing-%1.pdf"_s.arg(works), Report::estimatePdf(source)));
        // The total is the block's anchor. It has to stand on exactly one page, and every other
        // part is compared with that list.
        const QList<int> total = read.pagesOf(u"Итого"_s);
        QCOMPARE(total.size(), 1);
        // Whole lists are compared, so a part that is missing or printed on two pages fails just
        // like one on the wrong page. In the message value(0) gives 0 for a part found nowhere,
        // where front() may not be called on an empty list.
        for (const QString &part :
             {u"в т. ч. НДС"_s, u"Всего к оплате:"_s, u"Смета действительна до 01.02.2027."_s,
              u"Условия оплаты:"_s, u"ИНН 7701234567, КПП 770101001"_s, u"тел. +7 900 000-00-00"_s,
              u"Исполнитель ________________ / ООО «Фасад» /"_s,
              u"Заказчик ________________ / Иванов И. И. /"_s})
            QVERIFY2(read.pagesOf(part) == total,
                     qPrintable(u"%1 works: «%2» on %3, the total on %4"_s.arg(works)
                                    .arg(part)
                                    .arg(read.pagesOf(part).value(0))
                                    .arg(total.front())));
        QVERIFY2(pastTheMargins(read).isEmpty(), qPrintable(pastTheMargins(read).join(u'\n')));
        // The table's last row goes with the block; the one before it may stay behind.
        const QList<int> last = works == 0 ? read.pagesOf(Catalogue::rows().back().name.toString())
                                           : read.pagesOf(u"Работа %1 с"_s.arg(works));
        // The last row is the last work, or the catalogue's last row when there are no works. For
        // works = 5 it is «Работа 5 с», and it has to share the page of the total.
        QCOMPARE(last, total);
        // The row before the last: «Работа 4 с» for works = 5. Below two works the word «Смета»
        // stands in for it, whose first page is the one where the estimate begins.
        const QList<int> before = works < 2 ? read.pagesOf(u"Смета"_s)
                                            : read.pagesOf(u"Работа %1 с"_s.arg(works - 1));
        QVERIFY(before.front() <= total.front());
        (before.front() < total.front() ? moved : kept) += 1;
    }
    // Both cases must have occurred. With moved at 0 the block would never have met the end of a
    // page, and the checks above would say nothing about the break.
    QVERIFY2(moved > 0 && kept > 0, qPrintable(u"%1 moved, %2 kept"_s.arg(moved).arg(kept)));
}

void TestDocumentLayout::fullReportRepeatsNoPage()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    const QList<Facade> facades = {FacadeCases::gableWall(u"Торец"_s, 2, true),
                                   FacadeCases::plainWall(u"Фасад 2"_s)};
    const Report::Source source = sourceWith(2, facades);
    const Words read = wordsOf(fullReport(u"house.pdf"_s, source));
    // The sheet with the house's totals, the facades, the estimate: the
    // totals only once, in the sheet's block.
    const int facadePages = int(Report::facadesPerPage(facades, false).size());
    const int estimatePages = int(Report::estimatePages(source.estimate).size());
    // A page printed twice would break this sum, even if each single page were correct.
    QCOMPARE(int(read.pages.size()), 1 + facadePages + estimatePages);
    QVERIFY(read.pagesOf(u"Дом в целом"_s).isEmpty());
    QCOMPARE(read.pagesOf(u"Фасады"_s).size(), facadePages);
    QCOMPARE(read.pagesOf(u"Исходные данные: Дом"_s), QList<int>{1});
    // The sheet is page 1 and the facades follow it, so with one page of facades the estimate
    // begins on page 3.
    QCOMPARE(read.pagesOf(u"Смета"_s).front(), 2 + facadePages); // the estimate last, as it was
}

void TestDocumentLayout::estimateStandsAloneWithTheSketchesAfterIt()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    const QList<Facade> facades = {FacadeCases::gableWall(u"Торец"_s, 2, true)};
    const Report::Source source = sourceWith(2, facades);
    const QString path = write(u"estimate.pdf"_s, Report::estimatePdf(source));
    const Words read = wordsOf(path);
    const int estimatePages = int(Report::estimatePages(source.estimate).size());
    const int facadePages = int(Report::facadesPerPage(facades).size());
    QCOMPARE(int(read.pages.size()), estimatePages + facadePages);
    QVERIFY(read.textOf(1).startsWith(u"Смета"_s));
    QVERIFY(read.pagesOf(Report::title()).isEmpty()); // no specification sheet
    QVERIFY(read.pagesOf(u"Исходные данные:"_s).isEmpty());
    // The sketches begin on a new page right behind the estimate's last one.
    QCOMPARE(read.pagesOf(u"Фасады"_s).front(), estimatePages + 1);
    // With no specification sheet to carry them, the house's totals stand on the last page of the
    // facades, and on that page only.
    QCOMPARE(read.pagesOf(u"Дом в целом"_s), QList<int>{estimatePages + facadePages});
    const int pages = int(read.pages.size());
    // One arg() fills both places of %1, so a document of three pages has to end with «Лист 3 из
    // 3». This also shows that the pages are numbered through, the sketches included.
    QVERIFY(read.textOf(pages).contains(u"Лист %1 из %1"_s.arg(pages)));
    QVERIFY(Poppler::info(path).contains(u"Смета — Дом"_s));

    // Six values: the estimate alone.
    const Report::Source six = sourceWith(2);
    QCOMPARE(int(wordsOf(write(u"six.pdf"_s, Report::estimatePdf(six))).pages.size()),
             int(Report::estimatePages(six.estimate).size()));
}

void TestDocumentLayout::withNothingPricedThereIsNoEstimate()
{
    Report::Source source = sourceWith(0);
    // The estimate in the source was built from the old prices, so emptying the list is not
    // enough: it has to be built again from the empty one.
    source.prices = PriceList();
    source.estimate = Estimate(source.table, source.prices, OrderSettings(), true, source.format);
    QVERIFY(!Report::hasEstimate(source));
    const Result<QByteArray> pdf = Report::estimatePdf(source);
    // A failed Result converts to false and carries its reason, which has to be the same text that
    // noEstimateReason() gives.
    QVERIFY(!pdf);
    QCOMPARE(pdf.failure().reason, Report::noEstimateReason());
    const QString path = m_dir.filePath(u"none.pdf"_s);
    QVERIFY(!Report::writeEstimatePdfFile(source, path));
    // A refused write must leave nothing at the path, not even an empty file.
    QVERIFY(!QFile::exists(path));
}

// The «Раскладка» pages after the «Фасады» ones: every facade with its
// scale, every length of a piece of a small house, the plan's table and its
// counts, nothing past the margins; a big house's plan over several pages.
void TestDocumentLayout::layoutPagesShowEveryPieceInsideTheMargins()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    Facade front = FacadeCases::plainWall(u"Фасад 2"_s);
    Opening door{Opening::Kind::Door, 0.9, 2.1, 1};
    // An opening with x and y has its place on the wall. The windows of the big house below are
    // given none.
    door.x = 0.5;
    door.y = 0;
    Opening window{Opening::Kind::Window, 1.2, 1.2, 1};
    window.x = 3.4;
    window.y = 0.9;
    front.openings = {door, window};
    const QList<Facade> facades = {FacadeCases::gableWall(u"Торец"_s, 2, true), front};
    Report::Source source = sourceWith(2, facades);
    // Laid from the same list that the source holds; otherwise the captions and the pieces
    // compared below would belong to different houses.
    const Result<Layout::HouseLayout> layout = PanelLayout::lay(facades, 3, source.format);
    QVERIFY(layout);
    // Setting the layout is what brings its pages into the report. The test of the full report
    // leaves it unset and counts no such pages.
    source.layout = layout.value();
    const QString path = fullReport(u"layout.pdf"_s, source);
    const Words read = wordsOf(path);
    QVERIFY2(pastTheMargins(read).isEmpty(), qPrintable(pastTheMargins(read).join(u'\n')));

    // After the facades' pages, before the estimate.
    const int facadePages = int(Report::facadesPerPage(facades, false).size());
    const QList<int> layoutPages = read.pagesOf(u"Раскладка"_s);
    QVERIFY(!layoutPages.isEmpty());
    QCOMPARE(layoutPages.front(), 2 + facadePages);
    const QList<int> plan = read.pagesOf(u"Карта раскроя"_s);
    QVERIFY(!plan.isEmpty());
    // Both lists ascend, so comparing the first page of the one with the last of the other proves
    // that the two groups do not mix.
    QVERIFY(plan.front() > layoutPages.back());
    QVERIFY(read.pagesOf(u"Смета"_s).front() > plan.back());
    // The expected scale comes from layoutScale() for each facade, as walls of different sizes may
    // get different scales.
    for (int i = 0; i < facades.size(); ++i) {
        const QString caption = Report::facadeCaption(facades[i], i) + u" — масштаб 1:"_s
                                + QString::number(Report::layoutScale(facades[i]));
        QVERIFY2(!read.pagesOf(caption).isEmpty(), qPrintable(caption));
    }

    // Every piece's length, on the layout's pages and in the plan's table.
    QStringList layoutWords, planWords;
    // Kept apart, because the same length has to be printed both on the layout and in the plan; in
    // one list either would cover for the other.
    for (const Word &word : read.words) {
        if (layoutPages.contains(word.page))
            layoutWords << word.text;
        if (plan.contains(word.page))
            planWords << word.text;
    }
    // Only the digits are compared, so a length matches whatever sign is printed against it:
    // «2400;» becomes 2400. Words without digits become empty strings, which match no number. The
    // list is taken by value, so the caller's words stay whole.
    const auto digits = [](QStringList words) {
        for (QString &word : words)
            word.remove(QRegularExpression(u"[^0-9]"_s));
        return words;
    };
    const QStringList onLayout = digits(layoutWords), onPlan = digits(planWords);
    // Each length has to be printed as a whole number; pieces of equal length are satisfied by the
    // same word.
    for (const Layout::FacadeLayout &facade : layout.value().facades)
        for (const Layout::Course &course : facade.courses)
            for (const Layout::Cut &piece : course.pieces)
                QVERIFY2(onLayout.contains(QString::number(piece.length)),
                         qPrintable(QString::number(piece.length)));
    for (const Layout::StockPanel &panel : layout.value().plan.panels) {
        // What is left of a panel has to be printed too, and a remainder of nothing as 0.
        QVERIFY(onPlan.contains(QString::number(panel.offcut)));
        for (const Layout::PlacedPiece &piece : panel.pieces)
            QVERIFY(onPlan.contains(QString::number(piece.length)));
    }
    // The lines under the plan are compared with the plan's own numbers, caption and value as one
    // phrase.
    const Layout::Plan &counts = layout.value().plan;
    QVERIFY(!read.pagesOf(u"Панелей по раскладке: %1"_s.arg(counts.count())).isEmpty());
    QVERIFY(!read.pagesOf(u"Нижняя граница (сумма длин деталей / длина панели): %1"_s.arg(counts.bound))
                 .isEmpty());
    QVERIFY(!read.pagesOf(u"Если каждый ряд из новых панелей: %1"_s.arg(counts.freshPanels)).isEmpty());
    QVERIFY(!read.pagesOf(u"По площади (первая строка спецификации): "_s
                          + source.table[0].cell(SpecColumn::Quantity).trimmed())
                 .isEmpty());
    QVERIFY(!read.pagesOf(u"Отход:"_s).isEmpty());
    // Where the pieces go, by facade and course.
    QCOMPARE(read.pagesOf(u"Куда: фасад, ряды"_s), plan);
    // textOf() and not pagesOf(): the phrase ends inside a word, since the number of the last
    // course follows the dash without a blank.
    QVERIFY2(read.textOf(plan.front()).contains(u"Торец: ряды 1–"_s),
             qPrintable(read.textOf(plan.front())));

    // A house of many walls and openings: the plan over pages, still inside the margins.
    QList<Facade> many;
    // The walls are made to differ: the second argument runs 1, 2, 3 in turn and the width grows
    // from 4.3 to 8.37, so the plan gets many different lengths to cut.
    for (int i = 0; i < 12; ++i) {
        Facade wall = FacadeCases::gableWall(u"Стена %1"_s.arg(i + 1), 1 + i % 3, true);
        wall.width = 4.3 + 0.37 * i;
        // Added without x and y, so this window has no place on the wall; the last check of the
        // test depends on it.
        wall.openings.append({Opening::Kind::Window, 0.6, 0.6, 7});
        many << wall;
    }
    Report::Source big = sourceWith(0, many);
    const Result<Layout::HouseLayout> bigLayout = PanelLayout::lay(many, 4, big.format);
    QVERIFY(bigLayout);
    big.layout = bigLayout.value();
    const Words bigRead = wordsOf(fullReport(u"layout-big.pdf"_s, big));
    QVERIFY2(pastTheMargins(bigRead).isEmpty(), qPrintable(pastTheMargins(bigRead).join(u'\n')));
    QVERIFY(bigRead.pagesOf(u"Карта раскроя"_s).size() >= 1);
    QVERIFY(bigRead.pagesOf(u"Раскладка"_s).size() >= 2);
    QVERIFY(!bigRead.pagesOf(u"— оценка"_s).isEmpty()); // unplaced windows
}

// The macro supplies main(). The moc file has to be included below because the class with Q_OBJECT
// is declared in this source and not in a header.
QTEST_MAIN(TestDocumentLayout)
#include "tst_documentlayout.moc"
