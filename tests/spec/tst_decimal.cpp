// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numberformats.h"
#include "spec/decimal.h"
#include "spec/numbers.h"

#include <QtTest>

#include <string>

namespace {

// Reads an operand from a table. A text that fromAscii() refuses ends the whole program through
// qFatal(), so a mistyped operand cannot pass for a wrong result. Texts that are meant to be
// refused must therefore go to fromAscii() or fromText() directly.
Decimal number(const char *ascii)
{
    const std::optional<Decimal> decimal = Decimal::fromAscii(ascii);
    if (!decimal)
        qFatal("not a decimal: %s", ascii);
    return *decimal;
}

// Gives a Decimal as text for comparison. A value with ok() false becomes "not held", which lets a
// table expect an overflow like any other result.
QString asciiOf(const Decimal &decimal)
{
    return decimal.ok() ? QString::fromStdString(decimal.ascii()) : QStringLiteral("not held");
}

// Adds "none" for an empty optional, which is a different outcome from "not held": no value was
// given at all, as for a refused text or a quotient that never ends.
QString asciiOf(const std::optional<Decimal> &decimal)
{
    return decimal ? asciiOf(*decimal) : QStringLiteral("none");
}

// The packs to order: quantity × (1 + allowance/100) / pack, rounded up once.
Decimal packs(const char *quantity, const char *allowance, const char *pack)
{
    // Decimal(1, -2) is one hundredth, so an allowance of 10 gives 1 + 0.1 = 1.1 without passing
    // through a double.
    const Decimal factor = Decimal(1) + number(allowance) * Decimal(1, -2);
    // The quotient stays a fraction until ceiled(). Rounding the product up first would order too
    // much: 3 with 10 % is 3.3, and 3.3 / 0.3 is 11 packs, but 4 / 0.3 would make 14.
    return (number(quantity) * factor / number(pack)).ceiled(0);
}

} // namespace

// Checks exact decimal arithmetic through texts: number() or fromText() makes the operands, the
// operators combine them, and asciiOf() or text() writes the result for comparison. Keeping the
// tables in text matters, because a double would already have lost the digits under test. Doubles
// come in only where NumberToText() is the reference for how a number should look. Division gives
// a Ratio, which becomes a Decimal only through exact(), rounded() or ceiled(), and much of the
// checking is about when each of these can answer.
class TestDecimal : public QObject
{
    Q_OBJECT

private slots:

    void readsEveryDigitOfTheText_data();
    void readsEveryDigitOfTheText();
    void writesAsNumberToTextDoes_data();
    void writesAsNumberToTextDoes();
    void readsAndWritesTheLocaleForm_data();
    void readsAndWritesTheLocaleForm();
    void arithmeticIsExact_data();
    void arithmeticIsExact();
    void comparesByValue_data();
    void comparesByValue();
    void roundsHalfAwayFromZeroAndUp_data();
    void roundsHalfAwayFromZeroAndUp();
    void divisionStaysExactUntilRounded_data();
    void divisionStaysExactUntilRounded();
    void packsAreRoundedUpOnce_data();
    void packsAreRoundedUpOnce();
    void facadeAreasAreExact();
    void aResultBeyondTheDigitsIsNotHeld();
    void scaledGivesWholeUnitsWithinALimit();
    void aQuotientByFivesEndsExactly_data();
    void aQuotientByFivesEndsExactly();
    void aGableWallsMeanHeightIsExact();
};

// The expected side is the plain positional form without an exponent, however large or small the
// value, and without needless zeros or a sign on zero.
void TestDecimal::readsEveryDigitOfTheText_data()
{
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << "42"
                           << "42";
    QTest::newRow("fraction") << "42.525"
                              << "42.525";
    QTest::newRow("trailing zeros are no digits") << "1.500"
                                                  << "1.5";
    QTest::newRow("leading zeros") << "007.0"
                                   << "7";
    QTest::newRow("no digit before the point") << ".5"
                                               << "0.5";
    QTest::newRow("no digit after the point") << "5."
                                              << "5";
    QTest::newRow("negative") << "-0.049"
                              << "-0.049";
    QTest::newRow("negative zero is zero") << "-0.0"
                                           << "0";
    QTest::newRow("exponent") << "1.5e+3"
                              << "1500";
    QTest::newRow("negative exponent") << "1.5e-7"
                                       << "0.00000015";
    QTest::newRow("capital exponent") << "2E2"
                                      << "200";
    QTest::newRow("zeros inside") << "1000000.000001"
                                  << "1000000.000001";
    QTest::newRow("twenty digits") << "12345678901234567890"
                                   << "12345678901234567890";
    QTest::newRow("thirty-eight digits") << "12345678901234567890123456789012345678"
                                         << "12345678901234567890123456789012345678";
    // Only the leading 1 is a significant digit, so this text is read although it is longer than
    // the forty-digit one that is refused below.
    QTest::newRow("many zeros fold into the exponent")
        << "1000000000000000000000000000000000000000000000"
        << "1000000000000000000000000000000000000000000000";
    QTest::newRow("thirty-nine digits below 2^127") << "123456789012345678901234567890123456789"
                                                    << "123456789012345678901234567890123456789";
    // 2^127 is about 1.70e38. The 39-digit text above, about 1.23e38, lies under it; this one,
    // about 1.23e39, lies over it, and its last digit is not a zero that could move into the
    // exponent.
    QTest::newRow("forty digits do not fit") << "1234567890123456789012345678901234567891"
                                             << "none";
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("sign alone") << "-"
                                << "none";
    QTest::newRow("point alone") << "."
                                 << "none";
    QTest::newRow("two points") << "1.2.3"
                                << "none";
    QTest::newRow("exponent without digits") << "1e"
                                             << "none";
    QTest::newRow("trailing letter") << "12a"
                                     << "none";
    // Only a leading plus is refused; the plus inside an exponent, as in "1.5e+3", is accepted.
    QTest::newRow("plus is no NumberTextAscii text") << "+5"
                                                     << "none";
}

void TestDecimal::readsEveryDigitOfTheText()
{
    QFETCH(QString, ascii);
    QFETCH(QString, expected);
    // Calls fromAscii() itself, since number() would end the program on the rows that expect
    // "none".
    QCOMPARE(asciiOf(Decimal::fromAscii(ascii.toStdString())), expected);
}

// Two kinds of rows: those whose text is taken from NumberToText() for the same value, and those
// where a double cannot serve as reference and the text is spelled out.
void TestDecimal::writesAsNumberToTextDoes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<QString>("expected"); // empty: whatever NumberToText writes for the double

    // None of these values has more than fifteen significant digits, so a double returns them
    // unchanged at fifteen digits and its text is a fair reference in each locale.
    for (const char *locale : {"C", "ru_RU", "ar_EG", "fa_IR"}) {
        for (const char *ascii :
             {"0", "42.525", "-0.049", "123456789012.345", "0.0001", "0.00001", "1e-300",
              "99999999999999", "100000000000000", "1.47492625368732e+300", "-3.5e+20"})
            QTest::addRow("%s: %s", locale, ascii) << locale << ascii << QString();
    }
    // Past fifteen digits: rounded half away from zero, as %.15g would.
    QTest::newRow("sixteen digits") << "C"
                                    << "1234567890123456"
                                    << "1.23456789012346e+15";
    // The sixteenth digit is a 5, so the digits ...345|5 go away from zero to ...346. The nearest
    // double may lie on either side of that half.
    QTest::newRow("sixteen digits half") << "C"
                                         << "0.1234567890123455"
                                         << "0.123456789012346";
    // The carry runs through all the nines, adds a digit before the point and leaves only zeros
    // after it, which are not written.
    QTest::newRow("sixteen nines") << "C"
                                   << "9.999999999999999"
                                   << "10";
    // A double ends near 1.8e308 and would turn this into infinity, so the text has to come from
    // the Decimal's own digits and exponent.
    QTest::newRow("beyond a double") << "C"
                                     << "1.5e+400"
                                     << "1.5e+400";
    QTest::newRow("below a double") << "C"
                                    << "-2e-400"
                                    << "-2e-400";
    // The format's marks have to be applied on this path too: a comma and a capital "E".
    QTest::newRow("ru_RU beyond a double") << "ru_RU"
                                           << "-1.25e+400"
                                           << "-1,25E+400";
}

void TestDecimal::writesAsNumberToTextDoes()
{
    QFETCH(QString, locale);
    QFETCH(QString, ascii);
    QFETCH(QString, expected);
    const NumberFormat format = Formats::named(locale);
    const Decimal decimal = number(ascii.toLatin1().constData());
    // Taken before expected is filled in, because the reading back at the end depends on it as
    // well.
    const bool inRange = expected.isEmpty();
    if (inRange)
        expected = NumberToText(ascii.toDouble(), format); // QString reads the C form
    QCOMPARE(decimal.text(format), expected);
    // Only the rows within fifteen digits can come back equal. Sixteen digits lose their last one
    // in writing: 9.999999999999999 is written as 10.
    if (inRange)
        QCOMPARE(Decimal::fromText(decimal.text(format), format), decimal);
}

// Reading is strict about the locale's own decimal mark. A foreign mark or a grouping mark makes
// the text no number, instead of being skipped and giving a value of another size.
void TestDecimal::readsAndWritesTheLocaleForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<QString>("written");

    QTest::newRow("ru_RU comma") << "ru_RU"
                                 << "149,33"
                                 << "149.33"
                                 << "149,33";
    QTest::newRow("ru_RU full stop is no number") << "ru_RU"
                                                  << "149.33"
                                                  << "none"
                                                  << "";
    // Reading and writing are not mirror images here: a lower-case "e" with one exponent digit is
    // accepted, but the text is written with "E" and two digits.
    QTest::newRow("ru_RU exponent") << "ru_RU"
                                    << "1,5e-7"
                                    << "0.00000015"
                                    << "1,5E-07";
    QTest::newRow("ru_RU minus") << "ru_RU"
                                 << "-0,5"
                                 << "-0.5"
                                 << "-0,5";
    QTest::newRow("en_US full stop") << "en_US"
                                     << "18.67"
                                     << "18.67"
                                     << "18.67";
    QTest::newRow("en_US comma is no number") << "en_US"
                                              << "18,67"
                                              << "none"
                                              << "";
    QTest::newRow("en_US grouping is no number") << "en_US"
                                                 << "1,867.5"
                                                 << "none"
                                                 << "";
    // The input uses Arabic-Indic digits and the Arabic decimal separator. The written form comes
    // from NumberToText(), so it follows the locale data in use instead of a fixed text.
    QTest::newRow("ar_EG digits") << "ar_EG"
                                  << "١٢٫٥"
                                  << "12.5" << NumberToText(12.5, Formats::named("ar_EG"));
    QTest::newRow("empty") << "C"
                           << ""
                           << "none"
                           << "";
    QTest::newRow("blank") << "C"
                           << " 1"
                           << "none"
                           << "";
}

void TestDecimal::readsAndWritesTheLocaleForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, ascii);
    QFETCH(QString, written);
    const NumberFormat format = Formats::named(locale);
    if (locale == QLatin1String("ar_EG"))
        written = NumberToText(12.5, format);

    const std::optional<Decimal> decimal = Decimal::fromText(text, format);
    QCOMPARE(asciiOf(decimal), ascii);
    // A refused text has no value to write, so its last column is not looked at.
    if (decimal)
        QCOMPARE(decimal->text(format), written);
}

void TestDecimal::arithmeticIsExact_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    // Each of these is off by a unit in the last place as doubles.
    QTest::newRow("0.1 + 0.2") << "0.1"
                               << "+"
                               << "0.2"
                               << "0.3";
    QTest::newRow("1.1 × 1.1") << "1.1"
                               << "*"
                               << "1.1"
                               << "1.21";
    QTest::newRow("0.3 − 0.1") << "0.3"
                               << "-"
                               << "0.1"
                               << "0.2";
    QTest::newRow("18.67 × 1.1") << "18.67"
                                 << "*"
                                 << "1.1"
                                 << "20.537";
    QTest::newRow("1.005 × 100") << "1.005"
                                 << "*"
                                 << "100"
                                 << "100.5";
    // Both operands have to be brought to the smaller exponent first: 1e+20 becomes 1e+30 units of
    // 1e-10, and adding 1 gives 31 digits, which still fit.
    QTest::newRow("far apart") << "1e+20"
                               << "+"
                               << "1e-10"
                               << "100000000000000000000.0000000001";
    QTest::newRow("to zero") << "42.525"
                             << "-"
                             << "42.525"
                             << "0";
    QTest::newRow("below zero") << "1.2"
                                << "-"
                                << "3.45"
                                << "-2.25";
    QTest::newRow("negative times negative") << "-1.5"
                                             << "*"
                                             << "-2"
                                             << "3";
    // A zero result must not keep the other operand's exponent, or it would be written with three
    // hundred zeros.
    QTest::newRow("times zero") << "1e+300"
                                << "*"
                                << "0"
                                << "0";
    QTest::newRow("plus zero") << "0"
                               << "+"
                               << "-7.5"
                               << "-7.5";
    // Counted in tenths this is 1e+39 + 1, over 2^127, and the final 1 leaves no zeros to fold.
    // The sum is refused as a whole rather than rounded to 1e+38.
    QTest::newRow("sum needs 40 digits") << "1e+38"
                                         << "+"
                                         << "0.1"
                                         << "not held";
    // The product ends in 9, as 9 × 1 does, so no digit can move into the exponent and the full
    // length would have to fit.
    QTest::newRow("product needs 40 digits") << "98765432109876543219"
                                             << "*"
                                             << "987654321098765432101"
                                             << "not held";
}

void TestDecimal::arithmeticIsExact()
{
    QFETCH(QString, a);
    QFETCH(QString, operation);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    const Decimal x = number(a.toLatin1().constData());
    const Decimal y = number(b.toLatin1().constData());
    // Any operation text other than "+" and "-" multiplies, so a new operator in the table needs
    // its own branch here.
    const Decimal result = operation == u"+" ? x + y : operation == u"-" ? x - y : x * y;
    QCOMPARE(asciiOf(result), expected);
}

void TestDecimal::comparesByValue_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1, 0, 1

    QTest::newRow("equal in two forms") << "1.50"
                                        << "15e-1" << 0;
    QTest::newRow("zero and negative zero") << "0"
                                            << "-0" << 0;
    // The difference is 1e-20. As doubles both texts give the same number and would compare equal.
    QTest::newRow("tenths") << "0.3"
                            << "0.29999999999999999999" << 1;
    QTest::newRow("more digits, smaller") << "9.99"
                                          << "10" << -1;
    QTest::newRow("negatives") << "-10"
                               << "-9.99" << -1;
    // Bringing these two to one exponent would take 61 digits, more than a Decimal holds, so the
    // comparison has to be settled without doing that.
    QTest::newRow("sign first") << "-1e+30"
                                << "1e-30" << -1;
    QTest::newRow("zero and positive") << "0"
                                       << "1e-300" << -1;
    QTest::newRow("zero and negative") << "0"
                                       << "-1e-300" << 1;
    QTest::newRow("same magnitude") << "123.5"
                                    << "123.45" << 1;
    // The leading digits alone, 1 against 9, point the wrong way; the exponent has to count as
    // well.
    QTest::newRow("large apart") << "1e+300"
                                 << "9e+299" << 1;
}

void TestDecimal::comparesByValue()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const Decimal x = number(a.toLatin1().constData());
    const Decimal y = number(b.toLatin1().constData());
    QCOMPARE(x == y, order == 0);
    QCOMPARE(x < y, order < 0);
    QCOMPARE(x > y, order > 0);
    // The same comparison with the operands swapped, so that the order is shown to hold from both
    // sides. For equal values both directions must be false.
    QCOMPARE(y<x, order> 0);
}

// rounded() sends a half away from zero, while ceiled() goes toward positive infinity. They part
// on negative values: -0.125 gives -0.13 and -0.12. This is also not the rule of
// Calculation::roundHundredths(), whose test expects 0.12 for 0.125.
void TestDecimal::roundsHalfAwayFromZeroAndUp_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("rounded");
    QTest::addColumn<QString>("ceiled");

    QTest::newRow("half goes away") << "0.125" << 2 << "0.13"
                                    << "0.13";
    QTest::newRow("negative half goes away") << "-0.125" << 2 << "-0.13"
                                             << "-0.12";
    QTest::newRow("under half") << "0.1249" << 2 << "0.12"
                                << "0.13";
    QTest::newRow("double's 2.675 below the half") << "2.675" << 2 << "2.68"
                                                   << "2.68";
    QTest::newRow("already within") << "2.5" << 2 << "2.5"
                                    << "2.5";
    QTest::newRow("whole") << "49.776" << 0 << "50"
                           << "50";
    // Any remainder above zero takes ceiled() to the next whole, however small it is. There is no
    // tolerance.
    QTest::newRow("just above a whole") << "2.0000000001" << 0 << "2"
                                        << "3";
    QTest::newRow("exactly whole") << "2" << 0 << "2"
                                   << "2";
    QTest::newRow("negative to whole") << "-2.5" << 0 << "-3"
                                       << "-2";
    // A negative count of decimals rounds before the point: 1250 is 12.5 hundreds, which goes to
    // 13 hundreds.
    QTest::newRow("to hundreds") << "1250" << -2 << "1300"
                                 << "1300";
    // The value lies hundreds of places below the last one kept, and ceiled() must still see that
    // it is not zero. It gives one whole hundredth.
    QTest::newRow("far below") << "1e-300" << 2 << "0"
                               << "0.01";
    // Seen from below zero, both roundings end at zero, and that zero has no minus sign.
    QTest::newRow("far below, negative") << "-1e-300" << 2 << "0"
                                         << "0";
    QTest::newRow("38 digits to whole")
        << "1234567890123456789012345678.9012345678" << 0 << "1234567890123456789012345679"
        << "1234567890123456789012345679";
    QTest::newRow("38 digits, half at the 39th place")
        << "0.50000000000000000000000000000000000001" << 0 << "1"
        << "1";
    QTest::newRow("zero") << "0" << 2 << "0"
                          << "0";
}

void TestDecimal::roundsHalfAwayFromZeroAndUp()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, rounded);
    QFETCH(QString, ceiled);
    const Decimal decimal = number(value.toLatin1().constData());
    QCOMPARE(asciiOf(decimal.rounded(decimals)), rounded);
    QCOMPARE(asciiOf(decimal.ceiled(decimals)), ceiled);
}

// The last three columns ask the same quotient three ways. exact() answers only if the decimal
// digits end, but the two roundings work from the fraction and answer without it: 149.33 / 3 is
// 49.7766…, so "none", 49.78 and 50.
void TestDecimal::divisionStaysExactUntilRounded_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("rounded"); // to hundredths
    QTest::addColumn<QString>("ceiled");  // to a whole

    QTest::newRow("149.33 / 3") << "149.33"
                                << "3"
                                << "none"
                                << "49.78"
                                << "50";
    QTest::newRow("6 / 3") << "6"
                           << "3"
                           << "2"
                           << "2"
                           << "2";
    QTest::newRow("42.525 / 10.5") << "42.525"
                                   << "10.5"
                                   << "4.05"
                                   << "4.05"
                                   << "5";
    QTest::newRow("1 / 8") << "1"
                           << "8"
                           << "0.125"
                           << "0.13"
                           << "1";
    // Rounding to hundredths moves away from zero to -0.13, while rounding up to a whole gives 0.
    // The next row puts the minus on the divisor and must give the same results.
    QTest::newRow("-1 / 8") << "-1"
                            << "8"
                            << "-0.125"
                            << "-0.13"
                            << "0";
    QTest::newRow("1 / -8") << "1"
                            << "-8"
                            << "-0.125"
                            << "-0.13"
                            << "0";
    QTest::newRow("2 / 3") << "2"
                           << "3"
                           << "none"
                           << "0.67"
                           << "1";
    // The divisor's negative exponent makes the quotient large: twenty digits before the point and
    // two after it all have to be right, well past what a double can hold.
    QTest::newRow("1 / 3e-20") << "1"
                               << "3e-20"
                               << "none"
                               << "33333333333333333333.33"
                               << "33333333333333333334";
    // The quotient is about 1.4e-51. That is nothing in hundredths but still above zero, so
    // rounding up to a whole gives 1.
    QTest::newRow("tiny / large") << "1e-30"
                                  << "7e+20"
                                  << "none"
                                  << "0"
                                  << "1";
    // Dividing by zero raises nothing at the division itself. The failure shows only when the
    // Ratio is asked for a value, as an empty optional or as a Decimal that is not held.
    QTest::newRow("by zero") << "1"
                             << "0"
                             << "none"
                             << "not held"
                             << "not held";
    QTest::newRow("zero by") << "0"
                             << "7"
                             << "0"
                             << "0"
                             << "0";
}

void TestDecimal::divisionStaysExactUntilRounded()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, exact);
    QFETCH(QString, rounded);
    QFETCH(QString, ceiled);
    const Ratio ratio = number(a.toLatin1().constData()) / number(b.toLatin1().constData());
    QCOMPARE(asciiOf(ratio.exact()), exact);
    QCOMPARE(asciiOf(ratio.rounded(2)), rounded);
    QCOMPARE(asciiOf(ratio.ceiled(0)), ceiled);
}

void TestDecimal::packsAreRoundedUpOnce_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("allowance"); // per cent
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("packs");

    QTest::newRow("149.33 / 3") << "149.33"
                                << "0"
                                << "3"
                                << "50";
    // 20.537 / 3 = 6.85…: one rounding up, not one per step.
    QTest::newRow("18.67 + 10 % / 3") << "18.67"
                                      << "10"
                                      << "3"
                                      << "7";
    QTest::newRow("6 / 3 exactly") << "6"
                                   << "0"
                                   << "3"
                                   << "2";
    // 3.3 / 0.3 is 11 exactly; as doubles it is 11.000000000000002 and 12 packs.
    QTest::newRow("3 + 10 % / 0.3") << "3"
                                    << "10"
                                    << "0.3"
                                    << "11";
}

void TestDecimal::packsAreRoundedUpOnce()
{
    QFETCH(QString, quantity);
    QFETCH(QString, allowance);
    QFETCH(QString, pack);
    QFETCH(QString, packs);
    // The leading colons are needed: the fetched column of the same name hides the function inside
    // this body.
    QCOMPARE(asciiOf(::packs(quantity.toLatin1().constData(), allowance.toLatin1().constData(),
                             pack.toLatin1().constData())),
             packs);
}

void TestDecimal::facadeAreasAreExact()
{
    const NumberFormat ru = Formats::ru();
    // The optional is dereferenced unchecked, so each literal passed in must be a valid number in
    // the Russian format, with a comma.
    const auto typed = [&ru](const char *text) {
        return *Decimal::fromText(QString::fromUtf8(text), ru);
    };
    // A wall 10,5 wide, 3 high, under a gable 2,1 high.
    const Decimal width = typed("10,5");
    // 10,5 × 2,1 is 22,05, and half of it is 11,025. Halving always ends after at most one more
    // place, so exact() has a value here. With the 31,5 of the rectangle below, the area is
    // 42,525.
    const std::optional<Decimal> gable = (width * typed("2,1") / Decimal(2)).exact();
    QVERIFY(gable);
    const Decimal area = width * typed("3") + *gable;
    QCOMPARE(area.text(ru), QStringLiteral("42,525"));
    QCOMPARE(asciiOf((area / width).exact()), QStringLiteral("4.05"));

    // Two windows 1,2 × 1,4.
    const Decimal windowWidth = typed("1,2");
    const Decimal windowHeight = typed("1,4");
    // The two windows take 2 × 1,2 × 1,4 = 3,36 from 42,525.
    const Decimal net = area - Decimal(2) * windowWidth * windowHeight;
    QCOMPARE(net.text(ru), QStringLiteral("39,165"));
    QCOMPARE(net, number("39.165"));
    // One window measures 2 × (1,2 + 1,4) = 5,2 around, and there are two of them.
    const Decimal perimeter = Decimal(2) * (windowWidth + windowHeight) * Decimal(2);
    QCOMPARE(perimeter.text(ru), QStringLiteral("10,4"));
}

void TestDecimal::aResultBeyondTheDigitsIsNotHeld()
{
    const Decimal large = number("99999999999999999999999999999999999999"); // 38 nines
    QVERIFY(large.ok());
    // Times ten is still 38 nines and a zero for the exponent. It is the added 1 that makes 39
    // significant digits, about 1e+39 and over 2^127.
    const Decimal beyond = large * Decimal(10) + Decimal(1);
    QVERIFY(!beyond.ok());
    // Everything computed from it stays not held, however small.
    QVERIFY(!(beyond * Decimal(0)).ok());
    // The digits are gone, so even a value minus itself is not known to be zero.
    QVERIFY(!(beyond - beyond).ok());
    QVERIFY(!beyond.rounded(2).ok());
    QVERIFY(!(beyond / Decimal(3)).ok());
    QVERIFY(!(Decimal(3) / beyond).exact());
    // The text is empty rather than an approximate number, so a caller that writes it out shows
    // nothing unless it checks ok() first.
    QCOMPARE(beyond.text(NumberFormat::c()), QString());
    QCOMPARE(beyond.text(Formats::ru()), QString());
    // Behaves as NaN does: not equal even to itself, and neither less nor greater than anything.
    // Comparing two such results with QCOMPARE would fail, which is why the tables compare their
    // asciiOf() texts.
    QVERIFY(!(beyond == beyond));
    QVERIFY(!(beyond < Decimal(1)) && !(beyond > Decimal(1)));
    QVERIFY(!(large / number("3e-5")).rounded(0).ok());
}

void TestDecimal::scaledGivesWholeUnitsWithinALimit()
{
    // scaled(2, limit) gives the value in hundredths as an integer, so 1234.5 becomes 123450. The
    // limit is counted in those hundredths, not in whole units.
    QCOMPARE(number("1234.5").scaled(2, 999'999), std::optional<std::int64_t>(123450));
    QCOMPARE(number("-0.05").scaled(2, 999'999), std::optional<std::int64_t>(-5));
    QCOMPARE(number("0").scaled(2, 0), std::optional<std::int64_t>(0));
    // The limit itself is still allowed: 9999.99 is exactly 999'999 hundredths. The next rows, at
    // 1'000'000 hundredths, are over it with either sign.
    QCOMPARE(number("9999.99").scaled(2, 999'999), std::optional<std::int64_t>(999'999));
    QCOMPARE(number("10000").scaled(2, 999'999), std::nullopt);
    QCOMPARE(number("-10000").scaled(2, 999'999), std::nullopt);
    QCOMPARE(number("0.125").scaled(2, 999'999), std::nullopt); // not whole kopecks
    // Far outside a 64-bit integer, so the size has to be refused before any conversion could
    // overflow.
    QCOMPARE(number("1e+300").scaled(2, 999'999), std::nullopt);
}

// A divisor of more fives than twos ends after as many places as it has
// fives; one of more twos after as many as it has twos.
void TestDecimal::aQuotientByFivesEndsExactly_data()
{
    // 1 / 25 has two fives and no twos in its divisor: widened by 4 it is 4 / 100, two places. 7 /
    // 40 has three twos and one five: widened by 25 it is 175 / 1000, three places.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("exact");
    QTest::newRow("1 / 5") << "1"
                           << "5"
                           << "0.2";
    QTest::newRow("12 / 5") << "12"
                            << "5"
                            << "2.4";
    QTest::newRow("1 / 25") << "1"
                            << "25"
                            << "0.04";
    QTest::newRow("3 / 12.5") << "3"
                              << "12.5"
                              << "0.24";
    QTest::newRow("7 / 40") << "7"
                            << "40"
                            << "0.175"; // 2^3 · 5
    QTest::newRow("7 / 250") << "7"
                             << "250"
                             << "0.028"; // 2 · 5^3
    QTest::newRow("-9 / 625") << "-9"
                              << "625"
                              << "-0.0144";
    QTest::newRow("1 / 16") << "1"
                            << "16"
                            << "0.0625";
}

void TestDecimal::aQuotientByFivesEndsExactly()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, exact);
    const Ratio ratio = number(a.toLatin1().constData()) / number(b.toLatin1().constData());
    QCOMPARE(asciiOf(ratio.exact()), exact);
    // No quotient in the table has more than four places, so rounding to six must leave the text
    // as exact() gives it.
    QCOMPARE(asciiOf(ratio.rounded(6)), exact);
}

void TestDecimal::aGableWallsMeanHeightIsExact()
{
    // A gable wall 5 wide, 2,2 to the eaves under a gable 0,4 high: 12 m²,
    // and its mean height 12 / 5.
    const Decimal width = number("5");
    // 5 × 2.2 = 11 and 5 × 0.4 / 2 = 1. Both parts are exact, so the sum is 12 with no stray
    // digits.
    const Decimal area = width * number("2.2") + *(width * number("0.4") / Decimal(2)).exact();
    QCOMPARE(asciiOf(area), QStringLiteral("12"));
    // A divisor of 5 ends after one place, so the mean height comes back from exact() and needs no
    // rounding.
    QCOMPARE(asciiOf((area / width).exact()), QStringLiteral("2.4"));
}

// Runs without an application object, which is enough for tests that need no event loop.
QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
