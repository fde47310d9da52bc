// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli --project of a house: its own positions after the sixteen rows,
// priced and ordered, in every format and document, as the built program
// prints and writes them.
#include "clirun.h"

#include "common/files.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/projectfiles.h"
#include "io/pricefile.h"
#include "io/projectfile.h"
#include "spec/estimate.h"
#include "spec/house.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The 10 × 8 box: two eaves walls 10 × 3, each with two windows, a door on
// the base, a balcony door and half an inside corner; two gable walls 8 wide,
// 3 to the eaves and 2,5 above. ПУВ 2 × 0,5 × 3 = 3; ПJ 4 × √(4² + 2,5²) =
// 18,87; ПФ 2 × 10 = 20.
QList<Facade> box()
{
    Facade eaves;
    eaves.name = u"Длинный"_s;
    eaves.count = 2;
    eaves.width = 10;
    eaves.height = 3;
    eaves.corners = 1;
    eaves.insideCorners = 0.5;
    eaves.openings = {{Opening::Kind::Window, 1.2, 1.4, 2},
                      {Opening::Kind::Door, 0.9, 2.1, 1},
                      {Opening::Kind::Door, 0.8, 2, 1, false}};
    Facade gable;
    gable.name = u"Торец"_s;
    gable.count = 2;
    gable.shape = Facade::Shape::Gable;
    gable.width = 8;
    gable.height = 3;
    gable.gable = 2.5;
    gable.corners = 1;
    return {eaves, gable};
}

ProjectContents house()
{
    ProjectContents contents;
    contents.inputs = {56, 0.1, 2, 3, 5.5, 3};
    contents.facades = box();
    contents.source = ProjectContents::Source::Facades;
    contents.prices.setPrice(u"ПУВ", 25000);
    contents.prices.setPrice(u"ПФ", 19990);
    contents.prices.setPrice(u"ДС", 300);
    contents.order.allowance = Decimal(10);
    return contents;
}

// What the program's own core makes of the same house, in the C locale's format.
Estimate coreEstimate(const ProjectContents &contents)
{
    const NumberFormat c = NumberFormat::c();
    SpecTable table;
    table.setUp();
    const House::Outcome outcome = House::calculate(contents.facades, 0.1, 3, table, c);
    return Estimate(table, outcome.positions, contents.prices, contents.order, outcome.completed, c);
}

QString roubles(Kopecks kopecks)
{
    return u"%1.%2"_s.arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestCliHouse : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void jsonHasTheHousesRowsAfterTheSixteen();
    void textFormatsListTheHouseAfterTheSixteen_data();
    void textFormatsListTheHouseAfterTheSixteen();
    void pdfEstimatePageHoldsTheHousesPositions();
    void priceListPricesTheHousesPositions();
    void projectWithoutInsideCornersSaysSo();
    void totalsThatCannotBeHeldFailWithTheirReason();

private:
    QString write(const QString &name, const ProjectContents &contents)
    {
        return ProjectFiles::saved(QDir(m_dir.path()), name, contents);
    }
    QTemporaryDir m_dir;
};

void TestCliHouse::jsonHasTheHousesRowsAfterTheSixteen()
{
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--format"_s, u"json"_s, u"--explain"_s,
                            u"--project"_s, write(u"дом.oblinor"_s, house())});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(root.value(u"rows").toArray().size(), SpecTable::RowCount);
    const QJsonArray rows = root.value(u"houseRows").toArray();
    QCOMPARE(rows.size(), 3);
    const QStringList marks = {u"ПУВ"_s, u"ПJ"_s, u"ПФ"_s};
    const QStringList names = {u"Планка угла внутреннего"_s, u"J-профиль"_s, u"Планка финишная"_s};
    const QStringList quantities = {u"3"_s, u"18.87"_s, u"20"_s};
    // Pieces of 3 м.п. with 10 %: 3,3 / 3 → 2; 20,757 / 3 → 7; 22 / 3 → 8.
    const QStringList orders = {u"2"_s, u"7"_s, u"8"_s};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject row = rows[i].toObject();
        QCOMPARE(row.value(u"mark").toString(), marks[i]);
        QCOMPARE(row.value(u"name").toString(), names[i]);
        QCOMPARE(row.value(u"unit").toString(), u"м.п."_s);
        QCOMPARE(row.value(u"quantity").toString(), quantities[i]);
        QCOMPARE(row.value(u"value").toDouble(), quantities[i].toDouble());
        QCOMPARE(row.value(u"order"), QJsonValue(orders[i].toDouble())); // numbers, as the rows'
        QCOMPARE(row.value(u"orderUnit").toString(), u"шт"_s);
        QCOMPARE(row.value(u"pack"), QJsonValue(3));
        QVERIFY(row.value(u"explain").toString().startsWith(marks[i] + u" = "_s));
    }
    QCOMPARE(rows[0].toObject().value(u"price").toString(), u"250.00"_s);
    QCOMPARE(rows[0].toObject().value(u"cost").toString(), u"500.00"_s);
    QVERIFY(rows[1].toObject().value(u"price").isNull());
    QCOMPARE(rows[2].toObject().value(u"cost").toString(), u"1599.20"_s);
    QVERIFY(rows[1].toObject().value(u"explain").toString().contains(u"Торец»: 2 × 9.43"_s));
    // The total is the core's, the house's positions in it.
    const Estimate expected = coreEstimate(house());
    QCOMPARE(root.value(u"total").toString(), roubles(expected.total().kopecks));
    // The house's totals: doors 2 × (0,9 + 2 × 2,1 + 0,8 + 2 × 2), corners apart.
    const QJsonObject inputs = root.value(u"inputs").toObject();
    QCOMPARE(inputs.value(u"DoorPerimeter").toDouble(), 19.8);
    QCOMPARE(inputs.value(u"CornerCount").toDouble(), 4.0);
    QCOMPARE(inputs.value(u"InsideCornerCount").toDouble(), 1.0);
    // The house's rows of the sixteen: the base 2 × (10 − 0,9) + 2 × 8.
    const QJsonArray sixteen = root.value(u"rows").toArray();
    QCOMPARE(sixteen[Catalogue::StartStrip].toObject().value(u"quantity").toString(), u"34.2"_s);
    QCOMPARE(sixteen[Catalogue::OuterCorner].toObject().value(u"quantity").toString(), u"12"_s);
}

void TestCliHouse::textFormatsListTheHouseAfterTheSixteen_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("priced");
    for (const char *format : {"table", "tsv", "csv"}) {
        QTest::addRow("%s", format) << QString::fromLatin1(format) << true;
        QTest::addRow("%s without prices", format) << QString::fromLatin1(format) << false;
    }
}

void TestCliHouse::textFormatsListTheHouseAfterTheSixteen()
{
    QFETCH(QString, format);
    QFETCH(bool, priced);
    ProjectContents contents = house();
    if (!priced)
        contents.prices = PriceList();
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--format"_s, format, u"--explain"_s,
                            u"--project"_s, write(u"дом.oblinor"_s, contents)});
    QCOMPARE(run.status, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QRegularExpression(u"\r?\n"_s));
    // The header (and a table's rule), the sixteen, then the house's heading.
    const int first = format == u"table" ? 2 : 1;
    QVERIFY(lines[first].startsWith(u"МП СК-14*226"_s));
    QVERIFY2(lines[first + SpecTable::RowCount].contains(Estimate::houseCaption()),
             qPrintable(lines[first + SpecTable::RowCount]));
    const QStringList marks = {u"ПУВ"_s, u"ПJ"_s, u"ПФ"_s};
    for (int i = 0; i < 3; ++i) {
        const QString &line = lines[first + SpecTable::RowCount + 1 + i];
        QVERIFY2(line.startsWith(marks[i]), qPrintable(line));
        if (format != u"table") // the explanation in its last column
            QVERIFY2(line.contains(marks[i] + u" = "_s), qPrintable(line));
    }
    QVERIFY(lines[first + SpecTable::RowCount + 2].contains(u"18.87"_s));
    if (priced && format == u"csv")
        QVERIFY2(lines[first + SpecTable::RowCount + 1].contains(u",2,шт,3,250.00,500.00,"_s),
                 qPrintable(lines[first + SpecTable::RowCount + 1]));
    if (format == u"table") // the explanations after the rows, the house's last
        QVERIFY(run.out.contains("\nПФ = ширина, прямоугольные фасады: Фасад 1 «Длинный»: 2 × 10"));
}

void TestCliHouse::pdfEstimatePageHoldsTheHousesPositions()
{
    const QString pdf = m_dir.filePath(u"дом.pdf"_s);
    const Run run = runCli({u"--locale"_s, u"ru_RU"_s, u"--pdf"_s, pdf, u"--project"_s,
                            write(u"дом.oblinor"_s, house())});
    QCOMPARE(run.status, 0);
    const QString text = Poppler::layoutText(pdf);
    const qsizetype heading = text.indexOf(Estimate::houseCaption());
    QVERIFY2(heading > 0, qPrintable(text));
    QVERIFY(text.indexOf(u"ШС 4,2.20 Ц"_s) < heading); // after the sixteen
    for (const QString &line :
         {u"ПУВ\\s+Планка угла внутреннего\\s+м\\.п\\.\\s+3\\s+2\\s+шт\\s+3\\s+250,00\\s+500,00"_s,
          u"ПJ\\s+J-профиль\\s+м\\.п\\.\\s+18,87\\s+7\\s+шт\\s+3"_s,
          u"ПФ\\s+Планка финишная\\s+м\\.п\\.\\s+20\\s+8\\s+шт\\s+3\\s+199,90\\s+1\\s599,20"_s}) {
        QVERIFY2(text.contains(QRegularExpression(line, QRegularExpression::UseUnicodePropertiesOption)),
                 qPrintable(line + u"\n"_s + text));
    }
    // The note names what the house's bill still leaves out.
    QVERIFY(text.contains(u"софиты"_s));
    QVERIFY(!text.contains(u"откосы дверных"_s));
}

void TestCliHouse::priceListPricesTheHousesPositions()
{
    // A supplier's list with the house's marks, as the estimate window saves it.
    PriceList prices;
    prices.setPrice(u"ПJ", 18000);
    prices.setPrice(u"ДС", 300);
    const QString list = m_dir.filePath(u"цены.csv"_s);
    const NumberFormat format = Formats::current();
    Files::write(list, PriceFile::encode(prices, format));
    // The price in the locale's form, as the window writes the list, quoted
    // when it has a decimal comma.
    const QString price = Money::plainText(18000, format);
    const QString field = price.contains(u',') ? u'"' + price + u'"' : price;
    QVERIFY(
        QString::fromUtf8(Files::bytes(list)).contains(u"ПJ;J-профиль;м.п.;"_s + field + u";шт;3\r\n"_s));
    ProjectContents contents = house();
    contents.prices = PriceList();
    // Read in the locale it was written in.
    const Run run = runCli({u"--locale"_s, QLocale().name(), u"--format"_s, u"json"_s,
                            u"--prices"_s, list, u"--project"_s, write(u"дом.oblinor"_s, contents)});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData()); // no unknown marks
    const QJsonArray rows = QJsonDocument::fromJson(run.out).object().value(u"houseRows").toArray();
    // 18,87 × 1,1 / 3 → 7 pieces at 180,00.
    QCOMPARE(rows[1].toObject().value(u"cost").toString(), u"1260.00"_s);

    // A list that prices a house position per another unit is refused, not misread.
    Files::write(list, "Марка;Цена, руб.;Ед. закупки;Кратность\r\nПФ;50;м.п.;1\r\n");
    const Run refused = runCli({u"--prices"_s, list, u"--project"_s, write(u"д.oblinor"_s, contents)});
    QCOMPARE(refused.status, 4);
    QVERIFY2(refused.err.contains("«ПФ» покупается в шт по 3 м.п."), refused.err.constData());
}

void TestCliHouse::projectWithoutInsideCornersSaysSo()
{
    // A project saved before inside corners were told apart.
    QByteArray bytes = ProjectFile::encode(house(), NumberFormat::c()).value();
    bytes.replace("\"insideCorners\":0.5,", ""); // the file is saved compact
    bytes.replace("\"insideCorners\":0,", "");
    QVERIFY(!bytes.contains("insideCorners"));
    const QString path = m_dir.filePath(u"старый.oblinor"_s);
    Files::write(path, bytes);
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--format"_s, u"json"_s, u"--project"_s, path});
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.err).count(u"углы проекта считаются внешними: внутренние углы "
                                              "не указаны"_s),
             1);
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(root.value(u"inputs").toObject().value(u"InsideCornerCount").toDouble(), 0.0);
    QCOMPARE(root.value(u"houseRows").toArray().size(), 2); // no ПУВ
}

void TestCliHouse::totalsThatCannotBeHeldFailWithTheirReason()
{
    // Each wall is held, the house's sum of their areas is not.
    ProjectContents contents = house();
    Facade big;
    big.count = 1000000;
    big.width = big.height = 999.999999999999;
    Facade small;
    small.width = small.height = 0.00100000000000001;
    contents.facades = {big, small};
    for (const char *format : {"json", "csv"}) {
        const Run run = runCli({u"--format"_s, QString::fromLatin1(format), u"--project"_s,
                                write(u"дом.oblinor"_s, contents)});
        QCOMPARE(run.status, 5);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("не удерживается"), run.err.constData());
    }
}

QTEST_GUILESS_MAIN(TestCliHouse)
#include "tst_cli_house.moc"
