// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clocale.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "spec/calculation.h"
#include "ui/fasadywindow.h"
#include "ui/raskladkawindow.h"
#include "ui/usernumbers.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The user's number format: the windows take it from the system when they
// are made, and again when the system says it changed (QEvent::LocaleChange);
// never from the default locale at the moment of a keystroke.

namespace {

// An en_US text as ru_RU writes it: a comma for the point, a no-break space
// for the grouping comma.
QString inRussian(const QString &text)
{
    QString written;
    for (const QChar c : text)
        written += c == u'.' ? QChar(u',') : c == u',' ? QChar(0x00A0) : c;
    return written;
}

QStringList inRussian(const QStringList &texts)
{
    QStringList written;
    for (const QString &text : texts)
        written << inRussian(text);
    return written;
}

} // namespace

class TestUserFormat : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        REQUIRE_C_LOCALE_OF_ENVIRONMENT();
        m_fixture.init();
    }
    void cleanup()
    {
        delete std::exchange(m_window, nullptr);
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void aChangeOfTheSystemsFormatRewritesEveryWindow_data();
    void aChangeOfTheSystemsFormatRewritesEveryWindow();
    void theWindowsKeepTheirProjectsFormatWithoutAChange();
    void aTypedNumberIsWrittenAgainMarkByMark_data();
    void aTypedNumberIsWrittenAgainMarkByMark();

private:
    // The main window made in `locale`, the defaults calculated through the
    // input window unless told, and «Смета» and «Фасады дома» open.
    void open(const QString &locale, bool calculate = true)
    {
        QLocale::setDefault(QLocale(locale));
        m_window = new Form1;
        m_window->show();
        if (calculate)
            User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
        m_smeta = User::openSmetaWindow(*m_window);
        User::action(*m_window, "Fasady")->trigger();
        m_fasady = m_window->fasadyWindow();
    }
    QLineEdit *smetaField(const QString &name) const
    {
        return User::control<QLineEdit>(*m_smeta, name);
    }
    QLineEdit *fasadyField(const QString &name) const
    {
        return User::control<QLineEdit>(*m_fasady, name);
    }
    QStringList derived() const
    {
        QStringList texts;
        for (int i = 0; i < InputData::FieldCount; ++i)
            texts << fasadyField(u"derived_%1"_s.arg(i))->text();
        return texts;
    }
    QStringList quantities() const { return User::column(*m_window, SpecColumn::Quantity); }
    // An input window opened now shows the thickness with a comma, refuses
    // "0.15" and applies "0,15".
    void applyThicknessWithAComma()
    {
        Form2 *input = User::openInputWindow(*m_window);
        QCOMPARE(User::field(*input, 1)->text(), u"0,1"_s);
        User::typeInto(User::field(*input, 1), u"0.15"_s);
        QVERIFY(User::isRed(User::field(*input, 1)));
        User::typeInto(User::field(*input, 1), u"0,15"_s);
        QVERIFY(!User::isRed(User::field(*input, 1)));
        User::apply(*input);
    }

    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
    SmetaWindow *m_smeta = nullptr;
    FasadyWindow *m_fasady = nullptr;
};

void TestUserFormat::aChangeOfTheSystemsFormatRewritesEveryWindow_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::newRow("after a calculation") << true;
    QTest::newRow("before any calculation") << false; // nothing calculated again
}

void TestUserFormat::aChangeOfTheSystemsFormatRewritesEveryWindow()
{
    QFETCH(bool, calculated);
    open(u"en_US"_s, calculated);
    const QStringList table = calculated ? calculationCase("defaults").expected : QStringList(16);
    QCOMPARE(quantities(), table);
    // Typed in en_US: a price, one refused (three decimals whatever the
    // mark), the allowance; a facade's width, not applied.
    User::typeInto(User::priceField(*m_smeta, 1), u"412.50"_s);
    User::typeInto(User::priceField(*m_smeta, 2), u"1,005"_s);
    User::typeInto(smetaField(u"SmetaAllowance"_s), u"7.5"_s);
    QVERIFY(User::isFramedRed(User::priceField(*m_smeta, 2)));
    const QString cost = User::costCell(*m_smeta, 1)->text();
    const QString total = User::smetaTotal(*m_smeta)->text();
    if (calculated)
        QVERIFY2(cost.contains(u'.') && total.contains(u','), qPrintable(cost + u' ' + total));
    User::typeInto(fasadyField(u"facadeWidth"_s), u"12.5"_s);
    const QStringList derivedBefore = derived();
    QCOMPARE(derivedBefore[1], u"0.1"_s);
    User::action(*m_window, "Raskladka")->trigger();
    QLineEdit *shortest = User::control<QLineEdit>(*m_window->raskladkaWindow(),
                                                   u"raskladkaShortest"_s);
    QCOMPARE(shortest->text(), u"0.3"_s);
    const ProjectContents typed = m_window->project().contents();

    QLocale::setDefault(QLocale(u"ru_RU"_s));
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(m_window, &changed);

    // The table, «Смета» and «Фасады дома» in the comma form, the same numbers.
    QCOMPARE(quantities(), inRussian(table));
    QCOMPARE(User::smetaQuantity(*m_smeta, 1)->text(), calculated ? u"5,6"_s : QString());
    QCOMPARE(User::priceField(*m_smeta, 1)->text(), u"412,50"_s); // as typed but for the mark
    QVERIFY(!User::isFramedRed(User::priceField(*m_smeta, 1)));
    QCOMPARE(User::costCell(*m_smeta, 1)->text(), inRussian(cost));
    QCOMPARE(User::smetaTotal(*m_smeta)->text(), inRussian(total));
    QCOMPARE(smetaField(u"SmetaAllowance"_s)->text(), u"7,5"_s);
    QVERIFY(User::priceField(*m_smeta, 1)->toolTip().endsWith(u"после запятой"_s));
    // What was refused stays as typed, and refused.
    QCOMPARE(User::priceField(*m_smeta, 2)->text(), u"1,005"_s);
    QVERIFY(User::isFramedRed(User::priceField(*m_smeta, 2)));
    QCOMPARE(fasadyField(u"facadeWidth"_s)->text(), u"12,5"_s);
    QCOMPARE(fasadyField(u"houseThickness"_s)->text(), u"0,1"_s);
    QCOMPARE(derived(), inRussian(derivedBefore));
    QVERIFY(!User::isFramedRed(fasadyField(u"facadeWidth"_s)));
    QCOMPARE(shortest->text(), u"0,3"_s);
    // A change of the format is no change of the document.
    QCOMPARE(m_window->project().contents(), typed);
    QVERIFY(m_fixture.boxes.isEmpty());

    // The input window made after it reads a comma, and only a comma.
    applyThicknessWithAComma();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->project().inputData().InsulationThickness, 0.15);

    // The facade's width typed before the change is applied as the number it was.
    QTest::mouseClick(m_fasady->findChild<QPushButton *>(u"apply"_s), Qt::LeftButton);
    QVERIFY(m_fixture.boxes.isEmpty());
    QCOMPARE(m_window->project().facades().size(), 1);
    QCOMPARE(m_window->project().facades()[0].width, 12.5);
}

void TestUserFormat::theWindowsKeepTheirProjectsFormatWithoutAChange()
{
    open(u"ru_RU"_s);
    const QStringList calculated = inRussian(calculationCase("defaults").expected);
    QCOMPARE(quantities(), calculated);
    User::typeInto(User::priceField(*m_smeta, 1), u"412,5"_s);

    // The default locale changed, the system said nothing: nothing follows it.
    QLocale::setDefault(QLocale(u"en_US"_s));

    User::typeInto(User::priceField(*m_smeta, 14), u"1,17"_s); // 1478 screws
    QVERIFY(!User::isFramedRed(User::priceField(*m_smeta, 14)));
    QCOMPARE(User::costCell(*m_smeta, 14)->text(), inRussian(u"1,729.26"_s));
    QVERIFY(User::priceField(*m_smeta, 14)->toolTip().endsWith(u"после запятой"_s));
    QCOMPARE(User::priceField(*m_smeta, 1)->text(), u"412,5"_s);
    QCOMPARE(m_window->project().prices().priceOfRow(1), std::optional<Kopecks>(41250));
    User::typeInto(User::priceField(*m_smeta, 3), u"1.5"_s);
    QVERIFY(User::isFramedRed(User::priceField(*m_smeta, 3)));

    User::typeInto(fasadyField(u"facadeWidth"_s), u"12,5"_s);
    QVERIFY(!User::isFramedRed(fasadyField(u"facadeWidth"_s)));
    QCOMPARE(derived()[1], u"0,1"_s);
    QCOMPARE(fasadyField(u"houseThickness"_s)->text(), u"0,1"_s);
    User::typeInto(fasadyField(u"facadeHeight"_s), u"2.5"_s);
    QVERIFY(User::isFramedRed(fasadyField(u"facadeHeight"_s)));

    // The input window made now takes the project's format too.
    applyThicknessWithAComma();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_fixture.boxes.isEmpty());
    QCOMPARE(m_window->project().inputData().InsulationThickness, 0.15);
    User::calculate(*m_window);
    SpecTable expected;
    expected.setUp();
    QVERIFY(CalculateQuantities(InputData{56, 0.15, 2, 3, 5.5, 3}, expected, Formats::ru()));
    QStringList inRu;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        inRu << expected[row].Quantity;
    QVERIFY(inRu.join(u' ').contains(u','));
    QCOMPARE(quantities(), inRu);
    QCOMPARE(User::smetaQuantity(*m_smeta, 1)->text(), inRu[1]);
}

void TestUserFormat::aTypedNumberIsWrittenAgainMarkByMark_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    const auto row = [](const char *tag, const char *from, const char *to, const QString &text,
                        const QString &written) {
        QTest::newRow(tag) << QString::fromLatin1(from) << QString::fromLatin1(to) << text << written;
    };
    row("trailing zeros kept", "en_US", "ru_RU", u"5.50"_s, u"5,50"_s);
    row("leading zeros kept", "en_US", "ru_RU", u"007.25"_s, u"007,25"_s);
    row("a whole number", "en_US", "ru_RU", u"12"_s, u"12"_s);
    row("negative", "ru_RU", "en_US", u"-0,5"_s, u"-0.5"_s);
    row("exponent", "en_US", "ru_RU", u"1.5e-7"_s, u"1,5E-7"_s);
    row("the other mark: refused, as typed", "en_US", "ru_RU", u"2,5"_s, u"2,5"_s);
    row("grouping: refused, as typed", "en_US", "ru_RU", u"1,234.5"_s, u"1,234.5"_s);
    row("words", "ru_RU", "en_US", u"Фасад 1,5"_s, u"Фасад 1,5"_s);
    row("empty", "ru_RU", "en_US", u""_s, u""_s);
    row("the same marks", "de_DE", "ru_RU", u"3,25"_s, u"3,25"_s);
}

void TestUserFormat::aTypedNumberIsWrittenAgainMarkByMark()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, text);
    QFETCH(QString, written);
    const NumberFormat before = Formats::named(from);
    const NumberFormat after = Formats::named(to);
    QCOMPARE(retyped(text, before, after), written);
    // The same number, where it was one.
    if (const std::optional<double> value = TextToNumber(text, before))
        QCOMPARE(TextToNumber(written, after), value);
}

OBLINOR_GUI_TEST_MAIN(TestUserFormat)
#include "tst_userformat.moc"
