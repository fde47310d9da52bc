// SPDX-License-Identifier: GPL-3.0-or-later
// The exported drawing opened by the readers our users have: LibreOffice
// Draw and LibreCAD, each run headless on a file of its own. Slow (a reader
// starts for every sheet); skipped, with the reason, where a reader is missing.
#include "dxftext.h"

#include "common/files.h"
#include "common/hosttool.h"
#include "common/missingtool.h"
#include "report/specreport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

// Runs a reader to its end; false, with its output shown, when it fails.
bool run(const QString &program, const QStringList &arguments, int seconds = 120)
{
    const HostTool::Output output = HostTool::run(program, arguments, seconds * 1000);
    if (output.status == 0)
        return true;
    qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                         << QString::fromLocal8Bit(output.out + output.err);
    return false;
}

QString output(const QString &program, const QStringList &arguments)
{
    const HostTool::Output output = HostTool::run(program, arguments);
    if (output.status != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(output.out);
}

// The tools a test needs, or the reason it cannot run.
QString missing(const QStringList &programs)
{
    for (const QString &program : programs) {
        if (!HostTool::has(program))
            return program + QStringLiteral(" is not installed");
    }
    return QString();
}

struct Word
{
    QRectF box; // in points, from the page's top left
    QString text;
};

// Every word of the PDF's first page where pdftotext finds it.
QList<Word> words(const QString &pdf)
{
    const QString xhtml = output(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    for (const QRegularExpressionMatch &m : word.globalMatch(xhtml)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        found.append({QRectF(topLeft, bottomRight), m.captured(5)});
    }
    return found;
}

// The first page rendered in grey at `dpi`; null when it could not be.
QImage rendered(const QString &pdf, int dpi)
{
    const QString stem = pdf.chopped(4) + QStringLiteral("-page");
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem}))
        return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += line[x] < 160;
    }
    return dark;
}

} // namespace

class TestDxfReaders : public QObject
{
    Q_OBJECT

private slots:
    void libreOfficeDrawShowsEveryRowAtFullWidth_data();
    void libreOfficeDrawShowsEveryRowAtFullWidth();
    void libreCadDrawsTheCyrillic();

private:
    QTemporaryDir m_dir;
};

void TestDxfReaders::libreOfficeDrawShowsEveryRowAtFullWidth_data()
{
    QTest::addColumn<SpecTable>("table");
    QTest::newRow("default sheet") << calculatedTable();
    SpecTable digits = calculatedTable();
    for (int row = 0; row < SpecTable::RowCount; ++row)
        digits[row].Quantity = QStringLiteral("%1").arg(row + 1).repeated(15).left(15);
    QTest::newRow("many-digit quantities") << digits;
}

void TestDxfReaders::libreOfficeDrawShowsEveryRowAtFullWidth()
{
    if (const QString reason = missing(
            {QStringLiteral("soffice"), QStringLiteral("pdftotext"), QStringLiteral("pdftoppm")});
        !reason.isEmpty())
        OBLINOR_SKIP_MISSING(reason);
    QFETCH(SpecTable, table);
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '-');
    const QString dxf = m_dir.filePath(name + QStringLiteral(".dxf"));
    QVERIFY(writeDxfFile(canvas, dxf).ok());

    // A profile of its own, so that no running LibreOffice takes the job
    // and no user setting changes the page.
    const QString profile =
        QUrl::fromLocalFile(m_dir.filePath(name + QStringLiteral("-profile"))).toString();
    QVERIFY(run(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                 m_dir.path(), dxf}));
    const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));

    // All sixteen rows are there: each row's mark and quantity, the last row's too.
    const QString text = output(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .simplified();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QVERIFY2(text.contains(table[row].Mark), qPrintable(table[row].Mark));
        QVERIFY2(text.contains(table[row].Quantity), qPrintable(table[row].Quantity));
    }
    QVERIFY(text.contains(QStringLiteral("ШС 4,2.20 Ц")));

    const QList<Word> found = words(pdf);
    QVERIFY(found.size() > 100);
    QRectF span;
    for (const Word &word : found)
        span |= word.box;
    QVERIFY2(span.width() * kMmPerPoint >= 80, qPrintable(QString::number(span.width() * kMmPerPoint)));

    // ... and drawn: a text clipped off the page is still in its content,
    // where pdftotext finds it, but leaves no ink where it would stand.
    constexpr int kDpi = 150;
    const QImage page = rendered(pdf, kDpi);
    QVERIFY(!page.isNull());
    const double scale = kDpi / 72.0;
    QStringList blank;
    for (const Word &word : found) {
        const QRectF box(word.box.topLeft() * scale, word.box.bottomRight() * scale);
        if (darkPixels(page, box.toAlignedRect()) == 0)
            blank << word.text;
    }
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1Char(' '))));
}

void TestDxfReaders::libreCadDrawsTheCyrillic()
{
    if (const QString reason = missing({QStringLiteral("librecad"), QStringLiteral("xvfb-run"),
                                        QStringLiteral("xauth"), QStringLiteral("pdftoppm")});
        !reason.isEmpty())
        OBLINOR_SKIP_MISSING(reason);
    FormDXF canvas;
    drawSpecificationReport(canvas, calculatedTable());
    const QByteArray bytes = dxfBytes(canvas);
    // The same file without the texts' style: what LibreCAD drew before,
    // a lozenge for every Cyrillic letter.
    QByteArray withoutStyle = bytes;
    withoutStyle.replace("  7\r\nUNICODE\r\n", "");
    QCOMPARE(withoutStyle.size(), bytes.size() - 89 * 14); // every text
    const QString folder = m_dir.filePath(QStringLiteral("librecad"));
    QVERIFY(QDir().mkpath(folder));
    const QString styled = folder + QStringLiteral("/styled.dxf");
    const QString plain = folder + QStringLiteral("/plain.dxf");
    Files::write(styled, bytes);
    Files::write(plain, withoutStyle);
    // At a fixed scale both drawings stand in the same place: LibreCAD puts
    // the drawing's origin at the paper's lower left corner, so the paper,
    // 12 by 9 mm from the header's paper-space limits, shows the title above
    // the frame and nothing else.
    QVERIFY(run(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("librecad"), QStringLiteral("dxf2pdf"),
                 QStringLiteral("-s"), QStringLiteral("0.0006"), QStringLiteral("-t"), folder,
                 styled, plain}));
    const QImage withStyle = rendered(folder + QStringLiteral("/styled.pdf"), 1800);
    const QImage without = rendered(folder + QStringLiteral("/plain.pdf"), 1800);
    QVERIFY(!withStyle.isNull() && !without.isNull());
    QCOMPARE(withStyle.size(), without.size());
    // The frame's top line runs nearly across the paper; the title stands above it.
    int frameTop = 0;
    while (frameTop < withStyle.height()
           && darkPixels(withStyle, QRect(0, frameTop, withStyle.width(), 1)) < withStyle.width() / 2)
        ++frameTop;
    QVERIFY2(frameTop < withStyle.height(), "no frame drawn");
    QCOMPARE(darkPixels(without, QRect(0, frameTop, without.width(), 1)),
             darkPixels(withStyle, QRect(0, frameTop, withStyle.width(), 1)));
    const QRect title(0, 0, withStyle.width(), frameTop);
    QVERIFY2(darkPixels(withStyle, title) > 100, "no title drawn");
    QVERIFY2(darkPixels(without, title) > 100, "no title drawn without the style");
    // Twenty-two letters drawn as letters against as lozenges: most of the ink differs.
    int either = 0, one = 0;
    for (int y = 0; y < title.height(); ++y) {
        const uchar *a = withStyle.constScanLine(y);
        const uchar *b = without.constScanLine(y);
        for (int x = 0; x < title.width(); ++x) {
            either += a[x] < 160 || b[x] < 160;
            one += (a[x] < 160) != (b[x] < 160);
        }
    }
    QVERIFY2(one * 2 > either, qPrintable(QStringLiteral("%1 of %2").arg(one).arg(either)));
}

QTEST_MAIN(TestDxfReaders)
#include "tst_dxfreaders.moc"
