// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/amountinwords.h"

#include "spec/plural.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Only the words for one and two change with it: «один рубль», «два рубля», but «одна тысяча»,
// «две тысячи».
enum class Gender { Masculine, Feminine };

// The three forms a counted noun takes: after 1, after 2–4, after 5–20 and 0.
struct Forms
{
    const char16_t *one, *few, *many;
};

QString form(std::int64_t count, const Forms &forms)
{
    return QString::fromUtf16(Plural::pick(count, forms.one, forms.few, forms.many));
}

// 1 to 999 in words; "тысяча" is feminine, so its ones are «одна», «две».
QStringList hundreds(int number, Gender gender)
{
    // The digit is the index in these tables, so entry 0 only holds the place; the checks below
    // skip a zero digit.
    static const char16_t *const kHundreds[] = {u"",          u"сто",      u"двести",   u"триста",
                                                u"четыреста", u"пятьсот",  u"шестьсот", u"семьсот",
                                                u"восемьсот", u"девятьсот"};
    // Entry 1 is never read either, since 10 to 19 return earlier with a word from kTeens.
    static const char16_t *const kTens[] = {
        u"",          u"",           u"двадцать",  u"тридцать",    u"сорок",
        u"пятьдесят", u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"};
    static const char16_t *const kTeens[] = {
        u"десять",     u"одиннадцать", u"двенадцать", u"тринадцать",   u"четырнадцать",
        u"пятнадцать", u"шестнадцать", u"семнадцать", u"восемнадцать", u"девятнадцать"};
    static const char16_t *const kOnes[] = {u"",     u"один",  u"два",  u"три",    u"четыре",
                                            u"пять", u"шесть", u"семь", u"восемь", u"девять"};
    QStringList words;
    if (number / 100 > 0)
        words << QString::fromUtf16(kHundreds[number / 100]);
    const int rest = number % 100;
    // One word covers both digits here, so the ones must not follow: 312 gives «триста»,
    // «двенадцать».
    if (rest >= 10 && rest < 20) {
        words << QString::fromUtf16(kTeens[rest - 10]);
        return words;
    }
    if (rest / 10 > 0)
        words << QString::fromUtf16(kTens[rest / 10]);
    const int one = rest % 10;
    if (one == 1 && gender == Gender::Feminine)
        words << u"одна"_s;
    else if (one == 2 && gender == Gender::Feminine)
        words << u"две"_s;
    else if (one > 0)
        words << QString::fromUtf16(kOnes[one]);
    return words;
}

} // namespace

// Splits the number into groups of three digits, each read by hundreds(). The number must not be
// negative and must stay below 10^15, since a group indexes tables made for 0 to 999.
QString AmountInWords::roubles(std::int64_t whole)
{
    if (whole == 0)
        return u"ноль"_s;
    struct Scale
    {
        std::int64_t size;
        Gender gender;
        Forms forms;
    };
    // Largest first, since each scale takes its count and leaves the remainder to the next: 2 001
    // 005 gives 2 millions, 1 thousand and a rest of 5.
    static const Scale kScales[] = {
        {1'000'000'000'000, Gender::Masculine, {u"триллион", u"триллиона", u"триллионов"}},
        {1'000'000'000, Gender::Masculine, {u"миллиард", u"миллиарда", u"миллиардов"}},
        {1'000'000, Gender::Masculine, {u"миллион", u"миллиона", u"миллионов"}},
        {1'000, Gender::Feminine, {u"тысяча", u"тысячи", u"тысяч"}},
    };
    QStringList words;
    std::int64_t rest = whole;
    for (const Scale &scale : kScales) {
        const std::int64_t count = rest / scale.size;
        rest %= scale.size;
        // An empty group names no scale: 1 000 005 is «один миллион пять», without «тысяч».
        if (count == 0)
            continue;
        words << hundreds(int(count), scale.gender) << form(count, scale.forms);
    }
    if (rest > 0)
        words << hundreds(int(rest), Gender::Masculine);
    return words.join(u' ');
}

QString AmountInWords::text(Kopecks amount)
{
    if (amount < 0 || amount > Money::Max)
        return QString();
    const std::int64_t whole = amount / 100;
    const int kopecks = int(amount % 100);
    // Each noun agrees with its own number, and the kopecks are padded to two digits: 105 gives 1
    // and 5, «Один рубль 05 копеек».
    QString text = roubles(whole) + u' ' + form(whole, {u"рубль", u"рубля", u"рублей"}) + u' '
                   + QStringLiteral("%1").arg(kopecks, 2, 10, QChar(u'0')) + u' '
                   + form(kopecks, {u"копейка", u"копейки", u"копеек"});
    // There is a first letter even for no roubles, as roubles() returns «ноль» then.
    text[0] = text[0].toUpper();
    return text;
}
