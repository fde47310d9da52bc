// SPDX-License-Identifier: GPL-3.0-or-later
// The number format taken from a real locale, and the rules writing in the
// format they are handed whatever the process's locales say.
#include "common/clocale.h"
#include "common/facadecases.h"
#include "common/numberformats.h"
#include "spec/calculation.h"
#include "spec/decimal.h"
#include "spec/estimate.h"
#include "spec/facade.h"
#include "spec/inputfields.h"
#include "spec/money.h"
#include "spec/numbers.h"
#include "spec/order.h"
#include "spec/project.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Rule = std::function<QString()>;

// The no-break space is expected as the group separator of ru_RU and sv_SE. An ordinary blank
// looks the same in a failure message but compares unequal.
const QString kNbsp = u"\u00a0"_s;

// Runs the calculation on default inputs and hands back the filled table. QVERIFY cannot be used
// here, as it returns without a value, so a failed calculation ends the whole run through qFatal
// instead of failing one row.
SpecTable calculatedIn(const NumberFormat &format)
{
    SpecTable table;
    table.setUp();
    if (!CalculateQuantities(InputData{}, table, format))
        qFatal("the calculation does not complete");
    return table;
}

// Puts one price on every row, so that differences between the costs of an estimate come from the
// quantities alone.
PriceList everyRow(Kopecks price)
{
    PriceList prices;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        prices.setPriceOfRow(row, price);
    return prices;
}

} // namespace

// Lets a table column carry a std::function, as addColumn and QFETCH go through Qt's metatypes.
// The macro specialises a Qt template and so has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Rule)

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        REQUIRE_C_LOCALE_OF_ENVIRONMENT();
        // setlocale acts on the whole process, and Qt Test runs initTestCase before the first
        // test, so all the tests here share this C library locale. cleanup() puts back Qt's
        // default locale only.
        setlocale(LC_ALL, ""); // as the window program sets it
    }
    // Qt Test calls this after every data row, a failed one too. A failing QCOMPARE leaves the
    // test at once, so a reset at the end of the test's body would be skipped and the next row
    // would start under a foreign default.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void ofTakesTheLocalesMarksAndGrouping_data();
    void ofTakesTheLocalesMarksAndGrouping();
    void moneyGroupsSmallAndRoundAmounts_data();
    void moneyGroupsSmallAndRoundAmounts();
    void theCFormatIsTheCLocales();
    void theRulesReadNoGlobalLocale_data();
    void theRulesReadNoGlobalLocale();
};

// The columns from point to exponent hold what the format should contain, while kopecks and money
// give one amount and its grouped text. Values are streamed in the order of the columns, and their
// types must match both addColumn and QFETCH, hence the explicit casts to uint, QChar and qint64.
void TestNumberFormat::ofTakesTheLocalesMarksAndGrouping_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("minus");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("higher");
    QTest::addColumn<uint>("zero");
    QTest::addColumn<QChar>("exponent"); // as written
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("money");
    // What Qt 6.4 gives on Debian 12.
    QTest::newRow("ru_RU") << u"ru_RU"_s << u","_s << u"-"_s << kNbsp << 3 << 3 << uint(U'0')
                           << QChar(u'E') << qint64(381203) << u"3\u00a0812,03"_s;
    QTest::newRow("ru_RU negative") << u"ru_RU"_s << u","_s << u"-"_s << kNbsp << 3 << 3 << uint(U'0')
                                    << QChar(u'E') << qint64(-381203) << u"-3\u00a0812,03"_s;
    QTest::newRow("en_US") << u"en_US"_s << u"."_s << u"-"_s << u","_s << 3 << 3 << uint(U'0')
                           << QChar(u'E') << qint64(381203) << u"3,812.03"_s;
    QTest::newRow("de_DE") << u"de_DE"_s << u","_s << u"-"_s << u"."_s << 3 << 3 << uint(U'0')
                           << QChar(u'E') << qint64(381203) << u"3.812,03"_s;
    // Indian grouping: the lowest group of three, the higher ones of two.
    QTest::newRow("hi_IN") << u"hi_IN"_s << u"."_s << u"-"_s << u","_s << 3 << 2 << uint(U'0')
                           << QChar(u'E') << qint64(1234567890) << u"1,23,45,678.90"_s;
    // The sum is 123456789012.34: the lowest group is 012, its zero kept, and above it come 89,
    // 67, 45, 23 and a lone 1.
    QTest::newRow("hi_IN negative")
        << u"hi_IN"_s << u"."_s << u"-"_s << u","_s << 3 << 2 << uint(U'0') << QChar(u'E')
        << qint64(-12345678901234) << u"-1,23,45,67,89,012.34"_s;
    // Arabic-Indic digits are read; ASCII ones are written, as beside the
    // quantities. Its minus has a letter mark before it; its exponent is two
    // letters, so E is written.
    QTest::newRow("ar_EG") << u"ar_EG"_s << u"\u066b"_s << u"\u061c-"_s << u"\u066c"_s << 3 << 3
                           << uint(U'\u0660') << QChar(u'E') << qint64(-381203)
                           << u"\u061c-3\u066c812\u066b03"_s;
    // The minus here is U+2212, not the ASCII hyphen, so a writer with a fixed '-' would fail this
    // row.
    QTest::newRow("sv_SE") << u"sv_SE"_s << u","_s << u"\u2212"_s << kNbsp << 3 << 3 << uint(U'0')
                           << QChar(u'E') << qint64(-123456789) << u"\u22121\u00a0234\u00a0567,89"_s;
}

// Checks the format's fields first, then what the money and number functions make of them, and
// last that text written by QLocale itself can be read through the same format.
void TestNumberFormat::ofTakesTheLocalesMarksAndGrouping()
{
    QFETCH(QString, locale);
    QFETCH(QString, point);
    QFETCH(QString, minus);
    QFETCH(QString, separator);
    QFETCH(int, lowest);
    QFETCH(int, higher);
    QFETCH(uint, zero);
    QFETCH(QChar, exponent);
    QFETCH(qint64, kopecks);
    QFETCH(QString, money);
    const QLocale qt(locale);
    const NumberFormat format = NumberFormat::of(qt);

    QCOMPARE(format.decimalPoint, point);
    QCOMPARE(format.negativeSign, minus);
    QCOMPARE(format.groupSeparator, separator);
    QCOMPARE(format.lowestGroup, lowest);
    QCOMPARE(format.higherGroups, higher);
    QCOMPARE(uint(format.zeroDigit), zero);
    QCOMPARE(format.writtenExponent(), exponent);

    QCOMPARE(Money::text(kopecks, format), money);
    // Plain text is the grouped text with every separator taken out: 3.812,03 in de_DE becomes
    // 3812,03. The sign and the decimal point stay.
    QCOMPARE(Money::plainText(kopecks, format), QString(money).remove(separator));
    // A price may not be below zero, so the rows with negative amounts are read back by their
    // magnitude.
    const qint64 magnitude = std::abs(kopecks);
    QCOMPARE(Money::parsePrice(Money::plainText(magnitude, format), format),
             std::optional<Kopecks>(magnitude));

    // A number goes round in the format; the digits written are ASCII.
    for (const double value : {0.5, -1234.5678, 1e-7, -2.5e20, 82.5958702064897}) {
        const QString text = NumberToText(value, format);
        // QChar::isDigit() is true for the decimal digits of any script, so an Arabic-Indic digit
        // passes the first half of the test and fails the range check. Signs, points and the
        // exponent letter are not digits and are let through.
        for (const QChar ch : text)
            QVERIFY2(!ch.isDigit() || (ch >= u'0' && ch <= u'9'), qPrintable(text));
        // Optionals are compared with ==, without the tolerance QCOMPARE has for plain doubles.
        // The match can be exact because the values in the list have no more than fifteen
        // significant digits.
        QCOMPARE(TextToNumber(text, format), std::optional<double>(value));
        // QString::number() writes in the C form under any default locale, so it serves as the
        // reference. The numbers are compared and not the texts: -1234.5678 has to read as
        // -1234.57 from both, and 1e-7 as zero.
        const QString fixed = NumberToFixedText(value, 2, format);
        QCOMPARE(TextToNumber(fixed, format),
                 TextToNumber(QString::number(value, 'f', 2), NumberFormat::c()));
    }
    // The minus may be longer than one character: in ar_EG it is a direction mark and a hyphen,
    // and the text must begin with both.
    QVERIFY(NumberToText(-0.5, format).startsWith(minus));
    QVERIFY(NumberToText(0.5, format).contains(point));

    // What the locale itself writes, its own digits included, a user of it may
    // type: as a number and as a price.
    QLocale ungrouped = qt;
    // Set on a copy, so that qt still groups for the last check below. With grouping left on,
    // en_US would write -1,234.5, which TextToNumber refuses.
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    QCOMPARE(TextToNumber(ungrouped.toString(-1234.5), format), std::optional<double>(-1234.5));
    QCOMPARE(Money::parsePrice(ungrouped.toString(3812.03, 'f', 2), format),
             std::optional<Kopecks>(381203));
    // Grouped it is not a number: digit grouping is refused as elsewhere.
    QCOMPARE(TextToNumber(qt.toString(1234567.0, 'f', 0), format), std::nullopt);
}

void TestNumberFormat::moneyGroupsSmallAndRoundAmounts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("money"); // a blank for the group separator
    // One amount in three groupings. The strings are plain Latin-1, so the ru column has a blank
    // where the no-break space belongs, and it is swapped in as the rows are added.
    const struct
    {
        const char *tag;
        qint64 kopecks;
        const char *ru, *en, *hi;
    } rows[] = {
        {"nothing", 0, "0,00", "0.00", "0.00"},
        {"five kopecks", 5, "0,05", "0.05", "0.05"},
        {"minus five kopecks", -5, "-0,05", "-0.05", "-0.05"},
        {"below a thousand", 99999, "999,99", "999.99", "999.99"},
        {"a thousand", 100000, "1 000,00", "1,000.00", "1,000.00"},
        {"minus a thousand", -100000, "-1 000,00", "-1,000.00", "-1,000.00"},
        {"a hundred thousand", 10000000, "100 000,00", "100,000.00", "1,00,000.00"},
        {"below a million", 99999999, "999 999,99", "999,999.99", "9,99,999.99"},
        {"a million", 100000000, "1 000 000,00", "1,000,000.00", "10,00,000.00"},
        {"the largest", Money::Max, "9 999 999 999 999,99", "9,999,999,999,999.99",
         "99,99,99,99,99,999.99"},
    };
    // Each amount gives three rows, with the locale in front of the tag to keep the row names
    // distinct.
    for (const auto &row : rows) {
        QTest::addRow("ru_RU %s", row.tag)
            << u"ru_RU"_s << row.kopecks << QString::fromLatin1(row.ru).replace(u' ', kNbsp);
        QTest::addRow("en_US %s", row.tag) << u"en_US"_s << row.kopecks << QString::fromLatin1(row.en);
        QTest::addRow("hi_IN %s", row.tag) << u"hi_IN"_s << row.kopecks << QString::fromLatin1(row.hi);
    }
}

// Every amount is checked twice: against the text in the table, sign included, and by magnitude
// against QLocale's own output, so a mistake in the table cannot hide one in Money::text.
void TestNumberFormat::moneyGroupsSmallAndRoundAmounts()
{
    QFETCH(QString, locale);
    QFETCH(qint64, kopecks);
    QFETCH(QString, money);
    const NumberFormat format = Formats::named(locale);
    QCOMPARE(Money::text(kopecks, format), money);
    // The same digits as the locale groups them itself.
    const QString qt = QLocale(locale).toString(double(std::abs(kopecks)) / 100, 'f', 2);
    QCOMPARE(Money::text(std::abs(kopecks), format), qt);
}

// NumberFormat::c() must equal the format taken from QLocale::c(), grouping by commas included.
// The two unequal pairs show that == can tell formats apart, without which the first check would
// prove little.
void TestNumberFormat::theCFormatIsTheCLocales()
{
    QCOMPARE(NumberFormat::of(QLocale::c()), NumberFormat::c());
    QCOMPARE(Money::text(-123456789, NumberFormat::c()), u"-1,234,567.89"_s);
    QVERIFY(!(Formats::ru() == NumberFormat::c()));
    QVERIFY(!(Formats::named(u"hi_IN"_s) == Formats::en())); // the grouping alone differs
}

namespace {

// A call to one rule, kept as a function so that it runs after the default locale has been
// switched and not while the table is being built.
struct NoGlobalCase
{
    const char *tag;
    // Chosen to have the other decimal mark than the format inside the rule, so a rule that looked
    // at the default would give a different text.
    const char *defaultLocale;
    // Gives text whatever the rule itself yields. Numbers go through QString::number(), which
    // ignores the default locale, and a refusal becomes a word or -1, so it shows up as a
    // mismatch.
    Rule rule;
    QString expected;
};

// Under a comma default locale (and, in the second run, a comma C library)
// each rule handed a full-stop format writes full stops; and the other way
// round.
QList<NoGlobalCase> noGlobalCases()
{
    // The lambdas take copies of these formats. They run long after this function has returned, so
    // a capture by reference would dangle.
    const NumberFormat c = NumberFormat::c();
    const NumberFormat en = Formats::en();
    const NumberFormat ru = Formats::ru();
    // At 117 kopecks a row the expected cost can be checked by hand: 149.33 × 1.17 = 174.7161,
    // shown as 174.72.
    const auto estimate = [en] { return Estimate(calculatedIn(en), everyRow(117), true, en); };
    return {
        {"NumberToText", "ru_RU", [c] { return NumberToText(1.5, c); }, u"1.5"_s},
        {"NumberToText, exponent", "ru_RU", [c] { return NumberToText(-2.5e20, c); }, u"-2.5e+20"_s},
        {"NumberToText in ru_RU under en_US", "en_US", [ru] { return NumberToText(1.5, ru); }, u"1,5"_s},
        {"NumberToFixedText", "ru_RU", [en] { return NumberToFixedText(-2.345, 2, en); }, u"-2.35"_s},
        {"TextToNumber takes the format's point", "ru_RU",
         [c] { return QString::number(TextToNumber(u"1.25"_s, c).value_or(0)); }, u"1.25"_s},
        {"TextToNumber refuses the default's", "ru_RU",
         [c] { return TextToNumber(u"1,25"_s, c) ? u"read"_s : u"none"_s; }, u"none"_s},
        {"Money::text", "ru_RU", [c] { return Money::text(381203, c); }, u"3,812.03"_s},
        {"Money::text in ru_RU under en_US", "en_US", [ru] { return Money::text(381203, ru); },
         u"3\u00a0812,03"_s},
        {"Money::plainText", "ru_RU", [c] { return Money::plainText(-381203, c); }, u"-3812.03"_s},
        {"Money::parsePrice", "ru_RU",
         [en] { return QString::number(Money::parsePrice(u"12.5"_s, en).value_or(-1)); }, u"1250"_s},
        {"price rule", "ru_RU", [en] { return Money::priceRule(en); },
         u"число не меньше нуля, не более двух знаков после «.»"_s},
        {"Decimal", "ru_RU", [en] { return Decimal::fromText(u"2.75"_s, en)->text(en); }, u"2.75"_s},
        {"pack rule", "ru_RU", [en] { return Order::packRule(en); },
         u"число больше нуля, не более шести знаков после «.», не больше 1 000 000"_s},
        {"input fields", "ru_RU",
         [en] {
             // The result is a variant: the parsed inputs, or something else when the texts are
             // not accepted, which the rule reports as "refused".
             const auto parsed = InputFields::parse(
                 {u"56.5"_s, u"0.1"_s, u"2"_s, u"3"_s, u"5.5"_s, u"3"_s}, en);
             return std::holds_alternative<InputData>(parsed)
                        ? QString::number(std::get<InputData>(parsed).FacadeArea)
                        : u"refused"_s;
         },
         u"56.5"_s},
        {"calculation", "ru_RU", [en] { return calculatedIn(en)[4].Quantity; }, u"149.33"_s},
        {"explanation", "ru_RU",
         [en] {
             SpecTable table;
             table.setUp();
             return Calculation::calculate(InputData{}, table, en).rows[9].line();
         },
         u"ОО.Ц = (периметр всех окон × 0.5) / 4: (5.5 × 0.5) / 4 = 0.6875 → 0.69 (до сотых)"_s},
        {"facade", "ru_RU",
         [en] { return Facades::derive(FacadeCases::gableWall(u"Фасад 1"_s), 0.1, 3, en).texts[0]; },
         u"39.165"_s},
        {"estimate total", "ru_RU", [estimate] { return estimate().totalText(); }, u"2,955.26"_s},
        {"estimate cost", "ru_RU",
         [estimate] { return estimate().lines()[4].text(Estimate::Field::Cost, false); }, u"174.72"_s},
        {"estimate grid", "ru_RU", [estimate] { return estimate().grid()[5][4]; }, u"149.33"_s},
        {"project's inputs", "ru_RU", [en] { return Project(en).inputTexts()[1]; }, u"0.1"_s},
        {"project's table", "ru_RU",
         [en] {
             // The default inputs are the same as in the calculation case, so going through
             // Project has to end in the same 149.33.
             Project project(en);
             project.applyInputs(InputData{});
             project.calculate();
             return project.table()[4].Quantity;
         },
         u"149.33"_s},
    };
}

} // namespace

void TestNumberFormat::theRulesReadNoGlobalLocale_data()
{
    QTest::addColumn<QString>("defaultLocale");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("expected");
    // Only stores the rules; none is called here.
    for (const NoGlobalCase &c : noGlobalCases())
        QTest::newRow(c.tag) << QString::fromLatin1(c.defaultLocale) << c.rule << c.expected;
}

void TestNumberFormat::theRulesReadNoGlobalLocale()
{
    QFETCH(QString, defaultLocale);
    QFETCH(Rule, rule);
    QFETCH(QString, expected);
    // Has to come before the call of the rule. It changes what a default-constructed QLocale
    // means, but not the formats already captured.
    QLocale::setDefault(QLocale(defaultLocale));
    QCOMPARE(rule(), expected);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
