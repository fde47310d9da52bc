// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

// A party's details as a Russian estimate states them: its numbers
// (ИНН, КПП, ОГРН or ОГРНИП), how to reach it, and its bank. Every one is
// optional: an individual entrepreneur has no КПП, a private customer
// often nothing but a phone.
struct Requisites
{
    QString inn, kpp, ogrn, address, phone, email, account, bank, bik, correspondentAccount;

    // One member: its name in a project file, its caption on a document, and
    // the counts of digits a number must have (none: any text).
    struct Member
    {
        const char16_t *key;
        const char16_t *caption;
        QString Requisites::*text;
        std::array<int, 2> digits; // 0: unused
    };
    static std::span<const Member> members();

    bool isEmpty() const;
    friend bool operator==(const Requisites &, const Requisites &) = default;

    // Why a number does not hold, «ИНН: 11 цифр, а нужно 10 или 12», or none.
    static std::optional<QString> problem(const Member &member, const QString &text);
    // The first member's problem, in members()' order.
    std::optional<QString> problem() const;

    // The details set, for a document: «ИНН 7701234567, КПП 770101001»,
    // «ОГРН …», the address, «тел. …, e-mail …», «р/с … в …, БИК …, к/с …».
    QStringList lines() const;
};
