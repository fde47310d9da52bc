// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Csv {

// A field as RFC 4180 writes it between `separator`s: as it is, or in quotes
// with its quotes doubled when it holds the separator, a quote or a line break.
inline QString field(const QString &text, QChar separator)
{
    const bool plain = !text.contains(separator) && !text.contains(u'"') && !text.contains(u'\r')
                       && !text.contains(u'\n');
    if (plain)
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace Csv
