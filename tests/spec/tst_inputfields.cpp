// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numberformats.h"
#include "spec/inputfields.h"

#include <QtTest>

namespace {
// Checks how six typed texts become the numbers of a calculation, in locales that write a decimal
// comma and in those that write a full stop. The texts, built by the helper here or set one by
// one, go with a number format to InputFields::parse, which answers with either a filled InputData
// or a NotANumber that names the bad field. The tests ask which alternative came back before
// reading it. Position carries the meaning: index 0 feeds FacadeArea and index 5 PanelLength, so a
// list must follow the order of the fields.
InputFields::Texts texts(std::initializer_list<const char *> list)
{
    InputFields::Texts result;
    int i = 0;
    for (const char *text : list)
        result[i++] = QString::fromUtf8(text);
    return result;
}
} // namespace

class TestInputFields : public QObject
{
    Q_OBJECT

private slots:
    void sixNumbersFeedTheirFieldsInOrder_data();
    void sixNumbersFeedTheirFieldsInOrder();
    void theFirstFieldThatIsNoNumberIsNamed_data();
    void theFirstFieldThatIsNoNumberIsNamed();
    void absentTextsKeepTheValuesBelow();
    void theOtherDecimalPointIsPointedOut_data();
    void theOtherDecimalPointIsPointedOut();
};

// The six values all differ, so a field fed from its neighbour's text fails a comparison. Both
// rows stand for the same numbers, which lets one set of expectations serve both locales.
void TestInputFields::sixNumbersFeedTheirFieldsInOrder_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<InputFields::Texts>("given");
    QTest::newRow("full stop") << "en_US" << texts({"56", "0.1", "2.5", "3", "5.5", "-3"});
    QTest::newRow("comma") << "ru_RU" << texts({"56", "0,1", "2,5", "3", "5,5", "-3"});
}

void TestInputFields::sixNumbersFeedTheirFieldsInOrder()
{
    QFETCH(QString, localeName);
    QFETCH(InputFields::Texts, given);
    const NumberFormat format = Formats::named(localeName);
    const auto parsed = InputFields::parse(given, format);
    // A failed QVERIFY leaves the function, so std::get below is not reached with the wrong
    // alternative, where it would throw.
    QVERIFY(std::holds_alternative<InputData>(parsed));
    const InputData &input = std::get<InputData>(parsed);
    QCOMPARE(input.FacadeArea, 56.0);
    QCOMPARE(input.InsulationThickness, 0.1);
    QCOMPARE(input.CornerCount, 2.5); // a fraction is kept
    QCOMPARE(input.FinishHeight, 3.0);
    QCOMPARE(input.WindowPerimeter, 5.5);
    QCOMPARE(input.PanelLength, -3.0); // no range check
}

// The column "field" counts from 0. With bad texts at 2 and 4 the answer must be 2: the lowest
// index wins.
void TestInputFields::theFirstFieldThatIsNoNumberIsNamed_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<InputFields::Texts>("given");
    QTest::addColumn<int>("field");
    QTest::newRow("empty first field") << "ru_RU" << texts({"", "0,1", "2", "3", "5,5", "3"}) << 0;
    QTest::newRow("two bad fields: the first")
        << "ru_RU" << texts({"56", "0,1", "два", "3", "x", "3"}) << 2;
    QTest::newRow("full stop in a comma locale")
        << "ru_RU" << texts({"56", "0,1", "2", "3", "5,5", "3.5"}) << 5;
    // The comma groups digits in en_US, yet 0,1 must be refused and not read as a grouped number.
    QTest::newRow("comma in a full-stop locale")
        << "en_US" << texts({"56", "0,1", "2", "3", "5.5", "3"}) << 1;
}

void TestInputFields::theFirstFieldThatIsNoNumberIsNamed()
{
    QFETCH(QString, localeName);
    QFETCH(InputFields::Texts, given);
    QFETCH(int, field);
    const NumberFormat format = Formats::named(localeName);
    const auto parsed = InputFields::parse(given, format);
    QVERIFY(std::holds_alternative<InputFields::NotANumber>(parsed));
    QCOMPARE(std::get<InputFields::NotANumber>(parsed).field, field);
}

void TestInputFields::theOtherDecimalPointIsPointedOut_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint"); // empty: none
    QTest::newRow("full stop in a comma locale")
        << "ru_RU"
        << "0.15" << QStringLiteral("Десятичный разделитель — запятая: 0,15");
    QTest::newRow("comma in a full-stop locale")
        << "en_US"
        << "0,15" << QStringLiteral("Десятичный разделитель — точка: 0.15");
    QTest::newRow("negative, exponent")
        << "ru_RU"
        << "-1.5e3" << QStringLiteral("Десятичный разделитель — запятая: -1,5e3");
    QTest::newRow("two full stops are no slip of one") << "ru_RU"
                                                       << "1.000.5" << QString();
    QTest::newRow("both marks") << "ru_RU"
                                << "1.000,5" << QString();
    QTest::newRow("not a number either way") << "ru_RU"
                                             << "3.5 м" << QString();
    QTest::newRow("a word") << "en_US"
                            << "три" << QString();
    QTest::newRow("empty") << "ru_RU"
                           << "" << QString();
}

void TestInputFields::theOtherDecimalPointIsPointedOut()
{
    QFETCH(QString, localeName);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    const NumberFormat format = Formats::named(localeName);
    // The other five texts are valid in the row's locale, so field 1, overwritten below, is the
    // only one that can be refused.
    InputFields::Texts given = texts({"56", "0,1", "2", "3", "5,5", "3"});
    if (localeName == u"en_US")
        given = texts({"56", "0.1", "2", "3", "5.5", "3"});
    given[1] = text;
    const auto parsed = InputFields::parse(given, format);
    QVERIFY(std::holds_alternative<InputFields::NotANumber>(parsed));
    const InputFields::NotANumber &bad = std::get<InputFields::NotANumber>(parsed);
    QCOMPARE(bad.field, 1);
    // withLocalePoint is the signal for a hint: it must be empty exactly when the row expects
    // none, and the sentence is built from it only otherwise.
    QCOMPARE(bad.withLocalePoint.isEmpty(), hint.isEmpty());
    if (!hint.isEmpty())
        QCOMPARE(InputFields::decimalPointHint(bad.withLocalePoint, format), hint);
}

void TestInputFields::absentTextsKeepTheValuesBelow()
{
    InputData below;
    below.FacadeArea = 10;
    below.CornerCount = 7;
    // Only entries 0 and 5 are set. The first must win over the 10 in "below", while CornerCount
    // keeps its 7 and InsulationThickness the default that "below" was built with.
    InputFields::PartialTexts given;
    given[0] = QStringLiteral("20");
    given[5] = QStringLiteral("2.5");
    const auto parsed = InputFields::parse(given, below, NumberFormat::c());
    QVERIFY(std::holds_alternative<InputData>(parsed));
    const InputData &input = std::get<InputData>(parsed);
    QCOMPARE(input.FacadeArea, 20.0);
    QCOMPARE(input.CornerCount, 7.0);
    QCOMPARE(input.InsulationThickness, InputData{}.InsulationThickness);
    QCOMPARE(input.PanelLength, 2.5);

    // A text that is present but unreadable is refused; it does not fall back to the value below,
    // as an absent one does.
    given[3] = QStringLiteral("высота");
    const auto refused = InputFields::parse(given, below, NumberFormat::c());
    QVERIFY(std::holds_alternative<InputFields::NotANumber>(refused));
    QCOMPARE(std::get<InputFields::NotANumber>(refused).field, 3);
}

QTEST_GUILESS_MAIN(TestInputFields)
#include "tst_inputfields.moc"
