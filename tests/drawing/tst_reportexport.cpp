#include "dxftext.h"

#include "common/files.h"
#include "common/filesizelimit.h"
#include "drawing/reportexport.h"
#include "spec/calculation.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

const QString kDesktop = QStringLiteral("Рабочий стол");
const QString kFileName = QStringLiteral("Спецификация элементов.dxf");

const QStringList kSheetTexts = {
    QStringLiteral("Спецификация элементов"), QStringLiteral("Марка"), QStringLiteral("Обозначение"),
    QStringLiteral("Наименование"), QStringLiteral("Ед."), QStringLiteral("изм."),
    QStringLiteral("Кол-во"), QStringLiteral("Примеча-"), QStringLiteral("ние"),
};

constexpr SpecColumn kColumns[] = {SpecColumn::Mark, SpecColumn::Designation, SpecColumn::Name,
                                   SpecColumn::Unit, SpecColumn::Quantity};

QStringList captions(const FormDXF &canvas)
{
    QStringList texts;
    for (const TextElement &text : canvas.Text1())
        texts << text.Caption();
    return texts;
}

// Checks that each cell text of the table sits in its row and column.
void verifyCellPlacement(const FormDXF &canvas, const SpecTable &table)
{
    // Middle of the column for centred texts, the left edge for the name.
    const float middles[] = {750, 4250, 0, 14500, 15750};
    qsizetype next = kSheetTexts.size();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int c = 0; c < SpecColumnCount; ++c) {
            const QString &cell = table[row].cell(kColumns[c]);
            if (cell.isEmpty())
                continue;
            QVERIFY(next < canvas.Text1().size());
            const TextElement &text = canvas.Text1()[next++];
            QCOMPARE(text.Caption(), cell);
            QCOMPARE(text.Top, 1660.0f + 800.0f * float(row));
            if (kColumns[c] == SpecColumn::Name)
                QCOMPARE(text.Left, 7100.0f);
            else
                QCOMPARE(text.Left + text.Width() / 2, middles[c]);
        }
    }
    QCOMPARE(next, canvas.Text1().size());
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reportCarriesTheTableAsItIs_data();
    void reportCarriesTheTableAsItIs();
    void emptyCellsAreSkippedAndBlanksPlaced();
    void secondExportGivesTheSameFile();
    void pathFollowsHomeDriveAndHomePath_data();
    void pathFollowsHomeDriveAndHomePath();
    void missingDesktopGivesStopAndNoFile();
    void targetThatCannotBeReplacedIsKept_data();
    void targetThatCannotBeReplacedIsKept();
    void failedWriteKeepsTheOldReport();

private:
    void exportReport();
    QString desktop() const { return m_home->filePath(kDesktop); }
    QString target() const { return QDir(desktop()).filePath(kFileName); }

    std::optional<QTemporaryDir> m_home;
    QList<Notice> m_notices;
    SpecTable m_table;
    FormDXF m_canvas;
};

void TestReportExport::init()
{
    m_home.emplace();
    QVERIFY(m_home->isValid());
    // Nothing may reach the real home folder.
    qunsetenv("HOMEDRIVE");
    qputenv("HOMEPATH", QFile::encodeName(m_home->path()));
    qputenv("HOME", QFile::encodeName(m_home->path()));
    QVERIFY(QDir(m_home->path()).mkdir(kDesktop));
    m_table = SpecTable();
    m_table.setUp();
    m_notices.clear();
}

void TestReportExport::cleanup()
{
    QLocale::setDefault(QLocale::c());
    m_home.reset();
}

void TestReportExport::exportReport()
{
    exportSpecificationReport(m_canvas, m_table, [this](const Notice &n) { m_notices << n; });
}

void TestReportExport::reportCarriesTheTableAsItIs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("texts");

    // Before a calculation every quantity is empty: 16 rows of four cells.
    QTest::newRow("before calculation") << QStringLiteral("C") << false << 9 + 16 * 4;
    QTest::newRow("after calculation") << QStringLiteral("C") << true << 9 + 16 * 5;
    QTest::newRow("after calculation, ru_RU") << QStringLiteral("ru_RU") << true << 9 + 16 * 5;
}

void TestReportExport::reportCarriesTheTableAsItIs()
{
    QFETCH(QString, locale);
    QFETCH(bool, calculated);
    QFETCH(int, texts);

    QLocale::setDefault(QLocale(locale));
    if (calculated)
        QVERIFY(CalculateQuantities(InputData(), m_table));
    exportReport();

    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Information);
    QCOMPARE(m_notices.first().text,
             QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ") + target());

    QCOMPARE(m_canvas.Line1().size(), 27);
    QCOMPARE(m_canvas.Text1().size(), texts);
    QCOMPARE(captions(m_canvas).mid(0, kSheetTexts.size()), kSheetTexts);
    verifyCellPlacement(m_canvas, m_table);
    QCOMPARE(m_canvas.Text1().last().Top, 13660.0f); // the last row, i = 15

    const QByteArray bytes = Files::bytes(target());
    QCOMPARE(dxfLines(bytes).size(), 938 + 16 * texts + 20 * 27);
    QCOMPARE(bytes, dxfBytes(m_canvas));
}

void TestReportExport::emptyCellsAreSkippedAndBlanksPlaced()
{
    for (SpecColumn column : kColumns)
        m_table[3].cell(column).clear();
    m_table[5].Mark = QStringLiteral("   ");
    m_table[7].Name.clear();

    drawSpecificationReport(m_canvas, m_table);
    QCOMPARE(m_canvas.Text1().size(), 9 + 15 * 4 - 1);
    QCOMPARE(m_canvas.Line1().size(), 27);
    verifyCellPlacement(m_canvas, m_table);
}

void TestReportExport::secondExportGivesTheSameFile()
{
    QVERIFY(CalculateQuantities(InputData(), m_table));
    exportReport();
    const QByteArray first = Files::bytes(target());
    QVERIFY(!first.isEmpty());
    exportReport();
    QCOMPARE(Files::bytes(target()), first);
    QCOMPARE(m_canvas.Text1().size(), 89); // nothing carried over from the first run
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices.last().icon, Notice::Icon::Information);
}

void TestReportExport::pathFollowsHomeDriveAndHomePath_data()
{
    QTest::addColumn<std::optional<QString>>("drive");
    QTest::addColumn<std::optional<QString>>("path");
    QTest::addColumn<QString>("home"); // the expected folder before "Рабочий стол"

    using Text = std::optional<QString>;
    QTest::newRow("both") << Text(QStringLiteral("C:")) << Text(QStringLiteral("\\Users\\user"))
                          << QStringLiteral("C:\\Users\\user");
    QTest::newRow("path only") << Text() << Text(QStringLiteral("/tmp/x")) << QStringLiteral("/tmp/x");
    QTest::newRow("drive only") << Text(QStringLiteral("/mnt")) << Text() << QStringLiteral("/mnt");
    QTest::newRow("both set, empty") << Text(QString()) << Text(QString()) << QString();
    QTest::newRow("neither") << Text() << Text() << QStringLiteral("<HOME>");
}

void TestReportExport::pathFollowsHomeDriveAndHomePath()
{
    QFETCH(std::optional<QString>, drive);
    QFETCH(std::optional<QString>, path);
    QFETCH(QString, home);

    const auto set = [](const char *name, const std::optional<QString> &value) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    };
    set("HOMEDRIVE", drive);
    set("HOMEPATH", path);
    if (home == QLatin1String("<HOME>"))
        home = m_home->path();
    QCOMPARE(reportPath(), QDir::toNativeSeparators(home + QStringLiteral("/Рабочий стол/Спецификация элементов.dxf")));
}

void TestReportExport::missingDesktopGivesStopAndNoFile()
{
    QVERIFY(QDir(desktop()).removeRecursively());
    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Stop);
    QCOMPARE(m_notices.first().caption, QStringLiteral("Облинор"));
    QCOMPARE(m_notices.first().text, QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(!QFileInfo::exists(desktop())); // the folder is not created either
    QVERIFY(QDir(m_home->path()).isEmpty());
}

void TestReportExport::targetThatCannotBeReplacedIsKept_data()
{
    QTest::addColumn<bool>("desktopIsAFile");
    QTest::addColumn<QString>("error");
    // Permission bits do not stop root; these fail for anyone.
    QTest::newRow("desktop is a file") << true << QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("report name is a folder") << false << QString();
}

void TestReportExport::targetThatCannotBeReplacedIsKept()
{
    QFETCH(bool, desktopIsAFile);
    QFETCH(QString, error);

    QString kept;
    if (desktopIsAFile) {
        QVERIFY(QDir(desktop()).removeRecursively());
        QFile file(desktop());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        kept = desktop();
    } else {
        QVERIFY(QDir(desktop()).mkdir(kFileName));
        QFile marker(QDir(target()).filePath(QStringLiteral("old.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("not a folder");
        kept = marker.fileName();
    }

    exportReport();
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices.first().icon, Notice::Icon::Stop);
    QVERIFY(!m_notices.first().text.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(m_notices.first().text, error);
    QCOMPARE(Files::bytes(kept), QByteArray("not a folder"));
}

void TestReportExport::failedWriteKeepsTheOldReport()
{
    exportReport();
    const QByteArray old = Files::bytes(target());
    QVERIFY(!old.isEmpty());

    QVERIFY(CalculateQuantities(InputData(), m_table));
    {
        const FileSizeLimit diskFull(old.size() / 2);
        exportReport();
    }
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices.last().icon, Notice::Icon::Stop);
    QCOMPARE(m_notices.last().text, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(Files::bytes(target()), old);
    QCOMPARE(QDir(desktop()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{kFileName});
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
