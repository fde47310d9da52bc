// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/numberformat.h"

#include <QLocale>

namespace {

// QLocale tells its group sizes only through a grouped number: the digits
// between its separators, counted from the right.
void takeGrouping(const QLocale &from, NumberFormat &format)
{
    QLocale grouped = from;
    QLocale::NumberOptions options = grouped.numberOptions();
    // A locale may be set to omit separators, as the C locale is by default, and the sample below
    // would then show no groups.
    options.setFlag(QLocale::OmitGroupSeparator, false);
    grouped.setNumberOptions(options);
    format.groupSeparator = grouped.groupSeparator();
    if (format.groupSeparator.isEmpty())
        return;
    const QString text = grouped.toString(qulonglong(1'234'567'890'123'456'789ULL));
    QList<int> sizes;
    int run = 0;
    for (qsizetype at = text.size(); at > 0;) {
        // The scan runs from the right, so sizes[0] is the lowest group: 12,34,567 would give 3,
        // then 2. The leftmost run is never stored, since no separator precedes it and it may be
        // incomplete.
        if (QStringView(text).first(at).endsWith(format.groupSeparator)) {
            sizes.append(run);
            run = 0;
            at -= format.groupSeparator.size();
        } else {
            ++run;
            // A digit outside the basic plane takes two UTF-16 units but counts once.
            at -= QChar::isLowSurrogate(text[at - 1].unicode()) && at > 1 ? 2 : 1;
        }
    }
    if (sizes.size() >= 1 && sizes[0] > 0)
        format.lowestGroup = sizes[0];
    if (sizes.size() >= 2 && sizes[1] > 0)
        format.higherGroups = sizes[1];
}

} // namespace

NumberFormat NumberFormat::of(const QLocale &locale)
{
    NumberFormat format;
    format.decimalPoint = locale.decimalPoint();
    format.negativeSign = locale.negativeSign();
    format.positiveSign = locale.positiveSign();
    format.exponential = locale.exponential();
    const QString zero = locale.zeroDigit();
    // The zero digit may be a surrogate pair, hence the conversion to a single code point.
    format.zeroDigit = zero.isEmpty() ? U'0' : zero.toUcs4().value(0, U'0');
    takeGrouping(locale, format);
    return format;
}
