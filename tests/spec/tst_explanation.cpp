// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/calculationcases.h"
#include "common/numberformats.h"
#include "spec/calculation.h"
#include "spec/numbers.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using CalculationCases::inputsOf;

// One text per table row, in table order, so an index into the result is also a row of the table.
// A text reads as the formula, a colon and the working.
QStringList lines(const Calculation::Outcome &outcome)
{
    QStringList texts;
    for (const Calculation::Explanation &row : outcome.rows)
        texts << row.line();
    return texts;
}

// Reads "a × (b + c) / d" as written: numbers in the format given, the
// three operators with the usual precedence, left to right, and parentheses.
class Arithmetic
{
public:
    // Cuts the text at spaces and around parentheses. Operators count as tokens only because the
    // texts put spaces around them, and a minus stays with its number: "2 × (-10)" becomes 2, ×,
    // (, -10 and ).
    Arithmetic(const QString &text, const NumberFormat &format)
        : m_format(format)
    {
        QString token;
        const auto flush = [&] {
            // Nothing is added for an empty token, so a space after a parenthesis leaves no gap in
            // the list.
            if (!token.isEmpty())
                m_tokens << token;
            token.clear();
        };
        for (const QChar c : text) {
            if (c == u' ') {
                flush();
            } else if (c == u'(' || c == u')') {
                // A parenthesis may touch the number before it, as in "3)", so that number is
                // closed first and the order is kept.
                flush();
                m_tokens << QString(c);
            } else {
                token += c;
            }
        }
        // The last number has no space after it and would be lost without this.
        flush();
    }

    // The value, or none when the text is not such a formula.
    std::optional<double> value()
    {
        // Tokens left over after a complete sum, as in "2 3", mean the text was no formula.
        // Reading moves m_at to the end, so an object gives its value once; the tests build a new
        // one for each text.
        const std::optional<double> result = sum();
        if (m_at != m_tokens.size())
            return std::nullopt;
        return result;
    }

    // Every number written in it, as written.
    QStringList numbers() const
    {
        // Looks at the tokens without moving m_at, so it works before or after value(). The texts
        // are kept as written, which lets a caller look for the exact digits of a quantity.
        QStringList found;
        for (const QString &token : m_tokens) {
            if (TextToNumber(token, m_format))
                found << token;
        }
        return found;
    }

private:
    // The loosest level: products joined by plus, added from the left. It stops at a closing
    // parenthesis or at the end and leaves that token for its caller to judge.
    std::optional<double> sum()
    {
        std::optional<double> left = product();
        while (left && peek() == u"+") {
            ++m_at;
            const std::optional<double> right = product();
            // A plus without a right side empties the result, and that ends the loop too.
            left = right ? std::optional(*left + *right) : std::nullopt;
        }
        return left;
    }

    // Multiplication and division share one level and go from the left, so "2 × 56 / 3" is 112 /
    // 3. Working in the written order also keeps the rounding errors of the doubles close to those
    // of the calculation.
    std::optional<double> product()
    {
        std::optional<double> left = primary();
        while (left && (peek() == u"×" || peek() == u"/")) {
            // Reads the operator and steps past it in one go; the loop condition has already made
            // sure there is one.
            const bool divide = m_tokens[m_at++] == u"/";
            const std::optional<double> right = primary();
            if (!right)
                return std::nullopt;
            left = divide ? *left / *right : *left * *right;
        }
        return left;
    }

    // A number, or a whole sum in parentheses, which goes back to sum() and so may be nested to
    // any depth.
    std::optional<double> primary()
    {
        if (peek() == u"(") {
            ++m_at;
            const std::optional<double> inner = sum();
            if (peek() != u")")
                return std::nullopt;
            ++m_at;
            return inner;
        }
        // Without this check a text that ends in an operator would read past the token list.
        if (m_at == m_tokens.size())
            return std::nullopt;
        // An operator in the place of a number is not readable as one, so it gives none and the
        // formula fails.
        return TextToNumber(m_tokens[m_at++], m_format);
    }

    // At the end this is an empty string, which equals no operator, so the loops above stop
    // without a bounds check of their own.
    QString peek() const { return m_at < m_tokens.size() ? m_tokens[m_at] : QString(); }

    NumberFormat m_format;
    QStringList m_tokens;
    // The next token to read. The parsing methods share it and it only moves forward, so a token
    // is never read twice.
    qsizetype m_at = 0;
};

} // namespace

// Checks the texts that Calculation::calculate gives with its quantities. A test sets up a table,
// runs the calculation into it and reads outcome.rows, where the index is the table row. Fixed
// inputs are compared with whole sentences. For the shared cases the sentences are taken apart
// instead: Arithmetic works the written numbers out again, the stated rounding rule is applied,
// and the result must be the quantity in the table. A comparison with CalculateQuantities then
// makes sure that explaining doesn't alter the numbers.
class TestExplanation : public QObject
{
    Q_OBJECT

private slots:
    void defaultInputsExplainEveryRow_data();
    void defaultInputsExplainEveryRow();
    void failingInputExplainsWhyAndWhereItStopped_data();
    void failingInputExplainsWhyAndWhereItStopped();
    void failingRowSaysWhy_data();
    void failingRowSaysWhy();
    void numbersOfEachExplanationGiveTheQuantityShown_data();
    void numbersOfEachExplanationGiveTheQuantityShown();
    void explainingChangesNothingOfTheCalculation_data();
    void explainingChangesNothingOfTheCalculation();
    void negativeAndZeroInputsAreWrittenExactly_data();
    void negativeAndZeroInputsAreWrittenExactly();
};

void TestExplanation::defaultInputsExplainEveryRow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    // Piece rows add 0,6 before rounding, so 77,97 becomes 78,57 and then 79, and an exact 448
    // still becomes 449. The last rows show the full values of the rows they read,
    // 77,9666666666667 and not 79.
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU")
                           << QStringList{
                                  "МП СК-14*226 = площадь облицовки фасада / (длина панелей × "
                                  "0,226): 56 / (3 × 0,226) = 82,5958702064897 → 83 шт (штучная "
                                  "позиция: +0,6 и до целого)",
                                  "Утепл.(НГ) = толщина утеплителя × площадь облицовки фасада: 0,1 "
                                  "× 56 = 5,6 → 5,6 (до сотых)",
                                  "TYVEK = площадь облицовки фасада: 56 → 56 (до сотых)",
                                  "ККУ = (2 × площадь) / длина панелей + высота × 1,1 + (площадь / "
                                  "высота) / 0,5: (2 × 56) / 3 + 3 × 1,1 + (56 / 3) / 0,5 = "
                                  "77,9666666666667 → 79 шт (штучная позиция: +0,6 и до целого)",
                                  "КПГ = (2 × площадь облицовки фасада) / длина панелей + площадь "
                                  "облицовки фасада / 0,5: (2 × 56) / 3 + 56 / 0,5 = "
                                  "149,333333333333 → 149,33 (до сотых)",
                                  "ПНС = площадь облицовки фасада / высота отделки фасада: 56 / 3 = "
                                  "18,6666666666667 → 18,67 (до сотых)",
                                  "ПСТС = площадь облицовки фасада / длина панелей: 56 / 3 = "
                                  "18,6666666666667 → 18,67 (до сотых)",
                                  "ПУНС = число углов здания × высота отделки фасада: 2 × 3 = 6 → 6 "
                                  "(до сотых)",
                                  "СЦ.Ц = площадь облицовки фасада / высота отделки фасада: 56 / 3 "
                                  "= 18,6666666666667 → 18,67 (до сотых)",
                                  "ОО.Ц = (периметр всех окон × 0,5) / 4: (5,5 × 0,5) / 4 = 0,6875 "
                                  "→ 0,69 (до сотых)",
                                  "К.Ц = (периметр всех окон × 0,5) / 4: (5,5 × 0,5) / 4 = 0,6875 → "
                                  "0,69 (до сотых)",
                                  "Ф.Ц = ((толщина утеплителя + 0,1) × периметр всех окон) / 2: "
                                  "((0,1 + 0,1) × 5,5) / 2 = 0,55 → 0,55 (до сотых)",
                                  "ДС = площадь облицовки фасада × 8: 56 × 8 = 448 → 449 шт "
                                  "(штучная позиция: +0,6 и до целого)",
                                  "АКП = количество ККУ до округления: 77,9666666666667 → 79 шт "
                                  "(штучная позиция: +0,6 и до целого)",
                                  "ШС 4,2.16 Ц = 2 × ККУ + (2 × КПГ) / 0,226 (количества ККУ и КПГ "
                                  "до округления): 2 × 77,9666666666667 + (2 × 149,333333333333) / "
                                  "0,226 = 1477,46725663717 → 1478 шт (штучная позиция: +0,6 и до "
                                  "целого)",
                                  "ШС 4,2.20 Ц = ПНС / 0,3 + Ф.Ц / 0,3 + периметр всех окон / 0,3 "
                                  "(количества ПНС и Ф.Ц до округления): 18,6666666666667 / 0,3 + "
                                  "0,55 / 0,3 + 5,5 / 0,3 = 82,388888888889 → 83 шт (штучная "
                                  "позиция: +0,6 и до целого)",
                              };
    // Only the decimal separator of the numbers changes. The words stay the same, and so does a
    // mark such as "ШС 4,2.16 Ц", whose comma belongs to the name.
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{
                                  "МП СК-14*226 = площадь облицовки фасада / (длина панелей × "
                                  "0.226): 56 / (3 × 0.226) = 82.5958702064897 → 83 шт (штучная "
                                  "позиция: +0.6 и до целого)",
                                  "Утепл.(НГ) = толщина утеплителя × площадь облицовки фасада: 0.1 "
                                  "× 56 = 5.6 → 5.6 (до сотых)",
                                  "TYVEK = площадь облицовки фасада: 56 → 56 (до сотых)",
                                  "ККУ = (2 × площадь) / длина панелей + высота × 1.1 + (площадь / "
                                  "высота) / 0.5: (2 × 56) / 3 + 3 × 1.1 + (56 / 3) / 0.5 = "
                                  "77.9666666666667 → 79 шт (штучная позиция: +0.6 и до целого)",
                                  "КПГ = (2 × площадь облицовки фасада) / длина панелей + площадь "
                                  "облицовки фасада / 0.5: (2 × 56) / 3 + 56 / 0.5 = "
                                  "149.333333333333 → 149.33 (до сотых)",
                                  "ПНС = площадь облицовки фасада / высота отделки фасада: 56 / 3 = "
                                  "18.6666666666667 → 18.67 (до сотых)",
                                  "ПСТС = площадь облицовки фасада / длина панелей: 56 / 3 = "
                                  "18.6666666666667 → 18.67 (до сотых)",
                                  "ПУНС = число углов здания × высота отделки фасада: 2 × 3 = 6 → 6 "
                                  "(до сотых)",
                                  "СЦ.Ц = площадь облицовки фасада / высота отделки фасада: 56 / 3 "
                                  "= 18.6666666666667 → 18.67 (до сотых)",
                                  "ОО.Ц = (периметр всех окон × 0.5) / 4: (5.5 × 0.5) / 4 = 0.6875 "
                                  "→ 0.69 (до сотых)",
                                  "К.Ц = (периметр всех окон × 0.5) / 4: (5.5 × 0.5) / 4 = 0.6875 → "
                                  "0.69 (до сотых)",
                                  "Ф.Ц = ((толщина утеплителя + 0.1) × периметр всех окон) / 2: "
                                  "((0.1 + 0.1) × 5.5) / 2 = 0.55 → 0.55 (до сотых)",
                                  "ДС = площадь облицовки фасада × 8: 56 × 8 = 448 → 449 шт "
                                  "(штучная позиция: +0.6 и до целого)",
                                  "АКП = количество ККУ до округления: 77.9666666666667 → 79 шт "
                                  "(штучная позиция: +0.6 и до целого)",
                                  "ШС 4,2.16 Ц = 2 × ККУ + (2 × КПГ) / 0.226 (количества ККУ и КПГ "
                                  "до округления): 2 × 77.9666666666667 + (2 × 149.333333333333) / "
                                  "0.226 = 1477.46725663717 → 1478 шт (штучная позиция: +0.6 и до "
                                  "целого)",
                                  "ШС 4,2.20 Ц = ПНС / 0.3 + Ф.Ц / 0.3 + периметр всех окон / 0.3 "
                                  "(количества ПНС и Ф.Ц до округления): 18.6666666666667 / 0.3 + "
                                  "0.55 / 0.3 + 5.5 / 0.3 = 82.388888888889 → 83 шт (штучная "
                                  "позиция: +0.6 и до целого)",
                              };
}

void TestExplanation::defaultInputsExplainEveryRow()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    SpecTable table;
    table.setUp();
    // The default inputs can be read from the expected texts: area 56, insulation 0.1, 2 corners,
    // height 3, window perimeter 5.5 and panel length 3.
    const Calculation::Outcome outcome = Calculation::calculate(InputData{}, table,
                                                                Formats::named(locale));
    QVERIFY(outcome.completed);
    const QStringList explained = lines(outcome);
    // Compared row by row, so a failure prints the one sentence that differs, and its mark tells
    // which row it is.
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(explained[row], expected[row]);
}

void TestExplanation::failingInputExplainsWhyAndWhereItStopped_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    // Rows 0 to 2 keep their first-pass texts, row 3 fails, the rest are not reached.
    QStringList notReached;
    // These texts contain no formatted number, so one list serves both locales. ПНС and СЦ.Ц
    // divide by the height as well, but are never reached and so report no division of their own.
    for (const char *mark : {"КПГ", "ПНС", "ПСТС", "ПУНС", "СЦ.Ц", "ОО.Ц", "К.Ц", "Ф.Ц", "ДС",
                             "АКП", "ШС 4,2.16 Ц", "ШС 4,2.20 Ц"})
        notReached << QString::fromUtf8(mark) + u": не рассчитано — расчёт остановлен на строке «ККУ»"_s;
    // The first three rows don't use the height and keep their values. They stay unrounded,
    // because rounding waits until all rows have a value.
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU")
                           << QStringList{"МП СК-14*226 = площадь облицовки фасада / (длина панелей × "
                                          "0,226): 56 / (3 × 0,226) = 82,5958702064897 (не округлено "
                                          "— расчёт остановлен на строке «ККУ»)",
                                          "Утепл.(НГ) = толщина утеплителя × площадь облицовки "
                                          "фасада: 0,1 × 56 = 5,6 (не округлено — расчёт остановлен "
                                          "на строке «ККУ»)",
                                          "TYVEK = площадь облицовки фасада: 56 (не округлено — "
                                          "расчёт остановлен на строке «ККУ»)",
                                          "ККУ = (2 × площадь) / длина панелей + высота × 1,1 + "
                                          "(площадь / высота) / 0,5: деление на ноль: высота отделки "
                                          "фасада = 0"}
                                  + notReached;
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{"МП СК-14*226 = площадь облицовки фасада / (длина панелей × "
                                          "0.226): 56 / (3 × 0.226) = 82.5958702064897 (не округлено "
                                          "— расчёт остановлен на строке «ККУ»)",
                                          "Утепл.(НГ) = толщина утеплителя × площадь облицовки "
                                          "фасада: 0.1 × 56 = 5.6 (не округлено — расчёт остановлен "
                                          "на строке «ККУ»)",
                                          "TYVEK = площадь облицовки фасада: 56 (не округлено — "
                                          "расчёт остановлен на строке «ККУ»)",
                                          "ККУ = (2 × площадь) / длина панелей + высота × 1.1 + "
                                          "(площадь / высота) / 0.5: деление на ноль: высота отделки "
                                          "фасада = 0"}
                                  + notReached;
}

void TestExplanation::failingInputExplainsWhyAndWhereItStopped()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    InputData input;
    // Row 3 is the first to divide by this height, so the calculation stops there and not at row
    // 0.
    input.FinishHeight = 0;
    SpecTable table;
    table.setUp();
    const Calculation::Outcome outcome = Calculation::calculate(input, table, Formats::named(locale));
    QVERIFY(!outcome.completed);
    const QStringList explained = lines(outcome);
    for (int row = 0; row < SpecTable::RowCount; ++row)
        QCOMPARE(explained[row], expected[row]);
}

void TestExplanation::failingRowSaysWhy_data()
{
    // The six inputs in order: facade area, insulation thickness, corners, finish height, window
    // perimeter, panel length.
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("working");
    // When the divisor is a product, the text gives its formula, its numbers and the zero that
    // comes out, so the reader sees which input to change.
    QTest::newRow("panel length 0: the divisor named with its numbers")
        << QList<double>{56, 0.1, 2, 3, 5.5, 0} << 0
        << QStringLiteral("деление на ноль: длина панелей × 0.226 = 0 × 0.226 = 0");
    // In floating point 0/0 is not a number, while 56/0 is infinite. The same text for both means
    // the cause is told from the divisor and not from the result.
    QTest::newRow("0/0 is a division by zero too")
        << QList<double>{0, 0.1, 2, 3, 5.5, 0} << 0
        << QStringLiteral("деление на ноль: длина панелей × 0.226 = 0 × 0.226 = 0");
    // The rows before it still fit: 1e308 / 0.678 is about 1.47e308, below the largest double of
    // about 1.8e308. Row 3 starts with 2 × 1e308, which is past it.
    QTest::newRow("overflow: the first operation that left the numbers")
        << QList<double>{1e308, 0.1, 2, 3, 5.5, 3} << 3
        << QStringLiteral("переполнение: 2 × площадь облицовки фасада = 2 × 1e+308 — число "
                          "слишком велико");
    // The name needs the panel length times 1000, and 1e309 is no longer a double. The quantity of
    // this row, 56 / (1e306 × 0.226), would have been finite, so only the name can fail.
    QTest::newRow("the name of row 0 fails before any quantity")
        << QList<double>{56, 0.1, 2, 3, 5.5, 1e306} << 0
        << QStringLiteral("название не составлено: переполнение: длина панелей × 1000 = 1e+306 × "
                          "1000 — число слишком велико");
}

void TestExplanation::failingRowSaysWhy()
{
    QFETCH(QList<double>, inputs);
    QFETCH(int, row);
    QFETCH(QString, working);
    SpecTable table;
    table.setUp();
    const Calculation::Outcome outcome = Calculation::calculate(inputsOf(inputs), table,
                                                                NumberFormat::c());
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.failedRow, row);
    QCOMPARE(outcome.rows[row].working, working);
    // Every later row says where the calculation stopped, naming the failing row.
    const QString stopped = u"расчёт остановлен на строке «"_s + table[row].Mark + u'»';
    for (int later = row + 1; later < SpecTable::RowCount; ++later) {
        // A row that was not reached has only its mark here, with no equals sign and no formula.
        QCOMPARE(outcome.rows[later].formula, table[later].Mark);
        QCOMPARE(outcome.rows[later].working, u"не рассчитано — "_s + stopped);
    }
    // Rows before the failing one keep their numbers and only say that they were not rounded. Of
    // the cases above just the one that fails in row 3 has such rows.
    for (int earlier = 0; earlier < row; ++earlier)
        QVERIFY2(outcome.rows[earlier].working.endsWith(u"(не округлено — "_s + stopped + u')'),
                 qPrintable(outcome.rows[earlier].working));
}

void TestExplanation::numbersOfEachExplanationGiveTheQuantityShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<double>>("inputs");
    for (const char *locale : {"en_US", "ru_RU"}) {
        for (const CalculationCases::Case &c : CalculationCases::all()) {
            // A case that stops has rows without a value or a rounded quantity, and the parsing in
            // the test needs both.
            if (c.completes)
                QTest::addRow("%s %s", locale, c.tag) << QString::fromLatin1(locale) << c.inputs;
        }
    }
}

void TestExplanation::numbersOfEachExplanationGiveTheQuantityShown()
{
    QFETCH(QString, locale);
    QFETCH(QList<double>, inputs);
    const NumberFormat format = Formats::named(locale);
    SpecTable table;
    table.setUp();
    const Calculation::Outcome outcome = Calculation::calculate(inputsOf(inputs), table, format);
    QVERIFY(outcome.completed);

    QHash<QString, QString> firstPass; // by mark, from the explanations themselves
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Calculation::Explanation &explanation = outcome.rows[row];
        const QString &working = explanation.working;
        QVERIFY2(explanation.formula.startsWith(table[row].Mark + u" = "_s), qPrintable(working));

        // "numbers = value → quantity[ unit] (rule)", or "value → …" when the
        // numbers are the value itself.
        const qsizetype arrow = working.indexOf(u" → ");
        QVERIFY2(arrow > 0, qPrintable(working));
        const QString computed = working.left(arrow);
        // The last equals sign is the one before the value. A row such as "56 → 56" has none, and
        // then the text before the arrow is both the numbers and the value.
        const qsizetype equals = computed.lastIndexOf(u" = ");
        const QString value = equals < 0 ? computed : computed.mid(equals + 3);
        const QString numbers = equals < 0 ? computed : computed.left(equals);
        std::optional<double> recomputed = Arithmetic(numbers, format).value();
        QVERIFY2(recomputed, qPrintable(numbers));
        // Compared as text, because the written numbers are shortened: worked out again from
        // 18,6666666666667, a result may differ in its last bits and still be written the same.
        QCOMPARE(NumberToText(*recomputed, format), value);
        // Kept by mark for the second loop, and unrounded, since that is what the dependent rows
        // read.
        firstPass.insert(table[row].Mark, value);

        const QString result = working.mid(arrow + 3);
        const qsizetype rule = result.indexOf(u" (");
        QVERIFY2(rule > 0 && result.endsWith(u')'), qPrintable(result));
        // Takes the first word, so "83 шт" gives 83 and the unit is checked on its own below.
        const QString shown = result.left(rule).section(u' ', 0, 0);
        // Skips the space and the opening parenthesis, and drops the closing one, which the check
        // above has found at the end.
        const QString how = result.mid(rule + 2).chopped(1);
        // The value has just matched a text made by NumberToText in this same format, so a number
        // is expected to come back from it.
        const double first = *TextToNumber(value, format);
        double rounded = 0;
        if (how == u"до сотых") {
            QCOMPARE(result.left(rule), shown); // no unit for these
            const double scaled = first * 100;
            // 149,333 × 100 = 14933,3 becomes 14933 and then 149,33. With a huge value the
            // multiplication by 100 would overflow to infinity, so such a value is expected
            // unrounded.
            rounded = std::isfinite(scaled) ? std::nearbyint(scaled) / 100 : first;
        } else {
            const QString prefix = QStringLiteral("штучная позиция: +");
            QVERIFY2(how.startsWith(prefix) && how.endsWith(u" и до целого"), qPrintable(how));
            // The extra is read from the sentence and not repeated here as a constant, so the test
            // rounds by the rule the reader is told.
            const std::optional<double> spare = TextToNumber(
                how.mid(prefix.size()).section(u' ', 0, 0), format);
            QVERIFY(spare);
            QCOMPARE(result.left(rule), shown + u' ' + table[row].Unit);
            // 82,596 + 0,6 = 83,196 becomes 83, while 448 + 0,6 = 448,6 becomes 449.
            rounded = std::nearbyint(first + *spare);
        }
        QCOMPARE(NumberToText(rounded, format), shown);
        // Ends with the quantity the table shows.
        QCOMPARE(shown, table[row].Quantity);
    }

    // The rows that read other rows read the values those rows explained.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Calculation::Explanation &explanation = outcome.rows[row];
        // Only formulas with this note in the plural are checked. АКП names ККУ in the singular,
        // without the parenthesis, and is passed over.
        const qsizetype note = explanation.formula.indexOf(u" (количества ");
        if (note < 0)
            continue;
        // 13 is the length of the note's opening words. From "(количества ККУ и КПГ до
        // округления)" this leaves the two marks ККУ and КПГ.
        const QStringList marks = explanation.formula.mid(note + 13)
                                      .chopped(QStringLiteral(" до округления)").size())
                                      .split(QStringLiteral(" и "));
        QVERIFY(!marks.isEmpty());
        // Cuts off the row's own result, so that it can't be mistaken for one of the numbers it
        // was worked out from.
        const QString numbers = explanation.working.left(explanation.working.lastIndexOf(u" = "));
        for (const QString &mark : marks) {
            // A mark not in the hash would give an empty string below, so an unknown mark fails
            // here under its own name.
            QVERIFY2(firstPass.contains(mark), qPrintable(mark));
            // Looks for the digits exactly as the other row wrote them. The rounded 79 in place of
            // 77,9666666666667 would fail.
            QVERIFY2(Arithmetic(numbers, format).numbers().contains(firstPass.value(mark)),
                     qPrintable(mark + u": "_s + numbers));
        }
    }
}

void TestExplanation::explainingChangesNothingOfTheCalculation_data()
{
    QTest::addColumn<QList<double>>("inputs");
    // Cases that stop part-way are included, so the table left behind by a failed calculation is
    // compared too.
    for (const CalculationCases::Case &c : CalculationCases::all())
        QTest::newRow(c.tag) << c.inputs;
}

void TestExplanation::explainingChangesNothingOfTheCalculation()
{
    QFETCH(QList<double>, inputs);
    const NumberFormat ru = Formats::ru();
    // The calculation writes into the table it is given, so each way of running it gets a table of
    // its own.
    SpecTable bare;
    SpecTable explained;
    bare.setUp();
    explained.setUp();
    const bool completed = CalculateQuantities(inputsOf(inputs), bare, ru);
    const Calculation::Outcome outcome = Calculation::calculate(inputsOf(inputs), explained, ru);
    QCOMPARE(outcome.completed, completed);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // Compared as texts, and after a stopped calculation as well, so both ways must leave the
        // same contents in the table.
        QCOMPARE(explained[row].Quantity, bare[row].Quantity);
        QCOMPARE(explained[row].Name, bare[row].Name);
    }

    // Without the explanations: the same outcome, no texts.
    SpecTable unexplained;
    unexplained.setUp();
    const Calculation::Outcome plain = Calculation::calculate(inputsOf(inputs), unexplained, ru,
                                                              Calculation::Explain::No);
    QCOMPARE(plain.completed, completed);
    // The failing row is still reported without explanations; leaving them out drops the texts and
    // not the result.
    QCOMPARE(plain.failedRow, outcome.failedRow);
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QCOMPARE(unexplained[row].Quantity, bare[row].Quantity);
        QVERIFY(plain.rows[std::size_t(row)].isEmpty());
        QVERIFY(plain.rows[std::size_t(row)].working.isEmpty());
    }
}

void TestExplanation::negativeAndZeroInputsAreWrittenExactly_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // A negative number leads a formula bare and is bracketed after an
    // operator; a zero is a number like any other.
    QTest::newRow("negative first")
        << 0
        << "МП СК-14*226 = площадь облицовки фасада / (длина панелей × 0,226): -10 / (3 × 0,226) "
           "= -14,7492625368732 → -14 шт (штучная позиция: +0,6 и до целого)";
    // In floating point 0 × (-10) is a negative zero. It has to be written as 0, without a sign.
    QTest::newRow("zero times a negative")
        << 1
        << "Утепл.(НГ) = толщина утеплителя × площадь облицовки фасада: 0 × (-10) = 0 → 0 (до сотых)";
    // The leading product and the second term both bracket their -10, and the value is -6,667 - 20
    // = -26,667.
    QTest::newRow("negative after a plus")
        << 4
        << "КПГ = (2 × площадь облицовки фасада) / длина панелей + площадь облицовки фасада / 0,5: "
           "(2 × (-10)) / 3 + (-10) / 0,5 = -26,6666666666667 → -26,67 (до сотых)";
    QTest::newRow("zero thickness in a sum")
        << 11
        << "Ф.Ц = ((толщина утеплителя + 0,1) × периметр всех окон) / 2: ((0 + 0,1) × 5,5) / 2 = "
           "0,275 → 0,28 (до сотых)";
    // -80 + 0,6 = -79,4 rounds to -79: the extra is added, not applied away from zero, so a
    // negative count moves towards zero.
    QTest::newRow("a negative piece count keeps its spare piece")
        << 12
        << "ДС = площадь облицовки фасада × 8: -10 × 8 = -80 → -79 шт (штучная позиция: +0,6 и до целого)";
}

void TestExplanation::negativeAndZeroInputsAreWrittenExactly()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    SpecTable table;
    table.setUp();
    InputData input;
    // Both changes are made together and serve all the rows above. The divisors, panel length and
    // height, keep their defaults, so the calculation still completes.
    input.FacadeArea = -10;
    input.InsulationThickness = 0;
    const Calculation::Outcome outcome = Calculation::calculate(input, table, Formats::ru());
    QVERIFY(outcome.completed);
    QCOMPARE(lines(outcome)[row], expected);
}

// Gives the test a main function with a QCoreApplication and no window system. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestExplanation)
#include "tst_explanation.moc"
