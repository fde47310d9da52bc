// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/pricedtables.h"
#include "report/estimatepage.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

// What the page paints: every text where it stands and every rule.
struct Painted
{
    // One call of drawTextItem(). A text that wraps arrives as several of these, one for each line
    // at least.
    struct Text
    {
        QPointF at; // the baseline's start
        QString text;
        bool bold;
    };
    // All three lists keep the order of painting and hold device coordinates, with the painter's
    // transform already applied, so entries from different calls can be compared.
    QList<Text> texts;
    QList<QLineF> lines;
    QList<QRectF> rects;
};

// Takes the place of a real engine: QPainter hands its calls to these overrides, which note down
// texts, lines and rectangles and draw nothing. Pixmaps are dropped.
class RecordingEngine : public QPaintEngine
{
public:
    // With AllFeatures QPainter emulates nothing and passes the calls on as they are made.
    // Coordinates therefore arrive untransformed, and each override has to map them itself.
    explicit RecordingEngine(Painted &painted)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_painted(painted)
    {}

    // On false the painter would not become active and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        m_painted.texts.append({transform().map(at), item.text(), item.font().bold()});
    }
    // The base class turns integer lines into these before passing them on, so one override
    // catches both kinds; the same holds for drawRects().
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_painted.lines.append(transform().map(lines[i]));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_painted.rects.append(transform().mapRect(rects[i]));
    }

private:
    // Asked of the painter at each call, because the page may move or scale its coordinates
    // between two calls. That is why updateState() has nothing to keep.
    QTransform transform() const { return painter()->transform(); }
    Painted &m_painted;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice()
        : m_engine(painted)
    {}
    // Qt declares this const yet wants a pointer that can be written through, hence the mutable
    // engine.
    QPaintEngine *paintEngine() const override { return &m_engine; }

    // Declared before the engine that holds a reference to it, so it is destroyed after it.
    Painted painted;

protected:
    // The resolution decides how large a font in points becomes in device units: at 300 dpi, 72
    // points are 300 units. Width and height are in the same units.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 2480; // A4 at 300 dpi
        case PdmHeight: return 3508;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by its own scale factor, so a ratio of 1 has to be returned
        // multiplied by it.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1000;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

// A wrapped text loses the blank at its break, and numbers may be grouped with no-break spaces.
// isSpace() covers both, so the two sides can be compared.
QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Where a coordinate falls between sorted edges: -1 outside.
int between(const QList<double> &edges, double at)
{
    // A point on an edge belongs to the cell behind it, and one on the last edge is outside: with
    // edges 0, 10 and 30, 10 gives 1 and 30 gives -1.
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        if (at >= edges[i] && at < edges[i + 1])
            return int(i);
    }
    return -1;
}

// Values closer than 0.01 to the last one kept count as the same edge, so rounding adds no column:
// 100, 100.004 and 250 give 100 and 250.
QList<double> uniqueSorted(QList<double> values)
{
    std::sort(values.begin(), values.end());
    QList<double> unique;
    for (const double value : values) {
        if (unique.isEmpty() || value - unique.last() > 0.01)
            unique.append(value);
    }
    return unique;
}

} // namespace

// Rebuilds the table from what was painted. The rules give the cells, each text falls into one by
// the start of its baseline, and the result is compared with the estimate's own columns and lines.
class TestEstimatePage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void cellsStandInTheEstimatesColumnOrder_data();
    void cellsStandInTheEstimatesColumnOrder();
};

void TestEstimatePage::cellsStandInTheEstimatesColumnOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("ru_RU") << "ru_RU";
    QTest::newRow("en_US") << "en_US";
}

void TestEstimatePage::cellsStandInTheEstimatesColumnOrder()
{
    QFETCH(QString, locale);
    // Set before the estimate is built, as its format is taken from the default locale.
    QLocale::setDefault(QLocale(locale));
    // Prices that differ from their costs in every row, a row without one.
    const Estimate estimate(PricedTables::calculated("defaults"),
                            PricedTables::inTurn({123456, 5, std::nullopt, 99999, 250}), true,
                            Formats::current());

    RecordingDevice device;
    {
        // The inner block ends the painter before the record is read, and before the device it
        // paints on is destroyed.
        QPainter painter(&device);
        Report::paintEstimatePage(painter, QRectF(100, 150, 2200, 3200), estimate);
    }
    const Painted &painted = device.painted;

    // The table's rules: a vertical at every column's edge, a horizontal
    // above the header, under it and under every row, each across the table.
    QList<double> xs, ys;
    for (const QLineF &line : painted.lines) {
        if (qFuzzyCompare(line.x1(), line.x2()))
            xs << line.x1();
        else if (qFuzzyCompare(line.y1(), line.y2()))
            ys << line.y1();
    }
    const QList<double> edges = uniqueSorted(xs);
    const QList<double> rules = uniqueSorted(ys);
    QCOMPARE(edges.size(), Estimate::ColumnCount + 1);
    // One rule above the header, one under it and one under each row: three rows would need five.
    QCOMPARE(rules.size(), 1 + 1 + SpecTable::RowCount);
    for (const QLineF &line : painted.lines) {
        if (qFuzzyCompare(line.y1(), line.y2())) {
            // Each line has to span the table by itself; a rule put together from one piece per
            // cell would fail here.
            QCOMPARE(std::min(line.x1(), line.x2()), edges.front());
            QCOMPARE(std::max(line.x1(), line.x2()), edges.back());
        } else {
            QCOMPARE(std::min(line.y1(), line.y2()), rules.front());
            QCOMPARE(std::max(line.y1(), line.y2()), rules.back());
        }
    }

    // Every text inside the table in its cell; a wrapped name is two texts.
    QList<QStringList> cells(rules.size() - 1, QStringList(Estimate::ColumnCount));
    QList<Painted::Text> outside;
    // The header is row 0, so the estimate's line r is found in row r + 1. Texts of one cell are
    // joined in the order of painting, and those outside the table are kept for the summary.
    for (const Painted::Text &text : painted.texts) {
        const int row = between(rules, text.at.y());
        const int column = between(edges, text.at.x());
        if (row < 0 || column < 0) {
            outside << text;
            continue;
        }
        cells[row][column] += text.text;
    }
    const auto &columns = Estimate::columns();
    for (int c = 0; c < Estimate::ColumnCount; ++c)
        QCOMPARE(withoutBlanks(cells[0][c]), withoutBlanks(columns[std::size_t(c)].header));
    for (int r = 0; r < SpecTable::RowCount; ++r) {
        const Estimate::Line &line = estimate.lines()[std::size_t(r)];
        for (int c = 0; c < Estimate::ColumnCount; ++c) {
            QVERIFY2(
                withoutBlanks(cells[r + 1][c])
                    == withoutBlanks(line.text(columns[std::size_t(c)].field, false)),
                qPrintable(
                    QStringLiteral("row %1, column %2: «%3»").arg(r + 1).arg(c + 1).arg(cells[r + 1][c])));
        }
    }

    // Under the table: each summary line, its caption left of the costs and
    // its amount in the cost's column, framed; the note under them.
    const int cost = Estimate::columnOf(Estimate::Field::Cost);
    QList<Estimate::SummaryLine> summary = estimate.summary();
    // The amount in words runs across the page, unframed.
    QCOMPARE(summary.last().kind, Estimate::SummaryLine::Kind::Words);
    // Taken off the copy, so that the remaining lines and the frames match one to one by index.
    const Estimate::SummaryLine words = summary.takeLast();
    QCOMPARE(painted.rects.size(), summary.size());
    for (qsizetype i = 0; i < summary.size(); ++i) {
        const QRectF &frame = painted.rects[i];
        QCOMPARE(frame.left(), edges[cost]);
        QCOMPARE(frame.right(), edges[cost + 1]);
        QVERIFY(frame.top() >= rules.back());
        const auto inFrame = [&frame](const Painted::Text &text) {
            return text.at.y() > frame.top() && text.at.y() < frame.bottom();
        };
        const auto caption = std::find_if(outside.begin(), outside.end(), [&](const Painted::Text &t) {
            return inFrame(t) && t.at.x() < edges[cost];
        });
        const auto amount = std::find_if(outside.begin(), outside.end(), [&](const Painted::Text &t) {
            return inFrame(t) && t.at.x() >= edges[cost];
        });
        // Checked before either iterator is read: a failed QVERIFY leaves the test, so end() is
        // never dereferenced.
        QVERIFY(caption != outside.end() && amount != outside.end());
        QCOMPARE(caption->text, summary[i].caption);
        // A row without a price: the total is incomplete, and says so not in bold.
        QVERIFY(summary[i].incomplete);
        QVERIFY(!caption->bold);
        QCOMPARE(withoutBlanks(amount->text), withoutBlanks(summary[i].shown));
        QVERIFY(!amount->bold);
    }
    // The amount in words may wrap, so it is recognised by its beginning: a painted text whose
    // first three words also open the full caption.
    const auto wordsText = std::find_if(outside.begin(), outside.end(), [&](const Painted::Text &t) {
        return words.caption.startsWith(t.text.section(u' ', 0, 2));
    });
    QVERIFY(wordsText != outside.end());
    QVERIFY(wordsText->at.y() > painted.rects.last().bottom());
}

QTEST_MAIN(TestEstimatePage)
#include "tst_estimatepage.moc"
