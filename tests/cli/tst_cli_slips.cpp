// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli where a slip of the code would still print something that
// looks right: a price list of the old form, the JSON's members each with
// its own value, the VAT's two kinds of nothing, a house that fails, an
// oversized project, options given twice with «=», and which of Qt's notes
// reach standard error.
#include "clioutput.h"
#include "clirun.h"

#include "cli/qtnotes.h"
#include "common/facadecases.h"
#include "common/files.h"
#include "io/platform.h"
#include "io/pricefile.h"
#include "io/projectfile.h"
#include "io/readfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace CliOutput;

namespace {

// A price for every position, each its own: 37,05 kopecks apart.
Kopecks priceOfRow(int row) { return 10350 + 3705 * row; }

// Splits whole kopecks into roubles and two digits, without going through floating point. The
// padding matters for small remainders: 47400 gives 474,00, where plain digits would give 474,0.
QString priceText(Kopecks price, QChar point)
{
    return u"%1%2%3"_s.arg(price / 100).arg(point).arg(price % 100, 2, 10, QLatin1Char('0'));
}

// The list as it was before purchase units: four columns, no «Ед. закупки»
// and no «Кратность»; the price per the table's unit.
QByteArray oldPriceList(QChar point, const QString &extraLine = {})
{
    // The name is left empty in each row, so positions are matched by mark alone: mark, nothing,
    // the table's unit, price. An extra line is added as it stands and has to bring its own line
    // end.
    QString text = u"Марка;Наименование;Ед. изм.;Цена, руб.\r\n"_s;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const CatalogueRow &position = Catalogue::rows()[std::size_t(row)];
        text += u"%1;;%2;%3\r\n"_s.arg(position.mark.toString(), position.unit.toString(),
                                       priceText(priceOfRow(row), point));
    }
    return (text + extraLine).toUtf8();
}

// Output that is not a JSON object gives an empty object here, so the fault appears in the
// caller's comparisons as missing members.
QJsonObject jsonOf(const QByteArray &out) { return QJsonDocument::fromJson(out).object(); }

// Each header text differs from the others, so two swapped members cannot go unnoticed. The one
// price gives the estimate a total, which the VAT test needs for an amount other than zero.
ProjectContents withHeader()
{
    ProjectContents contents;
    contents.inputs = {40, 0.15, 4, 2.5, 12, 2.5};
    contents.prices.setPrice(u"ККУ", 3820);
    contents.header.object = u"Дом на Лесной"_s;
    contents.header.address = u"Тверь, ул. Лесная, 12"_s;
    contents.header.customer = u"Иванов И. И."_s;
    contents.header.contractor = u"ООО «Фасад»"_s;
    contents.header.number = u"С-17"_s;
    contents.header.date = QDate(2026, 12, 26);
    contents.header.author = u"Петров П. П."_s;
    return contents;
}

} // namespace

// One folder serves all the tests, so each uses file names of its own. It has to last as long as
// the object: a _data function that builds report paths runs apart from its test, and both must
// mean the same folder.
class TestCliSlips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void anOldPriceListPricesEachPositionInTheTablesUnit_data();
    void anOldPriceListPricesEachPositionInTheTablesUnit();
    void jsonHeaderMembersEachHoldTheirOwn();
    void noVatIsNullAndZeroPerCentIsARate_data();
    void noVatIsNullAndZeroPerCentIsARate();
    void aFailingFacadeIsNamed();
    void anOversizedProjectIsRefusedAsNoProject();
    void optionsWithTheirValueAfterAnEqualsSign_data();
    void optionsWithTheirValueAfterAnEqualsSign();
    void onlyThePlatformsWarningsOfQtsReachStandardError_data();
    void onlyThePlatformsWarningsOfQtsReachStandardError();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        Files::write(path(name), bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
};

void TestCliSlips::anOldPriceListPricesEachPositionInTheTablesUnit_data()
{
    // The two locales differ in the decimal sign, a point or a comma, and the list is written with
    // the sign that the run will expect.
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << u"C"_s;
    QTest::newRow("ru_RU") << u"ru_RU"_s;
}

// Each position in the table's own unit, one at a time: КПГ's 149,33 м.п.
// at its price, not 50 of the catalogue's 3 м.п. pieces.
void TestCliSlips::anOldPriceListPricesEachPositionInTheTablesUnit()
{
    QFETCH(QString, locale);
    const NumberFormat numbers = Formats::named(locale);
    // The same format writes the list and the expected amounts, so the file and the comparisons
    // cannot disagree on the decimal sign.
    const QString old = write(u"old.csv"_s, oldPriceList(numbers.decimalPoint.front()));
    const Run json = runCli({u"--locale"_s, locale, u"--format"_s, u"json"_s, u"--prices"_s, old});
    // Silence shows that the older header is accepted without a warning and that no mark went
    // unfound.
    QCOMPARE(json.err, QByteArray());
    QCOMPARE(json.status, 0);
    const QJsonObject root = jsonOf(json.out);
    const QJsonArray rows = root.value(u"rows").toArray();
    QCOMPARE(rows.size(), SpecTable::RowCount);
    Money::Sum total;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const QJsonObject line = rows[row].toObject();
        const CatalogueRow &position = Catalogue::rows()[std::size_t(row)];
        const QString what = position.mark.toString();
        QCOMPARE(line.value(u"orderUnit").toString(), position.unit.toString());
        // The old list says nothing of packs, so the multiple has to be one.
        QVERIFY2(line.value(u"pack").toDouble() == 1, qPrintable(what));
        // «К заказу» is the table's quantity, rounded up only where bought whole.
        const double quantity = line.value(u"value").toDouble();
        const double order = line.value(u"order").toDouble();
        // Allows the quantity itself or its next whole number. For 149,33 both 149,33 and 150
        // pass, while 50 pieces would fail.
        QVERIFY2(order >= quantity && order < quantity + 1, qPrintable(what));
        // JSON gives the order as a double. Its shortest text that reads back to the same double
        // is 149.33, not the long tail of the binary value, so the cost is worked out from the
        // decimal quantity that was meant.
        const Decimal ordered = *Decimal::fromAscii(
            QByteArray::number(order, 'g', QLocale::FloatingPointShortest).toStdString());
        const Money::Amount cost = Order::cost(ordered, priceOfRow(row));
        // The JSON amounts have a decimal point in either locale, so the locale's comma is
        // replaced: 103,50 becomes 103.50. Under C the replacement changes nothing.
        QCOMPARE(line.value(u"price").toString(),
                 Money::plainText(priceOfRow(row), numbers).replace(u',', u'.'));
        QCOMPARE(line.value(u"cost").toString(),
                 Money::plainText(cost.kopecks, numbers).replace(u',', u'.'));
        // Sums the row costs themselves, so the total is checked against the rows and not merely
        // against another printed text.
        total.add(cost);
    }
    QCOMPARE(root.value(u"total").toString(),
             Money::plainText(total.result().kopecks, numbers).replace(u',', u'.'));
    // Stricter than the range in the loop, which would also let 150 pass for 149,33: this position
    // is sold by length and must not be rounded at all.
    const int kpg = Catalogue::rowOf(u"КПГ"_s);
    QCOMPARE(rows[kpg].toObject().value(u"order").toDouble(),
             rows[kpg].toObject().value(u"value").toDouble());

    // The same list saved as the window saves it, every position in the
    // table's unit: the same estimate in every format.
    PriceList prices;
    // Holds the same prices as the old list but goes through the program's own writer, so the two
    // files differ in form and not in meaning.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        prices.setPriceOfRow(row, priceOfRow(row));
    const QString saved = path(u"saved.csv"_s);
    QVERIFY(PriceFile::save(saved, prices, numbers));
    for (const QString &format : {u"table"_s, u"csv"_s, u"json"_s}) {
        const Run fromOld = runCli({u"--locale"_s, locale, u"--format"_s, format, u"--prices"_s, old});
        const Run fromSaved = runCli(
            {u"--locale"_s, locale, u"--format"_s, format, u"--prices"_s, saved});
        QCOMPARE(fromOld.status, 0);
        // Compared byte for byte, so the units, packs and order quantities that a format prints
        // must agree as well as the total.
        QCOMPARE(fromOld.out, fromSaved.out);
    }
}

void TestCliSlips::jsonHeaderMembersEachHoldTheirOwn()
{
    const QString project = path(u"header.oblinor"_s);
    QVERIFY(ProjectFile::save(project, withHeader(), NumberFormat::c()));
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--format"_s, u"json"_s, u"--project"_s, project});
    QCOMPARE(run.status, 0);
    const QJsonObject header = jsonOf(run.out).value(u"project").toObject();
    const QJsonObject expected{
        {u"object"_s, u"Дом на Лесной"_s},  {u"address"_s, u"Тверь, ул. Лесная, 12"_s},
        {u"customer"_s, u"Иванов И. И."_s}, {u"contractor"_s, u"ООО «Фасад»"_s},
        {u"number"_s, u"С-17"_s},           {u"date"_s, u"2026-12-26"_s},
        {u"author"_s, u"Петров П. П."_s}};
    // A missing member reads as an empty string, which matches none of the expected texts.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(header.value(it.key()).toString(), it.value().toString());
    // The loop visits only the expected names; the size catches a member that nobody expected.
    QCOMPARE(header.size(), expected.size());
}

void TestCliSlips::noVatIsNullAndZeroPerCentIsARate_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("rate"); // -1: «Без НДС», the member null
    QTest::addColumn<bool>("included");
    // The last value is a filler: with a negative rate the test returns before it looks at it.
    QTest::newRow("none") << QStringList{u"--vat"_s, u"none"_s} << -1 << true;
    QTest::newRow("0 %") << QStringList{u"--vat"_s, u"0"_s} << 0 << true;
    QTest::newRow("0 % on top") << QStringList{u"--vat"_s, u"0"_s, u"--vat-excluded"_s} << 0 << false;
    QTest::newRow("20 % on top") << QStringList{u"--vat"_s, u"20"_s, u"--vat-excluded"_s} << 20
                                 << false;
    // No option is given and withHeader() sets no VAT, so this row rests on the defaults of
    // ProjectContents, carried through the saved project.
    QTest::newRow("the project's 22 % in the prices") << QStringList() << 22 << true;
}

void TestCliSlips::noVatIsNullAndZeroPerCentIsARate()
{
    QFETCH(QStringList, options);
    QFETCH(int, rate);
    QFETCH(bool, included);
    const QString project = path(u"vat.oblinor"_s);
    QVERIFY(ProjectFile::save(project, withHeader(), NumberFormat::c()));
    const Run run = runCli(
        QStringList{u"--locale"_s, u"C"_s, u"--format"_s, u"json"_s, u"--project"_s, project} + options);
    QCOMPARE(run.status, 0);
    const QJsonObject root = jsonOf(run.out);
    // A missing member would read as undefined, which is not null, so absence is told apart from
    // «Без НДС» before the value is looked at.
    QVERIFY(root.contains(u"vat"));
    const QJsonValue vat = root.value(u"vat");
    if (rate < 0) {
        QVERIFY2(vat.isNull(), run.out.constData());
        // Without VAT nothing is added, so the sum due is the total itself.
        QCOMPARE(root.value(u"due"), root.value(u"total"));
        return;
    }
    QVERIFY2(vat.isObject(), run.out.constData());
    QCOMPARE(vat[u"rate"].toVariant(), QVariant(double(rate)));
    QCOMPARE(vat[u"included"].toBool(), included);
    QVERIFY(vat[u"amount"].isString());
    // Works both ways: at 0 % the amount must be 0.00, and at 20 or 22 % it must not be.
    QCOMPARE(vat[u"amount"].toString() == u"0.00", rate == 0);
}

void TestCliSlips::aFailingFacadeIsNamed()
{
    ProjectContents house = withHeader();
    // Both facades would fail, as both divide by the zero length set below; the message is
    // expected to name the first, by its number and its name.
    house.facades = {FacadeCases::gableWall(u"Торец"_s, 2), FacadeCases::plainWall(u"Фасад 2"_s)};
    house.source = ProjectContents::Source::Facades;
    // The zero is put into the saved project and not on the command line, so it gets as far as the
    // calculation and is not stopped as a bad option.
    house.inputs.PanelLength = 0; // each facade divides by it
    const QString project = path(u"failing.oblinor"_s);
    QVERIFY(ProjectFile::save(project, house, NumberFormat::c()));
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--project"_s, project});
    QCOMPARE(run.status, int(Cli::CalculationFailed));
    QCOMPARE(run.out, QByteArray());
    const QString message = QString::fromUtf8(run.err);
    // Three separate parts are looked for: the kind of error, the facade and the cause. The
    // wording that joins them is left free.
    QVERIFY2(message.contains(Calculation::inputDataError()), qPrintable(message));
    QVERIFY2(message.contains(u"Фасад 1 «Торец»"_s), qPrintable(message));
    QVERIFY2(message.contains(u"деление на ноль"_s), qPrintable(message));
}

void TestCliSlips::anOversizedProjectIsRefusedAsNoProject()
{
    QByteArray bytes = ProjectFile::encode(withHeader(), NumberFormat::c()).value();
    // JSON allows spaces after its opening brace. The file is now longer than MaxReadSize by its
    // original length, and a reader that cut it at the limit would see only the brace and spaces.
    bytes.insert(1, QByteArray(MaxReadSize, ' ')); // still JSON, only too long
    const QString project = write(u"большой.oblinor"_s, bytes);
    const Run run = runCli({u"--locale"_s, u"C"_s, u"--project"_s, project});
    // The same status as for a malformed file, not that of a failed read: the bytes could be read,
    // but they are not taken for a project.
    QCOMPARE(run.status, int(Cli::FileMalformed));
    QCOMPARE(run.out, QByteArray());
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.startsWith(u"oblinor-cli: проект «%1»: "_s.arg(project)), qPrintable(message));
    QVERIFY2(message.contains(u"это не файл проекта"_s), qPrintable(message));
}

void TestCliSlips::optionsWithTheirValueAfterAnEqualsSign_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("same"); // the run it must equal; empty: refused
    QTest::addColumn<QString>("message");
    // For ordinary values the last one wins, so the run must print just what --area 20 prints.
    QTest::newRow("an input twice") << QStringList{u"--area=10"_s, u"--area=20"_s}
                                    << QStringList{u"--area"_s, u"20"_s} << QString();
    QTest::newRow("an input twice, then apart")
        << QStringList{u"--panel=2"_s, u"--panel=2.5"_s, u"--panel"_s, u"6"_s}
        << QStringList{u"--panel"_s, u"6"_s} << QString();
    QTest::newRow("a format twice") << QStringList{u"--format=json"_s, u"--format=csv"_s}
                                    << QStringList{u"--format"_s, u"csv"_s} << QString();
    // Reports differ from inputs: a second one is refused, because taking the last would silently
    // drop a file that was asked for.
    QTest::newRow("a report twice")
        << QStringList{u"--dxf=%1"_s.arg(path(u"a.dxf"_s)), u"--dxf=%1"_s.arg(path(u"b.dxf"_s))}
        << QStringList() << u"параметр --dxf указан 2 раза"_s;
    // Refused even though both name one path, so the rule counts the option and does not compare
    // its values.
    QTest::newRow("one report twice, one path")
        << QStringList{u"--xlsx=%1"_s.arg(path(u"a.xlsx"_s)), u"--xlsx=%1"_s.arg(path(u"a.xlsx"_s))}
        << QStringList() << u"параметр --xlsx указан 2 раза"_s;
    QTest::newRow("a switch given a value after another option")
        << QStringList{u"--format=csv"_s, u"--explain=yes"_s} << QStringList()
        << u"параметр --explain не принимает значения"_s;
    QTest::newRow("a switch given a value twice")
        << QStringList{u"--area=5"_s, u"--explain=1"_s, u"--explain=2"_s} << QStringList()
        << u"параметр --explain не принимает значения"_s;
    QTest::newRow("an unknown one-letter option with a value")
        << QStringList{u"--format=csv"_s, u"--q=1"_s} << QStringList()
        << u"неизвестный параметр «--q»"_s;
    QTest::newRow("an unknown option with a value, twice")
        << QStringList{u"--depth=1"_s, u"--depth=2"_s} << QStringList()
        << u"неизвестный параметр «--depth»"_s;
    // Here too the last value counts: the complaint is about the empty name, not about a.csv.
    QTest::newRow("an empty price list name, the last of two")
        << QStringList{u"--prices=a.csv"_s, u"--prices="_s} << QStringList()
        << u"пустое имя списка цен (--prices)"_s;
}

void TestCliSlips::optionsWithTheirValueAfterAnEqualsSign()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, same);
    QFETCH(QString, message);
    const QStringList locale{u"--locale"_s, u"C"_s};
    const InProcessRun run = runInProcess(locale + arguments);
    // An empty list marks a refusal. The message is checked at its start and the pointer to the
    // help at its end, which leaves room for text between them.
    if (same.isEmpty()) {
        QCOMPARE(run.status, int(Cli::UsageError));
        QCOMPARE(run.out, QByteArray());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith(u"oblinor-cli: "_s + message), qPrintable(err));
        QVERIFY2(err.endsWith(u"\nСправка: oblinor-cli --help\n"_s), qPrintable(err));
        // The refusal has to come before any report is opened, so not even an empty file may
        // appear.
        QVERIFY(!QFileInfo::exists(path(u"a.dxf"_s)) && !QFileInfo::exists(path(u"b.dxf"_s)));
        QVERIFY(!QFileInfo::exists(path(u"a.xlsx"_s)));
        return;
    }
    const InProcessRun once = runInProcess(locale + same);
    // The reference run must succeed by itself, or two runs failing alike would compare equal.
    QCOMPARE(once.status, 0);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, once.out);
}

void TestCliSlips::onlyThePlatformsWarningsOfQtsReachStandardError_data()
{
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shown");
    // Warnings pass for qt.qpa and the categories below it; critical messages pass whatever their
    // category.
    QTest::newRow("the platform's warning") << QByteArray("qt.qpa.xcb") << int(QtWarningMsg) << true;
    QTest::newRow("the platform's own") << QByteArray("qt.qpa") << int(QtWarningMsg) << true;
    QTest::newRow("the platform's fonts") << QByteArray("qt.qpa.fonts") << int(QtWarningMsg) << true;
    // QtInfoMsg has a higher number than QtWarningMsg in Qt's enumeration, though it is less
    // severe, so a handler that compared types with >= would let this one through.
    QTest::newRow("the platform's note") << QByteArray("qt.qpa.xcb") << int(QtInfoMsg) << false;
    QTest::newRow("a plugin's warning")
        << QByteArray("qt.core.plugin.loader") << int(QtWarningMsg) << false;
    // The word font in a category is not enough; compare qt.qpa.fonts above, which is shown for
    // its qt.qpa beginning.
    QTest::newRow("a text warning") << QByteArray("qt.text.font.db") << int(QtWarningMsg) << false;
    QTest::newRow("an image warning") << QByteArray("qt.gui.imageio") << int(QtWarningMsg) << false;
    QTest::newRow("a plain warning") << QByteArray("default") << int(QtWarningMsg) << false;
    QTest::newRow("a critical one")
        << QByteArray("qt.core.plugin.loader") << int(QtCriticalMsg) << true;
    QTest::newRow("a plain critical one") << QByteArray("default") << int(QtCriticalMsg) << true;
}

void TestCliSlips::onlyThePlatformsWarningsOfQtsReachStandardError()
{
    QFETCH(QByteArray, category);
    QFETCH(int, type);
    QFETCH(bool, shown);
    // The handler belongs to the whole process, so the previous one is kept. It is put back before
    // the comparison, because a failing QCOMPARE returns at once and would leave Qt Test without
    // its own handler.
    const QtMessageHandler before = qInstallMessageHandler(Cli::dropQtNotes);
    const QByteArray said = Platform::captureStandardError([&] {
        const QLoggingCategory logging(category.constData());
        // Building the logger by hand lets the category come from the row's data; the handler
        // receives it in the message context.
        const QMessageLogger logger(__FILE__, __LINE__, Q_FUNC_INFO, logging.categoryName());
        if (type == QtWarningMsg)
            logger.warning("a note of %s", category.constData());
        else if (type == QtCriticalMsg)
            logger.critical("a note of %s", category.constData());
        else
            logger.info("a note of %s", category.constData());
        // Flushed while the capture still lasts; text left in the C library's buffer would come
        // out after it and be missed.
        std::fflush(stderr);
    });
    qInstallMessageHandler(before);
    // The text ends with the category, so a row is matched by its own message. The check covers
    // both outcomes: present when shown is true, absent when it is false.
    QCOMPARE(said.contains("a note of " + category), shown);
}

QTEST_GUILESS_MAIN(TestCliSlips)
#include "tst_cli_slips.moc"
