// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTest>

// Expected numbers are written with a full stop and a lower-case "e"; this
// turns them into the form the default locale shows.
inline QString inLocale(QString text)
{
    const QLocale locale;
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    text.replace(QLatin1Char('e'), locale.exponential());
    return text;
}

// A "locale" column with a full-stop locale and a comma locale, for tests
// that must hold in both.
inline void addLocaleRows()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU");
}
