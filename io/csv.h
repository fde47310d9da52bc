// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Csv {

// A field as RFC 4180 writes it between `separator`s: as it is, or in quotes
// with its quotes doubled when it holds the separator, a quote, a line break
// or `alsoQuoted` (another separator a reader may split on).
inline QString field(const QString &text, QChar separator, QChar alsoQuoted = QChar())
{
    const bool plain = !text.contains(separator) && !text.contains(u'"') && !text.contains(u'\r')
                       && !text.contains(u'\n')
                       && (alsoQuoted.isNull() || !text.contains(alsoQuoted));
    if (plain)
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace Csv
