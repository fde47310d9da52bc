// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numberformats.h"
#include "formattext.h"
#include "spec/numbers.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

// Checks that numbers written through a NumberFormat follow its marks, round as expected and read
// back, and that text which is not one whole number is refused. A row names a locale or carries
// one, the test makes a format from it, and values pass through NumberToText or NumberToFixedText
// and usually on through TextToNumber. Two of the tests do this for every locale Qt knows, over
// one shared list of difficult values. Each test takes its rows from the slot of the same name
// ending in _data. The default locale is shared by the whole process, so cleanup() restores it
// after each row.
class TestNumbers : public QObject
{
    Q_OBJECT

private:
    static void addLocaleColumn() { QTest::addColumn<QString>("localeName"); }

private slots:
    // eachCallFollowsTheFormatItIsHanded leaves another default behind, also when one of its
    // checks fails and returns early.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void numberToTextFollowsTheLocale_data();
    void numberToTextFollowsTheLocale();
    void everyFiniteDoubleReadsBack_data();
    void everyFiniteDoubleReadsBack();
    void textToNumberTakesOnlyAWholeNumber_data();
    void textToNumberTakesOnlyAWholeNumber();
    void everyLocaleReadsBackWhatItWrites_data();
    void everyLocaleReadsBackWhatItWrites();
    void everyLocaleReadsQtsOwnForm_data();
    void everyLocaleReadsQtsOwnForm();
    void marksOfTheLocaleAreUsed_data();
    void marksOfTheLocaleAreUsed();
    void eachCallFollowsTheFormatItIsHanded();
    void fixedTextRoundsInTheFormat_data();
    void fixedTextRoundsInTheFormat();
};

namespace {

// Gives one row for each locale in Qt's own data, so the set of rows depends on the Qt the test is
// built with and not on the locales installed on the machine.
void addEveryLocale()
{
    QTest::addColumn<QLocale>("locale");
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                            QLocale::AnyTerritory);
    for (const QLocale &locale : locales)
        QTest::addRow("%s", qPrintable(locale.bcp47Name())) << locale;
}

// Negatives, both ends of the range, denormals, the whole numbers around the
// fifteen-digit edge and the magnitudes where the exponent form begins.
const QList<double> &sweepValues()
{
    // Built once and handed out by reference, as both sweeps walk it for every locale. DBL_MAX is
    // the hard entry: 1.7976931348623157e308 rounded to fifteen digits is 1.79769313486232e308,
    // which lies beyond the largest double, so a text got by plain rounding could not be read
    // back.
    static const QList<double> values = {
        -5,
        5,
        0.5,
        -0.6875,
        1.0 / 3.0,
        -2.0 / 3.0,
        56 / (3 * 0.226),
        1e15,
        -1e15,
        999999999999999.0,
        123456789012345.0,
        1e14,
        1e16,
        1e-4,
        1e-5,
        1e-6,
        -1e-6,
        1.5e-7,
        1e308,
        -1e308,
        DBL_MAX,
        -DBL_MAX,
        std::nextafter(DBL_MAX, 0.0),
        DBL_MIN,
        -DBL_MIN,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        1.23456789e-320,
        -3.3e-310,
        2.5e-300,
    };
    return values;
}

} // namespace

// The expected texts are kept in one neutral form and converted by the test, so a single table
// serves both locales. The form changes with size: 123456789012345 is written out in full, while
// 1e20 and 1e-7 go to an exponent of at least two digits, 1e+20 and 1e-07.
void TestNumbers::numberToTextFollowsTheLocale_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected"); // full stop, lower-case e

    const struct
    {
        const char *tag;
        double value;
        const char *text;
    } cases[] = {
        {"whole", 56, "56"},
        {"below one has a leading zero", 0.1, "0.1"},
        {"no trailing zeros", 5.60, "5.6"},
        {"fifteen digits", 56 / (3 * 0.226), "82.5958702064897"},
        {"fifteen digits, rounded up", 2.0 / 3.0, "0.666666666666667"},
        {"negative", -0.6875, "-0.6875"},
        {"negative zero is zero", -0.0, "0"},
        {"no digit grouping", 1234567.0, "1234567"},
        {"fifteen-digit whole", 123456789012345.0, "123456789012345"},
        {"large goes to exponent", 1e20, "1e+20"},
        {"small goes to exponent", 1e-7, "1e-07"},
        {"negative exponent form", -2.5e-300, "-2.5e-300"},
    };
    for (const char *localeName : {"en_US", "ru_RU"}) {
        for (const auto &c : cases) {
            QTest::addRow("%s %s", localeName, c.tag)
                << QString::fromLatin1(localeName) << c.value << QString::fromLatin1(c.text);
        }
    }
}

void TestNumbers::numberToTextFollowsTheLocale()
{
    QFETCH(QString, localeName);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const NumberFormat format = Formats::named(localeName);

    // inFormat() puts the format's marks into the neutral text, so 0.1 is expected as 0,1 in
    // ru_RU.
    QCOMPARE(NumberToText(value, format), inFormat(expected, format));
}

void TestNumbers::everyFiniteDoubleReadsBack_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("value");

    // Several of these need more than fifteen digits, so they cannot come back bit for bit.
    // 999999999999999.9, for one, has sixteen and rounds up to 1e15, which also changes its form.
    QList<double> values = {0.0,
                            1.0 / 3.0,
                            M_PI,
                            0.1 + 0.2,
                            149.333333333333,
                            DBL_MAX,
                            -DBL_MAX,
                            std::nextafter(DBL_MAX, 0.0),
                            DBL_MIN,
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            1e15,
                            999999999999999.9,
                            9.99999999999999e22};
    // A fixed sample over the whole exponent range, both signs.
    QRandomGenerator random(20261222);
    // The seed is fixed, so every run has the same values and the same row names, and a failure
    // can be repeated.
    for (int i = 0; i < 200; ++i) {
        // All 64 bits are random, sign and exponent too, so the sample spreads evenly over the
        // exponents. Drawing from a numeric range would give almost nothing but large values.
        const quint64 bits = random.generate64();
        double value;
        // Copying the bytes is the defined way to see an integer's bits as a double; a pointer
        // cast would break the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        // An exponent of all ones means infinity or NaN, about one draw in 2048. Those are
        // dropped, so the sample may hold slightly fewer than 200 values.
        if (std::isfinite(value))
            values << value;
    }
    for (const char *localeName : {"en_US", "ru_RU"}) {
        // Seventeen digits in the row name tell any two doubles apart. With fifteen, DBL_MAX and
        // the double just below it would get the same name.
        for (double value : values) {
            // The row's name built as bytes: through a printf format an
            // optimising GCC takes the name for null and warns.
            const QByteArray row = localeName + (' ' + QByteArray::number(value, 'g', 17));
            QTest::newRow(row.constData()) << QString::fromLatin1(localeName) << value;
        }
    }
}

// Writes, reads and writes again. For 1/3 the text is 0.333333333333333, about 3e-16 off, where
// 3e-15 is allowed. For zero and the smallest denormal the allowance itself comes to zero, so
// these must come back exactly.
void TestNumbers::everyFiniteDoubleReadsBack()
{
    QFETCH(QString, localeName);
    QFETCH(double, value);
    const NumberFormat format = Formats::named(localeName);

    const QString text = NumberToText(value, format);
    const std::optional<double> back = TextToNumber(text, format);
    // QVERIFY2 returns on failure, so back is known to hold a value wherever it is dereferenced
    // below.
    QVERIFY2(back, qPrintable(text));
    // Fifteen significant digits: the value comes back within their reach,
    // and its text is the same text again.
    QVERIFY2(std::fabs(*back - value) <= std::fabs(value) * 1e-14, qPrintable(text));
    // The first pass may lose digits, but a second one must not: a number saved and loaded again
    // and again keeps its text.
    QCOMPARE(NumberToText(*back, format), text);
}

void TestNumbers::textToNumberTakesOnlyAWholeNumber_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    // The value may be left out for texts that are to be refused; the test does not look at it
    // then.
    const auto add = [](const char *locale, const char *tag, const QString &text, bool isNumber,
                        double value = 0) {
        QTest::addRow("%s %s", locale, tag) << QString::fromLatin1(locale) << text << isNumber << value;
    };
    add("en_US", "full stop", QStringLiteral("5.5"), true, 5.5);
    add("ru_RU", "comma", QStringLiteral("5,5"), true, 5.5);
    add("en_US", "negative", QStringLiteral("-3"), true, -3);
    add("ru_RU", "exponent", QStringLiteral("1,5E+20"), true, 1.5e20);
    add("en_US", "exponent", QStringLiteral("1.5e+20"), true, 1.5e20);
    add("ru_RU", "a full stop is not the separator", QStringLiteral("5.5"), false);
    add("en_US", "a comma is not the separator", QStringLiteral("5,5"), false);
    // These texts hold no decimal mark, or take it from the locale, so the same rows hold under a
    // point and under a comma.
    for (const char *locale : {"en_US", "ru_RU"}) {
        add(locale, "empty", QString(), false);
        add(locale, "blank", QStringLiteral(" "), false);
        // Blanks are not trimmed, so a caller that wants to allow them has to strip them first.
        add(locale, "leading blank", QStringLiteral(" 5"), false);
        add(locale, "trailing blank", QStringLiteral("5 "), false);
        add(locale, "trailing letters", QStringLiteral("12abc"), false);
        add(locale, "letters", QStringLiteral("abc"), false);
        // Common parsers take inf and nan for numbers. Here they are refused, so these spellings
        // cannot bring a value that is not finite into a calculation.
        add(locale, "inf", QStringLiteral("inf"), false);
        add(locale, "minus inf", QStringLiteral("-inf"), false);
        add(locale, "nan", QStringLiteral("nan"), false);
        // Well formed but beyond the largest double, about 1.8e308. It has to be refused and not
        // turned into infinity.
        add(locale, "overflow", QStringLiteral("1e400"), false);
        add(locale, "two signs", QStringLiteral("--5"), false);
        // A minus sign as typography writes it, and a fraction without its
        // leading zero, read as they are meant.
        add(locale, "U+2212 minus", QStringLiteral("\u22123"), true, -3);
        add(locale, "U+2212 minus in the exponent", QStringLiteral("1E\u22122"), true, 0.01);
        add(locale, "U+2212 twice", QStringLiteral("\u2212\u22123"), false);
        add(locale, "plus sign", QStringLiteral("+3"), true, 3);
        // The mark is the locale's own, so the text is refused for its lack of digits and not for
        // a foreign mark.
        add(locale, "no digits", QLocale(QLatin1String(locale)).decimalPoint(), false);
        add(locale, "a sign alone", QStringLiteral("\u2212"), false);
        add(locale, "no digits before an exponent",
            QLocale(QLatin1String(locale)).decimalPoint() + QStringLiteral("E5"), false);
    }
    add("en_US", "no leading zero", QStringLiteral(".5"), true, 0.5);
    add("ru_RU", "no leading zero", QStringLiteral(",5"), true, 0.5);
    add("en_US", "negative, no leading zero", QStringLiteral("\u2212.5"), true, -0.5);
    add("ru_RU", "negative, no leading zero", QStringLiteral("-,5"), true, -0.5);
    // A digit is needed on one side of the point only: both .5 and 5. are numbers, while the point
    // alone is not.
    add("en_US", "no digits after the point", QStringLiteral("5."), true, 5);
    add("ru_RU", "no digits after the comma", QStringLiteral("5,"), true, 5);
    add("en_US", "the other locale's, no leading zero", QStringLiteral(",5"), false);
    add("ru_RU", "the other locale's, no leading zero", QStringLiteral(".5"), false);
    // Grouped text is refused as a whole. Reading it up to the separator would turn a thousand
    // into 1 without a word.
    add("en_US", "digit grouping", QStringLiteral("1,000"), false);
    // The no-break space is what Qt itself puts between groups in ru_RU, so text copied from a
    // grouped display is refused as well.
    add("ru_RU", "digit grouping", QStringLiteral("1\u00a0000"), false);
    add("ru_RU", "digit grouping with a blank", QStringLiteral("1 000"), false);
}

void TestNumbers::textToNumberTakesOnlyAWholeNumber()
{
    QFETCH(QString, localeName);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    const std::optional<double> result = TextToNumber(text, Formats::named(localeName));
    // Compared before the value: on a mismatch the test ends here, so the dereference below is
    // reached only with a number present.
    QCOMPARE(result.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*result, value);
}

void TestNumbers::everyLocaleReadsBackWhatItWrites_data() { addEveryLocale(); }

void TestNumbers::everyLocaleReadsBackWhatItWrites()
{
    QFETCH(QLocale, locale);
    const NumberFormat format = NumberFormat::of(locale);

    // The values run inside the test and not as rows of their own, so the first one to fail ends
    // its locale. That is why the messages carry the value and its text.
    for (double value : sweepValues()) {
        const QString text = NumberToText(value, format);
        const QString shown = QStringLiteral("%1 gave «%2»").arg(value, 0, 'g', 17).arg(text);
        const std::optional<double> back = TextToNumber(text, format);
        QVERIFY2(back, qPrintable(shown));
        // Within fifteen digits; a denormal has fewer digits of its own.
        const double allowed = std::max(std::fabs(value) * 1e-14,
                                        std::numeric_limits<double>::denorm_min());
        // For a denormal a relative allowance underflows to zero, so at least one step of the
        // smallest denormal is granted. 1.23456789e-320 is only about 2500 such steps and cannot
        // hold fifteen digits.
        QVERIFY2(std::fabs(*back - value) <= allowed, qPrintable(shown));
        QCOMPARE(NumberToText(*back, format), text);
        // Where a locale uses one character both for grouping and as the decimal point, finding it
        // in the text proves nothing, and without this exception its fractions would fail.
        QVERIFY2(!text.contains(locale.groupSeparator())
                     || locale.groupSeparator() == locale.decimalPoint(),
                 qPrintable(shown));
    }
    // Whole numbers of up to fifteen digits come back exactly, and 1e15 is
    // no 999999999999999.
    for (double whole : {-5.0, 1e15, -1e15, 999999999999999.0, 123456789012345.0})
        QCOMPARE(TextToNumber(NumberToText(whole, format), format), std::optional<double>(whole));
    // A writer that scales by powers of ten can slip just below 1e15 and print fifteen nines,
    // which would still pass the tolerance above.
    QVERIFY(NumberToText(1e15, format) != QStringLiteral("999999999999999"));
    QVERIFY2(NumberToText(0.5, format).contains(locale.decimalPoint()),
             qPrintable(NumberToText(0.5, format)));
}

void TestNumbers::everyLocaleReadsQtsOwnForm_data() { addEveryLocale(); }

// The other direction from the sweep before it: QLocale writes and TextToNumber reads, so the
// reader has to take more forms than NumberToText itself produces.
void TestNumbers::everyLocaleReadsQtsOwnForm()
{
    // What QLocale writes (native digits, "×10^", a minus behind a direction
    // mark) is what a user of the locale may paste or type.
    QFETCH(QLocale, locale);
    // Without this, large values written in full would come out grouped, and TextToNumber refuses
    // grouping.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const NumberFormat format = NumberFormat::of(locale);

    for (double value : sweepValues()) {
        // Leaves out DBL_MAX, its negative and the double next to it. 1e308 itself is not above
        // the limit and is still tested.
        if (std::fabs(value) > 1e308)
            continue; // Qt's own fifteen digits round past the largest double there
        const QString text = locale.toString(value, 'g', 15);
        const std::optional<double> back = TextToNumber(text, format);
        const QString shown = QStringLiteral("%1 as «%2»").arg(value, 0, 'g', 17).arg(text);
        QVERIFY2(back, qPrintable(shown));
        const double allowed = std::max(std::fabs(value) * 1e-14,
                                        std::numeric_limits<double>::denorm_min());
        QVERIFY2(std::fabs(*back - value) <= allowed, qPrintable(shown));
    }
}

// The texts are spelled out by code point, since direction marks cannot be seen and the two kinds
// of minus look alike in an editor.
void TestNumbers::marksOfTheLocaleAreUsed_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("sv_SE minus sign") << "sv_SE" << -1.5 << QStringLiteral("\u22121,5");
    QTest::newRow("sv_SE exponent") << "sv_SE" << 1e15 << QStringLiteral("1E+15");
    QTest::newRow("he_IL minus with its mark") << "he_IL" << -5.0 << QStringLiteral("\u200e-5");
    QTest::newRow("ar_EG Arabic decimal point")
        << "ar_EG" << -0.25 << QStringLiteral("\u061c-0\u066b25");
    // Every mark at once: a direction mark, U+2212 and the Arabic decimal point, around ASCII
    // digits. The locale's minus stands only before the number; the exponent keeps a plain hyphen.
    QTest::newRow("fa_IR small") << "fa_IR" << -1.5e-7 << QStringLiteral("\u200e\u22121\u066b5E-07");
    // Qt would write 1.234,5 here; NumberToText leaves the group separator out.
    QTest::newRow("de_DE") << "de_DE" << 1234.5 << QStringLiteral("1234,5");
}

void TestNumbers::marksOfTheLocaleAreUsed()
{
    QFETCH(QString, localeName);
    QFETCH(double, value);
    QFETCH(QString, text);
    const NumberFormat format = Formats::named(localeName);
    QCOMPARE(NumberToText(value, format), text);
    // Reads the same text back, so the direction marks before a minus have to be accepted and not
    // only written.
    QCOMPARE(TextToNumber(text, format), std::optional<double>(value));
}

void TestNumbers::eachCallFollowsTheFormatItIsHanded()
{
    // The default locale is the other one each time: only the format counts.
    const NumberFormat en = Formats::en();
    const NumberFormat ru = Formats::ru();
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    QCOMPARE(NumberToText(0.5, en), QStringLiteral("0.5"));
    // The refusal matters as much as the writing: a reader that fell back on the default locale,
    // ru_RU at this point, would take 0,5 as a number.
    QCOMPARE(TextToNumber(QStringLiteral("0,5"), en), std::nullopt);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(NumberToText(0.5, ru), QStringLiteral("0,5"));
    QCOMPARE(TextToNumber(QStringLiteral("0,5"), ru), std::optional<double>(0.5));
    QCOMPARE(TextToNumber(QStringLiteral("0.5"), ru), std::nullopt);
    QCOMPARE(NumberToText(-0.5, ru), QStringLiteral("-0,5"));
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    QCOMPARE(NumberToText(-0.5, NumberFormat::c()), QStringLiteral("-0.5"));
    QCOMPARE(TextToNumber(QStringLiteral("-0.5"), NumberFormat::c()), std::optional<double>(-0.5));
}

void TestNumbers::fixedTextRoundsInTheFormat_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // 0.125 and 0.25 are exact in binary and so are real ties: rounding to even would give 0.12
    // and 0.2, while away from zero gives 0.13 and 0.3. 2.675 is stored slightly below its decimal
    // value and goes down to 2.67, and 0.05 slightly above, so -0.05 becomes -0.1.
    const struct
    {
        const char *tag;
        double value;
        int decimals;
        const char *text; // full stop, hyphen-minus
    } cases[] = {
        {"a tie goes away from zero", 0.125, 2, "0.13"},
        {"a negative tie too", -0.125, 2, "-0.13"},
        {"a tie to one place", 0.25, 1, "0.3"},
        {"2.675 is below the tie as a double", 2.675, 2, "2.67"},
        {"rounding carries into the whole", 99.96, 1, "100.0"},
        {"trailing zeros kept", 12.5, 2, "12.50"},
        {"whole number gets its places", 7, 1, "7.0"},
        {"negative rounded to zero is no -0", -0.04, 1, "0.0"},
        {"negative rounded to zero, two places", -0.004, 2, "0.00"},
        {"negative zero", -0.0, 2, "0.00"},
        {"the smallest negative kept", -0.05, 1, "-0.1"},
        {"no grouping", -1234567.891, 2, "-1234567.89"},
    };
    // sv_SE and ar_EG are here for their minus signs, one outside ASCII and one of two characters.
    for (const char *localeName : {"en_US", "ru_RU", "sv_SE", "ar_EG"}) {
        for (const auto &c : cases) {
            QTest::addRow("%s %s", localeName, c.tag) << QString::fromLatin1(localeName) << c.value
                                                      << c.decimals << QString::fromLatin1(c.text);
        }
    }
}

void TestNumbers::fixedTextRoundsInTheFormat()
{
    QFETCH(QString, localeName);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const QLocale locale(localeName);
    const NumberFormat format = NumberFormat::of(locale);

    // The locale's own point and minus (sv_SE U+2212, ar_EG U+066B and a
    // mark before the minus); the digits stay ASCII.
    expected.replace(QLatin1Char('.'), locale.decimalPoint());
    // Only the first character is replaced, and the replacement may be longer than the hyphen it
    // stands for. A result rounded to zero has no sign to replace: -0.04 to one place is expected
    // as 0.0.
    if (expected.startsWith(u'-'))
        expected.replace(0, 1, locale.negativeSign());
    const QString text = NumberToFixedText(value, decimals, format);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains(locale.groupSeparator())
            || locale.groupSeparator() == locale.decimalPoint());
    // It reads back in the same format, within half its last place.
    const std::optional<double> back = TextToNumber(text, format);
    QVERIFY2(back, qPrintable(text));
    // Rounding moves a value by half a unit of the last place at most. A tie uses all of it: 0.125
    // to 0.13 is 0.005 with two decimals, and the small extra term covers the binary error of the
    // subtraction.
    QVERIFY(std::fabs(*back - value) <= 0.5 * std::pow(10.0, -decimals) + 1e-12);
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
