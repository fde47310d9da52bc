// SPDX-License-Identifier: GPL-3.0-or-later
// The order's settings as the document compares them (a change the
// comparison misses is neither saved nor asked about) and a work's quantity
// as it is typed.
#include "common/numberformats.h"
#include "spec/order.h"
#include "spec/project.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Change = std::function<void(OrderSettings &)>;

// Settings with something in every field, so that each change below is one.
OrderSettings filled()
{
    // The values here have to differ from what the matching change writes, such as a rate of 20
    // against 10. Two works are needed because some changes touch the second one or swap the pair.
    OrderSettings order;
    order.allowance = Decimal(25, -1);
    order.vat = {20, true};
    order.extras = {{u"Монтаж"_s, u"м2"_s, Decimal(56), 45000},
                    {u"Доставка"_s, u"рейс"_s, Decimal(1), 300000}};
    return order;
}

} // namespace

// Lets a std::function travel in a QTest column. It has to stand at global scope and come before
// addColumn<Change> is used.
Q_DECLARE_METATYPE(Change)

class TestOrderSettings : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldOfTheOrderIsAChange_data();
    void everyFieldOfTheOrderIsAChange();
    void aWorksQuantityIsZeroOrMore_data();
    void aWorksQuantityIsZeroOrMore();
};

// Each row is one edit to a copy of filled(), so a failing row names the field that == leaves out.
// A field added to OrderSettings needs a row here, or its absence from the comparison goes
// unnoticed.
void TestOrderSettings::everyFieldOfTheOrderIsAChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("allowance") << Change([](OrderSettings &o) { o.allowance = Decimal(3); });
    // Flipping the flag is a change whatever value it starts with, so this row does not depend on
    // the default.
    QTest::newRow("«с запасом» off")
        << Change([](OrderSettings &o) { o.withAllowance[3] = !o.withAllowance[3]; });
    // The last element shows that the comparison runs to the end of the array.
    QTest::newRow("«с запасом» of the last row")
        << Change([](OrderSettings &o) { o.withAllowance.back() = !o.withAllowance.back(); });
    QTest::newRow("VAT rate") << Change([](OrderSettings &o) { o.vat.rate = 10; });
    QTest::newRow("«Без НДС» for 20 %") << Change([](OrderSettings &o) { o.vat.rate.reset(); });
    QTest::newRow("VAT on top") << Change([](OrderSettings &o) { o.vat.included = false; });
    QTest::newRow("purchase unit") << Change([](OrderSettings &o) { o.units[0].unit = u"упак"_s; });
    QTest::newRow("«Кратность»") << Change([](OrderSettings &o) { o.units[0].pack = Decimal(10); });
    QTest::newRow("work's name") << Change([](OrderSettings &o) { o.extras[0].name = u"Демонтаж"_s; });
    QTest::newRow("work's unit") << Change([](OrderSettings &o) { o.extras[0].unit = u"м.п."_s; });
    QTest::newRow("work's unit cleared") << Change([](OrderSettings &o) { o.extras[1].unit.clear(); });
    QTest::newRow("work's quantity")
        << Change([](OrderSettings &o) { o.extras[0].quantity = Decimal(565, -1); });
    QTest::newRow("work's quantity not a number")
        << Change([](OrderSettings &o) { o.extras[0].quantity.reset(); });
    // One more than the 300000 in filled(), so even the smallest step in a price has to count.
    QTest::newRow("work's price") << Change([](OrderSettings &o) { o.extras[1].price = 300001; });
    QTest::newRow("work's price cleared")
        << Change([](OrderSettings &o) { o.extras[1].price.reset(); });
    QTest::newRow("a work more") << Change([](OrderSettings &o) { o.extras.append(ExtraLine()); });
    QTest::newRow("works in another order")
        << Change([](OrderSettings &o) { o.extras.swapItemsAt(0, 1); });
}

void TestOrderSettings::everyFieldOfTheOrderIsAChange()
{
    QFETCH(Change, change);
    const OrderSettings before = filled();
    OrderSettings after = before;
    // Without this check the inequalities below would prove nothing, since a comparison that is
    // never equal would pass them too. They are asked in both directions so that == has to be
    // symmetric.
    QVERIFY(after == before);
    change(after);
    QVERIFY(!(after == before));
    QVERIFY(!(before == after));

    // The project's contents see it as the document's change.
    ProjectContents saved;
    saved.order = before;
    ProjectContents edited = saved;
    QVERIFY(edited == saved);
    edited.order = after;
    QVERIFY(!(edited == saved));
}

void TestOrderSettings::aWorksQuantityIsZeroOrMore_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity"); // ASCII; empty: refused
    for (const char *locale : {"C", "ru_RU"}) {
        // Only the rows with a fraction depend on this: the same number is typed as 56,5 or 56.5.
        const bool comma = qstrcmp(locale, "ru_RU") == 0;
        const auto row = [&](const char *tag, const QString &typed, const char *quantity) {
            QTest::addRow("%s, %s", locale, tag)
                << QString::fromLatin1(locale) << typed << QString::fromLatin1(quantity);
        };
        row("zero", u"0"_s, "0");
        row("whole", u"56"_s, "56");
        row("decimal", comma ? u"56,5"_s : u"56.5"_s, "56.5");
        row("blanks round it", u" 7 "_s, "7");
        row("minus one", u"-1"_s, "");
        row("minus a half", comma ? u"-0,5"_s : u"-0.5"_s, "");
        row("empty", QString(), "");
        row("a word", u"много"_s, "");
    }
}

void TestOrderSettings::aWorksQuantityIsZeroOrMore()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, quantity);
    const std::optional<Decimal> read = Order::parseQuantity(typed, Formats::named(locale));
    if (quantity.isEmpty()) {
        // The message reads the number only if there is one, because the optional is empty when
        // the row passes. The return then keeps refused rows away from the check for a value.
        QVERIFY2(!read, read ? read->ascii().c_str() : "");
        return;
    }
    QVERIFY(read);
    QCOMPARE(QString::fromStdString(read->ascii()), quantity);
}

QTEST_APPLESS_MAIN(TestOrderSettings)
#include "tst_ordersettings.moc"
