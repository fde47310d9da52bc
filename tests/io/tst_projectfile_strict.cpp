// SPDX-License-Identifier: GPL-3.0-or-later
// The project file read strictly, member by member: what a user typed is
// read as typed or refused with the member and its value named; what the
// save writes opens again.
#include "io/projectfile.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Builds a record that decodes on its own, with the same six inputs priced() uses, and splices
// further members in after them. The argument is raw JSON text without a leading comma or closing
// brace; an empty one adds no comma, which would otherwise break the record. The version rows
// below replace the exact text "version": 1, spacing included, so changing the layout of this
// literal changes what they test.
QByteArray v1(const QByteArray &members)
{
    return R"({"format": "oblinor-project", "version": 1,
               "inputs": {"FacadeArea": 56, "InsulationThickness": 0.1, "CornerCount": 2,
                          "FinishHeight": 3, "WindowPerimeter": 5.5, "PanelLength": 3})"
           + (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

using Change = std::function<void(ProjectContents &)>;

// Starting contents for the two tests that save. They have a price, an allowance, a VAT rate and
// exactly one extra work, so a row's change may index extras[0] without adding one first. A row
// that clears the work's unit or quantity therefore starts from a value that was really there.
ProjectContents priced()
{
    ProjectContents contents;
    contents.inputs = {56, 0.1, 2, 3, 5.5, 3};
    // Prices are whole kopecks: 41250 is 412 roubles 50 kopecks.
    contents.prices.setPrice(u"КПГ", 41250);
    contents.order.allowance = Decimal(25, -1);
    contents.order.vat = {20, true};
    contents.order.extras = {{u"Монтаж"_s, u"м2"_s, Decimal(56), 45000}};
    return contents;
}

} // namespace

// Lets Change be the type of a test column, stored by addColumn and taken out by QFETCH. The macro
// specialises a Qt template, so it stays at global scope, outside the unnamed namespace, and ahead
// of the first use as a column.
Q_DECLARE_METATYPE(Change)

class TestProjectFileStrict : public QObject
{
    Q_OBJECT

private slots:

    // Qt Test pairs a slot with its _data slot by name: the table is filled first, then the test
    // runs once for each row. Renaming one of a pair without the other leaves the test without its
    // rows.
    void aValueOfTheWrongKindIsRefusedByName_data();
    void aValueOfTheWrongKindIsRefusedByName();
    void whatTheFileMayHoldIsReadAsWritten_data();
    void whatTheFileMayHoldIsReadAsWritten();
    void aJsonErrorNamesItsByte_data();
    void aJsonErrorNamesItsByte();
    void everyChangeOfTheOrderIsSavedAndReadBack_data();
    void everyChangeOfTheOrderIsSavedAndReadBack();
    void whatCannotBeReadBackIsNotSaved_data();
    void whatCannotBeReadBackIsNotSaved();
};

void TestProjectFileStrict::aValueOfTheWrongKindIsRefusedByName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("said"); // each in the reason
    QTest::addColumn<QString>("unsaid");   // never in it
    QTest::newRow("a number for a text")
        << v1(R"("header": {"number": 17})") << QStringList{u"\"header\".\"number\""_s, u"17"_s}
        << QString();
    // The two boolean rows check that the reason quotes the value actually found: for true it must
    // say true and must not say false, and the next row turns this round.
    QTest::newRow("true for a text")
        << v1(R"("header": {"object": true})") << QStringList{u"\"header\".\"object\""_s, u"true"_s}
        << u"false"_s;
    QTest::newRow("false for a text")
        << v1(R"("header": {"author": false})")
        << QStringList{u"\"header\".\"author\""_s, u"false"_s} << u"true"_s;
    // The text begins with a good date, so a reader that took the first ten characters and dropped
    // the rest would wrongly accept it. The row after it does the same with a single trailing
    // blank.
    QTest::newRow("a date with a time")
        << v1(R"("header": {"date": "2026-12-26T10:00:00"})")
        << QStringList{u"\"header\".\"date\""_s, u"2026-12-26T10:00:00"_s} << QString();
    QTest::newRow("a date with a blank after it")
        << v1(R"("header": {"date": "2026-12-26 "})") << QStringList{u"\"header\".\"date\""_s}
        << QString();
    QTest::newRow("a date as a number") << v1(R"("header": {"date": 20261226})")
                                        << QStringList{u"\"header\".\"date\""_s} << QString();
    QTest::newRow("a VAT rate with a fraction")
        << v1(R"("order": {"vat": {"rate": 20.5, "included": true}})")
        << QStringList{u"\"order\".\"vat\".\"rate\""_s, u"20.5"_s} << QString();
    // The guillemets are part of what is expected: they show the user that the file holds the text
    // «20» and not the number 20.
    QTest::newRow("a VAT rate as text")
        << v1(R"("order": {"vat": {"rate": "20", "included": true}})")
        << QStringList{u"\"order\".\"vat\".\"rate\""_s, u"«20»"_s} << QString();
    // If the replacement found nothing, the record would still be a good version 1 and the row
    // would fail as read through, so a change to v1() cannot pass unnoticed here.
    QTest::newRow("version 0") << v1({}).replace("\"version\": 1", "\"version\": 0")
                               << QStringList{u"\"version\""_s, u"0"_s} << QString();
    QTest::newRow("version -1") << v1({}).replace("\"version\": 1", "\"version\": -1")
                                << QStringList{u"\"version\""_s, u"-1"_s} << QString();
    QTest::newRow("version 0.5") << v1({}).replace("\"version\": 1", "\"version\": 0.5")
                                 << QStringList{u"\"version\""_s, u"0.5"_s} << QString();
    // The test decodes with NumberFormat::c(), whose decimal mark is the point, so a comma must be
    // refused rather than dropped or read as one.
    QTest::newRow("a price of one decimal and a comma")
        << v1(R"("prices": {"КПГ": "412,5"})") << QStringList{u"\"prices\".\"КПГ\""_s, u"412,5"_s}
        << QString();
}

void TestProjectFileStrict::aValueOfTheWrongKindIsRefusedByName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, said);
    QFETCH(QString, unsaid);
    const Result<ProjectContents> read = ProjectFile::decode(bytes, NumberFormat::c());
    QVERIFY2(!read, "read through");
    const QString reason = read.failure().reason;
    for (const QString &part : said)
        QVERIFY2(reason.contains(part), qPrintable(part + u" not in: "_s + reason));
    // Rows with nothing forbidden skip this check: every string contains the empty one, so the
    // check would fail for them.
    if (!unsaid.isEmpty())
        QVERIFY2(!reason.contains(unsaid), qPrintable(reason));
}

void TestProjectFileStrict::whatTheFileMayHoldIsReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Change>("expected"); // made of an empty project's contents
    // The same six numbers that v1() writes; the two must change together or every row of this
    // table fails. The rows capture by value because their functions are called after this slot
    // has returned, when a reference to a local lambda would dangle.
    const auto inputs = [](ProjectContents &c) { c.inputs = {56, 0.1, 2, 3, 5.5, 3}; };
    QTest::newRow("an empty date is no date")
        << v1(R"("header": {"date": "", "object": "Дом"})") << Change([=](ProjectContents &c) {
               inputs(c);
               c.header.object = u"Дом"_s;
           });
    QTest::newRow("a date") << v1(R"("header": {"date": "2026-12-26"})")
                            << Change([=](ProjectContents &c) {
                                   inputs(c);
                                   c.header.date = QDate(2026, 12, 26);
                               });
    QTest::newRow("the number as text")
        << v1(R"("header": {"number": "17"})") << Change([=](ProjectContents &c) {
               inputs(c);
               c.header.number = u"17"_s;
           });
    // A price keeps the decimals it has: «412.5» is 412 roubles 50 kopecks.
    const auto price = [=](Kopecks kopecks) {
        // Expected contents for a file that prices one mark and has no order member. Besides the
        // price, the mark's own row must receive its unit from the catalogue table, while the
        // other rows stay as in empty contents.
        return Change([=](ProjectContents &c) {
            inputs(c);
            c.prices.setPrice(u"КПГ", kopecks);
            c.order.units[std::size_t(Catalogue::rowOf(u"КПГ"_s))] = OrderSettings::tableUnitOfRow(
                Catalogue::rowOf(u"КПГ"_s));
        });
    };
    QTest::newRow("price 412.5") << v1(R"("prices": {"КПГ": "412.5"})") << price(41250);
    // The zero after the point counts: 412.05 is 41205 kopecks, while 412.5 and 412.50 both give
    // 41250. Reading the decimals as a bare integer would confuse 5 with 50.
    QTest::newRow("price 412.05") << v1(R"("prices": {"КПГ": "412.05"})") << price(41205);
    QTest::newRow("price 412.50") << v1(R"("prices": {"КПГ": "412.50"})") << price(41250);
    QTest::newRow("price 0.5") << v1(R"("prices": {"КПГ": "0.5"})") << price(50);
    QTest::newRow("price 412") << v1(R"("prices": {"КПГ": "412"})") << price(41200);
    // Only the name and price are given: a missing unit is read as an empty text and a missing
    // quantity as no value, not as zero.
    QTest::newRow("work's price 0.5")
        << v1(R"("order": {"extras": [{"name": "Монтаж", "price": "0.5"}]})")
        << Change([=](ProjectContents &c) {
               inputs(c);
               c.order.extras = {{u"Монтаж"_s, QString(), std::nullopt, 50}};
           });
    QTest::newRow("VAT rate 20 on top") << v1(R"("order": {"vat": {"rate": 20, "included": false}})")
                                        << Change([=](ProjectContents &c) {
                                               inputs(c);
                                               c.order.vat = {20, false};
                                           });
    // A null VAT means no rate at all, which differs from the rate of 0 in the next row. Neither
    // record says whether the VAT is included, so that flag keeps the value it has in empty
    // contents.
    QTest::newRow("«Без НДС»") << v1(R"("order": {"vat": null})") << Change([=](ProjectContents &c) {
        inputs(c);
        c.order.vat.rate.reset();
    });
    QTest::newRow("VAT 0 %") << v1(R"("order": {"vat": {"rate": 0}})")
                             << Change([=](ProjectContents &c) {
                                    inputs(c);
                                    c.order.vat.rate = 0;
                                });
}

void TestProjectFileStrict::whatTheFileMayHoldIsReadAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Change, expected);
    const Result<ProjectContents> read = ProjectFile::decode(bytes, NumberFormat::c());
    // The message asks for the failure only when there is one.
    QVERIFY2(read, read ? "" : qPrintable(read.failure().reason));
    ProjectContents wanted;
    expected(wanted);
    // These members are compared one by one first so that a mismatch points at the member; the
    // last comparison covers the whole contents.
    QCOMPARE(read.value().header.date, wanted.header.date);
    QCOMPARE(read.value().header.number, wanted.header.number);
    QCOMPARE(read.value().prices.price(u"КПГ"), wanted.prices.price(u"КПГ"));
    QVERIFY(read.value().order.vat == wanted.order.vat);
    QVERIFY(read.value() == wanted);
}

// The byte counted from 1, as an editor's column in a file of one line: the
// first that breaks the record, or the one after it, where the reader stopped.
void TestProjectFileStrict::aJsonErrorNamesItsByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at"); // the first byte that breaks it, from 1
    // Counted out: the brace is byte 1, "format" with its quotes 2 to 9, the colon 10, the blank
    // 11 and the x 12.
    QTest::newRow("a stray letter") << QByteArray(R"({"format": x})") << 12;
    QTest::newRow("a stray letter further on")
        << QByteArray(R"({"format": "oblinor-project", "version": y})") << 42;
    // The project name ends with its quote at byte 28 and a blank follows at 29. The break shows
    // only at byte 30, the opening quote of "version", where a comma should stand.
    QTest::newRow("a missing comma")
        << QByteArray(R"({"format": "oblinor-project" "version": 1})") << 30;
    QTest::newRow("a bracket for a brace")
        << QByteArray(R"({"format": "oblinor-project", "version": 1])") << 43;
    QTest::newRow("nothing at all") << QByteArray() << 1;
}

void TestProjectFileStrict::aJsonErrorNamesItsByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    const Result<ProjectContents> read = ProjectFile::decode(bytes, NumberFormat::c());
    QVERIFY(!read);
    const QString reason = read.failure().reason;
    QVERIFY2(reason.contains(u"ошибка в записи JSON"_s), qPrintable(reason));
    // The optional letter accepts both forms of the Russian word for byte; the number captured is
    // the first one following it.
    static const QRegularExpression number(u"байта? (\\d+)"_s);
    const QRegularExpressionMatch named = number.match(reason);
    QVERIFY2(named.hasMatch(), qPrintable(reason));
    const int byte = named.captured(1).toInt();
    // For an expected 12, both 12 and 13 pass, while 11 and 14 fail.
    QVERIFY2(byte == at || byte == at + 1, qPrintable(u"byte %1: "_s.arg(at) + reason));
}

void TestProjectFileStrict::everyChangeOfTheOrderIsSavedAndReadBack_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("as it is") << Change([](ProjectContents &) {});
    QTest::newRow("allowance") << Change([](ProjectContents &c) { c.order.allowance = Decimal(3); });
    QTest::newRow("«с запасом» off")
        << Change([](ProjectContents &c) { c.order.withAllowance[5] = false; });
    QTest::newRow("«Без НДС»") << Change([](ProjectContents &c) { c.order.vat.rate.reset(); });
    QTest::newRow("VAT 0 %") << Change([](ProjectContents &c) { c.order.vat.rate = 0; });
    QTest::newRow("VAT on top") << Change([](ProjectContents &c) { c.order.vat.included = false; });
    QTest::newRow("purchase unit") << Change([](ProjectContents &c) {
        c.order.units[2] = {u"упак"_s, Decimal(12)};
    });
    QTest::newRow("work's unit") << Change(
        [](ProjectContents &c) { c.order.extras[0].unit = u"м.п."_s; });
    QTest::newRow("work's unit left empty")
        << Change([](ProjectContents &c) { c.order.extras[0].unit.clear(); });
    // A quantity of zero and no quantity, in the next row, are different states, and each must
    // come back as itself.
    QTest::newRow("work's quantity zero")
        << Change([](ProjectContents &c) { c.order.extras[0].quantity = Decimal(0); });
    QTest::newRow("work's quantity not a number")
        << Change([](ProjectContents &c) { c.order.extras[0].quantity.reset(); });
    QTest::newRow("work's price 0.5")
        << Change([](ProjectContents &c) { c.order.extras[0].price = 50; });
}

void TestProjectFileStrict::everyChangeOfTheOrderIsSavedAndReadBack()
{
    QFETCH(Change, change);
    ProjectContents contents = priced();
    change(contents);
    const Result<QByteArray> bytes = ProjectFile::encode(contents, NumberFormat::c());
    QVERIFY(bytes);
    const Result<ProjectContents> read = ProjectFile::decode(bytes.value(), NumberFormat::c());
    QVERIFY2(read, read ? "" : qPrintable(read.failure().reason));
    QVERIFY2(read.value() == contents, bytes.value().constData());
    // Compared again on their own, so that both stay checked even if equality of the whole
    // contents ceased to cover them.
    QCOMPARE(read.value().order.withAllowance, contents.order.withAllowance);
    QVERIFY(read.value().order.extras == contents.order.extras);
}

// A save that the reader then refuses would leave the user a file that
// does not open: what the reader refuses, the save refuses first, naming it.
void TestProjectFileStrict::whatCannotBeReadBackIsNotSaved_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("named");
    // Units and catalogue rows share their index, so the refusal must name the mark of the very
    // row that was changed.
    QTest::newRow("a purchase unit cleared")
        << Change([](ProjectContents &c) { c.order.units[0].unit.clear(); })
        << Catalogue::rows()[0].mark.toString();
    QTest::newRow("a purchase unit of blanks")
        << Change([](ProjectContents &c) { c.order.units[3].unit = u"  "_s; })
        << Catalogue::rows()[3].mark.toString();
    QTest::newRow("«Кратность» 0")
        << Change([](ProjectContents &c) { c.order.units[0].pack = Decimal(0); })
        << Catalogue::rows()[0].mark.toString();
    QTest::newRow("a negative work's quantity")
        << Change([](ProjectContents &c) { c.order.extras[0].quantity = Decimal(-1); })
        << u"Монтаж"_s;
}

void TestProjectFileStrict::whatCannotBeReadBackIsNotSaved()
{
    QFETCH(Change, change);
    QFETCH(QString, named);
    ProjectContents contents = priced();
    change(contents);
    const Result<QByteArray> bytes = ProjectFile::encode(contents, NumberFormat::c());
    // Either outcome can satisfy the rule. If the save succeeds, its bytes must open and give
    // equal contents; if it refuses, the reason must name the row or work at fault. The return
    // keeps failure() from being asked of a successful save.
    if (bytes) {
        const Result<ProjectContents> read = ProjectFile::decode(bytes.value(), NumberFormat::c());
        QVERIFY2(read, qPrintable(u"saved, then refused: "_s + read.failure().reason));
        QVERIFY(read.value() == contents);
        return;
    }
    QVERIFY2(bytes.failure().reason.contains(named), qPrintable(bytes.failure().reason));
}

// Makes a main() with no application object, so tests added here cannot rely on one or on its
// event loop.
QTEST_APPLESS_MAIN(TestProjectFileStrict)
#include "tst_projectfile_strict.moc"
