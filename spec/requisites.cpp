// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/requisites.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// ОГРН has 13 digits, an entrepreneur's ОГРНИП 15; the bank's accounts 20.
const Requisites::Member kMembers[] = {
    {u"inn", u"ИНН", &Requisites::inn, {{10, 12}}},
    {u"kpp", u"КПП", &Requisites::kpp, {{9, 0}}},
    {u"ogrn", u"ОГРН/ОГРНИП", &Requisites::ogrn, {{13, 15}}},
    {u"address", u"Адрес", &Requisites::address, {{0, 0}}},
    {u"phone", u"Телефон", &Requisites::phone, {{0, 0}}},
    {u"email", u"E-mail", &Requisites::email, {{0, 0}}},
    {u"account", u"Р/с", &Requisites::account, {{20, 0}}},
    {u"bank", u"Банк", &Requisites::bank, {{0, 0}}},
    {u"bik", u"БИК", &Requisites::bik, {{9, 0}}},
    {u"correspondentAccount", u"К/с", &Requisites::correspondentAccount, {{20, 0}}},
};

// Unused zero slots are skipped, so {10, 12} gives «10 или 12» and {9, 0} gives just «9».
QString counts(const std::array<int, 2> &digits)
{
    QStringList texts;
    for (const int count : digits) {
        if (count > 0)
            texts << QString::number(count);
    }
    return texts.join(u" или "_s);
}

// Russian plural by the last digit, except that 11 to 14 take the genitive plural: 1 and 21 give
// «цифра», 2 and 22 «цифры», 5, 11 and 12 «цифр».
QString digitsWord(qsizetype n)
{
    const qsizetype last = n % 10, tens = n % 100;
    if (last == 1 && tens != 11)
        return u"цифра"_s;
    if (last >= 2 && last <= 4 && (tens < 12 || tens > 14))
        return u"цифры"_s;
    return u"цифр"_s;
}

} // namespace

std::span<const Requisites::Member> Requisites::members() { return kMembers; }

// A member holding nothing but spaces counts as empty here, though operator== still tells it from
// an empty one.
bool Requisites::isEmpty() const
{
    return std::all_of(std::begin(kMembers), std::end(kMembers),
                       [this](const Member &m) { return (this->*m.text).trimmed().isEmpty(); });
}

std::optional<QString> Requisites::problem(const Member &member, const QString &text)
{
    const QString trimmed = text.trimmed();
    // The first slot alone marks a member as free text, so a single count must stand there and not
    // in the second. A blank number is no problem, since every detail is optional.
    if (trimmed.isEmpty() || member.digits[0] == 0)
        return std::nullopt;
    // Compared with 0 to 9 directly because QChar::isDigit() also accepts the digits of other
    // scripts.
    const bool allDigits = std::all_of(trimmed.begin(), trimmed.end(),
                                       [](QChar c) { return c >= u'0' && c <= u'9'; });
    const QString caption = QString::fromUtf16(member.caption);
    // All texts go into one arg() call, which substitutes in a single pass: a «%1» typed by the
    // user stays as typed.
    if (!allDigits)
        return u"%1: «%2» — не только цифры; нужно %3 %4"_s.arg(
            caption, trimmed, counts(member.digits),
            digitsWord(member.digits[1] ? member.digits[1] : member.digits[0]));
    // The text is not empty here, so its size cannot match an unused slot's 0.
    if (member.digits[0] == trimmed.size() || member.digits[1] == trimmed.size())
        return std::nullopt;
    return u"%1: %2 %3, а нужно %4"_s.arg(caption)
        .arg(trimmed.size())
        .arg(digitsWord(trimmed.size()), counts(member.digits));
}

std::optional<QString> Requisites::problem() const
{
    for (const Member &member : kMembers) {
        if (std::optional<QString> found = problem(member, this->*member.text))
            return found;
    }
    return std::nullopt;
}

QStringList Requisites::lines() const
{
    // Joins the parts that are set as «caption text», separated by commas; with none set the
    // result is empty, and the line is dropped below.
    const auto joined = [](std::initializer_list<std::pair<QString, QString>> parts) {
        QStringList set;
        for (const auto &[caption, text] : parts) {
            if (!text.trimmed().isEmpty())
                set << (caption.isEmpty() ? text.trimmed() : caption + u' ' + text.trimmed());
        }
        return set.join(u", "_s);
    };
    QStringList lines;
    // The length alone picks the caption: 15 characters make it ОГРНИП, any other length ОГРН,
    // even one that problem() reports.
    const QString ogrnCaption = ogrn.trimmed().size() == 15 ? u"ОГРНИП"_s : u"ОГРН"_s;
    QString bankLine;
    if (!account.trimmed().isEmpty())
        bankLine = u"р/с "_s + account.trimmed()
                   + (bank.trimmed().isEmpty() ? QString() : u" в "_s + bank.trimmed());
    else if (!bank.trimmed().isEmpty())
        bankLine = bank.trimmed();
    const QString rest = joined({{u"БИК"_s, bik}, {u"к/с"_s, correspondentAccount}});
    // Without an account or a bank name the line starts at the БИК, with no leading comma.
    if (!rest.isEmpty())
        bankLine = bankLine.isEmpty() ? rest : bankLine + u", "_s + rest;
    for (const QString &line :
         {joined({{u"ИНН"_s, inn}, {u"КПП"_s, kpp}}), joined({{ogrnCaption, ogrn}}),
          address.trimmed(), joined({{u"тел."_s, phone}, {u"e-mail"_s, email}}), bankLine}) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}
