#include "spec/numbers.h"

#include <QLocale>

#include <cmath>

namespace {

QLocale userLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

QString NumberToText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0.0: "-0" would only puzzle a user
    const QLocale locale = userLocale();
    QString text = locale.toString(value, 'g', 15);
    // Near the top of the double range 15 digits can round past the largest
    // double, and such a text would not read back; step towards zero until
    // the rounded text fits (a few steps at most).
    while (std::isfinite(value) && !TextToNumber(text)) {
        value = std::nextafter(value, 0.0);
        text = locale.toString(value, 'g', 15);
    }
    return text;
}

std::optional<double> TextToNumber(const QString &text)
{
    // QLocale forgives blanks around the number; a field is a number only
    // when all of its text is.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = userLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
