// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clocale.h"
#include "common/facadecases.h"
#include "common/fifo.h"
#include "common/files.h"
#include "common/numberformats.h"
#include "io/inputfile.h"
#include "io/projectfile.h"
#include "spec/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every member set, Cyrillic and quotes included, inputs that a decimal
// double does not hold exactly.
ProjectContents everything()
{
    // Each value here differs from the default or is an awkward case, so a member that encode or
    // decode drops makes the comparison with a freshly built copy fail. When ProjectContents gains
    // a member, set it here too, or the round trip tests will not notice its loss.
    ProjectContents contents;
    contents.header.object = QStringLiteral("Дом \"на Лесной\", 12");
    contents.header.address = QStringLiteral("Тверь, ул. Лесная");
    contents.header.customer = QStringLiteral("Иванов И. И.");
    contents.header.contractor = QStringLiteral("ООО «Фасад»");
    contents.header.number = QStringLiteral("С-17/2026");
    contents.header.date = QDate(2026, 12, 26);
    contents.header.author = QStringLiteral("Петров");
    // Filled by position: tax numbers first, then address, phone, mail, account, bank and its
    // codes. All ten are texts, so a swapped pair still compiles, but decode may then refuse the
    // file, since it checks the number of digits: 10 or 12 for the ИНН, 13 or 15 for the ОГРН, 9
    // for the БИК, 20 for an account.
    contents.header.contractorDetails = {QStringLiteral("7701234567"),
                                         QStringLiteral("770101001"),
                                         QStringLiteral("1027700132195"),
                                         QStringLiteral("Москва, ул. Строителей, 1"),
                                         QStringLiteral("+7 495 000-00-00"),
                                         QStringLiteral("info@fasad.ru"),
                                         QStringLiteral("40702810900000000001"),
                                         QStringLiteral("ПАО «Банк»"),
                                         QStringLiteral("044525225"),
                                         QStringLiteral("30101810400000000225")};
    contents.header.customerDetails.inn = QStringLiteral("690000000000"); // a person: 12 digits
    // Only two members of the customer's details are set, against all of the contractor's, so a
    // partly filled block has to come back with the rest still empty.
    contents.header.customerDetails.phone = QStringLiteral("+7 900 000-00-00");
    contents.header.validUntil = QDate(2027, 1, 31);
    contents.header.terms = QStringLiteral("предоплата 50 %, остаток \"по факту\"");
    // The order is that of the input fields; the fifth is WindowPerimeter. The sum 0.1 + 0.2 is
    // 0.30000000000000004 as a double, which takes 17 significant digits to write so that the same
    // double is read back.
    contents.inputs = {56.1, 0.15, 2.5, 3.3, 0.1 + 0.2, 2.95};
    // Prices are whole kopecks: 41250 becomes the text "412.50" in the file.
    contents.prices.setPrice(u"МП СК-14*226", 41250);
    contents.prices.setPrice(u"ККУ", 3820);
    // A price of zero is still a price. It is written as "0.00", while a position that has no
    // price is left out of the file.
    contents.prices.setPrice(u"TYVEK", 0);
    // A Decimal is a whole number and a power of ten: 1025 and -2 make 10.25. Two decimals are as
    // many as an allowance may have; 2.125 is refused on reading.
    contents.order.allowance = Decimal(1025, -2);
    // The index is a row of the catalogue. In the file the flags that are false become a list of
    // marks under "withoutAllowance", so this one has to survive being turned into a name and
    // back.
    contents.order.withAllowance[13] = false;
    contents.order.vat = {10, false};
    // 3 and -1 make a pack of 0.3, which no double holds exactly, so it shows whether the decimal
    // digits survive the JSON number.
    contents.order.units[1] = {QStringLiteral("уп"), Decimal(3, -1)};
    // The first work has every member, with quotes in its name; the second has a name and nothing
    // else. An absent quantity or price has to come back absent and not as zero.
    contents.order.extras = {
        {QStringLiteral("Монтаж \"под ключ\""), QStringLiteral("м2"), Decimal(561, -1), 45000},
        {QStringLiteral("Доставка"), QString(), std::nullopt, std::nullopt},
    };
    // This source is accepted only together with at least one facade. Drop the list below and both
    // save and decode refuse the project.
    contents.source = ProjectContents::Source::Facades;
    contents.facades = {FacadeCases::gableWall(QStringLiteral("Торец «С»"), 2, true),
                        FacadeCases::plainWall(QStringLiteral("Фасад 2"), 0.5)};
    return contents;
}

// Builds the smallest project that decode accepts, with all six inputs, and adds the given members
// at the root. They are raw JSON bytes without outer braces, and nothing checks or escapes them,
// which lets a test pass broken syntax, repeated names or bad bytes. With no members the comma is
// left out too, since a trailing one would not be JSON.
QByteArray v1(const QByteArray &members)
{
    return R"({"format": "oblinor-project", "version": 1,
               "inputs": {"FacadeArea": 56, "InsulationThickness": 0.1, "CornerCount": 2,
                          "FinishHeight": 3, "WindowPerimeter": 5.5, "PanelLength": 3})"
           + (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

} // namespace

// Tests the project file through encode and decode on bytes and through save and open on disk. Qt
// Test runs each private slot as a test, except the ones it knows by name: initTestCase runs once
// at the start, init and cleanup run around each test and each of its data rows, and a slot ending
// in _data fills the rows for the slot of the same name. A new test therefore needs its slot
// declared here, and a _data slot has to match its partner's name exactly.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // A failed check in init makes Qt Test skip the test itself, so no test goes on to write files
    // when the temporary folder could not be made.
    void init() { QVERIFY(m_dir.isValid()); }
    // Runs after a failed test as well. One test changes the default locale, and without this
    // reset the change would leak into the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void roundTripKeepsEveryMember_data();
    void roundTripKeepsEveryMember();
    void fileIsLocaleFreeJson();
    void bytesAreTheSameInEveryFormatButRefusalsAreInTheUsers_data();
    void bytesAreTheSameInEveryFormatButRefusalsAreInTheUsers();
    void unsetMembersAreLeftOut();
    void theIssuesOrderReads();
    void aPriceWithoutItsUnitIsPerTheTablesUnit();
    void withoutVatIsNull();
    void refusals_data();
    void refusals();
    void openRefusesWhatIsNoProjectFile();
    void failedSaveLeavesTheOldFile();
    void orderDecimalsAreWrittenDigitForDigit_data();
    void orderDecimalsAreWrittenDigitForDigit();
    void anOrderPastItsRulesIsRefusedNotThrown_data();
    void anOrderPastItsRulesIsRefusedNotThrown();
    void aLargeProjectSavesCompactAndOpensAgain();
    void aProjectPastTheReadLimitIsRefusedAtSave();

private:
    // One folder serves the whole run and is removed with the object, so files outlive the test
    // that wrote them. Tests that depend on old content write it first, and "нет.oblinor" has to
    // stay a name that no test creates.
    QTemporaryDir m_dir;
};

void TestProjectFile::initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }

void TestProjectFile::roundTripKeepsEveryMember_data()
{
    // The format used for saving and the one used for opening are separate columns, because a file
    // may move between users. A decimal comma that slipped into the file would show up in the
    // mixed pairs.
    QTest::addColumn<QString>("saveLocale");
    QTest::addColumn<QString>("openLocale");
    QTest::newRow("ru_RU to ru_RU") << "ru_RU"
                                    << "ru_RU";
    QTest::newRow("ru_RU to en_US") << "ru_RU"
                                    << "en_US";
    QTest::newRow("en_US to ru_RU") << "en_US"
                                    << "ru_RU";
}

void TestProjectFile::roundTripKeepsEveryMember()
{
    QFETCH(QString, saveLocale);
    QFETCH(QString, openLocale);
    const QString path = m_dir.filePath(QStringLiteral("дом.oblinor"));
    // Goes through a real file with a Cyrillic name, so the handling of the path is covered along
    // with the content.
    QVERIFY(ProjectFile::save(path, everything(), Formats::named(saveLocale)));
    const Result<ProjectContents> opened = ProjectFile::open(path, Formats::named(openLocale));
    // QVERIFY2 may evaluate its message even when the check passes, so failure() is asked for only
    // when there is one. The same pattern is used wherever a result is expected to be good.
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.failure().reason));
    QVERIFY(opened.value() == everything());
    QCOMPARE(opened.value().inputs.WindowPerimeter, 0.1 + 0.2); // to the last bit
}

void TestProjectFile::fileIsLocaleFreeJson()
{
    // Encoded with the Russian format on purpose: its decimal comma must not reach the numbers or
    // the prices.
    const Result<QByteArray> bytes = ProjectFile::encode(everything(), Formats::ru());
    QVERIFY(bytes);
    // Read with Qt's own parser and not with decode, so that a mistake shared by encode and decode
    // cannot hide. The names and forms checked below are the format that existing files rely on.
    const QJsonObject root = QJsonDocument::fromJson(bytes.value()).object();
    QCOMPARE(root.value(u"format").toString(), QStringLiteral("oblinor-project"));
    QCOMPARE(root.value(u"version").toInt(), 1);
    QCOMPARE(root.value(u"inputs").toObject().value(u"FacadeArea").toDouble(), 56.1);
    QVERIFY(root.value(u"inputs").toObject().value(u"FacadeArea").isDouble());
    // Prices are texts with a point and two decimals, unlike the inputs, which are JSON numbers.
    // Decode keeps to the same rule and refuses a price given as a number.
    const QJsonObject prices = root.value(u"prices").toObject();
    QCOMPARE(prices.value(u"МП СК-14*226").toString(), QStringLiteral("412.50"));
    QCOMPARE(prices.value(u"ККУ").toString(), QStringLiteral("38.20"));
    QCOMPARE(prices.value(u"TYVEK").toString(), QStringLiteral("0.00"));
    QCOMPARE(prices.size(), 3); // a position without a price is absent
    QCOMPARE(root.value(u"header").toObject().value(u"date").toString(), QStringLiteral("2026-12-26"));
    QVERIFY(bytes.value().contains("Дом \\\"на Лесной\\\", 12")); // UTF-8, not \u escapes
    // As an editor may save it again, with a byte order mark.
    QVERIFY(ProjectFile::decode("\xEF\xBB\xBF" + bytes.value(), Formats::ru()));
}

void TestProjectFile::bytesAreTheSameInEveryFormatButRefusalsAreInTheUsers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("refused"); // the wall and its window, in the locale's numbers
    // The German of Switzerland row has a decimal point, as en_US does, so the sign has to come
    // from the format and cannot be guessed from the language. The sentence itself stays Russian
    // in all three rows.
    QTest::newRow("ru_RU") << "ru_RU" << QStringLiteral("6,5 м больше ширины фасада 5,5 м");
    QTest::newRow("en_US") << "en_US" << QStringLiteral("6.5 м больше ширины фасада 5.5 м");
    QTest::newRow("de_CH") << "de_CH" << QStringLiteral("6.5 м больше ширины фасада 5.5 м");
}

// The file is one whatever the user's format; what decode tells the user
// of a facade it refuses is in the user's format, as the facades' window
// tells it. The default locale is set otherwise, so that neither follows it.
void TestProjectFile::bytesAreTheSameInEveryFormatButRefusalsAreInTheUsers()
{
    QFETCH(QString, locale);
    QFETCH(QString, refused);
    const NumberFormat format = Formats::named(locale);
    // The default locale gets the opposite decimal sign: a point when the format under test is
    // ru_RU, a comma when it is en_US or de_CH. Code that asks the default locale instead of the
    // format it was given then prints the wrong sign and fails.
    QLocale::setDefault(
        QLocale(locale == u"ru_RU" ? QStringLiteral("en_US") : QStringLiteral("ru_RU")));
    const Result<QByteArray> bytes = ProjectFile::encode(everything(), format);
    QVERIFY2(bytes, qPrintable(bytes ? QString() : bytes.failure().reason));
    const Result<QByteArray> inC = ProjectFile::encode(everything(), NumberFormat::c());
    QVERIFY(inC);
    // A comparison of bytes, stricter than one of parsed values: the order of members and the way
    // each number is written must not depend on the format either.
    QCOMPARE(bytes.value(), inC.value());
    const Result<ProjectContents> back = ProjectFile::decode(bytes.value(), format);
    QVERIFY2(back, qPrintable(back ? QString() : back.failure().reason));
    QVERIFY(back.value() == everything());

    // The file says 5.5 and 6.5 with points in every row; only the message changes. A window of
    // 6.5 m cannot fit a wall of 5.5 m, so the refusal has to quote both numbers, which puts the
    // user's decimal sign in two places.
    const QByteArray tooWide = v1(R"("source": "facades", "facades": [{"name": "Фасад 1",
        "count": 1, "shape": "rectangle", "width": 5.5, "height": 3, "corners": 1,
        "insideCorners": 0, "openings": [{"kind": "window", "width": 6.5, "height": 1.4,
        "count": 1}]}])");
    const Result<ProjectContents> read = ProjectFile::decode(tooWide, format);
    QVERIFY(!read);
    // The whole text is compared, path included. The path counts from zero and points to the
    // opening inside the facade.
    QCOMPARE(read.failure().reason, QStringLiteral("facades[0].openings[0].width: ") + refused);
}

void TestProjectFile::unsetMembersAreLeftOut()
{
    ProjectContents contents;
    // One member of the header is set, so the header has to be written, but with that single key
    // and no empty texts for the others.
    contents.header.customer = QStringLiteral("Сидоров");
    QJsonObject root =
        QJsonDocument::fromJson(ProjectFile::encode(contents, NumberFormat::c()).value()).object();
    QCOMPARE(root.value(u"header").toObject().keys(), QStringList{QStringLiteral("customer")});
    QVERIFY(!root.contains(u"prices"));

    root = QJsonDocument::fromJson(ProjectFile::encode(ProjectContents{}, NumberFormat::c()).value())
               .object();
    // QJsonObject returns its keys sorted, hence the alphabetical order. The inputs are written
    // even when nothing was set, because decode refuses a project without them; an order at its
    // defaults is left out.
    QCOMPARE(root.keys(), QStringList({"format", "inputs", "version"}));

    // Facades kept while the six values are the source: the list, no "source".
    ProjectContents kept = everything();
    kept.source = ProjectContents::Source::Inputs;
    // Without "source" the reader takes the six values as the source, so leaving it out loses
    // nothing. The comparison at the end confirms that the facades come back although they are not
    // in use.
    root = QJsonDocument::fromJson(ProjectFile::encode(kept, NumberFormat::c()).value()).object();
    QVERIFY(root.contains(u"facades"));
    QVERIFY(!root.contains(u"source"));
    QVERIFY(
        ProjectFile::decode(ProjectFile::encode(kept, NumberFormat::c()).value(), NumberFormat::c()).value()
        == kept);
}

void TestProjectFile::theIssuesOrderReads()
{
    // Written by hand and not by encode, so it pins the spelling of the members that files on disk
    // already use. The price of 510.00 goes with a pack of 3, which is 170.00 for one unit.
    const Result<ProjectContents> read = ProjectFile::decode(
        v1(
            R"("prices": {"КПГ": "510.00"}, "order": {"allowance": 10, "withoutAllowance": ["АКП"],
           "vat": {"rate": 22, "included": true}, "units": {"КПГ": {"unit": "шт", "pack": 3}},
           "extras": [{"name": "Монтаж", "unit": "м2", "quantity": 56, "price": "450.00"}]})"),
        NumberFormat::c());
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    const OrderSettings &order = read.value().order;
    QCOMPARE(order.allowance, Decimal(10));
    // The file lists the marks that take no allowance, so a listed mark turns its flag off. The
    // count on the next line makes sure that the other marks keep theirs.
    QVERIFY(!order.withAllowance[std::size_t(Catalogue::rowOf(u"АКП"))]);
    QCOMPARE(std::count(order.withAllowance.begin(), order.withAllowance.end(), false), 1);
    QCOMPARE(order.vat, (Vat::Setting{22, true}));
    QCOMPARE(order.units[4], (PurchaseUnit{QStringLiteral("шт"), Decimal(3)}));
    QCOMPARE(order.extras.size(), 1);
    // The quantity is a JSON number and the price a text: "450.00" is read as 45000 kopecks.
    QCOMPARE(order.extras[0],
             (ExtraLine{QStringLiteral("Монтаж"), QStringLiteral("м2"), Decimal(56), 45000}));
}

void TestProjectFile::aPriceWithoutItsUnitIsPerTheTablesUnit()
{
    // Saved before purchase units were kept: КПГ's price is per running metre.
    const Result<ProjectContents> read = ProjectFile::decode(v1(R"("prices": {"КПГ": "170.00"})"),
                                                             NumberFormat::c());
    QVERIFY(read);
    // The price decides the meaning here. A priced position without a unit gets the table's own
    // unit and a pack of 1, since 170.00 was entered per metre; giving it a larger default pack
    // would change what the old price stands for.
    QCOMPARE(read.value().order.units[4], (PurchaseUnit{QStringLiteral("м.п."), Decimal(1)}));
    // An unpriced position takes the catalogue's default, as a new estimate does.
    QCOMPARE(read.value().order.units[5], (PurchaseUnit{QStringLiteral("шт"), Decimal(3)}));

    // Written back, every priced position names its unit, defaults included.
    ProjectContents contents = read.value();
    // This position gets a price but keeps its default unit, the case in which leaving the unit
    // out as a default would do harm: on the next reading the price would be taken as one for a
    // pack of 1 instead of 3.
    contents.prices.setPrice(u"ПНС", 100);
    const QJsonObject units = QJsonDocument::fromJson(
                                  ProjectFile::encode(contents, NumberFormat::c()).value())
                                  .object()
                                  .value(u"order")
                                  .toObject()
                                  .value(u"units")
                                  .toObject();
    // Exactly these two: positions that have no price and a default unit are not listed.
    QCOMPARE(units.keys(), QStringList({QStringLiteral("КПГ"), QStringLiteral("ПНС")}));
    QCOMPARE(units.value(u"ПНС").toObject().value(u"pack").toDouble(), 3.0);
    QCOMPARE(units.value(u"КПГ").toObject().value(u"unit").toString(), QStringLiteral("м.п."));
}

void TestProjectFile::withoutVatIsNull()
{
    ProjectContents contents;
    // No rate means an estimate without VAT, which is a choice of its own and differs from a
    // setting the file does not mention.
    contents.order.vat.rate.reset();
    const QByteArray bytes = ProjectFile::encode(contents, NumberFormat::c()).value();
    // For a member that is absent QJsonObject gives an undefined value, and isNull() is false for
    // that. The check therefore passes only when null is really written; without it the reader
    // would have no sign that VAT was turned off.
    QVERIFY(QJsonDocument::fromJson(bytes).object().value(u"order").toObject().value(u"vat").isNull());
    const Result<ProjectContents> read = ProjectFile::decode(bytes, NumberFormat::c());
    QVERIFY(read);
    QCOMPARE(read.value().order.vat.rate, std::nullopt);
    QCOMPARE(read.value(), contents);
}

void TestProjectFile::refusals_data()
{
    // The reason is matched as a beginning of the message, so a row may stop where a detail such
    // as a byte offset follows. The path is matched at the end, in brackets. It stays empty when
    // there is no member to point to, or when the reason itself starts with the path.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Where the reason names the member as the user reads it, its path in the file follows.
    QTest::addColumn<QString>("path");
    QTest::newRow("not JSON") << QByteArray("{\"format\": ")
                              << "это не файл проекта: ошибка в записи JSON"
                              << "";
    QTest::newRow("an input data file")
        << QByteArray("Площадь\r\n56\r\n") << "это не файл проекта: ошибка в записи JSON"
        << "";
    QTest::newRow("another format") << QByteArray(R"({"format": "x", "version": 1})")
                                    << "это не файл проекта: нет поля \"format\""
                                    << "";
    // The inputs are wrong as well, but the version has to be judged first: a newer format may lay
    // out its members differently, and the user should hear about the program's version and not
    // about a broken field.
    QTest::newRow("higher version")
        << QByteArray(R"({"format": "oblinor-project", "version": 2, "inputs": 5})")
        << "Файл создан более новой версией программы"
        << "";
    QTest::newRow("no version") << QByteArray(R"({"format": "oblinor-project", "inputs": 5})")
                                << "Версия файла: нет номера версии"
                                << "\"version\"";
    QTest::newRow("version not whole")
        << QByteArray(R"({"format": "oblinor-project", "version": 1.5})")
        << "Версия файла: 1.5 — не номер версии"
        << "\"version\"";
    // Neither value wins. A parser that silently keeps one of the two would take this file for
    // version 1 or for version 2, depending on which it keeps.
    QTest::newRow("version twice")
        << QByteArray(R"({"format": "oblinor-project", "version": 2, "version": 1, "inputs": 5})")
        << "Версия файла: поле повторяется"
        << "\"version\"";
    QTest::newRow("a price twice")
        << v1(R"("prices": {"ККУ": "38.20", "ККУ": "3820.00"})") << "Цена «ККУ»: поле повторяется"
        << "\"prices\".\"ККУ\"";
    QTest::newRow("a price twice, once escaped")
        << v1(R"("prices": {"ККУ": "38.20", "\u041a\u041a\u0423": "3820.00"})")
        << "Цена «ККУ»: поле повторяется"
        << "\"prices\".\"ККУ\"";
    QTest::newRow("a facade's member twice") << v1(R"("facades": [{"name": "А", "name": "Б"}])")
                                             << "\"facades\"[0].\"name\": поле повторяется"
                                             << "";
    // JSON wants a digit on both sides of a decimal point, and it allows neither a plus sign nor a
    // leading zero. This row and the three after it hold the reader to that grammar; the byte
    // offset follows the quoted beginning.
    QTest::newRow("a number ending in its point")
        << v1(R"("order": {"allowance": 1.})")
        << "это не файл проекта: ошибка в записи JSON около байта"
        << "";
    QTest::newRow("a number starting with its point")
        << v1(R"("order": {"allowance": .5})")
        << "это не файл проекта: ошибка в записи JSON около байта"
        << "";
    QTest::newRow("a number with a plus") << v1(R"("order": {"allowance": +5})")
                                          << "это не файл проекта: ошибка в записи JSON около байта"
                                          << "";
    QTest::newRow("a number with a leading zero")
        << v1(R"("order": {"allowance": 05})")
        << "это не файл проекта: ошибка в записи JSON около байта"
        << "";
    // The length is passed explicitly because a QByteArray made from a plain C string would end at
    // the NUL, and the byte under test would be lost.
    QTest::newRow("a raw NUL in a text") << v1(QByteArray("\"header\": {\"object\": \"a\0b\"}", 28))
                                         << "это не файл проекта: ошибка в записи JSON около байта"
                                         << "";
    QTest::newRow("a raw line break in a text")
        << v1("\"header\": {\"object\": \"a\nb\"}")
        << "это не файл проекта: ошибка в записи JSON около байта"
        << "";
    // The byte 0xCF opens a sequence of two bytes, and 0xF0 cannot continue it, so the text is not
    // valid UTF-8. It is refused as such and not read with replacement characters.
    QTest::newRow("not UTF-8") << v1("\"header\": {\"object\": \"\xcf\xf0\"}")
                               << "это не файл проекта: это не текст UTF-8"
                               << "";
    // The brackets are balanced, so the syntax is correct and only the depth can be the cause: a
    // hundred lists inside the root object.
    QTest::newRow("nested past any file of ours")
        << v1("\"header\": " + QByteArray(100, '[') + QByteArray(100, ']'))
        << "это не файл проекта: ошибка в записи JSON около байта"
        << "";
    // 3e13 is beyond a 32-bit int. The message shows the full number, so the range has to be
    // checked before any conversion; the next row does the same below zero. A rate such as 18 fits
    // an int and fails later, against the list of known rates.
    QTest::newRow("a VAT rate past an int")
        << v1(R"("order": {"vat": {"rate": 3e13}})") << "Ставка НДС: 30000000000000 — не ставка"
        << "\"order\".\"vat\".\"rate\"";
    QTest::newRow("a VAT rate below an int")
        << v1(R"("order": {"vat": {"rate": -3e13}})") << "Ставка НДС: -30000000000000 — не ставка"
        << "\"order\".\"vat\".\"rate\"";
    // Sixteen digits are needed here. Rounded to fifteen, the message would say 1, a perfectly
    // good allowance, and the user could not see what was refused.
    QTest::newRow("an allowance shown as written")
        << v1(R"("order": {"allowance": 0.9999999999999999})")
        << "Запас на подрезку: 0.9999999999999999 — не запас"
        << "\"order\".\"allowance\"";
    QTest::newRow("a pack too small to write")
        << v1(R"("order": {"units": {"КПГ": {"unit": "шт", "pack": 5e-324}}})")
        << "Кратность «КПГ»: 5e-324 — не кратность"
        << "\"order\".\"units\".\"КПГ\".\"pack\"";
    // Six decimals are the finest step: 0.000001 is accepted as a quantity elsewhere in these
    // tests, while a pack of 0.0000001 is refused. The message uses the short form of the number,
    // 1e-07.
    QTest::newRow("a pack with seven decimals")
        << v1(R"("order": {"units": {"КПГ": {"unit": "шт", "pack": 0.0000001}}})")
        << "Кратность «КПГ»: 1e-07 — не кратность"
        << "\"order\".\"units\".\"КПГ\".\"pack\"";
    // Half a unit above a million, with few decimals, so that only the upper limit can refuse it.
    // A pack of 999999.999999 is still accepted.
    QTest::newRow("a pack past a million")
        << v1(R"("order": {"units": {"КПГ": {"unit": "шт", "pack": 1000000.5}}})")
        << "Кратность «КПГ»: 1000000.5 — не кратность"
        << "\"order\".\"units\".\"КПГ\".\"pack\"";
    QTest::newRow("a work's quantity too small to write")
        << v1(R"("order": {"extras": [{"name": "Монтаж", "quantity": 1e-310}]})")
        << "Работы и услуги, строка 1, количество: 1e-310 — не количество"
        << "\"order\".\"extras\"[0].\"quantity\"";
    QTest::newRow("a work's quantity past a million")
        << v1(R"("order": {"extras": [{"name": "Монтаж", "quantity": 2e6}]})")
        << "Работы и услуги, строка 1, количество: 2000000 — не количество"
        << "\"order\".\"extras\"[0].\"quantity\"";
    QTest::newRow("version not a number")
        << QByteArray(R"({"format": "oblinor-project", "version": "1"})")
        << "Версия файла: «1» — не номер версии"
        << "\"version\"";
    QTest::newRow("order not an object") << v1(R"("order": [])") << "Заказ: список — не объект"
                                         << "\"order\"";
    QTest::newRow("ИНН of eleven digits")
        << v1(R"("header": {"contractorDetails": {"inn": "77012345678"}})")
        << "Реквизиты исполнителя: ИНН: 11 цифр, а нужно 10 или 12"
        << "\"header\".\"contractorDetails\".\"inn\"";
    // Nine characters, the right length, with a Latin letter O among the digits. Only the check
    // for digits can catch it.
    QTest::newRow("КПП with a letter") << v1(R"("header": {"customerDetails": {"kpp": "7701O1001"}})")
                                       << "Реквизиты заказчика: КПП: «7701O1001» — не только цифры"
                                       << "\"header\".\"customerDetails\".\"kpp\"";
    QTest::newRow("ОГРН of fourteen digits")
        << v1(R"("header": {"contractorDetails": {"ogrn": "10277001321950"}})")
        << "Реквизиты исполнителя: ОГРН/ОГРНИП: 14 цифр, а нужно 13 или 15"
        << "\"header\".\"contractorDetails\".\"ogrn\"";
    QTest::newRow("БИК of eight digits")
        << v1(R"("header": {"contractorDetails": {"bik": "04452522"}})")
        << "Реквизиты исполнителя: БИК: 8 цифр, а нужно 9"
        << "\"header\".\"contractorDetails\".\"bik\"";
    QTest::newRow("account of nineteen digits")
        << v1(R"("header": {"contractorDetails": {"correspondentAccount": "3010181040000000022"}})")
        << "Реквизиты исполнителя: К/с: 19 цифр, а нужно 20"
        << "\"header\".\"contractorDetails\".\"correspondentAccount\"";
    // The digits would be right, but a number is refused where a text is due. Codes of this kind
    // may begin with zero, as the bank's code above does, and a JSON number cannot keep that zero.
    QTest::newRow("a number as a number")
        << v1(R"("header": {"contractorDetails": {"inn": 7701234567}})")
        << "Реквизиты исполнителя: 7701234567 — не текст"
        << "\"header\".\"contractorDetails\".\"inn\"";
    QTest::newRow("unknown member of the details")
        << v1(R"("header": {"contractorDetails": {"okpo": "12345678"}})")
        << "Реквизиты исполнителя: неизвестное поле"
        << "\"header\".\"contractorDetails\".\"okpo\"";
    QTest::newRow("details not an object") << v1(R"("header": {"customerDetails": "ИНН 1"})")
                                           << "Реквизиты заказчика: «ИНН 1» — не объект"
                                           << "\"header\".\"customerDetails\"";
    QTest::newRow("validity not a date") << v1(R"("header": {"validUntil": "31.01.2027"})")
                                         << "Смета действительна до: «31.01.2027» — не дата"
                                         << "\"header\".\"validUntil\"";
    // The form of the date is right, but February has no 30th day, so matching the pattern alone
    // is not enough.
    QTest::newRow("no such day") << v1(R"("header": {"validUntil": "2027-02-30"})")
                                 << "Смета действительна до: «2027-02-30» — не дата"
                                 << "\"header\".\"validUntil\"";
    QTest::newRow("terms not a text")
        << v1(R"("header": {"terms": ["50 %"]})") << "Условия оплаты: список — не текст"
        << "\"header\".\"terms\"";
    QTest::newRow("unknown order member")
        << v1(R"("order": {"discount": 5})") << "\"order\".\"discount\": неизвестное поле"
        << "";
    QTest::newRow("allowance past 100")
        << v1(R"("order": {"allowance": 100.5})") << "Запас на подрезку: 100.5 — не запас"
        << "\"order\".\"allowance\"";
    QTest::newRow("allowance with three decimals")
        << v1(R"("order": {"allowance": 2.125})") << "Запас на подрезку: 2.125 — не запас"
        << "\"order\".\"allowance\"";
    QTest::newRow("negative allowance")
        << v1(R"("order": {"allowance": -1})") << "Запас на подрезку: -1 — не запас"
        << "\"order\".\"allowance\"";
    QTest::newRow("allowance as text")
        << v1(R"("order": {"allowance": "10"})") << "Запас на подрезку: «10» — не запас"
        << "\"order\".\"allowance\"";
    // The user's count starts at one and the path's at zero: the second mark is "марка 2" in the
    // reason and [1] in the path. The rows about works follow the same rule.
    QTest::newRow("unknown mark without allowance")
        << v1(R"("order": {"withoutAllowance": ["АКП", "ЯЯЯ"]})")
        << "Без запаса, марка 2: «ЯЯЯ» — такой марки нет в каталоге"
        << "\"order\".\"withoutAllowance\"[1]";
    QTest::newRow("unknown VAT rate") << v1(R"("order": {"vat": {"rate": 18, "included": true}})")
                                      << "Ставка НДС: 18 — не ставка НДС"
                                      << "\"order\".\"vat\".\"rate\"";
    QTest::newRow("VAT without a rate")
        << v1(R"("order": {"vat": {"included": true}})") << "Ставка НДС: нет значения"
        << "\"order\".\"vat\".\"rate\"";
    QTest::newRow("VAT included as text") << v1(R"("order": {"vat": {"rate": 22, "included": "да"}})")
                                          << "НДС в цене: «да» — не true и не false"
                                          << "\"order\".\"vat\".\"included\"";
    QTest::newRow("zero pack") << v1(R"("order": {"units": {"КПГ": {"unit": "шт", "pack": 0}}})")
                               << "Кратность «КПГ»: 0 — не кратность"
                               << "\"order\".\"units\".\"КПГ\".\"pack\"";
    QTest::newRow("pack as text") << v1(R"("order": {"units": {"КПГ": {"unit": "шт", "pack": "3"}}})")
                                  << "Кратность «КПГ»: «3» — не кратность"
                                  << "\"order\".\"units\".\"КПГ\".\"pack\"";
    QTest::newRow("unit without a pack")
        << v1(R"("order": {"units": {"КПГ": {"unit": "шт"}}})") << "Кратность «КПГ»: нет значения"
        << "\"order\".\"units\".\"КПГ\".\"pack\"";
    // The unit is a single space, so a text of blanks counts as empty and is refused like one.
    QTest::newRow("empty unit") << v1(R"("order": {"units": {"КПГ": {"unit": " ", "pack": 3}}})")
                                << "Ед. закупки «КПГ»: « » — не единица"
                                << "\"order\".\"units\".\"КПГ\".\"unit\"";
    QTest::newRow("unit of an unknown mark")
        << v1(R"("order": {"units": {"ЯЯЯ": {"unit": "шт", "pack": 3}}})")
        << "\"order\".\"units\".\"ЯЯЯ\": такой марки нет в каталоге"
        << "";
    QTest::newRow("extras not a list")
        << v1(R"("order": {"extras": {}})") << "Работы и услуги: объект — не список"
        << "\"order\".\"extras\"";
    QTest::newRow("extra price as a number")
        << v1(R"("order": {"extras": [{"name": "Монтаж", "price": 450}]})")
        << "Работы и услуги, строка 1, цена: 450 — не цена"
        << "\"order\".\"extras\"[0].\"price\"";
    // The first work has only a name, which is enough, so the reader has to go on to the second
    // and name that one: "строка 2" for the user, [1] in the path.
    QTest::newRow("negative extra quantity")
        << v1(R"("order": {"extras": [{"name": "Монтаж"}, {"name": "Доставка", "quantity": -1}]})")
        << "Работы и услуги, строка 2, количество: -1 — не количество"
        << "\"order\".\"extras\"[1].\"quantity\"";
    QTest::newRow("unknown extra member")
        << v1(R"("order": {"extras": [{"name": "Монтаж", "vat": 1}]})")
        << "\"order\".\"extras\"[0].\"vat\": неизвестное поле"
        << "";
    QTest::newRow("facades as the source, none given")
        << v1(R"("source": "facades")") << "Расчёт по: «facades», но фасадов в файле нет"
        << "\"source\"";
    QTest::newRow("another source")
        << v1(R"("source": "walls")") << "Расчёт по: «walls» — не «inputs» и не «facades»"
        << "\"source\"";
    // The refusal comes from the rules for facades, whose paths carry no quotes, unlike the ones
    // the reader builds for its own members.
    QTest::newRow("a facade's opening of no width")
        << v1(R"("facades": [{"name": "Фасад 1", "count": 1, "shape": "rectangle", "width": 10,
                             "height": 3, "corners": 1,
                             "openings": [{"kind": "window", "width": 0, "height": 1, "count": 1}]}])")
        << "facades[0].openings[0].width"
        << "";
    QTest::newRow("unknown member") << v1(R"("colour": "red")") << "\"colour\": неизвестное поле"
                                    << "";
    // There are two unknown members here, "x" at the root and "Depth" among the inputs, and the
    // one in the inputs is reported.
    QTest::newRow("unknown input")
        << v1(R"("x": 1)").replace("\"PanelLength\": 3", "\"PanelLength\": 3, \"Depth\": 1")
        << "\"inputs\".\"Depth\": неизвестное поле"
        << "";
    // Written out in full because v1() always supplies all six inputs. The reason uses the caption
    // that the user knows, and the path gives the name in the file.
    QTest::newRow("missing input") << QByteArray(R"({"format": "oblinor-project", "version": 1,
        "inputs": {"FacadeArea": 56, "InsulationThickness": 0.1, "CornerCount": 2,
                   "FinishHeight": 3, "WindowPerimeter": 5.5}})")
                                   << "Длина панелей металлосайдинга в метрах: нет значения"
                                   << "\"inputs\".\"PanelLength\"";
    QTest::newRow("input as text") << v1({}).replace("\"FacadeArea\": 56", "\"FacadeArea\": \"56\"")
                                   << "Общая площадь облицовки фасада в кв.м: «56» — не число"
                                   << "\"inputs\".\"FacadeArea\"";
    QTest::newRow("no inputs") << QByteArray(R"({"format": "oblinor-project", "version": 1})")
                               << "Исходные данные: нет значений"
                               << "\"inputs\"";
    QTest::newRow("price with a comma")
        << v1(R"("prices": {"ККУ": "12,345"})") << "Цена «ККУ»: «12,345» — не цена"
        << "\"prices\".\"ККУ\"";
    QTest::newRow("price as a number")
        << v1(R"("prices": {"ККУ": 12.5})") << "Цена «ККУ»: 12.5 — не цена"
        << "\"prices\".\"ККУ\"";
    QTest::newRow("three decimals")
        << v1(R"("prices": {"ККУ": "12.345"})") << "Цена «ККУ»: «12.345» — не цена"
        << "\"prices\".\"ККУ\"";
    // In kopecks this is 10 to the 15th, which a 64-bit integer still holds, so the refusal comes
    // from a limit on prices and not from an overflow.
    QTest::newRow("price past the limit") << v1(R"("prices": {"ККУ": "10000000000000.00"})")
                                          << "Цена «ККУ»: «10000000000000.00» — не цена"
                                          << "\"prices\".\"ККУ\"";
    QTest::newRow("negative price") << v1(R"("prices": {"ККУ": "-1"})") << "Цена «ККУ»: «-1» — не цена"
                                    << "\"prices\".\"ККУ\"";
    QTest::newRow("unknown mark") << v1(R"("prices": {"ЯЯЯ": "1.00"})")
                                  << "Цена «ЯЯЯ»: такой марки нет в каталоге"
                                  << "\"prices\".\"ЯЯЯ\"";
    // A phone belongs to the details of a party, and the header itself does not take one.
    QTest::newRow("unknown header field")
        << v1(R"("header": {"phone": "1"})") << "\"header\".\"phone\": неизвестное поле"
        << "";
    QTest::newRow("bad date") << v1(R"("header": {"date": "26.12.2026"})")
                              << "Дата: «26.12.2026» — не дата ГГГГ-ММ-ДД"
                              << "\"header\".\"date\"";
    QTest::newRow("no such day") << v1(R"("header": {"date": "2026-02-30"})")
                                 << "Дата: «2026-02-30» — не дата"
                                 << "\"header\".\"date\"";
}

void TestProjectFile::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, path);
    // The neutral format is used, so the numbers quoted in the reasons have a decimal point in
    // every row.
    const Result<ProjectContents> read = ProjectFile::decode(bytes, NumberFormat::c());
    QVERIFY(!read);
    // Prints the reason that came back, since a bare failure of startsWith would not show what the
    // message was.
    QVERIFY2(read.failure().reason.startsWith(reason), qPrintable(read.failure().reason));
    if (!path.isEmpty())
        QVERIFY2(read.failure().reason.endsWith(QStringLiteral(" (%1)").arg(path)),
                 qPrintable(read.failure().reason));
}

void TestProjectFile::openRefusesWhatIsNoProjectFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("папка.oblinor"));
    // The folder has the extension of a project, so the name alone must not be enough for open to
    // go ahead. The failure carries the path for the caller to show.
    QVERIFY(QDir().mkdir(folder));
    Result<ProjectContents> opened = ProjectFile::open(folder, NumberFormat::c());
    QVERIFY(!opened);
    QCOMPARE(opened.failure().path, folder);

    const QString large = m_dir.filePath(QStringLiteral("большой.oblinor"));
    // A good project followed by spaces is still valid JSON, so nothing but the size can refuse
    // it. The padding alone equals the limit, and the project in front of it takes the file past
    // it.
    Files::write(large, v1({}) + QByteArray(MaxReadSize, ' '));
    opened = ProjectFile::open(large, NumberFormat::c());
    QVERIFY(!opened);
    QVERIFY2(opened.failure().reason.contains(u"— это не файл проекта"),
             qPrintable(opened.failure().reason));

    opened = ProjectFile::open(m_dir.filePath(QStringLiteral("нет.oblinor")), NumberFormat::c());
    QVERIFY(!opened);
    // Opening a FIFO for reading normally blocks until someone writes to it, so a reader that
    // skips the check of the file type would hang the test run instead of failing it. The constant
    // leaves this part out where a folder cannot hold a FIFO.
    if (FifosInFolders) {
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.oblinor"));
        QVERIFY(makeFifo(fifo));
        opened = ProjectFile::open(fifo, NumberFormat::c()); // refused at once, never waiting for a writer
        QVERIFY(!opened);
    }
}

void TestProjectFile::failedSaveLeavesTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("п.oblinor"));
    Files::write(path, "old");
    ProjectContents broken;
    // JSON has no way to write infinity, so the save has to fail. The reason names the input by
    // its caption, the first one here, so that the user can find the field.
    broken.inputs.FacadeArea = qInf();
    const Result<Saved> saved = ProjectFile::save(path, broken, NumberFormat::c());
    QVERIFY(!saved);
    QVERIFY2(saved.failure().reason.contains(Catalogue::inputCaption(0)),
             qPrintable(saved.failure().reason));
    // The old bytes must be intact: a save that emptied the file first and failed afterwards would
    // cost the user the earlier project.
    QCOMPARE(Files::bytes(path), QByteArray("old"));
}

void TestProjectFile::orderDecimalsAreWrittenDigitForDigit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("ru_RU") << "ru_RU";
}

// Whatever the C library's locale (the _ru_clocale run has a comma one, as
// the window program takes it from a Russian environment): the digits the
// estimate shows are the digits saved, and read back.
void TestProjectFile::orderDecimalsAreWrittenDigitForDigit()
{
    QFETCH(QString, locale);
    const NumberFormat format = Formats::named(locale);
    ProjectContents contents;
    contents.prices.setPrice(u"ККУ", 3820);
    // The numbers take the user's way in: shown as text in the format, then parsed from it. The
    // text is "7,5" in ru_RU and "7.5" in en_US, and both have to give the same bytes in the file.
    contents.order.allowance = *Order::parseAllowance(NumberToText(7.5, format), format);
    contents.order.units[1] = {QStringLiteral("уп"),
                               *Order::parsePack(NumberToText(0.6, format), format)};
    // 999999999999 and -6 make 999999.999999, the largest pack with six decimals that stays under
    // a million. Fewer significant digits in the output would round it up to 1000000.
    contents.order.units[2] = {QStringLiteral("уп"), Decimal(999999999999, -6)}; // 13 digits
    // The parsed quantity is stored as the optional it is, while the allowance and the pack above
    // are unwrapped because those members need a value. The second work has the smallest quantity,
    // 0.000001.
    contents.order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"),
                              Order::parseQuantity(NumberToText(216.51, format), format), 45000},
                             {QStringLiteral("Подъём"), QStringLiteral("шт"), Decimal(1, -6), 10}};
    const QString path = m_dir.filePath(QStringLiteral("заказ.oblinor"));
    const Result<Saved> saved = ProjectFile::save(path, contents, format);
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    const QByteArray bytes = Files::bytes(path);
    // The searched pieces have no space after the colon because the file is written compact. The
    // smallest quantity appears as 1e-06, so the exponent form is part of the format and decode
    // has to read it back as the same decimal.
    for (const QByteArray &written :
         {QByteArray(R"("allowance":7.5)"), QByteArray(R"("pack":0.6)"),
          QByteArray(R"("pack":999999.999999)"), QByteArray(R"("quantity":216.51)"),
          QByteArray(R"("quantity":1e-06)")})
        QVERIFY2(bytes.contains(written), bytes.constData());
    const Result<ProjectContents> opened = ProjectFile::open(path, format);
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.failure().reason));
    QCOMPARE(opened.value().order, contents.order);
}

void TestProjectFile::anOrderPastItsRulesIsRefusedNotThrown_data()
{
    // The first column picks the member that gets the value. The last one is how the refusal has
    // to begin, with the member named as the user sees it: units[1] is "позиции 2", as positions
    // are counted from one.
    QTest::addColumn<int>("what"); // 0 the allowance, 1 a pack, 2 a work's quantity
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    // A Decimal can hold this number, but it lies below the normal range of a double and far below
    // the six decimals allowed, so it must be stopped before it is turned into a JSON number.
    QTest::newRow("a pack of 1E-310") << 1 << "1E-310"
                                      << "«Кратность» позиции 2 «Утепл.(НГ)»: 1e-310";
    QTest::newRow("a pack of 1,23456789E-30") << 1 << "1.23456789E-30"
                                              << "«Кратность» позиции 2 «Утепл.(НГ)»: 1.23456789e-30";
    QTest::newRow("a pack of zero") << 1 << "0"
                                    << "«Кратность» позиции 2 «Утепл.(НГ)»: 0";
    QTest::newRow("a quantity of 1E-310") << 2 << "1E-310"
                                          << "Количество работы 1 «Монтаж»: 1e-310";
    QTest::newRow("a negative quantity") << 2 << "-1"
                                         << "Количество работы 1 «Монтаж»: -1";
    QTest::newRow("an allowance of 7,555") << 0 << "7.555"
                                           << "Запас на подрезку 7.555";
}

// A document the estimate window never lets through, as another caller may
// still hand it over: the save says why and throws nothing.
void TestProjectFile::anOrderPastItsRulesIsRefusedNotThrown()
{
    QFETCH(int, what);
    QFETCH(QString, value);
    QFETCH(QString, named);
    ProjectContents contents;
    // The optional is unwrapped without a check, so every value in the rows has to be a valid
    // decimal with a point, even when it breaks the rules of an order.
    const Decimal number = *Decimal::fromAscii(value.toStdString());
    if (what == 0)
        contents.order.allowance = number;
    else if (what == 1)
        contents.order.units[1].pack = number;
    else
        contents.order.extras = {{QStringLiteral("Монтаж"), QStringLiteral("м2"), number, 100}};
    // There is an old file to lose, so the test can tell a refusal before writing from a failure
    // halfway.
    const QString path = m_dir.filePath(QStringLiteral("правила.oblinor"));
    Files::write(path, "old");
    const Result<Saved> saved = ProjectFile::save(path, contents, NumberFormat::c());
    QVERIFY(!saved);
    QVERIFY2(saved.failure().reason.startsWith(named), qPrintable(saved.failure().reason));
    // The ending tells the user that the project as it stands cannot be saved, which sets this
    // apart from a disk error, where another attempt might help.
    QVERIFY2(saved.failure().reason.endsWith(u"такой проект нельзя сохранить"),
             qPrintable(saved.failure().reason));
    QCOMPARE(saved.failure().path, path);
    QCOMPARE(Files::bytes(path), QByteArray("old"));
}

namespace {

// A project of `works` lines of works and services, a few dozen bytes each.
ProjectContents withWorks(int works)
{
    // The works are added to the two that everything() already has. Number 250 gets a quantity of
    // 2.50 and a price of 2.50; number 0 gets zero for both, which is allowed here, although a
    // pack of zero is not.
    ProjectContents contents = everything();
    for (int i = 0; i < works; ++i)
        contents.order.extras.append(
            {QStringLiteral("Работа %1").arg(i), QStringLiteral("м2"), Decimal(i, -2), Kopecks(i)});
    return contents;
}

} // namespace

void TestProjectFile::aLargeProjectSavesCompactAndOpensAgain()
{
    // Below the read limit once compact; indented, it was three times that.
    const ProjectContents contents = withWorks(9000);
    const QString path = m_dir.filePath(QStringLiteral("большой.oblinor"));
    const Result<Saved> saved = ProjectFile::save(path, contents, NumberFormat::c());
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    const qint64 size = QFileInfo(path).size();
    // The lower bound keeps the test meaningful: if the file shrank to less than half the limit,
    // it would no longer show that large projects fit. When the format changes, adjust the number
    // of works so that the size stays between the two bounds.
    QVERIFY2(size > MaxReadSize / 2 && size <= MaxReadSize, qPrintable(QString::number(size)));
    const Result<ProjectContents> opened = ProjectFile::open(path, NumberFormat::c());
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.failure().reason));
    // Compares the contents as a whole, so works lost at the end of a long list would be found
    // too.
    QVERIFY(opened.value() == contents);
}

void TestProjectFile::aProjectPastTheReadLimitIsRefusedAtSave()
{
    const QString path = m_dir.filePath(QStringLiteral("слишком.oblinor"));
    Files::write(path, "old");
    // The test before this one shows that 9000 works take over half the limit, about 58 bytes or
    // more each. At that rate 20000 works need more than 1.1 million bytes, clearly past the
    // 1048576 that can be opened.
    const Result<Saved> saved = ProjectFile::save(path, withWorks(20000), NumberFormat::c());
    QVERIFY(!saved);
    // The reason gives both the size the project would have and the limit. Without this refusal
    // the save would succeed and leave a file that open turns away.
    QVERIFY2(saved.failure().reason.startsWith(u"проект занял бы ")
                 && saved.failure().reason.contains(u"открыть можно файл не больше 1048576 байт"),
             qPrintable(saved.failure().reason));
    QCOMPARE(Files::bytes(path), QByteArray("old"));

    // What the reader refuses is refused before it is written: facades as
    // the source, and none of them.
    ProjectContents unreadable;
    unreadable.source = ProjectContents::Source::Facades;
    const Result<Saved> refused = ProjectFile::save(path, unreadable, NumberFormat::c());
    QVERIFY(!refused);
    // The brackets hold the reader's own message, so the user learns which member is at fault. The
    // rules for saving thus follow those for opening, and a rule added to decode should be
    // expected to block saves as well.
    QVERIFY2(refused.failure().reason.startsWith(
                 u"сохранённый проект не открылся бы (Расчёт по: «facades»"),
             qPrintable(refused.failure().reason));
    QCOMPARE(Files::bytes(path), QByteArray("old"));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The class is defined
// in a .cpp file, so the output of moc has to be included after it, or the code behind Q_OBJECT
// would be undefined at link time.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
