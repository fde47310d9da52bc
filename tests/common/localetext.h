#pragma once

#include <QLocale>
#include <QString>

// Expected numbers are written with a full stop and a lower-case "e"; this
// turns them into the form the default locale shows.
inline QString inLocale(QString text)
{
    const QLocale locale;
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    text.replace(QLatin1Char('e'), locale.exponential());
    return text;
}
